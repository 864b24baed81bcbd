/*
 * Walks one desk through the windows and message boxes its navigation opens, and grabs a
 * screenshot of each from the real screen. The steps share that desk and build on each other:
 * first nobody is logged in, then a user is, and finally the network is off. Modal boxes hold up
 * the call that opens them, so their grab is queued before that call.
 */
#include "cloud/UserInfoWin.h"
#include "desktop/DeskTopWidget.h"
#include "desktop/deskMsgBar.h"
#include "main/ProgramGlobals.h"
#include "platform/PromptService.h"
#include "store/CloudStore.h"
#include "store/Sysnc.h"
#include "tests/support/KovaTest.h"
#include "tests/support/SaveShot.h"
#include "tests/support/LoginPlace.h"
#include "tests/support/RealScreen.h"

#include <QDir>
#include <QPushButton>
#include <QScreen>

// The windows the panel's navigation opens, as the X server shows them.
class tst_navshots : public QObject
{
    Q_OBJECT
private slots:
    void cloudWindowsAndBoxesOnScreen();
};

namespace {

// The box's own picture shows at its place on the screen.
void grabModalBox(const QString &name, QRect *where)
{
    // The zero timer fires inside the box's own event loop, while the opening call is still
    // waiting. Queued after that call, it would never run, because only this click on the button
    // lets the call return. The pointer must stay valid until then.
    QTimer::singleShot(0, [name, where] {
        QTRY_VERIFY(QApplication::activeModalWidget());
        QWidget *box = QApplication::activeModalWidget();
        *where = box->geometry();
        grabScreenShot(box->geometry(), name);
        QTest::mouseClick(box->findChild<QPushButton *>(QStringLiteral("sureBtn")), Qt::LeftButton);
    });
}

}

void tst_navshots::cloudWindowsAndBoxesOnScreen()
{
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    LoginPlace place;
    QVERIFY2(place.cloud.isRunning(), qPrintable(place.cloud.errorText()));
    // After the place: its fresh folder resets the program-wide values.
    takeRealScreen();
    place.openDesk();
    DeskTopWidget *desk = place.desk();
    QTRY_VERIFY(desk->isVisible());
    desk->move(ScreenWidth - 350, 100);
    desk->setNetworkOnline(true);
    PromptService::setResponder({});

    QRect box;
    grabModalBox(QStringLiteral("nav-login-prompt"), &box);
    desk->openAppList();
    // The 320 by 210 box is centred: on a 1280 by 1024 screen its corner is at (480, 407).
    QCOMPARE(box.topLeft(), QPoint((ScreenWidth - 320) / 2, (ScreenHeight - 210) / 2));

    USERINFO user;
    user.clear();
    user.UserID = QStringLiteral("10002");
    user.UserType = QStringLiteral("2");
    user.UserRealname = QStringLiteral("王芳");
    user.School = QStringLiteral("实验小学");
    desk->setCurrentUser(user);
    place.signIn();
    desk->checkLogonState();

    desk->openAppList();
    QVERIFY(QTest::qWaitForWindowExposed(desk->appStore()));
    const QImage store = grabScreenShot(desk->appStore()->geometry(), QStringLiteral("nav-app-store"));
    // The store's right edge meets the desk's left edge at ScreenWidth - 350. At 1280 by 1024 that
    // gives x = 125 and y = 212.
    QCOMPARE(desk->appStore()->geometry(), QRect(ScreenWidth - 350 - 805, (ScreenHeight - 600) / 2, 805, 600));
    desk->appStore()->close();

    desk->sltJudgeSyncInfo({}, {});
    desk->openSyncWindow(1);
    QVERIFY(QTest::qWaitForWindowExposed(desk->syncWindow()));
    grabScreenShot(desk->syncWindow()->geometry(), QStringLiteral("nav-sync"));
    desk->syncWindow()->close();

    desk->LookUserInfo();
    QVERIFY(QTest::qWaitForWindowExposed(desk->userInfoWin()));
    grabScreenShot(desk->userInfoWin()->geometry(), QStringLiteral("nav-user-popup"));

    // The user is still logged in, so the box now comes from the lost network and not from a
    // missing login.
    desk->setNetworkOnline(false);
    grabModalBox(QStringLiteral("nav-network-message"), &box);
    desk->openResList();
    QVERIFY(!desk->resStore());
    QVERIFY(!store.isNull());
}

KOVA_TEST_MAIN(tst_navshots)
#include "tst_navshots.moc"
