/*
 * Unpacks queued application packages on a thread of its own, one after another. addTask only
 * queues a copy; startWorker gets run() going, which takes the head of the queue, lets extractOne
 * unpack it and removes it afterwards. m_mutex guards the queue, the results and m_working, but is
 * not held while unpacking, so tasks can be added meanwhile. The result is stored before
 * extractFinish goes out, so a receiver can fetch it with takeResult.
 */
#include "download/ExtractThread.h"

#include "download/extractArchive.h"
#include "main/ProgramGlobals.h"

#include <QDebug>
#include <QMutexLocker>

namespace {
// Names from the cloud are used as one path segment only.
bool plainName(const QString &name)
{
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..")
        && !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\'));
}
}

ExtractThread::ExtractThread()
{
    qRegisterMetaType<APPLICATION>("APPLICATION");
}

ExtractThread::~ExtractThread()
{
    {
        // Emptying the queue lets run() end after the package in hand. The lock must be released
        // before wait(), because the worker needs it to store its result and to see the empty
        // queue.
        QMutexLocker locker(&m_mutex);
        m_tasks.clear();
    }
    wait();
}

void ExtractThread::addTask(const APPLICATION &app)
{
    QMutexLocker locker(&m_mutex);
    m_tasks.append(app);
}

void ExtractThread::startWorker()
{
    QMutexLocker locker(&m_mutex);
    // The wait() below cannot deadlock on the held lock: once m_working is false, the worker does
    // not take the lock again.
    if (m_working || m_tasks.isEmpty())
        return;
    // The worker has decided to end but may still be leaving run().
    wait();
    m_working = true;
    start(QThread::InheritPriority);
}

bool ExtractThread::takeResult(const QString &applicationId, int *result)
{
    QMutexLocker locker(&m_mutex);
    for (int i = 0; i < m_results.size(); ++i) {
        if (m_results.at(i).first == applicationId) {
            *result = m_results.takeAt(i).second;
            return true;
        }
    }
    return false;
}

void ExtractThread::run()
{
    for (;;) {
        APPLICATION app;
        {
            QMutexLocker locker(&m_mutex);
            if (m_tasks.isEmpty()) {
                m_working = false;
                return;
            }
            app = m_tasks.first();
        }
        extractOne(app);
        QMutexLocker locker(&m_mutex);
        // The destructor may have emptied the queue during the unpacking, so the head may be gone
        // already.
        if (!m_tasks.isEmpty())
            m_tasks.removeFirst();
    }
}

int ExtractThread::unpack(const APPLICATION &app) const
{
    const QString mode = app.application_encryption;
    // application_name becomes a folder only in mode "1", so only there must it be a plain name.
    if (!plainName(app.application_anzhuangbao_name)
        || (mode == QLatin1String("1") && !plainName(app.application_name))) {
        qWarning() << "[extract] refused package" << app.application_anzhuangbao_name << "of"
                   << app.application_name;
        return -1;
    }
    const QString archive = AppDirPath + QLatin1Char('/') + app.application_anzhuangbao_name;
    if (mode == QLatin1String("0"))
        return extractArchive(archive, AppDirPath + QLatin1Char('/'));
    if (mode == QLatin1String("1"))
        return extractArchive(archive, AppDirPath + QLatin1Char('/') + app.application_name + QLatin1Char('/'));
    if (mode == QLatin1String("chinese")) {
        // The board looks for the stroke-order folder in its working folder.
        return extractArchive(archive, WorkDirPath.isEmpty() ? AppDirPath + QLatin1Char('/') : WorkDirPath);
    }
    qWarning() << "[extract] unknown unpack mode" << mode << "of" << app.application_name;
    return -1;
}

void ExtractThread::extractOne(const APPLICATION &app)
{
    const int result = unpack(app);
    {
        QMutexLocker locker(&m_mutex);
        m_results.append({app.application_id, result});
    }
    emit extractFinish(app);
}
