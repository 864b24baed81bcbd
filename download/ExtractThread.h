#ifndef EXTRACTTHREAD_H
#define EXTRACTTHREAD_H

#include "cloud/APPLICATION.h"

#include <QList>
#include <QMutex>
#include <QPair>
#include <QThread>

// The download engine's one worker: unpacks queued application packages one at a time,
// in order of arrival, and reports each with extractFinish (queued to the receiver).
class ExtractThread : public QThread
{
    Q_OBJECT
public:
    ExtractThread();
    ~ExtractThread() override;

    // Appends a copy of the record; does not start the worker.
    void addTask(const APPLICATION &app);
    // Starts the worker unless it is at work. Decided under the task lock, like the
    // worker's own decision to end, so a task added while it ends is never left behind.
    void startWorker();
    void extractOne(const APPLICATION &app);

    // The result of a finished task (extractArchive's code, -1 for a package that could
    // not be unpacked at all), oldest first per application id; false when none is kept.
    bool takeResult(const QString &applicationId, int *result);

signals:
    void extractFinish(APPLICATION app);

protected:
    void run() override;

private:
    int unpack(const APPLICATION &app) const;

    QMutex m_mutex;
    QList<APPLICATION> m_tasks;
    QList<QPair<QString, int>> m_results;
    bool m_working = false;
};

#endif
