#include "cloud/CloudApiApps.h"
#include "cloud/MonitorThread.h"
#include "desktop/DeskTopWidget.h"
#include "download/DownloadManage.h"
#include "tests/desktop/AppTileDesk.h"
#include "tests/support/KovaTest.h"

#include <QProcess>

// Another program drives the panel through its command mailbox with the shipped sender:
// the teacher is logged in against localcloud and the application runs when it is on
// the desktop, or its download starts when it is not.
class tst_mailboxroad : public QObject
{
    Q_OBJECT
private slots:
    void desktopCommandLogsInAndRuns();
    void desktopCommandFetchesAnAppNotOnTheDesktop();

private:
    void send(const QString &command);
    // The place's panel with nobody logged in, polling its mailbox often.
    static DeskTopWidget *loggedOut(AppTileDesk &place, MonitorThread &monitor);
};

namespace {
const int WaitMs = 20000;
}

void tst_mailboxroad::send(const QString &command)
{
    QProcess sender;
    sender.start(qEnvironmentVariable("KOVA_BIN_DIR") + QStringLiteral("/kova-mailbox"), {command});
    QVERIFY(sender.waitForStarted());
    // The panel answers on its own event loop, so the test keeps it running meanwhile.
    QTRY_VERIFY_WITH_TIMEOUT(sender.state() == QProcess::NotRunning, WaitMs);
    QCOMPARE(sender.exitCode(), 0);
    QCOMPARE(sender.readAllStandardOutput(), QByteArray("CALLUPOK\n"));
}

DeskTopWidget *tst_mailboxroad::loggedOut(AppTileDesk &place, MonitorThread &monitor)
{
    GlobalMonitorThread = &monitor;
    DeskTopWidget *desk = place.desk.get();
    USERINFO nobody;
    nobody.clear();
    desk->setCurrentUser(nobody);
    desk->setMailboxPollMs(50);
    return desk;
}

void tst_mailboxroad::desktopCommandLogsInAndRuns()
{
    AppTileDesk place;
    MonitorThread monitor;
    DeskTopWidget *desk = loggedOut(place, monitor);
    place.install(QStringLiteral("a1"), QStringLiteral("画图板"), QStringLiteral("recordargs.sh"));
    QVERIFY(place.cloud.reset());

    send(QStringLiteral("CALLDESKTOP(#)a1(#)teacher(#)123456"));
    QTRY_VERIFY_WITH_TIMEOUT(desk->isLoggedIn(), WaitMs);
    QCOMPARE(desk->currentUserInfo().UserName, QStringLiteral("teacher"));
    QVERIFY(place.functions().contains(QStringLiteral("userLogin")));
    QVERIFY(desk->isMailboxLogin());
    // The login's follow-up runs the application of the command.
    QTRY_COMPARE_WITH_TIMEOUT(place.started(QStringLiteral("画图板")).value(0), place.dir.file(QStringLiteral("画图板")),
                              WaitMs);
    place.processes.killAll();
    GlobalMonitorThread = nullptr;
}

void tst_mailboxroad::desktopCommandFetchesAnAppNotOnTheDesktop()
{
    AppTileDesk place;
    MonitorThread monitor;
    DeskTopWidget *desk = loggedOut(place, monitor);
    APPLICATION app;
    for (const APPLICATION &candidate :
         CloudApi::getAppPage(0, 12, QStringLiteral("tongyong"), QString(), QString())) {
        if (candidate.main_integral_classify == QLatin1String("basis"))
            app = candidate;
    }
    QVERIFY(!app.application_id.isEmpty());
    QVERIFY(place.cloud.reset());

    send(QStringLiteral("CALLDESKTOP(#)%1(#)teacher@kova.test(#)123456").arg(app.application_id));
    QTRY_VERIFY_WITH_TIMEOUT(desk->isLoggedIn(), WaitMs);
    DownloadManage *engine = desk->downloadManage();
    QTRY_VERIFY_WITH_TIMEOUT(engine->isDownloading(app.application_id) || engine->isWaiting(app.application_id),
                             WaitMs);
    const QStringList calls = place.functions();
    QVERIFY(calls.contains(QStringLiteral("userLogin")));
    QVERIFY2(calls.contains(QStringLiteral("getAppDetail")), qPrintable(calls.join(QLatin1Char(' '))));
    engine->stopAllTransfers();
    GlobalMonitorThread = nullptr;
}

KOVA_TEST_MAIN(tst_mailboxroad)
#include "tst_mailboxroad.moc"
