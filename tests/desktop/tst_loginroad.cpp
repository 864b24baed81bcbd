/*
 * Plays one complete login and logout through the real windows against a cloud server run by the
 * test itself. The server's address is written to a file and loaded first, then the board window
 * brings up the panel, whose login dialog, user card and personal pop-up are worked with mouse and
 * keys. Login results arrive asynchronously, so the test polls for them with QTRY checks. After
 * the logout it verifies that the panel, the monitor and the portal address have all dropped the
 * session.
 */
#include "board/Widget.h"
#include "board/prepareTmpFolder.h"
#include "cloud/CloudApi.h"
#include "cloud/LoginDialog.h"
#include "cloud/MonitorThread.h"
#include "cloud/UserIconWidget.h"
#include "cloud/UserInfoWin.h"
#include "cloud/UserWidget.h"
#include "desktop/DeskTopWidget.h"
#include "main/ProgramGlobals.h"
#include "platform/MessageBus.h"
#include "tests/support/KovaTest.h"
#include "tests/support/LocalCloud.h"
#include "tests/support/ScriptedPrompts.h"
#include "tests/support/TestAppDir.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

// A teacher logs in from the desktop panel of the real board window, looks at the
// personal pop-up from the card's picture and logs out again.
class tst_loginroad : public QObject
{
    Q_OBJECT
private slots:
    void logInLookAndLogOut();
};

namespace {

void click(QWidget *widget)
{
    // A failed check returns from this helper only: the test is marked as failed, but its caller
    // carries on.
    QVERIFY(widget);
    QVERIFY(widget->isVisible());
    QTest::mouseClick(widget, Qt::LeftButton);
}

// With KOVA_SHOT_DIR set, the windows on the road are kept as pictures.
void shoot(QWidget *widget, const QString &name)
{
    const QString folder = qEnvironmentVariable("KOVA_SHOT_DIR");
    if (!folder.isEmpty())
        widget->grab().save(folder + QLatin1Char('/') + name + QStringLiteral(".png"));
}

}

void tst_loginroad::logInLookAndLogOut()
{
    TestAppDir dir;
    LocalCloud cloud;
    QVERIFY2(cloud.isRunning(), qPrintable(cloud.errorText()));
    // The file has to exist before loadPortalBaseUrl runs, and CloudApi takes the address after
    // that; this order directs the login to the local server.
    dir.write(QStringLiteral("DOMAINNAME.ini"), cloud.host().toUtf8());
    loadPortalBaseUrl();
    CloudApi::setDomainName(PortalBaseUrl);
    ScreenWidth = 1280;
    ScreenHeight = 1024;
    prepareTmpFolder(WorkDirPath);
    MonitorThread monitor;
    // The monitor and the message bus are declared outside the inner block, so they outlive the
    // window that is destroyed at its end.
    GlobalMonitorThread = &monitor;
    MessageBus boardPanel;
    QList<quint32> messages;
    boardPanel.listen(LoginDialog::PanelWindowTitle, [&](quint32 m, qint64, qint64) { messages << m; });
    ScriptedPrompts prompts;

    {
        Widget window;
        // Replaces the window's quit action with one that does nothing, so that it can't end the
        // test program.
        window.setQuitAction([] {});
        DeskTopWidget *desk = window.deskTopWidget();
        QTRY_VERIFY(desk->isVisible());
        LoginDialog *dialog = desk->findChild<LoginDialog *>();
        QVERIFY(dialog && dialog->isVisible());
        shoot(desk, QStringLiteral("login-dialog"));

        auto *name = dialog->findChild<QComboBox *>(QStringLiteral("m_nameEdit"));
        auto *password = dialog->findChild<QLineEdit *>(QStringLiteral("m_passwordEdit"));
        click(name->lineEdit());
        QTest::keyClicks(name->lineEdit(), QStringLiteral("teacher"));
        click(password);
        QTest::keyClicks(password, QStringLiteral("123456"));
        click(dialog->findChild<QPushButton *>(QStringLiteral("m_link")));
        shoot(dialog, QStringLiteral("login-busy"));

        // The card already exists before the login finishes, so it can be looked up at once;
        // success shows it and hides the dialog.
        UserWidget *card = desk->findChild<UserWidget *>();
        QTRY_VERIFY(card->isVisible());
        QVERIFY(!dialog->isVisible());
        QCOMPARE(card->findChild<QLabel *>(QStringLiteral("m_usernameLabel"))->text(), QStringLiteral("王芳"));
        QCOMPARE(card->roleLabel()->text(), QStringLiteral("teacher"));
        // The whole list is compared, so a second message or a different number would fail as
        // well.
        QTRY_COMPARE(messages, QList<quint32>{2126});
        shoot(desk, QStringLiteral("user-card"));

        click(card->pictureButton());
        QTRY_VERIFY(desk->userInfoWin() && desk->userInfoWin()->isVisible());
        QCOMPARE(desk->userInfoWin()->findChild<QLabel *>(QStringLiteral("m_myRoleLabel"))->text(),
                 QStringLiteral("teacher"));
        shoot(desk->userInfoWin(), QStringLiteral("user-popup"));

        // The answer has to wait in the queue before the click, since the question is asked and
        // answered while the click is still being handled.
        prompts.queue(1);   // "Confirm the log out?": sure
        click(card->findChild<QPushButton *>(QStringLiteral("m_logoutBtn")));
        QCOMPARE(prompts.asked().size(), 1);
        QCOMPARE(prompts.asked().first().text, QStringLiteral("\n\n  Confirm the log out?\n"));
        QTRY_VERIFY(dialog->isVisible());
        QVERIFY(!card->isVisible());
        QVERIFY(!desk->userInfoWin());
        QVERIFY(!desk->isLoggedIn());
        // The monitor holds user data of its own, which the logout has to clear along with the
        // panel's.
        QVERIFY(monitor.readUserInfo().UserID.isEmpty());
        QCOMPARE(QString(PortalBaseUrl), QString(DefaultPortalUrl));
        QVERIFY(dialog->busyOverlay()->isHidden());
        QVERIFY(!dialog->loginRunning());
    }
    // The monitor is a local object, so the global pointer is cleared before it goes away.
    GlobalMonitorThread = nullptr;
}

KOVA_TEST_MAIN(tst_loginroad)
#include "tst_loginroad.moc"
