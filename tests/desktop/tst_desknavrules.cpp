/*
 * Table-driven tests that hand plain values to openRefusal, cloudWindowPlace,
 * cloudWindowOffScreen, userInfoPlace, userInfoKeepsOpen and isWebPageAddress and compare the
 * answers. Qt Test pairs a test with the function of the same name ending in _data and runs it
 * once per row, fetching the columns by name. No panel is built and no state passes from row to
 * row. The rows sit in pairs on both sides of a limit, so moving a limit by one pixel fails a
 * named row.
 */
#include "desktop/DeskNavigation.h"
#include "tests/support/KovaTest.h"

// The decisions of the panel's navigation: refusal order, window and pop-up places,
// the pop-up's keep-open area and which cloud addresses open as web pages.
class tst_desknavrules : public QObject
{
    Q_OBJECT
private slots:
    void refusalOrder_data();
    void refusalOrder();
    void windowPlace_data();
    void windowPlace();
    void offScreen_data();
    void offScreen();
    void popupPlaceAndKeepOpenArea_data();
    void popupPlaceAndKeepOpenArea();
    void webPageAddresses_data();
    void webPageAddresses();
};

void tst_desknavrules::refusalOrder_data()
{
    QTest::addColumn<bool>("net");
    QTest::addColumn<QString>("userType");
    QTest::addColumn<bool>("sync");
    QTest::addColumn<bool>("ready");
    QTest::addColumn<int>("refusal");
    // The refusals travel through the table as int, so the column needs no metatype for
    // OpenRefusal; the test casts the result the same way.
    const int none = int(OpenRefusal::None), network = int(OpenRefusal::Network), login = int(OpenRefusal::Login),
              data = int(OpenRefusal::SyncData);
    // This row qualifies for three refusals at once: no network, no user type and a sync check not
    // done. Network must win, and two rows down Login must win over SyncData.
    QTest::newRow("network down, logged out") << false << "" << true << false << network;
    QTest::newRow("network down, logged in") << false << "2" << false << true << network;
    QTest::newRow("logged out") << true << "" << true << false << login;
    // Without sync the unfinished check is no obstacle; the next row differs just in sync and is
    // refused.
    QTest::newRow("store, check not done") << true << "2" << false << false << none;
    QTest::newRow("sync, check not done") << true << "2" << true << false << data;
    QTest::newRow("sync, check done") << true << "1" << true << true << none;
}

void tst_desknavrules::refusalOrder()
{
    QFETCH(bool, net);
    QFETCH(QString, userType);
    QFETCH(bool, sync);
    QFETCH(bool, ready);
    QFETCH(int, refusal);
    QCOMPARE(int(openRefusal(net, userType, sync, ready)), refusal);
}

void tst_desknavrules::windowPlace_data()
{
    QTest::addColumn<int>("panelX");
    QTest::addColumn<int>("screenW");
    QTest::addColumn<QPoint>("place");
    // (1024 - 600) / 2 = 212
    QTest::newRow("806: left of the panel") << 806 << 1280 << QPoint(1, 212);
    // The window is 805 wide. A panel at 806 leaves it x = 806 - 805 = 1, but at 805 the left side
    // no longer counts as wide enough, so it goes 3 pixels past the 224-pixel panel: 805 + 224 + 3
    // = 1032.
    QTest::newRow("805, room on the right") << 805 << 1920 << QPoint(805 + 224 + 3, 212);
    QTest::newRow("805, no room: centred") << 805 << 1280 << QPoint((1280 - 805) / 2, 212);
    // The space right of the panel is 1129 - 324 = 805, just the window's width, and that is not
    // enough: the window is centred at 324 / 2 = 162. One more pixel puts it at 100 + 224 + 3 =
    // 327.
    QTest::newRow("exactly no room") << 100 << 100 + 224 + 805 << QPoint((1129 - 805) / 2, 212);
    QTest::newRow("one pixel of room") << 100 << 100 + 224 + 806 << QPoint(327, 212);
}

void tst_desknavrules::windowPlace()
{
    QFETCH(int, panelX);
    QFETCH(int, screenW);
    QFETCH(QPoint, place);
    QCOMPARE(cloudWindowPlace(panelX, 224, screenW, 1024), place);
}

void tst_desknavrules::offScreen_data()
{
    QTest::addColumn<QPoint>("corner");
    QTest::addColumn<bool>("off");
    QTest::newRow("on screen") << QPoint(100, 100) << false;
    // Five pixels of the 805 by 600 window must stay inside: 805 - 800 = 5 here, 1280 - 1275 on
    // the right, 600 - 595 at the top and 984 - 979 at the bottom.
    QTest::newRow("left edge kept") << QPoint(-800, 0) << false;
    QTest::newRow("too far left") << QPoint(-801, 0) << true;
    QTest::newRow("right edge kept") << QPoint(1275, 0) << false;
    QTest::newRow("too far right") << QPoint(1276, 0) << true;
    QTest::newRow("top kept") << QPoint(0, -595) << false;
    QTest::newRow("too high") << QPoint(0, -596) << true;
    QTest::newRow("bottom of the work area kept") << QPoint(0, 979) << false;
    QTest::newRow("below the work area") << QPoint(0, 980) << true;
}

void tst_desknavrules::offScreen()
{
    QFETCH(QPoint, corner);
    QFETCH(bool, off);
    // The height passed is 984, the work area, so the lower limit is 979.
    QCOMPARE(cloudWindowOffScreen(corner, 1280, 984), off);
}

void tst_desknavrules::popupPlaceAndKeepOpenArea_data()
{
    QTest::addColumn<QPoint>("panel");
    QTest::addColumn<QPoint>("cursor");
    QTest::addColumn<QRect>("popup");
    QTest::addColumn<bool>("keeps");
    // The pop-up ends one pixel short of the panel: x runs from 700 to 998, y from 143 to 276. The
    // far-edge row uses that last pixel.
    const QRect left(QPoint(1000 - 300, 143), QSize(299, 134));
    const QRect right(QPoint(299 + 224 + 1, 143), QSize(299, 134));
    QTest::newRow("left, on the pop-up") << QPoint(1000, 100) << QPoint(800, 200) << left << true;
    QTest::newRow("left, on the pop-up's far edge") << QPoint(1000, 100) << QPoint(998, 276) << left << true;
    // The first picture area covers (12, 42) to (59, 89) in the panel, both corners included; with
    // the panel at (1000, 100) that is (1012, 142) to (1059, 189).
    QTest::newRow("left, picture's first corner") << QPoint(1000, 100) << QPoint(1012, 142) << left << true;
    QTest::newRow("left, picture's last corner") << QPoint(1000, 100) << QPoint(1059, 189) << left << true;
    QTest::newRow("left, past the picture") << QPoint(1000, 100) << QPoint(1060, 150) << left << false;
    QTest::newRow("left, below the picture") << QPoint(1000, 100) << QPoint(1030, 190) << left << false;
    // At 299 the left place would start at 299 - 300 = -1, so the pop-up moves to the right of the
    // panel, at 299 + 224 + 1 = 524.
    QTest::newRow("right of a panel at 299") << QPoint(299, 100) << QPoint(10, 10) << right << false;
    QTest::newRow("right, on the pop-up") << QPoint(299, 100) << QPoint(600, 150) << right << true;
    // The card's picture starts at (1032, 170) and is 52 wide, so its last pixel is (1083, 221)
    // and 1084 is outside.
    QTest::newRow("on the card's picture") << QPoint(1000, 100) << QPoint(1083, 221) << left << true;
    QTest::newRow("past the card's picture") << QPoint(1000, 100) << QPoint(1084, 221) << left << false;
}

void tst_desknavrules::popupPlaceAndKeepOpenArea()
{
    QFETCH(QPoint, panel);
    QFETCH(QPoint, cursor);
    QFETCH(QRect, popup);
    QFETCH(bool, keeps);
    QCOMPARE(userInfoPlace(QRect(panel, QSize(224, 667))), popup);
    // The card shows its 52-pixel picture at (32, 70) in the panel.
    QCOMPARE(userInfoKeepsOpen(cursor, popup, panel, QRect(panel + QPoint(32, 70), QSize(52, 52))), keeps);
}

void tst_desknavrules::webPageAddresses_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<bool>("web");
    QTest::newRow("http") << "http://school.example/" << true;
    // The scheme is matched without regard to case.
    QTest::newRow("https") << "HTTPS://school.example/a?b=c" << true;
    QTest::newRow("file") << "file:///etc/passwd" << false;
    QTest::newRow("javascript") << "javascript:alert(1)" << false;
    QTest::newRow("bare name") << "school.example" << false;
    QTest::newRow("command") << "/usr/bin/xterm" << false;
    // A web scheme alone is not enough: an address without a host is refused.
    QTest::newRow("no host") << "http://" << false;
}

void tst_desknavrules::webPageAddresses()
{
    QFETCH(QString, address);
    QFETCH(bool, web);
    QCOMPARE(isWebPageAddress(address), web);
}

// The class with Q_OBJECT is declared in this source file, so its moc output has to be included
// here, after the declaration.
KOVA_TEST_MAIN(tst_desknavrules)
#include "tst_desknavrules.moc"
