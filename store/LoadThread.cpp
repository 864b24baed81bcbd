/*
 * Fetches store lists from the cloud on a worker thread and reports them by signals. A setter
 * stores the request, start() numbers the run, run() copies the request and picks a loader
 * function, and deliver() posts each result back to the loader's own thread. A run counts while
 * its number equals m_liveRun; abandon() raises that number, which stops further calls and drops
 * results still queued. Request, run numbers and the pending start are shared under m_lock. Set
 * the request before start(), as a run does not see changes made after its copy.
 */
#include "store/LoadThread.h"

#include "cloud/CloudApiApps.h"
#include "cloud/CloudApiCounting.h"
#include "cloud/CloudApiResources.h"
#include "cloud/DeskPanel.h"
#include "desktop/DeskTopWidget.h"
#include "store/CloudStore.h"

#include <QMutexLocker>

namespace {

// The usual and the subject list call the same cloud functions and are told apart by these values.
const QString UsualKind = QStringLiteral("tongyong");
const QString SubjectKind = QStringLiteral("xueke");

}

QString escapeKeywordQuotes(const QString &keyword)
{
    // Each quote makes the text one character longer: 5"disk, with six characters, becomes 5\"disk
    // with seven.
    QString escaped = keyword;
    escaped.replace(QLatin1Char('"'), QLatin1String("\\\""));
    return escaped;
}

LoadThread::LoadThread(QObject *owner, const QString &kind)
    : m_owner(owner)
    , m_kind(kind)
{
    // Qt needs these list types registered by name to carry them as arguments through a queued
    // connection.
    qRegisterMetaType<QList<APPLICATION>>("QList<APPLICATION>");
    qRegisterMetaType<QList<RESOURCES_INFO>>("QList<RESOURCES_INFO>");
    // finished is emitted on the worker thread; queued, the slot runs on the loader's own thread,
    // where start() and release() are used too.
    connect(this, &QThread::finished, this, &LoadThread::runFinished, Qt::QueuedConnection);
}

// Destroying a QThread that still runs aborts the program, so the destructor blocks until the run
// has returned.
LoadThread::~LoadThread()
{
    // Owners release a loader with a run under way instead of deleting it; nothing here
    // cuts a call off.
    wait();
}

// The owner may be the panel itself or a store that knows its panel. With neither, or with a store
// without a panel, the id is empty. It is read while a request is set, so that the worker never
// touches the owner.
QString LoadThread::ownerUserId() const
{
    const DeskPanel *panel = dynamic_cast<const DeskPanel *>(m_owner);
    if (!panel) {
        if (const auto *store = qobject_cast<const CloudStore *>(m_owner))
            panel = store->panel();
    }
    return panel ? panel->currentUserInfo().UserID : QString();
}

void LoadThread::setRecommendQuery(const QString &channel, const QString &type, const QString &classify,
                                   const QString &keyword, int page, int selector)
{
    // Read before locking, so that the owner's code does not run while m_lock is held.
    const QString userId = ownerUserId();
    QMutexLocker lock(&m_lock);
    // The values follow the field order of ResQuery; the three empty ones are stage, grade and
    // subject, which only the query for all resources uses.
    m_request.recommended = {channel, type, classify, escapeKeywordQuotes(keyword), {}, {}, {}, page};
    m_request.userId = userId;
    // Each setter overwrites the selector, so when several are called before one start, the last
    // call decides what the run loads. The queries themselves are kept side by side.
    m_request.selector = selector;
}

void LoadThread::setCollectQuery(const QString &channel, const QString &type, const QString &classify,
                                 const QString &keyword, int page, int selector)
{
    const QString userId = ownerUserId();
    QMutexLocker lock(&m_lock);
    m_request.collected = {channel, type, classify, escapeKeywordQuotes(keyword), {}, {}, {}, page};
    m_request.userId = userId;
    m_request.selector = selector;
}

void LoadThread::setAllResQuery(const QString &channel, const QString &stage, const QString &grade,
                                const QString &subject, const QString &type, const QString &classify,
                                const QString &keyword, int page, int selector)
{
    const QString userId = ownerUserId();
    QMutexLocker lock(&m_lock);
    // Stage, grade and subject come early among the parameters but after the keyword in ResQuery,
    // so the order changes here.
    m_request.allRes = {channel, type, classify, escapeKeywordQuotes(keyword), stage, grade, subject, page};
    m_request.userId = userId;
    m_request.selector = selector;
}

void LoadThread::setAppQuery(int startRow, int selector, const QString &stage, const QString &subject,
                             const QString &keyword, const QString &type)
{
    const QString userId = ownerUserId();
    QMutexLocker lock(&m_lock);
    m_request.appStart = startRow;
    m_request.appStage = stage;
    m_request.appSubject = subject;
    m_request.appKeyword = escapeKeywordQuotes(keyword);
    m_request.appType = type;
    m_request.userId = userId;
    m_request.selector = selector;
}

void LoadThread::setRequest(const QString &installedApps, int selector)
{
    const QString userId = ownerUserId();
    QMutexLocker lock(&m_lock);
    m_request.installedApps = installedApps;
    // The last character goes whatever it is: "7;9;" becomes "7;9". The caller must therefore end
    // the text with a separator; an empty text stays empty.
    m_request.installedApps.chop(1);
    m_request.userId = userId;
    m_request.selector = selector;
}

LoadThread::Request LoadThread::request() const
{
    QMutexLocker lock(&m_lock);
    return m_request;
}

void LoadThread::start(QThread::Priority priority)
{
    if (m_released)
        return;
    if (isRunning()) {
        QMutexLocker lock(&m_lock);
        // A live run ignores the start; an abandoned one hands it on when it returns.
        if (m_startedRun != m_liveRun) {
            // Several starts during one abandoned run leave a single pending start, with the
            // priority asked for last.
            m_startPending = true;
            m_pendingPriority = priority;
        }
        return;
    }
    {
        QMutexLocker lock(&m_lock);
        m_startPending = false;
        // Equal numbers mark the run as live, and they must be set before the thread begins, as
        // run() reads its number from here. From 0/0 the first start gives 1/1, abandon() makes
        // m_liveRun 2, and the next start gives 3/3.
        m_startedRun = ++m_liveRun;
    }
    QThread::start(priority);
}

void LoadThread::abandon()
{
    QMutexLocker lock(&m_lock);
    // Only the first call raises the number; further calls find the two already apart. The web
    // call in progress is not interrupted, its result is just no longer delivered.
    if (m_startedRun == m_liveRun)
        ++m_liveRun;
}

void LoadThread::release()
{
    m_released = true;
    abandon();
    {
        QMutexLocker lock(&m_lock);
        // abandon() leaves a postponed start in place, so it is cleared here.
        m_startPending = false;
    }
    // An idle loader has no run to wait for and goes now; otherwise runFinished() deletes it.
    if (!isRunning())
        deleteLater();
}

void LoadThread::runFinished()
{
    if (isRunning())
        return;   // a later run already began
    if (m_released) {
        deleteLater();
        return;
    }
    bool pending;
    QThread::Priority priority;
    {
        // The values are copied so that the lock is free again before start(), which takes m_lock
        // itself and would otherwise block for good.
        QMutexLocker lock(&m_lock);
        pending = m_startPending;
        priority = m_pendingPriority;
    }
    if (pending)
        start(priority);
}

// Asked by the worker between web calls and by deliver() just before emitting, hence the lock.
bool LoadThread::isLive(int run) const
{
    QMutexLocker lock(&m_lock);
    return run == m_liveRun;
}

// Emissions are posted in the order of the calls, so a count reaches its receiver before the page
// that follows it. Those still queued when the loader is destroyed are dropped with it.
void LoadThread::deliver(int run, std::function<void()> emitter)
{
    // Posted to the loader's own thread (the GUI's): the check runs right before the
    // signal, so a run abandoned meanwhile delivers nothing, queued or not.
    QMetaObject::invokeMethod(
        this,
        [this, run, emitter = std::move(emitter)] {
            if (isLive(run))
                emitter();
        },
        Qt::QueuedConnection);
}

void LoadThread::run()
{
    Request request;
    int run;
    {
        // Request and number are taken under one lock; from here on the run uses only these
        // copies.
        QMutexLocker lock(&m_lock);
        request = m_request;
        run = m_startedRun;
    }
    switch (request.selector) {
    case UsualApps:
        loadUsualApps(request, run);
        break;
    case SubjectApps:
        loadSubjectApps(request, run);
        break;
    case UpdateList:
        loadUpdates(request, run);
        break;
    case RecommendedRes:
    case CollectedRes:
    case AllRes:
        loadResources(request, run, request.selector, true, nullptr);
        break;
    case FirstLoad:
        firstLoad(request, run);
        break;
    default:
        break;
    }
}

// Returns whether the run still counts, which lets firstLoad() chain the lists. The check between
// the two calls spares the second one once the run is abandoned.
bool LoadThread::loadUsualApps(const Request &request, int run)
{
    const int count = CloudApi::countAppPages(UsualKind, QString(), QString());
    deliver(run, [this, count] { emit countAppNumFinish(count); });
    if (!isLive(run))
        return false;
    const QList<APPLICATION> apps = CloudApi::getAppPage(request.appStart, PageRows, UsualKind, QString(), QString());
    deliver(run, [this, apps] { emit loadAppFinish(apps); });
    return isLive(run);
}

// The first load's form of the subject list: it asks by kind alone, without the stage, subject and
// keyword that loadSubjectApps() sends.
bool LoadThread::loadSubjectPage(const Request &request, int run)
{
    const int count = CloudApi::countAppPages(SubjectKind, QString(), QString());
    deliver(run, [this, count] { emit countSubAppNumFinish(count); });
    if (!isLive(run))
        return false;
    const QList<APPLICATION> apps = CloudApi::getAppPage(request.appStart, PageRows, SubjectKind, QString(), QString());
    deliver(run, [this, apps] { emit loadSubAppFinish(apps); });
    return isLive(run);
}

bool LoadThread::loadSubjectApps(const Request &request, int run)
{
    QList<APPLICATION> apps = CloudApi::getAppList(request.appStage, request.appSubject, request.appKeyword,
                                                   request.appType, request.appStart, PageRows);
    int count = 0;
    // The first entry is no application: its application_id carries the count and it is taken off
    // the list. With 21 entries and "45" in the first, the count is 45 and 20 applications remain.
    // An empty answer has nothing to take and counts as 0.
    if (!apps.isEmpty())
        count = apps.takeFirst().application_id.toInt();
    // Count and list came from one call, so they go out in one delivery, the count first.
    deliver(run, [this, count, apps] {
        emit countSubAppNumFinish(count);
        emit loadSubAppFinish(apps);
    });
    return isLive(run);
}

bool LoadThread::loadUpdates(const Request &request, int run)
{
    const QList<APPLICATION> apps = CloudApi::checkUpdate(request.installedApps);
    deliver(run, [this, apps] { emit loadUpdateAppFinish(apps); });
    return isLive(run);
}

// One resource list: its count, then its page. With emitNow the result is delivered at
// once; otherwise *emitter receives the emission for later.
bool LoadThread::loadResources(const Request &request, int run, int selector, bool emitNow,
                               std::function<void()> *emitter)
{
    // Any selector other than the first two is treated as the list of all resources.
    const ResQuery &q = selector == RecommendedRes ? request.recommended
                        : selector == CollectedRes ? request.collected
                                                   : request.allRes;
    int total = 0;
    QList<RESOURCES_INFO> page;
    if (selector == RecommendedRes) {
        total = CloudApi::countUserRecommandRes(request.userId, q.channel, q.type, q.classify, q.keyword, PageRows,
                                                q.page);
        if (!isLive(run))
            return false;
        page = CloudApi::getUserRecommandRes(request.userId, q.channel, q.type, q.classify, q.keyword, PageRows,
                                             q.page);
    } else if (selector == CollectedRes) {
        total = CloudApi::countUserCollectedRes(request.userId, q.channel, q.type, q.classify, q.keyword, PageRows,
                                                q.page);
        if (!isLive(run))
            return false;
        page = CloudApi::getUserCollectedRes(request.userId, q.channel, q.type, q.classify, q.keyword, PageRows,
                                             q.page);
    } else {
        total = CloudApi::countUserAllRes(q.channel, q.stage, q.grade, q.subject, q.type, q.classify, q.keyword,
                                          PageRows, q.page);
        if (!isLive(run))
            return false;
        page = CloudApi::getUserAllRes(q.channel, q.stage, q.grade, q.subject, q.type, q.classify, q.keyword,
                                       PageRows, q.page);
    }
    // Everything is captured by value, q included, because the emission runs later, when the run's
    // own request may be gone.
    std::function<void()> emission = [this, selector, q, total, page] {
        if (selector == RecommendedRes)
            emit loadNetResFinish(q.channel, q.type, q.classify, total, page);
        else if (selector == CollectedRes)
            emit loadStowResFinish(q.channel, q.type, q.classify, total, page);
        else
            emit loadNetAllResFinish(q.channel, q.type, q.classify, total, page);
    };
    // With emitNow the emitter is not touched and may be null; without it, it must point to a
    // valid function object.
    if (emitNow)
        deliver(run, std::move(emission));
    else
        *emitter = std::move(emission);
    return isLive(run);
}

void LoadThread::firstLoad(const Request &request, int run)
{
    if (m_kind == QLatin1String("app")) {
        // Each application list is delivered as soon as it is there, and the chain ends at the
        // first one that finds the run abandoned.
        if (loadUsualApps(request, run) && loadSubjectPage(request, run))
            loadUpdates(request, run);
        return;
    }
    if (m_kind != QLatin1String("res"))
        return;
    // The three pages arrive together once the last call has returned.
    std::function<void()> emitters[3];
    const int selectors[3] = {RecommendedRes, CollectedRes, AllRes};
    for (int i = 0; i < 3; ++i) {
        // Nothing has been delivered yet, so giving up here drops the lists already fetched as
        // well.
        if (!loadResources(request, run, selectors[i], false, &emitters[i]))
            return;
    }
    // One delivery means one check for all three lists: they are emitted together or not at all.
    deliver(run, [emitters] {
        for (const std::function<void()> &emission : emitters)
            emission();
    });
}

// Emits directly, without the check for a live run, so it also works after abandon(), as the
// time-out needs. The query's own values go out with a total of 0. An unknown key emits nothing.
void LoadThread::emitEmptyResult(const QString &listKey)
{
    const Request r = request();
    const QList<RESOURCES_INFO> noRes;
    const QList<APPLICATION> noApps;
    if (listKey == QLatin1String("commendRes")) {
        emit loadNetResFinish(r.recommended.channel, r.recommended.type, r.recommended.classify, 0, noRes);
    } else if (listKey == QLatin1String("storeRes")) {
        emit loadStowResFinish(r.collected.channel, r.collected.type, r.collected.classify, 0, noRes);
    } else if (listKey == QLatin1String("allRes")) {
        emit loadNetAllResFinish(r.allRes.channel, r.allRes.type, r.allRes.classify, 0, noRes);
    } else if (listKey == QLatin1String("usualApp")) {
        // Count first, then the list, in the same order as a real answer.
        emit countAppNumFinish(0);
        emit loadAppFinish(noApps);
    } else if (listKey == QLatin1String("subjectApp")) {
        emit countSubAppNumFinish(0);
        emit loadSubAppFinish(noApps);
    } else if (listKey == QLatin1String("updateApp")) {
        emit loadUpdateAppFinish(noApps);
    }
}
