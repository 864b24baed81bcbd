/*
 * Runs LoadThread against a local cloud server and compares two records: the calls the server
 * logged and the signals the loader sent. A test gets a loader from loader(), which wires its
 * signals to a SignalTrace, then sets the request through the setters and starts the run. Simple
 * cases go through runOnce(). The cases about abandoning, restarting and releasing hold the
 * server's answer back with a fault, act while the run is stuck in that call, and then clear the
 * fault. One server and one panel serve the whole class, and init() resets the server before each
 * test and data row.
 */
#include "cloud/CloudApi.h"
#include "cloud/DeskPanel.h"
#include "main/ProgramGlobals.h"
#include "store/LoadThread.h"
#include "tests/support/CloudCalls.h"
#include "tests/support/KovaTest.h"
#include "tests/support/LocalCloud.h"
#include "tests/support/SignalTrace.h"

#include <QPointer>

#include <memory>

using namespace CloudCalls;

// The panel a loader reads its user from.
class FakePanel : public QObject, public DeskPanel
{
public:
    // initTestCase() fills in just the UserID, and keywordQuotesAreEscaped() finds it again as
    // userid in a resource query.
    USERINFO user;
    QWidget *panelWidget() override { return nullptr; }
    USERINFO currentUserInfo() const override { return user; }
    void setCurrentUser(const USERINFO &u) override { user = u; }
    // The panel reports online and not a local login whatever the setters are told, so these two
    // answers stay the same through a run.
    bool isNetworkOnline() const override { return true; }
    void setNetworkOnline(bool) override {}
    bool isLocalLogin() const override { return false; }
    void setLocalLogin(bool) override {}
    void checkLogonState() override {}
    void sltCenterNetState(bool) override {}
    void showTrayMessage(const QString &, const QString &, int) override {}
    void UserLogout() override {}
    void LookUserInfo() override {}
    void openPersonalRoom() override {}
    void openHomepage() override {}
    void openMyschool() override {}
};

// The store list loader against localcloud: the calls of each selector in order, its
// signals in order, the request copy a run works on, and abandoned runs.
class tst_loadthread : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();

    void selectors_data();
    void selectors();
    void keywordQuotesAreEscaped_data();
    void keywordQuotesAreEscaped();
    void installedTextLosesItsSeparator_data();
    void installedTextLosesItsSeparator();
    void emptySubjectReply();
    void abandonedRunDeliversNothingAndAStartWaits();
    void setterDuringARunChangesOnlyTheNext();
    void startDuringALiveRunStartsNothing();
    void releasedLoaderGoesAfterItsRun();
    void emitEmptyResult_data();
    void emitEmptyResult();

private:
    // A loader of the kind with its eight signals written to the trace.
    std::unique_ptr<LoadThread> loader(const QString &kind, SignalTrace *trace);
    void runOnce(LoadThread *loader, SignalTrace *trace, int signalCount);

    // Created in initTestCase(), because a server that fails to start should stop the class there:
    // QTest skips the test functions when initTestCase() fails.
    std::unique_ptr<LocalCloud> m_cloud;
    FakePanel m_panel;
};

namespace {


// The loader's own calls: a video's play address is the list wrapper's business.
QStringList loaderCalls(const QJsonArray &log)
{
    // The remaining names keep their order, so selectors() can compare the whole sequence of
    // calls.
    QStringList out = functions(log);
    out.removeAll(QStringLiteral("getVideoURL"));
    return out;
}

// Total and page size are separate numbers: 43 matches with 20 on the page read "all resource// 43
// rows 20". Empty fields leave their slashes standing, so a value that slips into the wrong field
// shows up. The first arg() fills %1 to %4 in one go, and the two after it take the lowest marker
// left, %5 and then %6.
QString resText(const QString &name, const QString &channel, const QString &type, const QString &classify,
                int total, const QList<RESOURCES_INFO> &page)
{
    return QStringLiteral("%1 %2/%3/%4 %5 rows %6").arg(name, channel, type, classify).arg(total).arg(page.size());
}

// Query pairs of all calls of the log: "function: a=b c=d".
QStringList calls(const QJsonArray &log)
{
    QStringList out;
    for (const QJsonValue &entry : log) {
        const QJsonObject call = entry.toObject();
        QStringList values = named(call);
        values << form(call);
        out << call.value(QStringLiteral("function")).toString() + QStringLiteral(": ") + values.join(QLatin1Char(' '));
    }
    return out;
}

}

void tst_loadthread::initTestCase()
{
    m_panel.user.clear();
    m_panel.user.UserID = QStringLiteral("10002");
    m_cloud = std::make_unique<LocalCloud>();
    QVERIFY2(m_cloud->isRunning(), qPrintable(m_cloud->errorText()));
    // Points the cloud calls at the local server. This has to come before the first loader starts,
    // and after the check above, as the address is that of a running server.
    CloudApi::setDomainName(m_cloud->url());
}

void tst_loadthread::init()
{
    QVERIFY(m_cloud->reset());
}

// The trace is the context object of the connections, so signals sent from the loader's own thread
// are queued to the thread of the trace and written down when the test runs its event loop. The
// trace has to outlive the loader's run, which is why the tests declare it before the loader. The
// caller owns the loader that comes back.
std::unique_ptr<LoadThread> tst_loadthread::loader(const QString &kind, SignalTrace *trace)
{
    auto l = std::make_unique<LoadThread>(&m_panel, kind);
    connect(l.get(), &LoadThread::loadNetResFinish, trace,
            [trace](QString c, QString t, QString k, int n, QList<RESOURCES_INFO> p) {
                trace->add(resText(QStringLiteral("recommended"), c, t, k, n, p));
            });
    connect(l.get(), &LoadThread::loadStowResFinish, trace,
            [trace](QString c, QString t, QString k, int n, QList<RESOURCES_INFO> p) {
                trace->add(resText(QStringLiteral("collected"), c, t, k, n, p));
            });
    connect(l.get(), &LoadThread::loadNetAllResFinish, trace,
            [trace](QString c, QString t, QString k, int n, QList<RESOURCES_INFO> p) {
                trace->add(resText(QStringLiteral("all"), c, t, k, n, p));
            });
    connect(l.get(), &LoadThread::loadAppFinish, trace,
            [trace](QList<APPLICATION> a) { trace->add(QStringLiteral("apps %1").arg(a.size())); });
    connect(l.get(), &LoadThread::loadSubAppFinish, trace,
            [trace](QList<APPLICATION> a) { trace->add(QStringLiteral("subject apps %1").arg(a.size())); });
    connect(l.get(), &LoadThread::countAppNumFinish, trace,
            [trace](int n) { trace->add(QStringLiteral("app count %1").arg(n)); });
    connect(l.get(), &LoadThread::countSubAppNumFinish, trace,
            [trace](int n) { trace->add(QStringLiteral("subject count %1").arg(n)); });
    connect(l.get(), &LoadThread::loadUpdateAppFinish, trace,
            [trace](QList<APPLICATION> a) { trace->add(QStringLiteral("updates %1").arg(a.size())); });
    return l;
}

// Runs the loader once and requires exactly signalCount signals. A failed check in here leaves
// just this helper; the calling test carries on, though QTest has already marked it as failed.
void tst_loadthread::runOnce(LoadThread *l, SignalTrace *trace, int signalCount)
{
    l->start();
    // wait() blocks the test thread without handling events, so queued signals are still
    // undelivered when it returns. QTRY_COMPARE then runs the event loop until they have arrived.
    // With a signalCount of 0 it passes at once, and the short wait after it is what would reveal
    // a stray signal.
    QVERIFY(l->wait(20000));
    QTRY_COMPARE(trace->size(), signalCount);
    // Nothing more follows.
    QTest::qWait(20);
    QCOMPARE(trace->size(), signalCount);
}

void tst_loadthread::selectors_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("selector");
    QTest::addColumn<QStringList>("functions");
    QTest::addColumn<QStringList>("signalList");
    const QString update = QStringLiteral("checkUpdate");
    // 45 is the number of apps that exist and 20 the size of the page delivered, and the count is
    // signalled before the page.
    QTest::newRow("0 usual") << "app" << 0 << QStringList{"getCommonAppList", "getCommonAppList"}
                             << QStringList{"app count 45", "apps 20"};
    QTest::newRow("1 subject") << "app" << 1 << QStringList{"getAppList"}
                               << QStringList{"subject count 25", "subject apps 20"};
    QTest::newRow("2 update") << "app" << 2 << QStringList{update} << QStringList{"updates 1"};
    QTest::newRow("3 recommended") << "res" << 3 << QStringList{"getUserRecommandRes", "getUserRecommandRes"}
                                   << QStringList{"recommended resource/34/ 2 rows 2"};
    QTest::newRow("4 collected") << "res" << 4 << QStringList{"getUserCollectedRes", "getUserCollectedRes"}
                                 << QStringList{"collected resource// 3 rows 3"};
    // selectors() asks for page 2 here. With 43 matches and 20 to a page that is a full page of
    // 20; were pages counted from 0, page 2 would hold the last 3.
    QTest::newRow("5 all") << "res" << 5 << QStringList{"getUserAllRes", "getUserAllRes"}
                           << QStringList{"all resource// 43 rows 20"};
    // Selector 6 runs the whole group that belongs to the kind: for "app" the signals of selectors
    // 0, 1 and 2 in that order, for "res" those of 3, 4 and 5. The subject part uses
    // getSubjectAppList here, while selector 1 uses getAppList, yet the signals are the same. A
    // kind that is neither makes no call and sends nothing.
    QTest::newRow("6 app") << "app" << 6
                           << QStringList{"getCommonAppList", "getCommonAppList", "getSubjectAppList",
                                          "getSubjectAppList", update}
                           << QStringList{"app count 45", "apps 20", "subject count 25", "subject apps 20",
                                          "updates 1"};
    QTest::newRow("6 res") << "res" << 6
                           << QStringList{"getUserRecommandRes", "getUserRecommandRes", "getUserCollectedRes",
                                          "getUserCollectedRes", "getUserAllRes", "getUserAllRes"}
                           << QStringList{"recommended resource/34/ 2 rows 2", "collected resource// 3 rows 3",
                                          "all resource// 43 rows 20"};
    QTest::newRow("6 other kind") << "sync" << 6 << QStringList() << QStringList();
    QTest::newRow("7 nothing") << "app" << 7 << QStringList() << QStringList();
}

// Fills the queries of all the groups with the same selector, so the calls that follow depend on
// the selector and the kind and not on which setter was used.
void tst_loadthread::selectors()
{
    QFETCH(QString, kind);
    QFETCH(int, selector);
    QFETCH(QStringList, functions);
    QFETCH(QStringList, signalList);
    SignalTrace trace;
    auto l = loader(kind, &trace);
    // Every query set, the selector last.
    const QString channel = QStringLiteral("resource");
    l->setRecommendQuery(channel, QStringLiteral("34"), QString(), QString(), 1, selector);
    l->setCollectQuery(channel, QString(), QString(), QString(), 1, selector);
    l->setAllResQuery(channel, QString(), QString(), QString(), QString(), QString(), QString(), 2, selector);
    // One installed entry, written as id, dash, version and a closing equals sign. The rows with
    // an update check expect one update for it. The setAppQuery() call that follows must leave
    // this text in place, or those rows would fail.
    l->setRequest(ClientAppId + QStringLiteral("-1.0="), selector);
    l->setAppQuery(0, selector, QString(), QString(), QString(), QString());
    runOnce(l.get(), &trace, signalList.size());
    QCOMPARE(loaderCalls(m_cloud->log()), functions);
    QCOMPARE(trace.entries(), signalList);
}

void tst_loadthread::keywordQuotesAreEscaped_data()
{
    QTest::addColumn<QString>("keyword");
    QTest::addColumn<QString>("sent");
    // Behind the C++ escapes, the three characters a, quote, b go out as four: a, backslash,
    // quote, b. The last row grows from three characters to five.
    QTest::newRow("quote between letters") << "a\"b" << "a\\\"b";
    QTest::newRow("no quote") << "ab c" << "ab c";
    QTest::newRow("two quotes") << "\"x\"" << "\\\"x\\\"";
}

void tst_loadthread::keywordQuotesAreEscaped()
{
    QFETCH(QString, keyword);
    QFETCH(QString, sent);
    SignalTrace trace;
    auto l = loader(QStringLiteral("app"), &trace);
    // The first argument is a row offset and not a page number: it goes out as start=20, next to a
    // fixed size=20. The resource query further down sends a page number instead, as
    // currentpage=2.
    l->setAppQuery(20, 1, QStringLiteral("HAI002"), QStringLiteral("GS001"), keyword, QStringLiteral("1"));
    runOnce(l.get(), &trace, 2);
    // If nothing was logged, at(0) gives an undefined value and an empty object, so the check
    // below fails with a message instead of crashing.
    const QStringList values = named(m_cloud->log(QStringLiteral("getAppList")).at(0).toObject());
    QVERIFY2(values.contains(QStringLiteral("keyword=") + sent), qPrintable(values.join(QLatin1Char(' '))));
    QVERIFY(values.contains(QStringLiteral("start=20")));
    QVERIFY(values.contains(QStringLiteral("size=20")));
    QVERIFY(values.contains(QStringLiteral("stage=HAI002")));

    // The resource queries escape theirs the same way, and send the panel's user.
    QVERIFY(m_cloud->reset());
    SignalTrace resTrace;
    auto r = loader(QStringLiteral("res"), &resTrace);
    r->setRecommendQuery(QStringLiteral("resource"), QString(), QString(), keyword, 2, 3);
    runOnce(r.get(), &resTrace, 1);
    const QStringList resValues = named(m_cloud->log(QStringLiteral("getUserRecommandRes")).at(0).toObject());
    QVERIFY(resValues.contains(QStringLiteral("keyword=") + sent));
    QVERIFY(resValues.contains(QStringLiteral("userid=10002")));
    QVERIFY(resValues.contains(QStringLiteral("currentpage=2")));
    QVERIFY(resValues.contains(QStringLiteral("pagesize=20")));
}

void tst_loadthread::installedTextLosesItsSeparator_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("kept");
    QTest::addColumn<QStringList>("sent");
    // Just the last equals sign goes; the one between the entries stays as their separator.
    // "A-1=B-2" is then sent as the pairs A=1 and B=2, the dash having parted id from version.
    QTest::newRow("two entries") << "A-1=B-2=" << "A-1=B-2" << QStringList{"A=1", "B=2"};
    QTest::newRow("empty") << "" << "" << QStringList();
}

void tst_loadthread::installedTextLosesItsSeparator()
{
    QFETCH(QString, text);
    QFETCH(QString, kept);
    QFETCH(QStringList, sent);
    SignalTrace trace;
    auto l = loader(QStringLiteral("app"), &trace);
    l->setRequest(text, 2);
    // Read before the run starts, so this checks what the setter stored, and the log below checks
    // what was sent.
    QCOMPARE(l->request().installedApps, kept);
    runOnce(l.get(), &trace, 1);
    const QJsonArray log = m_cloud->log(QStringLiteral("checkUpdate"));
    // With no installed apps there is nothing to ask, so the server sees no call. The signal still
    // comes, with an empty list, as the last check shows for both rows.
    if (sent.isEmpty()) {
        QVERIFY(log.isEmpty());
    } else {
        QCOMPARE(log.size(), 1);
        QCOMPARE(named(log.at(0).toObject()), sent);
    }
    QCOMPARE(trace.entries(), QStringList{QStringLiteral("updates 0")});
}

// An empty reply counts as a result: both signals of selector 1 are sent, the count first, each
// with 0.
void tst_loadthread::emptySubjectReply()
{
    QVERIFY(m_cloud->setFault(QStringLiteral("getAppList"), QStringLiteral("empty")));
    SignalTrace trace;
    auto l = loader(QStringLiteral("app"), &trace);
    l->setAppQuery(0, 1, QString(), QString(), QString(), QString());
    runOnce(l.get(), &trace, 2);
    QCOMPARE(trace.entries(), (QStringList{QStringLiteral("subject count 0"), QStringLiteral("subject apps 0")}));
}

// Abandons a run that is stuck in its first call and starts the loader again at once. The new
// start has to wait for the old run to end and then use the request set after abandon().
void tst_loadthread::abandonedRunDeliversNothingAndAStartWaits()
{
    QVERIFY(m_cloud->setFault(QStringLiteral("getCommonAppList"), QStringLiteral("no-answer")));
    SignalTrace trace;
    auto l = loader(QStringLiteral("app"), &trace);
    l->setAppQuery(0, 0, QString(), QString(), QString(), QString());
    l->start();
    // One logged call shows that the run has reached the server and is held there. Abandoning
    // earlier could hit a run that has not called yet, and the log checked below would differ.
    QTRY_COMPARE(m_cloud->log().size(), 1);
    l->abandon();
    // Asked while the abandoned run still waits: remembered, with the request set now.
    l->setRequest(QStringLiteral("A-1="), 2);
    l->start();
    QVERIFY(l->isStartPending());
    QTest::qWait(50);
    QCOMPARE(functions(m_cloud->log()), QStringList{QStringLiteral("getCommonAppList")});

    QVERIFY(m_cloud->clearFault(QStringLiteral("getCommonAppList")));
    // This text can come just from the remembered run, since the abandoned one asked for usual
    // apps. Waiting for it first means the wait() below is for the second run and not for the end
    // of the first.
    QTRY_COMPARE(trace.entries(), QStringList{QStringLiteral("updates 0")});
    QVERIFY(l->wait(20000));
    QTest::qWait(50);
    // The abandoned run made no call after the one it was in, and said nothing.
    QCOMPARE(functions(m_cloud->log()), (QStringList{QStringLiteral("getCommonAppList"), QStringLiteral("checkUpdate")}));
    QCOMPARE(trace.entries(), QStringList{QStringLiteral("updates 0")});
    QVERIFY(!l->isStartPending());
}

// A run works on the request as it stood when it started. The setter is called while the first
// call is held, so the first run must still send "first", and "second" with its offset 40 must
// show up in the second run.
void tst_loadthread::setterDuringARunChangesOnlyTheNext()
{
    QVERIFY(m_cloud->setFault(QStringLiteral("getAppList"), QStringLiteral("no-answer")));
    SignalTrace trace;
    auto l = loader(QStringLiteral("app"), &trace);
    l->setAppQuery(0, 1, QString(), QString(), QStringLiteral("first"), QString());
    l->start();
    QTRY_COMPARE(m_cloud->log().size(), 1);
    l->setAppQuery(40, 1, QString(), QString(), QStringLiteral("second"), QString());
    QVERIFY(m_cloud->clearFault(QStringLiteral("getAppList")));
    QVERIFY(l->wait(20000));
    // Selector 1 sends two signals for a run, so the trace holds 2 entries after the first run and
    // 4 after the second.
    QTRY_COMPARE(trace.size(), 2);
    // A later start without a setter repeats the last request.
    l->start();
    QVERIFY(l->wait(20000));
    QTRY_COMPARE(trace.size(), 4);
    const QJsonArray log = m_cloud->log(QStringLiteral("getAppList"));
    QCOMPARE(log.size(), 2);
    QVERIFY(named(log.at(0).toObject()).contains(QStringLiteral("keyword=first")));
    QVERIFY(named(log.at(1).toObject()).contains(QStringLiteral("keyword=second")));
    QVERIFY(named(log.at(1).toObject()).contains(QStringLiteral("start=40")));
}

// The counterpart of the abandoned case: while a run is live and not abandoned, another start() is
// dropped and not remembered. One call and one signal are the whole outcome.
void tst_loadthread::startDuringALiveRunStartsNothing()
{
    QVERIFY(m_cloud->setFault(QStringLiteral("checkUpdate"), QStringLiteral("no-answer")));
    SignalTrace trace;
    auto l = loader(QStringLiteral("app"), &trace);
    l->setRequest(QStringLiteral("A-1="), 2);
    l->start();
    QTRY_COMPARE(m_cloud->log().size(), 1);
    l->start();
    QVERIFY(!l->isStartPending());
    QVERIFY(m_cloud->clearFault(QStringLiteral("checkUpdate")));
    QVERIFY(l->wait(20000));
    QTRY_COMPARE(trace.size(), 1);
    // Leaves time for a second run, if one had been started after all, to show in the log or the
    // trace.
    QTest::qWait(50);
    QCOMPARE(m_cloud->log().size(), 1);
    QCOMPARE(trace.size(), 1);
}

// A released loader deletes itself, after its run if one is going. The QPointer turns null when
// that happens, which is how the test sees it.
void tst_loadthread::releasedLoaderGoesAfterItsRun()
{
    QVERIFY(m_cloud->setFault(QStringLiteral("checkUpdate"), QStringLiteral("no-answer")));
    SignalTrace trace;
    // This release() belongs to unique_ptr and hands over the bare pointer without deleting it.
    // The l->release() further down is the loader's own, and from then on nobody else may delete
    // the object.
    QPointer<LoadThread> l = loader(QStringLiteral("app"), &trace).release();
    l->setRequest(QStringLiteral("A-1="), 2);
    l->start();
    QTRY_COMPARE(m_cloud->log().size(), 1);
    l->release();
    QTest::qWait(50);
    QVERIFY(l && l->isRunning());
    QVERIFY(m_cloud->clearFault(QStringLiteral("checkUpdate")));
    // Deletion may need the event loop, so the check is repeated while events are handled. The
    // empty trace afterwards shows that the finished run kept its result to itself; an ordinary
    // run with this request sends "updates 0".
    QTRY_VERIFY(l.isNull());
    QCOMPARE(trace.size(), 0);

    // An idle loader goes at once.
    QPointer<LoadThread> idle = loader(QStringLiteral("app"), &trace).release();
    idle->release();
    QTRY_VERIFY(idle.isNull());
}

void tst_loadthread::emitEmptyResult_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QStringList>("signalList");
    QTest::newRow("commendRes") << "commendRes" << QStringList{"recommended rc/rt/rk 0 rows 0"};
    QTest::newRow("storeRes") << "storeRes" << QStringList{"collected cc/ct/ck 0 rows 0"};
    QTest::newRow("allRes") << "allRes" << QStringList{"all ac/at/ak 0 rows 0"};
    QTest::newRow("usualApp") << "usualApp" << QStringList{"app count 0", "apps 0"};
    QTest::newRow("subjectApp") << "subjectApp" << QStringList{"subject count 0", "subject apps 0"};
    QTest::newRow("updateApp") << "updateApp" << QStringList{"updates 0"};
    // Keys are matched by case: "UpdateApp" differs from "updateApp" in its first letter and sends
    // nothing.
    QTest::newRow("other") << "UpdateApp" << QStringList();
}

// The loader is never started. The key alone picks the signals: a "res" loader still answers the
// app keys, and the selector 5 left by the last setter plays no part.
void tst_loadthread::emitEmptyResult()
{
    QFETCH(QString, key);
    QFETCH(QStringList, signalList);
    SignalTrace trace;
    auto l = loader(QStringLiteral("res"), &trace);
    l->setRecommendQuery(QStringLiteral("rc"), QStringLiteral("rt"), QStringLiteral("rk"), QString(), 3, 3);
    l->setCollectQuery(QStringLiteral("cc"), QStringLiteral("ct"), QStringLiteral("ck"), QString(), 3, 4);
    // Gives the three resource queries different texts, so a signal that took its channel, type or
    // classify from the wrong query would show. "s", "g" and "j" belong to the query but are not
    // part of the signal.
    l->setAllResQuery(QStringLiteral("ac"), QStringLiteral("s"), QStringLiteral("g"), QStringLiteral("j"),
                      QStringLiteral("at"), QStringLiteral("ak"), QString(), 3, 5);
    l->emitEmptyResult(key);
    // On the calling thread, at once; no call to the cloud.
    QCoreApplication::processEvents();
    QCOMPARE(trace.entries(), signalList);
    QVERIFY(m_cloud->log().isEmpty());
}

KOVA_TEST_MAIN(tst_loadthread)
#include "tst_loadthread.moc"
