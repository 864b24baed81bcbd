/*
 * Measures how the reachability test and the two background threads behave when the network
 * answers, refuses or stays silent. The thread tests connect the signals to a trace, start the
 * thread, then compare the recorded signals, the server's log and the elapsed time. A closed port
 * refuses at once, whereas a full listen queue leaves a caller waiting until a time-out or a
 * cancellation ends it. The stop tests destroy the thread object in mid-wait or mid-call and limit
 * how long that may take.
 */
#include "cloud/CheckNetThread.h"
#include "cloud/CloudApi.h"
#include "cloud/CloudApiToken.h"
#include "cloud/RefreshTokenThread.h"
#include "cloud/ServiceReply.h"
#include "cloud/isNetworkReachable.h"
#include "netinterface/Tessaron_NetInterface.h"
#include "tests/support/KovaTest.h"
#include "tests/support/LocalCloud.h"
#include "tests/support/SignalTrace.h"

#include <QTcpServer>

#include <atomic>
#include <memory>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// A loopback port nobody listens on.
int closedPort()
{
    QTcpServer server;
    // Port 0 asks the system for a free one. A failure returns 0, which closedUrl() would put into
    // the address as it is.
    if (!server.listen(QHostAddress::LocalHost, 0))
        return 0;
    const int port = server.serverPort();
    server.close();
    return port;
}

QString closedUrl()
{
    return QStringLiteral("http://127.0.0.1:%1").arg(closedPort());
}

// A loopback listener that never accepts and whose queue is full: the kernel drops
// further connection requests, so a connect to it hangs as to a silent server.
class FullListener
{
public:
    FullListener()
    {
        m_fd = ::socket(AF_INET, SOCK_STREAM, 0);
        // The port stays zero, so bind() picks a free one. getsockname() then writes it back into
        // the same structure, which the connects below reuse as their target.
        sockaddr_in address = {};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        // The order matters: each step needs the one before it, and the first failure skips the
        // rest. The object is then left with port 0 and no fillers.
        if (m_fd < 0 || ::bind(m_fd, reinterpret_cast<sockaddr *>(&address), length) != 0
            || ::listen(m_fd, 0) != 0
            || ::getsockname(m_fd, reinterpret_cast<sockaddr *>(&address), &length) != 0)
            return;
        m_port = ntohs(address.sin_port);
        for (int &filler : m_fillers) {
            // Non-blocking, because a filler that finds the queue full never completes its
            // connection; a blocking connect would hang the constructor.
            filler = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
            ::connect(filler, reinterpret_cast<sockaddr *>(&address), length);
        }
    }
    ~FullListener()
    {
        // After a failed setup the fillers are still -1, for which close() just returns an error.
        for (int filler : m_fillers)
            ::close(filler);
        if (m_fd >= 0)
            ::close(m_fd);
    }
    QString url() const { return QStringLiteral("http://127.0.0.1:%1").arg(m_port); }

private:
    int m_fd = -1;
    int m_port = 0;
    int m_fillers[4] = {-1, -1, -1, -1};
};

// The trace is the context object, so signals emitted in the worker thread are queued to the
// test's thread. They are recorded only while its event loop runs, which is why the tests compare
// with QTRY_COMPARE or call qWait() first, even after wait() has returned.
void traceCheck(CheckNetThread &thread, SignalTrace &trace)
{
    QObject::connect(&thread, &CheckNetThread::sigCheckNetFinish, &trace,
                     [&trace](bool reachable) { trace.add(QStringLiteral("finish %1").arg(reachable)); });
    QObject::connect(&thread, &CheckNetThread::sigThreadOver, &trace,
                     [&trace] { trace.add(QStringLiteral("over")); });
}

// The argument tells two failures apart: "failure 1" is a refused renewal with the network up,
// "failure 0" one with the network down.
void traceRefresh(RefreshTokenThread &thread, SignalTrace &trace)
{
    QObject::connect(&thread, &RefreshTokenThread::sigRefreshFalure, &trace,
                     [&trace](bool reachable) { trace.add(QStringLiteral("failure %1").arg(reachable)); });
}

}

// Reachability test, the reachability watcher and the token renewal, against the local
// cloud and a closed port.
class tst_netwatch : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();

    void reachability_data();
    void reachability();

    void reachabilityGivesUp_data();
    void reachabilityGivesUp();

    void checkSequences_data();
    void checkSequences();
    void checkFindsCloudWithoutSleeping();
    void checkKeepsTestingClosedPortUntilStopped();
    void checkStopsDuringWait();
    void checkStopsDuringProbe();

    void renewalWait_data();
    void renewalWait();
    void renewsUntilRefused();
    void refusalReportsReachability_data();
    void refusalReportsReachability();
    void stopsDuringRenewalWait();
    void stopsDuringSilentRenewal();

private:
    std::unique_ptr<LocalCloud> m_cloud;
    std::unique_ptr<FullListener> m_silent;
};

void tst_netwatch::initTestCase()
{
    m_cloud = std::make_unique<LocalCloud>();
    QVERIFY2(m_cloud->isRunning(), qPrintable(m_cloud->errorText()));
    // Made here and not in init(), because Qt Test calls the data functions before init() and
    // reachabilityGivesUp_data() needs the listener's address.
    m_silent = std::make_unique<FullListener>();
}

void tst_netwatch::init()
{
    // Later tests rely on this to drop the faults, tokens and log entries of earlier ones; the
    // domain follows because refusalReportsReachability() may leave it on a closed port.
    QVERIFY(m_cloud->reset());
    CloudApi::setDomainName(m_cloud->url());
}

void tst_netwatch::reachability_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<bool>("reachable");
    const QString cloud = m_cloud->url();
    const QString closed = closedUrl();
    QTest::newRow("cloud") << cloud << true;
    QTest::newRow("cloud page") << cloud + QStringLiteral("/user/login/cloud_login.php?type=x") << true;
    QTest::newRow("host and port") << m_cloud->host() << true;
    QTest::newRow("name and port") << QStringLiteral("http://localhost:%1/").arg(m_cloud->port()) << true;
    QTest::newRow("closed port") << closed << false;
    QTest::newRow("closed host and port") << closed.mid(7) << false;
    QTest::newRow("empty") << QString() << false;
    QTest::newRow("no host") << QStringLiteral("http://") << false;
}

void tst_netwatch::reachability()
{
    QFETCH(QString, address);
    QFETCH(bool, reachable);
    QCOMPARE(isNetworkReachable(address), reachable);
    // A test given up before it connects answers unreachable.
    QCOMPARE(isNetworkReachable(address, ReachabilityTimeoutMs, [] { return true; }), false);
}

// The lower bound shows that the test really waited, the upper one that it stopped in time.
void tst_netwatch::reachabilityGivesUp_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<int>("timeoutMs");
    QTest::addColumn<int>("cancelAfterMs");   // -1: never cancelled
    QTest::addColumn<int>("minMs");
    QTest::addColumn<int>("maxMs");
    const QString silent = m_silent->url();
    QTest::newRow("closed port, at once") << closedUrl() << ReachabilityTimeoutMs << -1 << 0 << 1000;
    // The lower bound is 10 ms short of the time-out, to tolerate a timer that fires slightly
    // early.
    QTest::newRow("silent server, time-out") << silent << 300 << -1 << 290 << 1000;
    // The address comes from a range reserved for documentation. Some machines report it
    // unreachable at once and others wait for the time-out, so there is no lower bound.
    QTest::newRow("unroutable address, time-out") << QStringLiteral("http://192.0.2.1:81") << 300 << -1 << 0 << 1000;
    // The full time-out is left in place, so only the cancellation at 150 ms can end the wait
    // within a second.
    QTest::newRow("silent server, cancelled mid-wait") << silent << ReachabilityTimeoutMs << 150 << 150 << 1000;
    // The .invalid domain never resolves, but the lookup may fail at once or take a while, hence
    // the wide limits.
    QTest::newRow("unknown name") << QStringLiteral("http://no-such-host.invalid:80") << 1000 << -1 << 0 << 1500;
}

void tst_netwatch::reachabilityGivesUp()
{
    QFETCH(QString, address);
    QFETCH(int, timeoutMs);
    QFETCH(int, cancelAfterMs);
    QFETCH(int, minMs);
    QFETCH(int, maxMs);
    QElapsedTimer clock;
    clock.start();
    // Uses the clock started before the call, so the predicate cannot turn true before
    // cancelAfterMs of measured time; -1 keeps it false throughout.
    const auto cancelled = [&] { return cancelAfterMs >= 0 && clock.elapsed() >= cancelAfterMs; };
    QCOMPARE(isNetworkReachable(address, timeoutMs, cancelled), false);
    const qint64 elapsed = clock.elapsed();
    QVERIFY2(elapsed >= minMs && elapsed <= maxMs, qPrintable(QString::number(elapsed)));
}

// The answers are the probe's results, pass by pass. A result is reported when it differs from the
// last one: no, no, no, yes gives one "finish 0", then "finish 1" and "over". Reporting now adds
// one more report of the first result, so a lone yes appears twice.
void tst_netwatch::checkSequences_data()
{
    QTest::addColumn<QList<bool>>("answers");
    QTest::addColumn<bool>("reportNow");
    QTest::addColumn<QStringList>("expected");
    const QString no = QStringLiteral("finish 0");
    const QString yes = QStringLiteral("finish 1");
    const QString over = QStringLiteral("over");
    QTest::newRow("reachable at once") << QList<bool>{true} << false << QStringList{yes, over};
    QTest::newRow("reachable at once, report now") << QList<bool>{true} << true << QStringList{yes, yes, over};
    QTest::newRow("fourth pass") << QList<bool>{false, false, false, true} << false
                                 << QStringList{no, yes, over};
    QTest::newRow("fourth pass, report now") << QList<bool>{false, false, false, true} << true
                                             << QStringList{no, no, yes, over};
}

void tst_netwatch::checkSequences()
{
    QFETCH(QList<bool>, answers);
    QFETCH(bool, reportNow);
    QFETCH(QStringList, expected);
    const int interval = 40;
    // Shared pointers, captured by value in the probe, keep these alive as long as either side
    // needs them. The address and times are not atomic; the test reads them only after wait() has
    // seen the thread end.
    auto passes = std::make_shared<std::atomic<int>>(0);
    auto asked = std::make_shared<QString>();
    auto times = std::make_shared<QList<qint64>>();
    QElapsedTimer clock;
    clock.start();

    CheckNetThread thread;
    SignalTrace trace;
    traceCheck(thread, trace);
    thread.setUrl(QStringLiteral("http://portal.example"));
    thread.setReportNow(reportNow);
    thread.setPassIntervalMs(interval);
    // The clock is copied into the probe, but the copy keeps the same starting point, so the times
    // share one base.
    thread.setProbe([answers, passes, asked, times, clock](const QString &address) {
        *asked = address;
        *times << clock.elapsed();
        const int pass = (*passes)++;
        // A pass beyond the list repeats the last answer instead of reading past the end; the pass
        // count checked below would reveal it.
        return answers.value(pass, answers.last());
    });
    thread.start();
    QVERIFY(thread.wait(10000));
    QTRY_COMPARE(trace.entries(), expected);
    // Equal counts mean that the thread stopped at its first reachable answer and skipped no pass
    // before it.
    QCOMPARE(passes->load(), answers.size());
    QCOMPARE(*asked, QStringLiteral("http://portal.example"));
    // One wait between each two passes, none before the first.
    for (int i = 1; i < times->size(); ++i)
        QVERIFY2(times->at(i) - times->at(i - 1) >= interval, qPrintable(QString::number(times->at(i))));
}

void tst_netwatch::checkFindsCloudWithoutSleeping()
{
    CheckNetThread thread;
    SignalTrace trace;
    traceCheck(thread, trace);
    thread.setUrl(m_cloud->url());
    thread.setReportNow(true);
    thread.setPassIntervalMs(60000);   // a wait would show as a hang
    thread.start();
    // No probe is set, so the thread's own one runs here. Ten seconds is far less than the
    // interval, so even a single wait fails this line.
    QVERIFY(thread.wait(10000));
    QTRY_COMPARE(trace.entries(), QStringList({QStringLiteral("finish 1"), QStringLiteral("finish 1"),
                                               QStringLiteral("over")}));
}

void tst_netwatch::checkKeepsTestingClosedPortUntilStopped()
{
    auto passes = std::make_shared<std::atomic<int>>(0);
    CheckNetThread thread;
    SignalTrace trace;
    traceCheck(thread, trace);
    thread.setUrl(closedUrl());
    thread.setPassIntervalMs(20);
    thread.setProbe([passes](const QString &address) {
        ++*passes;
        return isNetworkReachable(address);
    });
    thread.start();
    // Five passes against one recorded signal show that a repeated unreachable result is not
    // reported again.
    QTRY_VERIFY(passes->load() >= 5);
    QVERIFY(thread.isRunning());
    // Lets queued signals arrive before the exact comparison. The thread is still running when the
    // function ends, so its destructor has to stop it.
    QTest::qWait(20);
    QCOMPARE(trace.entries(), QStringList{QStringLiteral("finish 0")});
}

void tst_netwatch::checkStopsDuringWait()
{
    auto thread = std::make_unique<CheckNetThread>();
    SignalTrace trace;
    traceCheck(*thread, trace);
    thread->setUrl(closedUrl());
    thread->start();   // the program's one-second wait between passes
    // The first report shows that a pass is done, so the stop below falls into the wait that
    // follows.
    QTRY_COMPARE(trace.entries(), QStringList{QStringLiteral("finish 0")});
    QElapsedTimer clock;
    clock.start();
    // Destroying the object has to stop the run and wait for its end. Staying under 900 ms shows
    // that the one-second wait was broken off and not sat through.
    thread.reset();
    QVERIFY2(clock.elapsed() < 900, qPrintable(QString::number(clock.elapsed())));
    QTest::qWait(50);
    // A stopped run adds nothing to the trace, not even "over", which follows a reachable result
    // only.
    QCOMPARE(trace.entries(), QStringList{QStringLiteral("finish 0")});
}

void tst_netwatch::checkStopsDuringProbe()
{
    FullListener silent;
    QElapsedTimer clock;
    clock.start();
    // Checks first that the listener really is silent. If the connection were refused at once, the
    // stop below would not interrupt anything.
    QCOMPARE(isNetworkReachable(silent.url(), 300), false);
    QVERIFY2(clock.elapsed() >= 290, qPrintable(QString::number(clock.elapsed())));

    auto thread = std::make_unique<CheckNetThread>();   // the program's own probe
    SignalTrace trace;
    traceCheck(*thread, trace);
    thread->setUrl(silent.url());
    thread->start();
    QTest::qWait(200);   // well inside the probe's five seconds
    clock.restart();
    thread.reset();
    QVERIFY2(clock.elapsed() < 1000, qPrintable(QString::number(clock.elapsed())));
    QTest::qWait(50);
    // The abandoned probe must not be reported as unreachable, so the trace stays empty.
    QCOMPARE(trace.entries(), QStringList());
}

// Above a margin of 30 seconds the wait is the period less the margin: 600 gives 570 and 31 gives
// 1. From 30 down it is half the period, 30 giving 15, but at least one second, so that 1 does not
// give 0. A zero or negative period gives 30.
void tst_netwatch::renewalWait_data()
{
    QTest::addColumn<int>("period");
    QTest::addColumn<int>("wait");
    QTest::newRow("ten minutes") << 600 << 570;
    QTest::newRow("just over the margin") << 31 << 1;
    QTest::newRow("the margin") << 30 << 15;
    QTest::newRow("short") << 10 << 5;
    QTest::newRow("one second") << 1 << 1;
    QTest::newRow("unknown") << 0 << 30;
    QTest::newRow("negative") << -5 << 30;
}

void tst_netwatch::renewalWait()
{
    QFETCH(int, period);
    QFETCH(int, wait);
    QCOMPARE(RefreshTokenThread::renewalWaitSeconds(period), wait);
}

void tst_netwatch::renewsUntilRefused()
{
    // The login runs on the test's thread, yet the renewals on the other one use its token, since
    // the library keeps one for the process.
    QVERIFY(!ServiceReply::fromLibrary(wsapi_userLogin("teacher", "123456")).value(QStringLiteral("token")).isEmpty());
    QCOMPARE(CloudApi::tokenPeriod(), 600);

    RefreshTokenThread thread;
    SignalTrace trace;
    traceRefresh(thread, trace);
    thread.setUrl(m_cloud->url());
    thread.setSecondMs(2);   // the 570 s wait of a 600 s token lasts 1140 ms
    QElapsedTimer clock;
    clock.start();
    thread.start();

    // The first renewal comes at once, before any wait; only the second follows the 1140 ms
    // measured below.
    QTRY_COMPARE(m_cloud->log(QStringLiteral("refreshToken")).size(), 1);
    QTRY_COMPARE_WITH_TIMEOUT(m_cloud->log(QStringLiteral("refreshToken")).size(), 2, 10000);
    QVERIFY2(clock.elapsed() >= 1140, qPrintable(QString::number(clock.elapsed())));
    QCOMPARE(m_cloud->log(QStringLiteral("tokenPeriod")).size(), 2);   // ours and the thread's
    QCOMPARE(trace.size(), 0);

    // The cloud refuses the next renewal: one report, and the run ends.
    QVERIFY(m_cloud->setFault(QStringLiteral("refreshToken"), QStringLiteral("wrong-code"),
                              QUrlQuery(QStringLiteral("code=1018"))));
    QTRY_COMPARE_WITH_TIMEOUT(trace.entries(), QStringList{QStringLiteral("failure 1")}, 10000);
    QVERIFY(thread.wait(5000));
    // Two accepted renewals and the refused one; the thread does not try again after a refusal.
    QCOMPARE(m_cloud->log(QStringLiteral("refreshToken")).size(), 3);
}

void tst_netwatch::refusalReportsReachability_data()
{
    QTest::addColumn<bool>("networkUp");
    QTest::newRow("token refused") << true;
    QTest::newRow("network down") << false;
}

void tst_netwatch::refusalReportsReachability()
{
    QFETCH(bool, networkUp);
    const QString closed = closedUrl();
    // No login: the cloud has no token to renew.
    if (!networkUp)
        CloudApi::setDomainName(closed);

    RefreshTokenThread thread;
    SignalTrace trace;
    traceRefresh(thread, trace);
    thread.setUrl(networkUp ? m_cloud->url() : closed);
    // Even one such second is longer than the 20 seconds allowed for the run, so the failure has
    // to be reported without any wait.
    thread.setSecondMs(60000);   // a wait would show as a hang
    thread.start();
    QVERIFY(thread.wait(20000));
    QTRY_COMPARE(trace.entries(), QStringList{QStringLiteral("failure %1").arg(networkUp)});
    QCOMPARE(m_cloud->log(QStringLiteral("refreshToken")).size(), networkUp ? 1 : 0);
}

void tst_netwatch::stopsDuringRenewalWait()
{
    QVERIFY(!ServiceReply::fromLibrary(wsapi_userLogin("teacher", "123456")).value(QStringLiteral("token")).isEmpty());
    auto thread = std::make_unique<RefreshTokenThread>();
    SignalTrace trace;
    traceRefresh(*thread, trace);
    thread->setUrl(m_cloud->url());
    thread->start();   // the program's waits: 570 s until the next renewal
    QTRY_COMPARE(m_cloud->log(QStringLiteral("refreshToken")).size(), 1);
    // The log entry appears while the answer is still on its way; the pause gives the thread time
    // to take it and begin its long wait.
    QTest::qWait(50);
    QElapsedTimer clock;
    clock.start();
    thread.reset();
    QVERIFY(clock.elapsed() < 5000);
    QTest::qWait(50);
    QCOMPARE(trace.size(), 0);
    // Stopping must not trigger a last renewal, so the count stays at one.
    QCOMPARE(m_cloud->log(QStringLiteral("refreshToken")).size(), 1);
}

void tst_netwatch::stopsDuringSilentRenewal()
{
    // Closing never waits on the network: the renewal under way is abandoned.
    QVERIFY(!ServiceReply::fromLibrary(wsapi_userLogin("teacher", "123456")).value(QStringLiteral("token")).isEmpty());
    QVERIFY(m_cloud->setFault(QStringLiteral("refreshToken"), QStringLiteral("no-answer")));
    auto thread = std::make_unique<RefreshTokenThread>();
    SignalTrace trace;
    traceRefresh(*thread, trace);
    thread->setUrl(m_cloud->url());
    thread->start();
    // Once the server has logged the request, the thread is held inside the call, since no answer
    // will come.
    QTRY_COMPARE(m_cloud->log(QStringLiteral("refreshToken")).size(), 1);
    QVERIFY(thread->isRunning());
    QElapsedTimer clock;
    clock.start();
    thread.reset();
    QVERIFY2(clock.elapsed() < 1000, qPrintable(QString::number(clock.elapsed())));
    QTest::qWait(50);
    // A renewal abandoned by the stop is not a refusal, so no failure is reported.
    QCOMPARE(trace.size(), 0);
}

KOVA_TEST_MAIN(tst_netwatch)
#include "tst_netwatch.moc"
