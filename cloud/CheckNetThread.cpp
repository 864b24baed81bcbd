/*
 * Probes an address on its own thread until it answers or stop is called. run alternates between
 * the probe and pause, and stop ends either one: it sets a flag under the mutex, which the default
 * probe polls through stopping, and wakes a waiting pause.
 */
#include "cloud/CheckNetThread.h"

#include "cloud/isNetworkReachable.h"

#include <QDeadlineTimer>
#include <QMutexLocker>

CheckNetThread::CheckNetThread()
    : m_probe([this](const QString &address) {
        return isNetworkReachable(address, ReachabilityTimeoutMs, [this] { return stopping(); });
    })
{
}

CheckNetThread::~CheckNetThread()
{
    // The running thread uses this object's members, so it must have ended before they are
    // destroyed.
    stop();
    wait();
}

void CheckNetThread::setUrl(const QString &address)
{
    url = address;
}

void CheckNetThread::setReportNow(bool report)
{
    reportNow = report;
}

void CheckNetThread::stop()
{
    QMutexLocker locker(&m_stopMutex);
    m_stopping = true;
    m_stopWake.wakeAll();
}

bool CheckNetThread::stopping()
{
    QMutexLocker locker(&m_stopMutex);
    return m_stopping;
}

bool CheckNetThread::pause()
{
    QMutexLocker locker(&m_stopMutex);
    // One deadline for the whole pause: after a spurious wake-up only the remaining time is
    // waited.
    const QDeadlineTimer deadline(m_passIntervalMs);
    while (!m_stopping && !deadline.hasExpired())
        m_stopWake.wait(&m_stopMutex, deadline);
    return !m_stopping;
}

void CheckNetThread::run()
{
    do {
        const bool reachable = m_probe(url);
        // A probe cut short by stop says nothing about the address, so its result is dropped.
        if (stopping())
            return;
        if (reportNow) {
            emit sigCheckNetFinish(reachable);
            reportNow = false;
        }
        // lastResult holds no real answer yet, so the first result is reported without comparing.
        if (firstPass) {
            emit sigCheckNetFinish(reachable);
            firstPass = false;
        } else if (reachable != lastResult) {
            emit sigCheckNetFinish(reachable);
        }
        lastResult = reachable;
        if (reachable) {
            emit sigThreadOver();
            return;
        }
    } while (pause());
}
