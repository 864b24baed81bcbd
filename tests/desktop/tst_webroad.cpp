#include "cloud/UserIconWidget.h"
#include "cloud/UserInfoWin.h"
#include "cloud/UserWidget.h"
#include "desktop/DeskTopWidget.h"
#include "main/ProgramGlobals.h"
#include "main/WebViewLibrary.h"
#include "tests/support/KovaTest.h"
#include "tests/support/LoginPlace.h"
#include "tests/support/SaveShot.h"
#include "tests/support/RealScreen.h"

#include <QComboBox>
#include <QCursor>
#include <QFile>
#include <QLineEdit>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>
#include <QScreen>

// A teacher logs in on the panel and opens the personal pop-up from the card's picture.
// Both pictures are portal pages in web views: the web module and QtWebKit come into the
// process with the first of them, not with the panel. This program does not link QtWebKit.
class tst_webroad : public QObject
{
    Q_OBJECT
private slots:
    void loginBringsTheWebViews();
};

namespace {

bool webRoadMapped(const char *library)
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains(library);
}

void webRoadClick(QWidget *widget)
{
    QVERIFY(widget);
    QVERIFY(widget->isVisible());
    QTest::mouseClick(widget, Qt::LeftButton);
}

// The share of a view's screen area drawn in the picture's colour.
double webRoadShare(QWidget *view, const QColor &colour, const QString &shotName)
{
    const QImage shot = grabScreenShot(QRect(view->mapToGlobal(QPoint(0, 0)), view->size()), shotName);
    int near = 0;
    for (int y = 0; y < shot.height(); ++y) {
        for (int x = 0; x < shot.width(); ++x) {
            const QColor seen(shot.pixel(x, y));
            near += seen.hsvSaturation() > 90 && qAbs(seen.hsvHue() - colour.hsvHue()) <= 12;
        }
    }
    return shot.isNull() ? 0 : double(near) / (shot.width() * shot.height());
}

}

void tst_webroad::loginBringsTheWebViews()
{
    LoginPlace place;
    QVERIFY2(place.cloud.isRunning(), qPrintable(place.cloud.errorText()));
    // After the place: its fresh folder resets the program-wide values.
    takeRealScreen();
    place.openDesk();
    DeskTopWidget *desk = place.desk();
    QTRY_VERIFY(desk->isVisible());
    desk->move(ScreenWidth - 350, 100);
    desk->setUserInfoCheckMs(50);
    QVERIFY(!webRoadMapped("libWebEntry"));
    QVERIFY(!webRoadMapped("libQt5WebKit"));

    webRoadClick(place.nameBox()->lineEdit());
    place.type(QStringLiteral("teacher"), QStringLiteral("123456"));
    place.clickLogin();
    UserWidget *card = desk->userWidget();
    QTRY_VERIFY(card->isVisible());
    QTRY_VERIFY(desk->isLoggedIn());
    QVERIFY(webRoadMapped("libWebEntry"));
    QVERIFY(webRoadMapped("libQt5WebKit"));

    // The picture the cloud keeps for the teacher, and its colour.
    const QUrl address(place.cloud.url() + QStringLiteral("/files/users/10002.png"));
    QNetworkAccessManager net;
    std::unique_ptr<QNetworkReply> reply(net.get(QNetworkRequest(address)));
    QTRY_VERIFY(reply->isFinished());
    const QImage picture = QImage::fromData(reply->readAll());
    QVERIFY(!picture.isNull());
    const QColor colour(picture.pixel(0, 0));

    QWidget *cardPicture = card->pictureView();
    QVERIFY(cardPicture);
    QTRY_COMPARE(cardPicture->property("url").toUrl(), address);
    QTRY_VERIFY_WITH_TIMEOUT(webRoadShare(cardPicture, colour, QStringLiteral("web-card-picture")) > 0.5, 15000);

    // The picture's button opens the pop-up, which shows the picture in a view of its own.
    QWidget *button = card->pictureButton();
    QCursor::setPos(button->mapToGlobal(button->rect().center()));
    webRoadClick(button);
    QTRY_VERIFY(desk->userInfoWin() && desk->userInfoWin()->isVisible());
    QPointer<UserInfoWin> popup = desk->userInfoWin();
    QVERIFY(QTest::qWaitForWindowExposed(popup));
    QWidget *view = popup->picture();
    QVERIFY(WebViewLibrary::viewOf(view));
    QCOMPARE(view->property("url").toUrl(), address);
    QCOMPARE(view->size(), QSize(70, 70));
    QTRY_VERIFY_WITH_TIMEOUT(webRoadShare(view, colour, QStringLiteral("web-pop-up-picture")) > 0.5, 15000);
    grabScreenShot(popup->geometry().united(QRect(card->mapToGlobal(QPoint(0, 0)), card->size())),
                   QStringLiteral("web-pop-up-and-card"));
}

KOVA_TEST_MAIN(tst_webroad)
#include "tst_webroad.moc"
