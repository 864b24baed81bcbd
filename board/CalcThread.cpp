/*
 * Sleeps on a condition variable in the worker thread until the calculator's process ends or
 * stop() is called, while the process itself stays with the GUI thread. m_mutex guards both flags
 * that end the wait.
 */
#include "board/CalcThread.h"

CalcThread::CalcThread(QObject *parent)
    : QThread(parent)
{
    // The process belongs to the GUI thread: it is closed there, and the watch is told.
    connect(&m_process, qOverload<int, QProcess::ExitStatus>(&QProcess::finished), this, [this] {
        m_process.close();
        QMutexLocker lock(&m_mutex);
        m_ended = true;
        m_wake.wakeAll();
    });
}

CalcThread::~CalcThread()
{
    stop();
    if (m_process.state() != QProcess::NotRunning) {
        m_process.kill();
        m_process.waitForFinished(1000);
    }
}

void CalcThread::stop()
{
    {
        QMutexLocker lock(&m_mutex);
        m_stop = true;
        m_wake.wakeAll();
    }
    wait();
    // Cleared only once run() has left, or the next start() would end at once.
    QMutexLocker lock(&m_mutex);
    m_stop = false;
}

void CalcThread::run()
{
    QMutexLocker lock(&m_mutex);
    m_ended = false;
    while (!m_stop && !m_ended)
        m_wake.wait(&m_mutex, ulong(m_watchMs));
}
