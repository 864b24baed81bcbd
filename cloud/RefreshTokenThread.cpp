/*
 * Renews the login token on its own thread until stop() is called or a renewal fails. Each round
 * renews first and then pauses, for a time worked out once before the loop. stop() both wakes the
 * pause and raises the cancel flag given to the library; only a failure without a stop leads to
 * the reachability test and the signal.
 */
#include "cloud/RefreshTokenThread.h"

#include "cloud/CloudApiToken.h"
#include "cloud/NetInterfaceLibrary.h"
#include "cloud/isNetworkReachable.h"

#include <QDeadlineTimer>
#include <QMutexLocker>

RefreshTokenThread::RefreshTokenThread() = default;

RefreshTokenThread::~RefreshTokenThread()
{
    stop();
    wait();
}

void RefreshTokenThread::setUrl(const QString &address)
{
    url = address;
}

void RefreshTokenThread::stop()
{
    QMutexLocker locker(&m_stopMutex);
    m_stopping = true;
    // The library knows this int only by its address and not the mutex, hence the atomic store.
    __atomic_store_n(&m_cancelCalls, 1, __ATOMIC_RELEASE);
    m_stopWake.wakeAll();
}

bool RefreshTokenThread::stopping()
{
    QMutexLocker locker(&m_stopMutex);
    return m_stopping;
}

bool RefreshTokenThread::pause(qint64 ms)
{
    QMutexLocker locker(&m_stopMutex);
    const QDeadlineTimer deadline(ms);
    // The flag is tested under the mutex before each wait, so an earlier stop() is not missed and
    // a spurious wake-up only waits out the rest.
    while (!m_stopping && !deadline.hasExpired())
        m_stopWake.wait(&m_stopMutex, deadline);
    return !m_stopping;
}

int RefreshTokenThread::renewalWaitSeconds(int tokenPeriod)
{
    if (tokenPeriod <= 0)
        return RenewalMarginSeconds;
    // With the margin of 30, a period of 3600 gives 3570 and 31 gives 1, while 30 gives 15 and 1
    // is raised from 0 to 1.
    if (tokenPeriod > RenewalMarginSeconds)
        return tokenPeriod - RenewalMarginSeconds;
    // The library must not be called without pause, nor the token left to run out.
    return qMax(1, tokenPeriod / 2);
}

void RefreshTokenThread::run()
{
    NetInterface::wsapi_setThreadCancelFlag(&m_cancelCalls);
    const qint64 waitMs = qint64(renewalWaitSeconds(CloudApi::tokenPeriod())) * m_secondMs;
    bool renewed = false;
    while ((renewed = CloudApi::refreshToken()) && pause(waitMs)) {
    }
    // The flag is a member of this object, so it is withdrawn before the thread ends.
    NetInterface::wsapi_setThreadCancelFlag(nullptr);
    // If renewed is still true, the loop ended in pause(), which means stop() was called.
    if (renewed || stopping())
        return;
    const bool reachable = isNetworkReachable(url, ReachabilityTimeoutMs, [this] { return stopping(); });
    if (!stopping())
        emit sigRefreshFalure(reachable);
}
