/*
 * Runs the panel inside the real board window instead of on its own. The first test follows one
 * session: the start-up check shows the panel, typed input logs in through the local cloud, and a
 * separate process sends the logout message. The second feeds a compulsory client update and then
 * reports its failure, checking that the panel, the action bar and the tray icon go and come back
 * together. In both, the LoginPlace is declared before the window, so it outlives it.
 */
#include "board/Widget.h"
#include "board/prepareTmpFolder.h"
#include "cloud/LoginDialog.h"
#include "desktop/DeskTopWidget.h"
#include "download/DownloadManage.h"
#include "main/ProgramGlobals.h"
#include "tests/desktop/DeskTestHelpers.h"
#include "tests/support/KovaTest.h"
#include "tests/support/LoginPlace.h"
#include "tools/ActionBar.h"

#include <QComboBox>
#include <QLineEdit>
#include <QProcess>
#include <QTabWidget>

// The panel of the real board window: it comes up after the start-up update check, a
// teacher logs in, and a forced logout arrives from another program.
class tst_deskpanelroad : public QObject
{
    Q_OBJECT
private slots:
    void startLoginAndForcedLogout();
    void failedCompulsoryUpdateShowsTheProgramAgain();
};

void tst_deskpanelroad::startLoginAndForcedLogout()
{
    LoginPlace place;
    ScreenWidth = 1280;
    ScreenHeight = 1024;
    // The work folder is prepared before the board window is built.
    prepareTmpFolder(WorkDirPath);
    Widget window;
    // An empty quit action keeps a quit request from ending the test process.
    window.setQuitAction([] {});
    DeskTopWidget *desk = window.deskTopWidget();
    // Checked right after construction, before the event loop runs: the check is already under
    // way, but its answer has not been handled.
    QVERIFY(desk->isHidden());
    QVERIFY(desk->isFirstUpdateCheck());
    // 1280 - 350 = 930, from the screen globals set above.
    QCOMPARE(desk->pos(), QPoint(1280 - 350, 100));
    QVERIFY(desk->testAttribute(Qt::WA_TranslucentBackground));
    QTRY_VERIFY(desk->isVisible());

    LoginDialog *dialog = desk->loginDialog();
    // The fields are found by object name, so renaming them in the dialog makes these lookups
    // return null.
    auto *name = dialog->findChild<QComboBox *>(QStringLiteral("m_nameEdit"));
    auto *password = dialog->findChild<QLineEdit *>(QStringLiteral("m_passwordEdit"));
    QTest::mouseClick(name->lineEdit(), Qt::LeftButton);
    QTest::keyClicks(name->lineEdit(), QStringLiteral("teacher"));
    QTest::mouseClick(password, Qt::LeftButton);
    QTest::keyClicks(password, QStringLiteral("123456"));
    QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("m_link")), Qt::LeftButton);
    // The login needs answers from the cloud, hence the longer limit than QTRY_VERIFY's default.
    QTRY_VERIFY_WITH_TIMEOUT(desk->isLoggedIn(), 20000);
    QVERIFY(desk->tabWidget()->isTabEnabled(1));
    QVERIFY(desk->tabWidget()->isTabEnabled(2));
    QCOMPARE(desk->trayIcon()->toolTip(), QStringLiteral("Duvidudoz avovo client - 王芳 version: %1").arg(AppVersion));

    // Another program ends the login by hand.
    const QString sender = qEnvironmentVariable("KOVA_BIN_DIR") + QStringLiteral("/kova-sendmsg");
    QProcess send;
    send.start(sender, {QStringLiteral("TZDesk"), QStringLiteral("2127")});
    QVERIFY(send.waitForFinished(10000));
    QCOMPARE(send.exitCode(), 0);
    // waitForFinished does not run the test's event loop, so the logout is awaited here, after the
    // sender has ended.
    QTRY_VERIFY(!desk->isLoggedIn());
    QCOMPARE(desk->trayIcon()->toolTip(), QStringLiteral("Cloud client - not login"));
    QVERIFY(dialog->isVisible());
    QVERIFY(!desk->tabWidget()->isTabEnabled(1));
}

void tst_deskpanelroad::failedCompulsoryUpdateShowsTheProgramAgain()
{
    LoginPlace place;
    prepareTmpFolder(WorkDirPath);
    Widget window;
    window.setQuitAction([] {});
    DeskTopWidget *desk = window.deskTopWidget();
    QTRY_VERIFY(desk->isVisible());
    // The start-up check must be over first, so that its answer cannot mix with the list passed in
    // below.
    QTRY_VERIFY(!desk->isFirstUpdateCheck());

    APPLICATION client;
    client.clear();
    client.application_id = ClientAppId;
    client.application_must_update = QStringLiteral("1");
    desk->sltReadUpdateXml({client});
    // The slot acts before it returns, so no wait is needed; the whole program disappears, not
    // just the panel.
    QVERIFY(desk->isHidden());
    QVERIFY(window.actionBar()->isHidden());
    QVERIFY(!desk->trayIcon()->isVisible());
    QCOMPARE(GlobalDownloadManage->updateRequests().size(), 1);
    // Both numbers are 1, the compulsory form of the request.
    QCOMPARE(GlobalDownloadManage->updateRequests().first().first, 1);
    QCOMPARE(GlobalDownloadManage->updateRequests().first().second, 1);
    QVERIFY(place.prompts.asked().isEmpty());

    // The failure is signalled by hand, directly after the hiding, and must bring everything back
    // at once.
    emit GlobalDownloadManage->sigClientUpdateFailed();
    QVERIFY(desk->isVisible());
    QVERIFY(window.actionBar()->isVisible());
    QCOMPARE(desk->trayIcon()->isVisible(), QSystemTrayIcon::isSystemTrayAvailable());
}

KOVA_TEST_MAIN(tst_deskpanelroad)
#include "tst_deskpanelroad.moc"
