/*
 * Drives the board window by simulated mouse and key input against a local cloud, and compares
 * tabs, dialog, user card, tray text and stored user record before and after leaving the account.
 * One window lives through both rounds, so the second login starts from whatever the first logout
 * left behind. The first round leaves through the modal question box, the second through a message
 * from another process.
 */
#include "board/Widget.h"
#include "board/prepareTmpFolder.h"
#include "cloud/LoginDialog.h"
#include "cloud/UserWidget.h"
#include "desktop/DeskTopWidget.h"
#include "desktop/deskMsgBar.h"
#include "main/ProgramGlobals.h"
#include "platform/PromptService.h"
#include "tests/desktop/DeskTestHelpers.h"
#include "tests/support/KovaTest.h"
#include "tests/support/LoginPlace.h"
#include "tests/support/SaveShot.h"

#include <QComboBox>
#include <QLineEdit>
#include <QProcess>
#include <QScreen>
#include <QTabWidget>

// A teacher's road through the login state in the real board window: logging in runs
// the follow-ups and the synchronisation check, the card's logout button and "sure"
// log out, a second login, and a forced logout sent from a shell.
class tst_logoutroad : public QObject
{
    Q_OBJECT
private slots:
    void logInLogOutAndForcedLogout();

private:
    void logIn(DeskTopWidget *desk);
};

// Finds the fields by object name, so renaming them in the dialog breaks both rounds. Each field
// is cleared before typing because keys are added to text already there, such as that of an
// earlier login.
void tst_logoutroad::logIn(DeskTopWidget *desk)
{
    LoginDialog *dialog = desk->loginDialog();
    auto *name = dialog->findChild<QComboBox *>(QStringLiteral("m_nameEdit"));
    auto *password = dialog->findChild<QLineEdit *>(QStringLiteral("m_passwordEdit"));
    QTest::mouseClick(name->lineEdit(), Qt::LeftButton);
    name->lineEdit()->clear();
    QTest::keyClicks(name->lineEdit(), QStringLiteral("syncteacher"));
    QTest::mouseClick(password, Qt::LeftButton);
    password->clear();
    QTest::keyClicks(password, QStringLiteral("123456"));
    QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("m_link")), Qt::LeftButton);
    // The cloud's answer arrives through the event loop, which this wait keeps running for up to
    // 20 seconds.
    QTRY_VERIFY_WITH_TIMEOUT(desk->isLoggedIn(), 20000);
}

void tst_logoutroad::logInLogOutAndForcedLogout()
{
    LoginPlace place;
    QVERIFY2(place.cloud.isRunning(), qPrintable(place.cloud.errorText()));
    ScreenWidth = 1280;
    ScreenHeight = 1024;
    prepareTmpFolder(WorkDirPath);
    Widget window;
    // An empty quit action keeps the window from ending the test process.
    window.setQuitAction([] {});
    DeskTopWidget *desk = window.deskTopWidget();
    QTRY_VERIFY_WITH_TIMEOUT(desk->isVisible(), 20000);
    desk->setSyncCheckDelayMs(0);

    // The login and its follow-ups: the check finds what the account lists.
    logIn(desk);
    QVERIFY(desk->tabWidget()->isTabEnabled(1));
    // The tab is enabled as soon as the login counts, but the lists arrive later and need a wait.
    QTRY_VERIFY_WITH_TIMEOUT(desk->isSyncInfoReady(), 20000);
    QCOMPARE(desk->syncResList().size(), 45);
    QCOMPARE(desk->syncAppList().size(), 25);

    // The card's logout button, then "sure" in the real box.
    PromptService::setResponder({});
    QString asked;
    // The click on the logout button blocks while the modal box is open, so the answer must be
    // queued before it. The timer fires inside the box's own event loop.
    QTimer::singleShot(0, [&] {
        QTRY_VERIFY(QApplication::activeModalWidget());
        auto *box = qobject_cast<deskMsgBar *>(QApplication::activeModalWidget());
        QVERIFY(box);
        asked = box->text();
        QTest::mouseClick(box->findChild<QPushButton *>(QStringLiteral("sureBtn")), Qt::LeftButton);
    });
    QTest::mouseClick(desk->userWidget()->findChild<QPushButton *>(QStringLiteral("m_logoutBtn")), Qt::LeftButton);
    QCOMPARE(asked, QStringLiteral("\n\n  Confirm the log out?\n"));
    // No wait is needed here: the logout is complete when the click returns.
    QVERIFY(!desk->isLoggedIn());
    QVERIFY(!desk->tabWidget()->isTabEnabled(1));
    QVERIFY(!desk->tabWidget()->isTabEnabled(2));
    QCOMPARE(desk->tabWidget()->currentIndex(), 0);
    QVERIFY(desk->loginDialog()->isVisible());
    QVERIFY(desk->userWidget()->isHidden());
    QCOMPARE(desk->trayIcon()->toolTip(), QStringLiteral("Cloud client - not login"));
    QVERIFY(place.monitor.readUserInfo().UserID.isEmpty());
    QTest::qWait(100);
    saveShot(*desk, QStringLiteral("panel_after_logout.png"));
    if (QScreen *screen = QGuiApplication::primaryScreen()) {
        const QString dir = qEnvironmentVariable("KOVA_SHOT_DIR");
        if (!dir.isEmpty())
            screen->grabWindow(0, desk->x(), desk->y(), desk->width(), desk->height())
                .save(dir + QStringLiteral("/panel_after_logout_screen.png"));
    }

    // Again, then a forced logout sent from a shell.
    logIn(desk);
    // Tab 2 was disabled by the logout, so this shows that a second login brings it back.
    QVERIFY(desk->tabWidget()->isTabEnabled(2));
    QProcess send;
    send.start(qEnvironmentVariable("KOVA_BIN_DIR") + QStringLiteral("/kova-sendmsg"),
               {QStringLiteral("TZDesk"), QStringLiteral("2127")});
    QVERIFY(send.waitForFinished(10000));
    QCOMPARE(send.exitCode(), 0);
    // The blocking wait for the sender did not run this thread's event loop, so the message may be
    // handled only now.
    QTRY_VERIFY(!desk->isLoggedIn());
    QVERIFY(desk->loginDialog()->isVisible());
    QVERIFY(!desk->tabWidget()->isTabEnabled(1));
    QVERIFY(desk->isVisible());
}

KOVA_TEST_MAIN(tst_logoutroad)
#include "tst_logoutroad.moc"
