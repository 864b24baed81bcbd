/*
 * Writes pictures to disk on one worker thread fed by two parallel lists, pictures and paths,
 * which change together under m_lock. enqueue appends and wakes the worker; run takes the oldest
 * entry, keeps its path in m_saving and writes it with the lock released, then wakes the waiting
 * callers. A failed path is recorded and reported through a call queued to the object's own
 * thread.
 */
#include "board/SavePixmapThreah.h"

#include <QDeadlineTimer>
#include <QFileInfo>
#include <QImageWriter>
#include <QMutexLocker>
#include <QSaveFile>

bool savePictureFile(const QImage &picture, const QString &path, const char *format)
{
    if (picture.isNull())
        return false;
    const QByteArray suffix = format ? QByteArray(format) : QFileInfo(path).suffix().toLatin1();
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    QImageWriter writer(&file, suffix);
    if (!writer.write(picture)) {
        // Cancelling makes the commit discard the temporary file, so the old picture at path
        // survives a failed write.
        file.cancelWriting();
        file.commit();
        return false;
    }
    return file.commit();
}

SavePixmapThreah::SavePixmapThreah(QObject *parent)
    : QThread(parent)
{
}

SavePixmapThreah::~SavePixmapThreah()
{
    {
        QMutexLocker locker(&m_lock);
        // Set under the lock, so the worker cannot miss it between testing the flag and going to
        // sleep.
        m_stopping = true;
        m_queued.wakeAll();
    }
    wait();
    // A worker that never ran leaves its queue to be saved here.
    while (!m_pictures.isEmpty()) {
        const QImage picture = m_pictures.takeFirst();
        const QString path = m_paths.takeFirst();
        if (!savePictureFile(picture, path))
            qWarning("page picture not saved: %s", qPrintable(path));
    }
}

bool SavePixmapThreah::enqueue(const QImage &picture, const QString &path)
{
    if (picture.isNull() || path.isEmpty())
        return false;
    {
        QMutexLocker locker(&m_lock);
        m_pictures.append(picture);
        m_paths.append(path);
        m_queued.wakeOne();
    }
    start();   // no effect while the worker runs
    return true;
}

void SavePixmapThreah::run()
{
    QMutexLocker locker(&m_lock);
    for (;;) {
        while (m_pictures.isEmpty() && !m_stopping)
            m_queued.wait(&m_lock);
        // The stop flag alone does not end the loop: queued pictures are written first.
        if (m_pictures.isEmpty())
            return;   // stopping with nothing left
        const QImage picture = m_pictures.takeFirst();
        // Set before the lock is released, so the path still counts as pending while its file is
        // being written.
        m_saving = m_paths.takeFirst();
        const QString path = m_saving;
        locker.unlock();
        const bool saved = savePictureFile(picture, path);
        locker.relock();
        // Recorded before the waiters wake, so a caller back from waitUntilSaved already finds the
        // failure in the list.
        if (!saved)
            noteFailure(path);
        m_saving.clear();
        m_saved.wakeAll();
    }
}

// The condition is tested with the lock held, so it must not lock again; that is why
// waitUntilSaved uses pathPending and not isPending. A negative ms waits without limit.
bool SavePixmapThreah::waitWhile(const std::function<bool()> &busy, int ms)
{
    const QDeadlineTimer deadline = ms < 0 ? QDeadlineTimer(QDeadlineTimer::Forever)
                                            : QDeadlineTimer(qint64(ms));
    QMutexLocker locker(&m_lock);
    while (busy()) {
        if (!isRunning()) {
            // Nothing would ever take the pictures: let the worker run.
            locker.unlock();
            start();
            locker.relock();
            continue;
        }
        // On a timeout the condition is tested once more, since the last picture may have finished
        // just then.
        if (!m_saved.wait(&m_lock, deadline))
            return !busy();
    }
    return true;
}

bool SavePixmapThreah::waitForIdle(int ms)
{
    return waitWhile([this] { return !m_pictures.isEmpty() || !m_saving.isEmpty(); }, ms);
}

bool SavePixmapThreah::waitUntilSaved(const QString &path, int ms)
{
    return waitWhile([this, &path] { return pathPending(path); }, ms);
}

bool SavePixmapThreah::pathPending(const QString &path) const
{
    return m_saving == path || m_paths.contains(path);
}

bool SavePixmapThreah::isPending(const QString &path) const
{
    QMutexLocker locker(&m_lock);
    return pathPending(path);
}

int SavePixmapThreah::pendingCount() const
{
    QMutexLocker locker(&m_lock);
    return m_pictures.size() + (m_saving.isEmpty() ? 0 : 1);
}

QStringList SavePixmapThreah::failedPaths() const
{
    QMutexLocker locker(&m_lock);
    return m_failed;
}

QStringList SavePixmapThreah::takeFailedPaths()
{
    QMutexLocker locker(&m_lock);
    QStringList failed;
    failed.swap(m_failed);
    return failed;
}

void SavePixmapThreah::setFailureHandler(std::function<void()> handler)
{
    QMutexLocker locker(&m_lock);
    m_onFailure = std::move(handler);
}

// Under the lock, on the worker. A disk that filled up fails every picture after it:
// one call reports them all.
void SavePixmapThreah::noteFailure(const QString &path)
{
    m_failed.append(path);
    qWarning("page picture not saved: %s", qPrintable(path));
    if (!m_onFailure || m_failureNoticed)
        return;
    m_failureNoticed = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            std::function<void()> handler;
            {
                QMutexLocker locker(&m_lock);
                // Cleared before the handler runs, so a failure from now on queues a new call.
                m_failureNoticed = false;
                handler = m_onFailure;
            }
            // Called with the lock released, because the handler may call takeFailedPaths, which
            // takes the same non-recursive lock.
            if (handler)
                handler();
        },
        Qt::QueuedConnection);
}
