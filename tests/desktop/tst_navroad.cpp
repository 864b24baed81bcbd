#include "cloud/CloudApiApps.h"
#include "cloud/LoginDialog.h"
#include "cloud/UserIconWidget.h"
#include "cloud/UserInfoWin.h"
#include "cloud/UserWidget.h"
#include "cloud/dataBaseConn.h"
#include "desktop/ClickedLabel.h"
#include "desktop/DeskTopWidget.h"
#include "desktop/deskMsgBar.h"
#include "main/ProgramGlobals.h"
#include "platform/PromptService.h"
#include "tests/support/KovaTest.h"
#include "tests/support/LoginPlace.h"
#include "tests/support/UrlCatcher.h"

#include <QComboBox>
#include <QCursor>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSqlQuery>

// A teacher logs in on the panel, opens the personal pop-up from the card's picture,
// goes to the portal from it, leaves it, and finds the cloud gone when opening the
// store from the update badge.
class tst_navroad : public QObject
{
    Q_OBJECT
private slots:
    void popUpPortalAndLostNetwork();
};

namespace {

void click(QWidget *widget)
{
    QVERIFY(widget);
    QVERIFY(widget->isVisible());
    QTest::mouseClick(widget, Qt::LeftButton);
}

// An application the teacher has, one version behind the cloud's.
void installOldApp(const QString &user)
{
    const QList<APPLICATION> apps = CloudApi::getAppPage(0, 1, QStringLiteral("tongyong"), QString(), QString());
    QCOMPARE(apps.size(), 1);
    dataBaseConn conn;
    QSqlQuery query(conn.database());
    query.prepare(QStringLiteral("insert into MNG_APPS_LIST(APP_ID,USER_NAME,APP_NAME,VERSION,FLAG) values(?,?,?,?,?)"));
    for (const QString &value : {apps.at(0).application_id, user, apps.at(0).application_name,
                                 QStringLiteral("0.1.0"), QStringLiteral("1")})
        query.addBindValue(value);
    QVERIFY(query.exec());
}

}

void tst_navroad::popUpPortalAndLostNetwork()
{
    LoginPlace place;
    QVERIFY2(place.cloud.isRunning(), qPrintable(place.cloud.errorText()));
    // After the place: its fresh folder resets the program-wide values.
    ScreenWidth = 1280;
    ScreenHeight = 1024;
    ScreenAvailableHeight = 984;
    installOldApp(QStringLiteral("10002"));
    UrlCatcher catcher;
    place.openDesk();
    DeskTopWidget *desk = place.desk();
    QTRY_VERIFY(desk->isVisible());
    desk->move(1000, 100);
    desk->setUserInfoCheckMs(50);

    // The embedded login.
    click(place.nameBox()->lineEdit());
    place.type(QStringLiteral("teacher"), QStringLiteral("123456"));
    place.clickLogin();
    UserWidget *card = desk->userWidget();
    QTRY_VERIFY(card->isVisible());
    QTRY_VERIFY(desk->isLoggedIn());

    // The card's picture opens the pop-up, which stays while the pointer rests there.
    QWidget *picture = card->pictureButton();
    QCursor::setPos(picture->mapToGlobal(picture->rect().center()));
    click(picture);
    QTRY_VERIFY(desk->userInfoWin() && desk->userInfoWin()->isVisible());
    QPointer<UserInfoWin> popup = desk->userInfoWin();
    QCOMPARE(popup->geometry(), QRect(700, 143, 299, 134));
    QTest::qWait(150);
    QVERIFY(popup);

    // Its personal-settings button takes the teacher to the portal.
    QCursor::setPos(popup->geometry().center());
    click(popup->findChild<QPushButton *>(QStringLiteral("logoutBtn")));
    QCOMPARE(catcher.opened.size(), 1);
    const QString room = catcher.opened.at(0).toString();
    QVERIFY2(room.startsWith(place.cloud.url() + QStringLiteral("/user/login/cloud_login.php?type=user_space&user_id=10002&password=")),
             "the personal room of the teacher");

    // The pointer goes elsewhere: the pop-up closes.
    QCursor::setPos(QPoint(20, 900));
    QTRY_VERIFY(popup.isNull());

    // The update check after the login shows the badge.
    QTRY_VERIFY(desk->updateBadge()->isVisible());

    // The cloud goes away; the token renewal finds the network gone.
    place.cloud.stop();
    desk->setNetworkOnline(false);
    PromptService::setResponder({});
    QString shown;
    QTimer::singleShot(0, [&] {
        QTRY_VERIFY(QApplication::activeModalWidget());
        auto *box = qobject_cast<deskMsgBar *>(QApplication::activeModalWidget());
        QVERIFY(box);
        shown = box->text();
        click(box->findChild<QPushButton *>(QStringLiteral("sureBtn")));
    });
    click(desk->updateBadge());
    QCOMPARE(shown, QStringLiteral("\n\nThe current network is not available, please check the network status.\n"));
    QVERIFY(!QApplication::activeModalWidget());
    QVERIFY(!desk->appStore());
}

KOVA_TEST_MAIN(tst_navroad)
#include "tst_navroad.moc"
