/*
 * Cuts pages out of the pending synchronisation lists, or compares the cloud's list with the local
 * one, on a worker thread, and emits the results on the thread the loader object lives in. A
 * setter copies the request under m_lock, startRequest() numbers the run, run() takes request and
 * number together, and runOnce() does the work. A result counts while its run number equals
 * m_liveRun; abandon() raises that number, so deliver() drops what an older run still has queued.
 * Set the request before calling startRequest(), because the run works on the copy it takes at its
 * beginning.
 */
#include "store/SysncLoadThread.h"

#include "cloud/CloudApiSync.h"
#include "desktop/DeskTopWidget.h"
#include "main/ProgramGlobals.h"
#include "store/SyncRules.h"
#include "store/Sysnc.h"

#include <QAtomicInt>
#include <QDeadlineTimer>

namespace {
// Atomic because it is read and written without a lock; relaxed access is enough, as no other data
// depends on its value.
QAtomicInt sysncLoadThreadDefaultDelay(SysncLoadThread::StartDelayMs);
}

void SysncLoadThread::setDefaultStartDelayMs(int ms)
{
    sysncLoadThreadDefaultDelay.storeRelaxed(ms);
}

SysncLoadThread::SysncLoadThread(Sysnc *owner, const QString &kind)
    : m_owner(owner)
    , m_kind(kind)
    , m_startDelayMs(sysncLoadThreadDefaultDelay.loadRelaxed())
{
    // The worker itself emits finished, so the queued connection moves runFinished() to the
    // loader's own thread, where it may start the thread again or delete the object.
    connect(this, &QThread::finished, this, &SysncLoadThread::runFinished, Qt::QueuedConnection);
}

SysncLoadThread::~SysncLoadThread()
{
    // Owners abandon a run under way and let the loader go once it returned.
    wait();
}

void SysncLoadThread::setResPage(int start, int mode)
{
    // The list is read before the lock is taken, so the lock covers just the assignments. Without
    // an owner or a panel it stays empty, and the run then reports a count of 0.
    const QList<RESOURCES_INFO> pending =
        m_owner && m_owner->panel() ? m_owner->panel()->syncResList() : QList<RESOURCES_INFO>();
    QMutexLocker lock(&m_lock);
    m_request.resStart = start;
    m_request.mode = mode;
    m_request.pendingRes = pending;
}

void SysncLoadThread::setAppPage(int start, int mode)
{
    const QList<APPLICATION> pending =
        m_owner && m_owner->panel() ? m_owner->panel()->syncAppList() : QList<APPLICATION>();
    // The resource fields stay as they are. A BothPages request is therefore built by calling
    // setResPage() and then setAppPage() with the same mode, as the mode of the later call wins.
    QMutexLocker lock(&m_lock);
    m_request.appStart = start;
    m_request.mode = mode;
    m_request.pendingApps = pending;
}

void SysncLoadThread::setSyncRequest(const QString &key, const QStringList &ids,
                                     const QMap<QString, QString> &localRes, int mode)
{
    QMutexLocker lock(&m_lock);
    m_request.installedIds.clear();
    m_request.localRes.clear();
    m_request.key = key;
    m_request.installedIds = ids;
    m_request.localRes = localRes;
    m_request.mode = mode;
}

void SysncLoadThread::startRequest()
{
    if (isRunning()) {
        QMutexLocker lock(&m_lock);
        // The two numbers differ only after abandon(). A start asked during a live run is dropped,
        // while one asked during an abandoned run is remembered for run() or runFinished() to pick
        // up.
        if (m_startedRun != m_liveRun)
            m_startPending = true;
        return;
    }
    {
        QMutexLocker lock(&m_lock);
        m_startPending = false;
        // Both numbers move together: from 3 and 3 the new run is 4. An abandon then makes
        // m_liveRun 5 while m_startedRun stays 4, so isLive(4) is false.
        m_startedRun = ++m_liveRun;
    }
    start(QThread::InheritPriority);
}

void SysncLoadThread::abandon()
{
    QMutexLocker lock(&m_lock);
    m_startPending = false;
    // Raised once per run, however often it is called. It also works after run() has returned,
    // when it cancels results still waiting in the event loop.
    if (m_startedRun == m_liveRun)
        ++m_liveRun;
    m_wake.wakeAll();
}

void SysncLoadThread::release()
{
    abandon();
    // Set after abandon() has cleared m_startPending, so the loop in run() ends instead of
    // beginning another run.
    m_released = true;
    // A run that is returning now still posts its finish, which deletes the loader.
    if (!isRunning())
        deleteLater();
}

void SysncLoadThread::pause(int run)
{
    // One deadline covers the whole loop, so an early wake does not lengthen the pause: woken
    // after 400 of 1000 ms, it waits 600 more. The wait gives up m_lock meanwhile, which lets
    // abandon() take it.
    QDeadlineTimer deadline(m_startDelayMs);
    QMutexLocker lock(&m_lock);
    while (run == m_liveRun && !deadline.hasExpired())
        m_wake.wait(&m_lock, deadline);
}

void SysncLoadThread::runFinished()
{
    if (m_released) {
        if (!isRunning())
            deleteLater();
        return;
    }
    // A late finish can arrive when a newer run is already under way; that run posts its own
    // finish.
    if (isRunning())
        return;
    bool pending;
    {
        // The lock ends with this block because startRequest() takes the same non-recursive mutex.
        QMutexLocker lock(&m_lock);
        pending = m_startPending;
    }
    if (pending)
        startRequest();
}

bool SysncLoadThread::isLive(int run) const
{
    QMutexLocker lock(&m_lock);
    return run == m_liveRun;
}

void SysncLoadThread::deliver(int run, std::function<void()> emitter)
{
    // Checked on the GUI thread right before the signal: an abandoned run's results
    // never reach a receiver.
    QMetaObject::invokeMethod(
        this,
        [this, run, emitter = std::move(emitter)] {
            if (isLive(run))
                emitter();
        },
        Qt::QueuedConnection);
}

QList<RESOURCES_INFO> SysncLoadThread::resourcePage(const QList<RESOURCES_INFO> &list, int start)
{
    // mid() stops at the end of the list, so with 45 entries a start of 40 gives a page of 5.
    const int first = syncResourcePageStart(start, list.size());
    return list.mid(first, SyncPageSize);
}

QList<APPLICATION> SysncLoadThread::applicationPage(const QList<APPLICATION> &list, int start)
{
    const int first = syncApplicationPageStart(start, list.size());
    return list.mid(first, SyncPageSize);
}

QList<APPLICATION> SysncLoadThread::checkApplications(const QString &key, const QStringList &installed,
                                                      const std::function<void(const QString &)> &report,
                                                      const std::function<bool()> &goOn)
{
    QList<APPLICATION> found;
    const auto cloud = CloudApi::checkSyncRes(key);
    for (const SyncCheckItem &item : syncAppDifferences(cloud, installed, ClientAppId)) {
        // Asked before each lookup; when it says no, the entries found so far are returned.
        if (goOn && !goOn())
            break;
        const APPLICATION app = CloudApi::getSyncApp(item.id, item.type, item.removal);
        if (app.application_id.isEmpty())
            continue;
        found.append(app);
        // Removals go into the returned list too, but only items to be added are reported.
        if (!item.removal && report)
            report(app.application_id);
    }
    return found;
}

QList<RESOURCES_INFO> SysncLoadThread::checkResources(const QString &key, const QMap<QString, QString> &localRes,
                                                      const std::function<void(const QString &)> &report,
                                                      const std::function<bool()> &goOn)
{
    QList<RESOURCES_INFO> found;
    const auto cloud = CloudApi::checkSyncRes(key);
    for (const SyncCheckItem &item : syncResDifferences(cloud, localRes)) {
        if (goOn && !goOn())
            break;
        const RESOURCES_INFO res = CloudApi::getSyncRes(item.id, item.type, item.removal);
        if (res.id.isEmpty())
            continue;
        found.append(res);
        if (!item.removal && report)
            report(res.id);
    }
    return found;
}

void SysncLoadThread::run()
{
    for (;;) {
        Request request;
        int run;
        {
            QMutexLocker lock(&m_lock);
            // Copied under one lock with the run number, so a setter cannot change the request
            // halfway through the copy.
            request = m_request;
            run = m_startedRun;
        }
        if (m_startDelayMs > 0)
            pause(run);
        if (isLive(run))
            runOnce(request, run);
        // Taken after runOnce(), which locks the same mutex through isLive(). Testing the flag and
        // numbering the next run under it keeps startRequest() and abandon() from slipping in
        // between.
        QMutexLocker lock(&m_lock);
        // A start asked while this run was abandoned goes on here, with the new request.
        if (!m_startPending)
            return;
        m_startPending = false;
        m_startedRun = ++m_liveRun;
    }
}

void SysncLoadThread::runOnce(const Request &request, int run)
{
    const auto resources = [&] {
        const QList<RESOURCES_INFO> page = resourcePage(request.pendingRes, request.resStart);
        const int count = request.pendingRes.size();
        // The count is queued before the page, so a receiver knows the number of pages when it
        // fills the table. Both are captured by value because the emitters run after this function
        // may have returned.
        deliver(run, [this, count] { emit countResNumFinish(count); });
        deliver(run, [this, page] { emit loadResSysncFinish(page); });
    };
    const auto applications = [&] {
        const QList<APPLICATION> page = applicationPage(request.pendingApps, request.appStart);
        const int count = request.pendingApps.size();
        deliver(run, [this, count] { emit countSubAppNumFinish(count); });
        deliver(run, [this, page] { emit loadAppSysncFinish(page); });
    };
    switch (request.mode) {
    case ResourcePage:
        resources();
        break;
    case ApplicationPage:
        applications();
        break;
    case BothPages:
        resources();
        applications();
        break;
    case Check: {
        const auto report = [this, run](const QString &id) {
            deliver(run, [this, id] { emit sigSetSyncInfo(id); });
        };
        const auto live = [this, run] { return isLive(run); };
        const QList<APPLICATION> apps = checkApplications(request.key, request.installedIds, report, live);
        // Spares an abandoned check the second comparison with the cloud.
        if (!isLive(run))
            return;
        const QList<RESOURCES_INFO> res = checkResources(request.key, request.localRes, report, live);
        deliver(run, [this, res, apps] { emit sigJudgeSyncInfo(res, apps); });
        break;
    }
    default:
        break;
    }
}
