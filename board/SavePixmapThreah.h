#ifndef SAVEPIXMAPTHREAH_H
#define SAVEPIXMAPTHREAH_H

#include <QImage>
#include <QList>
#include <QMutex>
#include <QStringList>
#include <QThread>
#include <QWaitCondition>

#include <functional>

// Saves the pictures of the board's pages (backgrounds, views, thumbnails, strip
// snapshots) beside the GUI thread, in the order they were queued. One worker lives as
// long as the object: it sleeps while the queue is empty and wakes for the next picture,
// so a picture queued while the last one is being saved is never left behind. Only
// QImages cross to it; pixmaps stay on the GUI thread. Each picture replaces its file in
// one step, so a reader never meets a half-written picture.
class SavePixmapThreah : public QThread
{
public:
    explicit SavePixmapThreah(QObject *parent = nullptr);
    // Saves what is still queued, then ends the worker.
    ~SavePixmapThreah() override;

    // Queues a picture for the path (format from its suffix) and starts the worker when
    // it does not run yet. A null picture is refused (false).
    bool enqueue(const QImage &picture, const QString &path);
    // Until nothing is queued or being saved; false when ms (not -1) ran out first.
    bool waitForIdle(int ms = -1);
    // Until no picture for that path is queued or being saved.
    bool waitUntilSaved(const QString &path, int ms = -1);

    bool isPending(const QString &path) const;
    int pendingCount() const;
    // Paths whose picture could not be written, oldest first.
    QStringList failedPaths() const;
    // The same, forgotten once taken.
    QStringList takeFailedPaths();
    // Called on the saver's own thread (the GUI thread's event loop) once after
    // pictures failed to be written; takeFailedPaths tells which. Before the first enqueue.
    void setFailureHandler(std::function<void()> handler);

protected:
    void run() override;

private:
    bool pathPending(const QString &path) const;
    void noteFailure(const QString &path);
    bool waitWhile(const std::function<bool()> &busy, int ms);

    mutable QMutex m_lock;
    QWaitCondition m_queued;   // the worker waits on it for work or for the end
    QWaitCondition m_saved;    // callers wait on it for pictures to be done
    QList<QImage> m_pictures;
    QStringList m_paths;
    QString m_saving;          // the path being written outside the lock
    QStringList m_failed;
    bool m_stopping = false;
    std::function<void()> m_onFailure;
    bool m_failureNoticed = false;   // a call of m_onFailure is on its way
};

// Writes a picture to path through a temporary file that replaces the old file only
// once it is whole; format from the path's suffix unless given.
bool savePictureFile(const QImage &picture, const QString &path, const char *format = nullptr);

#endif
