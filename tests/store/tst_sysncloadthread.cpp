/*
 * Checks the synchronisation loader, the difference rules and the one-button plan without clicking
 * through any window. Most tests follow one path: a request is set on a loader, the loader is
 * started, and its signals are turned into short text entries in a shared trace that is compared
 * with the expected list. The pure functions behind it (page cutting, differences, plan) are
 * called directly with tables of rows. Each test and each data row gets a new test cloud and a new
 * trace, so counts of entries and of logged cloud calls start afresh.
 */
#include "cloud/CloudApiSync.h"
#include "desktop/DeskTopWidget.h"
#include "download/DownloadManage.h"
#include "main/ProgramGlobals.h"
#include "store/OnekeySyncThread.h"
#include "store/SyncRules.h"
#include "store/Sysnc.h"
#include "store/SysncLoadThread.h"
#include "tests/support/KovaTest.h"
#include "tests/support/LoginPlace.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/SignalTrace.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <memory>

// QTest columns carry their values in QVariant, so the difference rows, which hold a QList of this
// type, need it known to the meta-type system.
Q_DECLARE_METATYPE(SyncCheckItem)

// The synchronisation loader (pages and the check after a login against the cloud) and
// the one-button hand-over.
class tst_sysncloadthread : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void pageCut_data();
    void pageCut();
    void pagesComeFromTheSnapshot();
    void checkReportsWhatDiffers();
    void emptyListReportsEveryLocalItemForRemoval();
    void failedListReportsNothing_data();
    void failedListReportsNothing();
    void differenceRules_data();
    void differenceRules();
    void abandonedRunDeliversNothing();
    void onekeyPlanTable_data();
    void onekeyPlanTable();
    void onekeyThreadQueuesTheRestInOrder();

private:
    void trace(SysncLoadThread *loader);
    QStringList cloudApps(const QString &user);

    // Created before the trace and released after it, in cleanup() as well as by the reverse order
    // of member destruction.
    std::unique_ptr<LoginPlace> m_place;
    std::unique_ptr<SignalTrace> m_trace;
};

namespace {
// The user whose cloud list the check tests rely on: 26 application ids, the client's own among
// them, and the resources s0001 to s0045. Changing the cloud's data for this id changes the
// expected lists below.
const QString Syncing = QStringLiteral("10011");

// Ids are the positions in the list, so the first id of a page is also its offset. A page that
// begins at 20 in a list of 25 therefore reads "20+5".
QList<RESOURCES_INFO> resources(int count)
{
    QList<RESOURCES_INFO> list;
    for (int i = 0; i < count; ++i) {
        RESOURCES_INFO r;
        r.id = QString::number(i);
        list << r;
    }
    return list;
}

// The prefix keeps ids of different tests apart and readable, as in p0 to p8. The record is
// cleared first so that syncMark and the other fields have a known state before the id and name
// are set.
QList<APPLICATION> applications(int count, const QString &prefix = QString())
{
    QList<APPLICATION> list;
    for (int i = 0; i < count; ++i) {
        APPLICATION a;
        a.clear();
        a.application_id = prefix + QString::number(i);
        a.application_name = a.application_id;
        list << a;
    }
    return list;
}

// Takes a pointer to the id member, so that one helper serves both record types although their id
// fields have different names. An empty page has no first element and gives "-".
template<typename T>
QString firstAndSize(const QList<T> &page, QString T::*id)
{
    return page.isEmpty() ? QStringLiteral("-") : QStringLiteral("%1+%2").arg(page.first().*id).arg(page.size());
}
}

void tst_sysncloadthread::init()
{
    m_place = std::make_unique<LoginPlace>();
    QVERIFY2(m_place->cloud.isRunning(), qPrintable(m_place->cloud.errorText()));
    m_trace = std::make_unique<SignalTrace>();
}

void tst_sysncloadthread::cleanup()
{
    m_trace.reset();
    m_place.reset();
}

// Call this before the loader starts, or early signals are missed. The trace object is the context
// of each connection, so a signal emitted on the loader's thread is queued and its lambda runs on
// the thread of the trace; entries appear only while that thread's event loop turns, which the
// QTRY macros see to. Destroying the trace also cuts the connections, so the raw pointer in the
// lambdas does not outlive it.
void tst_sysncloadthread::trace(SysncLoadThread *loader)
{
    SignalTrace *t = m_trace.get();
    connect(loader, &SysncLoadThread::countResNumFinish, t, [t](int n) { t->add(QStringLiteral("res count %1").arg(n)); });
    connect(loader, &SysncLoadThread::loadResSysncFinish, t, [t](QList<RESOURCES_INFO> page) {
        t->add(QStringLiteral("res page ") + firstAndSize(page, &RESOURCES_INFO::id));
    });
    connect(loader, &SysncLoadThread::countSubAppNumFinish, t, [t](int n) { t->add(QStringLiteral("app count %1").arg(n)); });
    connect(loader, &SysncLoadThread::loadAppSysncFinish, t, [t](QList<APPLICATION> page) {
        t->add(QStringLiteral("app page ") + firstAndSize(page, &APPLICATION::application_id));
    });
    connect(loader, &SysncLoadThread::sigSetSyncInfo, t, [t](QString id) { t->add(QStringLiteral("id ") + id); });
    // The whole result becomes one entry: resources, a "|", then applications, with "!" after an
    // item whose syncMark is "1". One resource to remove and no applications gives "judge r0001!
    // |"; two empty lists give "judge |".
    connect(loader, &SysncLoadThread::sigJudgeSyncInfo, t, [t](QList<RESOURCES_INFO> res, QList<APPLICATION> apps) {
        QStringList parts;
        for (const RESOURCES_INFO &r : res)
            parts << r.id + (r.syncMark == QLatin1String("1") ? QStringLiteral("!") : QString());
        parts << QStringLiteral("|");
        for (const APPLICATION &a : apps)
            parts << a.application_id + (a.syncMark == QLatin1String("1") ? QStringLiteral("!") : QString());
        t->add(QStringLiteral("judge ") + parts.join(QLatin1Char(' ')));
    });
}

// The application ids the cloud lists for a user, in key order.
QStringList tst_sysncloadthread::cloudApps(const QString &user)
{
    const auto list = CloudApi::checkSyncRes(user);
    QStringList ids;
    for (auto it = list->cbegin(); it != list->cend(); ++it) {
        if (it.value() == QLatin1String("app"))
            ids << it.key();
    }
    return ids;
}

// The two kinds treat a start past the end differently. Resources go back one page of 20 at most:
// 40 of 25 becomes 20, but 80 of 25 becomes 60 and stays empty. Applications go back until
// something is left: 80, 60, 40, 20. The step is a whole page, not a jump to a multiple of 20, so
// 45 of 45 gives a page that begins at 25.
void tst_sysncloadthread::pageCut_data()
{
    QTest::addColumn<bool>("apps");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("page");   // first id + size, "-" when empty
    QTest::newRow("res first page") << false << 0 << 25 << QStringLiteral("0+20");
    QTest::newRow("res second page") << false << 20 << 25 << QStringLiteral("20+5");
    QTest::newRow("res 40 of 25: one page back") << false << 40 << 25 << QStringLiteral("20+5");
    QTest::newRow("res 80 of 25: still past the end") << false << 80 << 25 << QStringLiteral("-");
    QTest::newRow("app 80 of 25: the last page") << true << 80 << 25 << QStringLiteral("20+5");
    QTest::newRow("app 40 of 40: the last page") << true << 40 << 40 << QStringLiteral("20+20");
    QTest::newRow("app 45 of 45: back by whole pages") << true << 45 << 45 << QStringLiteral("25+20");
    QTest::newRow("res empty list") << false << 0 << 0 << QStringLiteral("-");
    QTest::newRow("app empty list") << true << 20 << 0 << QStringLiteral("-");
}

void tst_sysncloadthread::pageCut()
{
    QFETCH(bool, apps);
    QFETCH(int, start);
    QFETCH(int, count);
    QFETCH(QString, page);
    if (apps)
        QCOMPARE(firstAndSize(SysncLoadThread::applicationPage(applications(count), start), &APPLICATION::application_id),
                 page);
    else
        QCOMPARE(firstAndSize(SysncLoadThread::resourcePage(resources(count), start), &RESOURCES_INFO::id), page);
}

// Shows that the lists are taken when the page request is set, not when the thread runs. Both
// starts lie past the end of 25 items, and both come back to 20, one by a single step and the
// other by three.
void tst_sysncloadthread::pagesComeFromTheSnapshot()
{
    m_place->openDesk();
    DeskTopWidget *desk = m_place->desk();
    desk->sltJudgeSyncInfo(resources(25), applications(25));
    Sysnc window(desk);
    SysncLoadThread loader(&window, QStringLiteral("res"));
    loader.setStartDelayMs(0);
    trace(&loader);
    loader.setResPage(40, SysncLoadThread::BothPages);
    loader.setAppPage(80, SysncLoadThread::BothPages);
    // What changes after the request was set is not the run's concern.
    desk->sltJudgeSyncInfo({}, {});
    loader.start();
    QTRY_COMPARE(m_trace->size(), 4);
    QCOMPARE(m_trace->entries(), (QStringList{QStringLiteral("res count 25"), QStringLiteral("res page 20+5"),
                                              QStringLiteral("app count 25"), QStringLiteral("app page 20+5")}));

    // An empty list: a count of 0 and an empty page.
    QVERIFY(loader.wait(5000));
    loader.setResPage(0, SysncLoadThread::ResourcePage);
    loader.start();
    QTRY_COMPARE(m_trace->size(), 6);
    QCOMPARE(m_trace->entries().mid(4), (QStringList{QStringLiteral("res count 0"), QStringLiteral("res page -")}));
}

// Compares the full, ordered trace of one check. 26 listed applications less the client and the
// installed one leave 24 to fetch, and s0002 to s0045 are 44 resources, so 68 "id" entries come
// before the single "judge" entry.
void tst_sysncloadthread::checkReportsWhatDiffers()
{
    const QStringList teacherApps = cloudApps(QStringLiteral("10002"));
    const QStringList listed = cloudApps(Syncing);
    QCOMPARE(listed.size(), 26);
    QVERIFY(listed.contains(ClientAppId));
    // Installed: one the user's list holds, one it no longer holds, and the client.
    const QString kept = listed.first() == ClientAppId ? listed.at(1) : listed.first();
    QString gone;
    for (const QString &id : teacherApps) {
        if (!listed.contains(id))
            gone = id;
    }
    QVERIFY(!gone.isEmpty());
    // The two cloudApps() calls above read the same cloud list that the test counts at its end.
    // Resetting here leaves only the loader's own two reads to be counted.
    QVERIFY(m_place->cloud.reset());

    SysncLoadThread loader(nullptr, QStringLiteral("res"));
    loader.setStartDelayMs(0);
    trace(&loader);
    loader.setSyncRequest(Syncing, {gone, kept, ClientAppId},
                          {{QStringLiteral("s0001"), QStringLiteral("res")}, {QStringLiteral("r0001"), QStringLiteral("res")}},
                          SysncLoadThread::Check);
    loader.startRequest();
    QTRY_VERIFY_WITH_TIMEOUT(!m_trace->entries().filter(QStringLiteral("judge")).isEmpty(), 20000);

    QStringList appsToGet;
    for (const QString &id : listed) {
        if (id != ClientAppId && id != kept)
            appsToGet << id;
    }
    QStringList resToGet;
    for (int i = 2; i <= 45; ++i)
        resToGet << QStringLiteral("s%1").arg(i, 4, 10, QLatin1Char('0'));
    QStringList expected;
    for (const QString &id : appsToGet + resToGet)
        expected << QStringLiteral("id ") + id;
    // The ids arrive one by one, before the lists: applications first, then resources
    // (downloads in key order, then removals marked "!").
    expected << QStringLiteral("judge ") + (resToGet + QStringList{QStringLiteral("r0001!"), QStringLiteral("|")} +
                                            appsToGet + QStringList{gone + QStringLiteral("!")})
                                               .join(QLatin1Char(' '));
    QCOMPARE(m_trace->entries(), expected);
    // The cloud's list was read twice, once for each kind; the client was never asked for.
    QCOMPARE(m_place->cloud.log(QStringLiteral("checkSyncRes")).size(), 2);
    for (const QJsonValue &call : m_place->cloud.log(QStringLiteral("getSyncRes")))
        QVERIFY(!QJsonDocument(call.toObject()).toJson().contains(ClientAppId.toUtf8()));
}

// A list that was read and is empty is a real answer: everything held locally is surplus.
// Resources come out in key order, r0001 before v0012 although they are given the other way round,
// while applications keep the order of the installed list. The client's id is dropped from the
// middle, and with nothing to fetch no "id" entry is written.
void tst_sysncloadthread::emptyListReportsEveryLocalItemForRemoval()
{
    const QStringList teacherApps = cloudApps(QStringLiteral("10002"));
    SysncLoadThread loader(nullptr, QStringLiteral("res"));
    loader.setStartDelayMs(0);
    trace(&loader);
    // The head teacher's list is empty, and read successfully.
    loader.setSyncRequest(QStringLiteral("10007"), {teacherApps.at(0), ClientAppId, teacherApps.at(1)},
                          {{QStringLiteral("v0012"), QStringLiteral("video")}, {QStringLiteral("r0001"), QStringLiteral("res")}},
                          SysncLoadThread::Check);
    loader.startRequest();
    QTRY_COMPARE_WITH_TIMEOUT(m_trace->size(), 1, 20000);
    QCOMPARE(m_trace->entries().first(), QStringLiteral("judge r0001! v0012! | %1! %2!").arg(teacherApps.at(0), teacherApps.at(1)));
}

void tst_sysncloadthread::failedListReportsNothing_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("extra");
    QTest::newRow("wrong code") << QStringLiteral("wrong-code") << QStringLiteral("code=1017");
    QTest::newRow("malformed") << QStringLiteral("malformed") << QString();
    QTest::newRow("silence") << QStringLiteral("no-answer") << QString();
}

// The counterpart of the empty list. If a failed read were taken for an empty one, a1 and r0001
// would be reported for removal; instead the judge signal still arrives, with both lists empty,
// and no item details are requested. The shortened time limit is in force until the function
// returns, so the row without an answer ends well inside the 20 seconds.
void tst_sysncloadthread::failedListReportsNothing()
{
    QFETCH(QString, kind);
    QFETCH(QString, extra);
    ScopedEnv timeout("KOVA_WSAPI_TIMEOUT_MS", "300");
    QVERIFY(m_place->cloud.setFault(QStringLiteral("checkSyncRes"), kind, QUrlQuery(extra)));
    SysncLoadThread loader(nullptr, QStringLiteral("res"));
    loader.setStartDelayMs(0);
    trace(&loader);
    loader.setSyncRequest(Syncing, {QStringLiteral("a1")}, {{QStringLiteral("r0001"), QStringLiteral("res")}},
                          SysncLoadThread::Check);
    loader.startRequest();
    QTRY_COMPARE_WITH_TIMEOUT(m_trace->size(), 1, 20000);
    QCOMPARE(m_trace->entries().first(), QStringLiteral("judge |"));
    QVERIFY(m_place->cloud.log(QStringLiteral("getSyncRes")).isEmpty());
}

// The third value of an item is true for a removal and false for a download. In the first row a2
// is an application in the cloud but stored locally as a resource, so it appears twice: fetched as
// an application and removed as a resource. a1 and r1 are present on both sides and drop out, and
// the client is passed over.
void tst_sysncloadthread::differenceRules_data()
{
    using Items = QList<SyncCheckItem>;
    QTest::addColumn<bool>("read");
    QTest::addColumn<QStringList>("installed");
    QTest::addColumn<Items>("apps");
    QTest::addColumn<Items>("res");
    QTest::newRow("listed and installed; listed as an app but stored as a resource")
        << true << QStringList{QStringLiteral("a1"), QStringLiteral("client"), QStringLiteral("a9")}
        << Items{{QStringLiteral("a2"), QStringLiteral("app"), false}, {QStringLiteral("a9"), QStringLiteral("app"), true}}
        << Items{{QStringLiteral("r3"), QStringLiteral("res"), false},
                 {QStringLiteral("a2"), QStringLiteral("res"), true},
                 {QStringLiteral("r2"), QStringLiteral("lab"), true}};
    QTest::newRow("list not read") << false << QStringList{QStringLiteral("a1"), QStringLiteral("a9")} << Items{}
                                   << Items{};
}

void tst_sysncloadthread::differenceRules()
{
    QFETCH(bool, read);
    QFETCH(QStringList, installed);
    QFETCH(QList<SyncCheckItem>, apps);
    QFETCH(QList<SyncCheckItem>, res);
    // Three states matter here: no value means the list could not be read and yields no
    // differences, which is not the same as a map that is present but has no entries.
    std::optional<QMap<QString, QString>> cloud;
    if (read)
        cloud = QMap<QString, QString>{{QStringLiteral("a1"), QStringLiteral("app")},
                                       {QStringLiteral("a2"), QStringLiteral("app")},
                                       {QStringLiteral("client"), QStringLiteral("app")},
                                       {QStringLiteral("r1"), QStringLiteral("video")},
                                       {QStringLiteral("r3"), QStringLiteral("res")}};
    const QMap<QString, QString> stored{{QStringLiteral("a2"), QStringLiteral("res")},
                                        {QStringLiteral("r1"), QStringLiteral("video")},
                                        {QStringLiteral("r2"), QStringLiteral("lab")}};
    QVERIFY(syncAppDifferences(cloud, installed, QStringLiteral("client")) == apps);
    QVERIFY(syncResDifferences(cloud, stored) == res);
}

// The start delay keeps the first run waiting long enough for abandon() and the second request to
// reach it before it contacts the cloud.
void tst_sysncloadthread::abandonedRunDeliversNothing()
{
    SysncLoadThread loader(nullptr, QStringLiteral("res"));
    loader.setStartDelayMs(300);
    trace(&loader);
    loader.setSyncRequest(Syncing, {}, {}, SysncLoadThread::Check);
    loader.startRequest();
    loader.abandon();
    // Asked while the abandoned run still waits: it begins after it, with this request.
    loader.setSyncRequest(QStringLiteral("10007"), {}, {{QStringLiteral("r0001"), QStringLiteral("res")}},
                          SysncLoadThread::Check);
    loader.startRequest();
    QTRY_COMPARE_WITH_TIMEOUT(m_trace->size(), 1, 20000);
    QCOMPARE(m_trace->entries().first(), QStringLiteral("judge r0001! |"));
    QTRY_VERIFY(loader.isFinished());
    // Signals from the thread may still be queued when it has finished. Handling them before the
    // size is checked again would bring to light a late result of the abandoned run.
    QCoreApplication::processEvents();
    QCOMPARE(m_trace->size(), 1);
    const QJsonArray asked = m_place->cloud.log(QStringLiteral("checkSyncRes"));
    for (const QJsonValue &call : asked)
        QVERIFY(!QJsonDocument(call.toObject()).toJson().contains(Syncing.toUtf8()));
}

// At most five downloads run at once. The number already running is taken off five, the first
// eligible items fill the free places and the rest are queued. In the last row 3 are running, so 2
// places are free; i1 is a removal and i2 and i5 are skipped, which leaves 0 and 3 to start and 4
// and 6 to queue. The results are positions in the full list, not in the filtered one.
void tst_sysncloadthread::onekeyPlanTable_data()
{
    QTest::addColumn<int>("running");
    QTest::addColumn<QStringList>("marks");
    QTest::addColumn<QStringList>("skip");
    QTest::addColumn<QList<int>>("started");
    QTest::addColumn<QList<int>>("queued");
    QStringList none;
    for (int i = 0; i < 7; ++i)
        none << QString();
    QTest::newRow("2 running, 7 eligible") << 2 << none << QStringList() << QList<int>{0, 1, 2}
                                           << QList<int>{3, 4, 5, 6};
    QTest::newRow("nothing running") << 0 << none << QStringList() << QList<int>{0, 1, 2, 3, 4}
                                     << QList<int>{5, 6};
    QTest::newRow("five running: all queued") << 5 << none << QStringList() << QList<int>{}
                                               << QList<int>{0, 1, 2, 3, 4, 5, 6};
    QStringList marked = none;
    marked[1] = QStringLiteral("1");
    QTest::newRow("removals and running ids are skipped")
        << 3 << marked << QStringList{QStringLiteral("i2"), QStringLiteral("i5")} << QList<int>{0, 3}
        << QList<int>{4, 6};
}

void tst_sysncloadthread::onekeyPlanTable()
{
    QFETCH(int, running);
    QFETCH(QStringList, marks);
    QFETCH(QStringList, skip);
    QFETCH(QList<int>, started);
    QFETCH(QList<int>, queued);
    QStringList ids;
    for (int i = 0; i < marks.size(); ++i)
        ids << QStringLiteral("i%1").arg(i);
    const OnekeyPlan plan = onekeyPlan(ids, marks, QSet<QString>(skip.cbegin(), skip.cend()), running);
    QCOMPARE(plan.started, started);
    QCOMPARE(plan.queued, queued);
}

// Of nine pending items, p2 is a removal and p4 is already recorded, so seven are eligible: five
// start and two are queued. The thread itself handles only the queued two, which is why p0 is not
// found waiting at the end.
void tst_sysncloadthread::onekeyThreadQueuesTheRestInOrder()
{
    m_place->openDesk();
    DeskTopWidget *desk = m_place->desk();
    QList<APPLICATION> pending = applications(9, QStringLiteral("p"));
    pending[2].syncMark = QStringLiteral("1");   // a removal: the slot's own work
    desk->sltJudgeSyncInfo({}, pending);
    Sysnc window(desk);
    window.addAppRecord(pending.at(4));          // already handled in this run
    OnekeySyncThread onekey(&window);
    onekey.setMode(OnekeySyncThread::Applications);
    // Decided at the click: p0 p1 p3 p5 p6 start, p7 p8 are queued.
    QCOMPARE(onekey.plan().started, (QList<int>{0, 1, 3, 5, 6}));
    QCOMPARE(onekey.plan().queued, (QList<int>{7, 8}));
    onekey.start();
    // wait() blocks this thread without running its event loop, so what the worker hands over
    // cannot be applied yet and the map must still be empty. The QTRY below turns the loop and
    // lets it through.
    QVERIFY(onekey.wait(5000));
    QVERIFY(window.pendingAppMap().isEmpty());   // applied on the GUI thread, not before
    QTRY_COMPARE(window.pendingAppMap().keys(), (QStringList{QStringLiteral("p7"), QStringLiteral("p8")}));
    QVERIFY(window.appRecordMap().contains(QStringLiteral("p7")));
    QVERIFY(GlobalDownloadManage->isWaiting(QStringLiteral("p7")));
    QVERIFY(GlobalDownloadManage->isWaiting(QStringLiteral("p8")));
    QVERIFY(!GlobalDownloadManage->isWaiting(QStringLiteral("p0")));
}

KOVA_TEST_MAIN(tst_sysncloadthread)
#include "tst_sysncloadthread.moc"
