/*
 * Feeds plain values to functions that compute places, sizes, addresses and looks, and compares
 * the results with tables of worked numbers. A page is a list of top left corners in which the
 * index stands for the tile and the value for its cell, so a drop is tested as a new list with the
 * same indexes. The tests keep no state between rows, and the drop rows all start from the same
 * eleven places.
 */
#include "cloud/USERINFO.h"
#include "desktop/DeskGrid.h"
#include "desktop/myDeskButton.h"
#include "desktop/myDesktop.h"
#include "main/ProgramGlobals.h"
#include "tests/support/KovaTest.h"

#include <QUrl>
#include <QUrlQuery>

// The role desktop's rules apart from any window: the grid, one drop, the page size,
// the portal addresses and the unread badge.
class tst_deskgrid : public QObject
{
    Q_OBJECT
private slots:
    void cellUnderAPoint_data();
    void cellUnderAPoint();
    void defaultGridAndLastSlot();
    void pageSize_data();
    void pageSize();
    void dropOnElevenTiles_data();
    void dropOnElevenTiles();
    void addresses();
    void valuesCannotChangeTheAddress_data();
    void valuesCannotChangeTheAddress();
    void badge_data();
    void badge();
};

namespace {

using Places = QList<QPoint>;

// The default grid fills whole rows, so 11 tiles yield 12 cells; the twelfth is cut off to leave
// one place per tile.
Places eleven()
{
    return deskDefaultGrid(11).mid(0, 11);
}

USERINFO user(const QString &id, const QString &password)
{
    USERINFO u;
    u.clear();
    u.UserID = id;
    u.UserPwd = password;
    return u;
}

}

void tst_deskgrid::cellUnderAPoint_data()
{
    QTest::addColumn<QPoint>("point");
    QTest::addColumn<QRect>("cell");
    // Columns are 58 wide from x 25, but a column also takes the 8 pixels right of its cell: x 90
    // still belongs to the cell ending at 82, and x 91 starts the next. Rows change exactly at
    // multiples of 80.
    QTest::newRow("x 0") << QPoint(0, 0) << QRect(25, 0, 58, 80);
    QTest::newRow("x 90") << QPoint(90, 79) << QRect(25, 0, 58, 80);
    QTest::newRow("x 91") << QPoint(91, 80) << QRect(83, 80, 58, 80);
    QTest::newRow("x 148") << QPoint(148, 159) << QRect(83, 80, 58, 80);
    QTest::newRow("x 149") << QPoint(149, 160) << QRect(141, 160, 58, 80);
    QTest::newRow("x 206") << QPoint(206, 300) << QRect(141, 240, 58, 80);
    // deskCellRect does not limit the column; deskMoveTiles does that, as the row for the third
    // column in the drop table shows.
    QTest::newRow("x 207 is a fourth column the drop lowers") << QPoint(207, 0) << QRect(199, 0, 58, 80);
}

void tst_deskgrid::cellUnderAPoint()
{
    QFETCH(QPoint, point);
    QFETCH(QRect, cell);
    QCOMPARE(deskCellRect(point), cell);
}

void tst_deskgrid::defaultGridAndLastSlot()
{
    QCOMPARE(deskDefaultGrid(11).size(), 12);
    QCOMPARE(deskDefaultGrid(11).first(), QPoint(25, 0));
    // Cells count along the rows, three to a row: index 10 is row 3, column 1, so x is 25 + 58 and
    // y is 3 * 80.
    QCOMPARE(deskDefaultGrid(11).at(10), QPoint(83, 240));
    QCOMPARE(deskDefaultGrid(7).at(5), QPoint(141, 80));
    QVERIFY(deskDefaultGrid(0).isEmpty());
    // The last slot is the cell of the last tile, index 10 for 11 tiles, and not the last cell of
    // the filled grid.
    QCOMPARE(deskLastSlot(11), QPoint(83, 240));
    QCOMPARE(deskLastSlot(10), QPoint(25, 240));
    QCOMPARE(deskLastSlot(9), QPoint(141, 160));
    QCOMPARE(deskLastSlot(7), QPoint(25, 160));
}

void tst_deskgrid::pageSize_data()
{
    QTest::addColumn<int>("tiles");
    QTest::addColumn<bool>("parent");
    QTest::addColumn<QSize>("size");
    QTest::newRow("teacher 11") << 11 << false << QSize(224, 347);
    QTest::newRow("manager 7") << 7 << false << QSize(224, 347);
    QTest::newRow("15 tiles, five rows") << 15 << false << QSize(224, 347);
    // Up to 15 tiles the height stays at 347. From six rows on it is 80 a row less 30, here 480 -
    // 30 = 450.
    QTest::newRow("16 tiles, six rows") << 16 << false << QSize(224, 450);
    QTest::newRow("parent 11") << 11 << true << QSize(224, 347);
    QTest::newRow("parent 12, four rows") << 12 << true << QSize(224, 347);
    // A parent's page grows one row earlier and adds 27 instead: four rows give 320 + 27 = 347,
    // five give 427, eight give 667.
    QTest::newRow("parent 13, five rows") << 13 << true << QSize(224, 427);
    QTest::newRow("parent 24, five children") << 24 << true << QSize(224, 667);
    QTest::newRow("100 tiles") << 100 << false << QSize(224, 34 * 80 - 30);
}

void tst_deskgrid::pageSize()
{
    QFETCH(int, tiles);
    QFETCH(bool, parent);
    QFETCH(QSize, size);
    QCOMPARE(deskPageSize(tiles, parent), size);
}

void tst_deskgrid::dropOnElevenTiles_data()
{
    QTest::addColumn<QPoint>("origin");
    QTest::addColumn<QPoint>("target");
    QTest::addColumn<Places>("after");

    // The first tile takes index 4, and the four tiles between the two cells each step back one
    // cell to close the gap.
    Places back = eleven();
    back[0] = QPoint(83, 80);
    back[1] = QPoint(25, 0);
    back[2] = QPoint(83, 0);
    back[3] = QPoint(141, 0);
    back[4] = QPoint(25, 80);
    QTest::newRow("first onto (83, 80)") << QPoint(25, 0) << QPoint(83, 80) << back;

    // The other direction: the last tile takes the first cell and the ten before it each step
    // forward one.
    Places forward = eleven();
    forward[10] = QPoint(25, 0);
    for (int i = 0; i < 10; ++i)
        forward[i] = eleven().at(i + 1);
    QTest::newRow("last onto the first") << QPoint(83, 240) << QPoint(25, 0) << forward;

    // Cell (141, 240) is free on a page of 11, so the drop ends in the last used cell, (83, 240),
    // and leaves no hole. A point below the rows ends there too.
    Places toLast = eleven();
    toLast[0] = QPoint(83, 240);
    for (int i = 1; i < 11; ++i)
        toLast[i] = eleven().at(i - 1);
    QTest::newRow("onto the empty cell (141, 240)") << QPoint(25, 0) << QPoint(141, 240) << toLast;
    QTest::newRow("below the last row") << QPoint(25, 0) << QPoint(25, 400) << toLast;

    Places third = eleven();
    third[0] = QPoint(141, 0);
    third[1] = QPoint(25, 0);
    third[2] = QPoint(83, 0);
    // x 230 gives the cell at x 199, outside the three columns; the drop lowers it to x 141, which
    // is index 2.
    QTest::newRow("x 207 targets the third column") << QPoint(25, 0) << deskCellRect(QPoint(230, 10)).topLeft()
                                                    << third;
    QTest::newRow("own cell") << QPoint(83, 80) << QPoint(83, 80) << eleven();

    // Index 5 goes to index 3; the tiles at 3 and 4 move up one and the rest keep their places.
    Places sameRowBack = eleven();
    sameRowBack[3] = QPoint(83, 80);
    sameRowBack[4] = QPoint(141, 80);
    sameRowBack[5] = QPoint(25, 80);
    QTest::newRow("same row, earlier cell") << QPoint(141, 80) << QPoint(25, 80) << sameRowBack;
}

void tst_deskgrid::dropOnElevenTiles()
{
    QFETCH(QPoint, origin);
    QFETCH(QPoint, target);
    QFETCH(Places, after);
    QCOMPARE(deskMoveTiles(eleven(), origin, target), after);
    // The page stays a compact run of cells: every cell of the first 11 taken once.
    Places sorted = after;
    // Sorts in reading order, row first, which is the order of the default grid.
    std::sort(sorted.begin(), sorted.end(), [](const QPoint &a, const QPoint &b) {
        return a.y() != b.y() ? a.y() < b.y() : a.x() < b.x();
    });
    // A doubled or skipped cell would make the sorted list differ here, even if the expected list
    // in the table held the same mistake.
    QCOMPARE(sorted, eleven());
}

void tst_deskgrid::addresses()
{
    QCOMPARE(myDeskAddress(PortalUrlSoftLogin, QStringLiteral("http://p"), user(QStringLiteral("u1"), QStringLiteral("pw"))),
             QStringLiteral("http://p/user/login/cloud_login.php?action=soft_login&user_id=u1&password=pw"));
    // The last argument ends up under a name that depends on the address: home_id here,
    // class_info_id for the class page. The plain login address goes without it.
    QCOMPARE(myDeskAddress(PortalUrlHome, QStringLiteral("http://p"), user(QStringLiteral("u1"), QStringLiteral("pw")),
                           QStringLiteral("10001")),
             QStringLiteral("http://p/user/login/cloud_login.php?action=soft_login&user_id=u1&password=pw"
                            "&type=home&version=2&home_id=10001"));
    QCOMPARE(myDeskAddress(PortalUrlCClass, QStringLiteral("http://p"), user(QStringLiteral("u1"), QStringLiteral("pw")),
                           QStringLiteral("C01")),
             QStringLiteral("http://p/user/login/cloud_login.php?action=soft_login&user_id=u1&password=pw"
                            "&type=c_class&version=2&class_info_id=C01"));
}

void tst_deskgrid::valuesCannotChangeTheAddress_data()
{
    QTest::addColumn<QString>("password");
    // Each password holds something with a meaning in an address or in QString::arg: a separator,
    // a fragment mark, a plus, a lone percent sign, place markers such as %1, or text outside
    // ASCII.
    for (const char *password : {"a&type=evil", "a#frag", "a+b c", "100%", "%1%2%4", "密码"})
        QTest::newRow(password) << QString::fromUtf8(password);
}

void tst_deskgrid::valuesCannotChangeTheAddress()
{
    QFETCH(QString, password);
    const QString id = QStringLiteral("u&1%3");
    const QUrl url(myDeskAddress(PortalUrlHome, QStringLiteral("http://p"), user(id, password), QStringLiteral("h#1")));
    QVERIFY(url.isValid());
    QCOMPARE(url.host(), QStringLiteral("p"));
    QVERIFY(!url.hasFragment());
    const QUrlQuery query(url);
    // The six are action, user_id, password, type, version and home_id. An unescaped & in the
    // password or the id would add a seventh.
    QCOMPARE(query.queryItems(QUrl::FullyDecoded).size(), 6);
    // Decoding has to give back the exact text, so escaping twice would fail as surely as not
    // escaping.
    QCOMPARE(query.queryItemValue(QStringLiteral("password"), QUrl::FullyDecoded), password);
    QCOMPARE(query.queryItemValue(QStringLiteral("user_id"), QUrl::FullyDecoded), id);
    QCOMPARE(query.queryItemValue(QStringLiteral("home_id"), QUrl::FullyDecoded), QStringLiteral("h#1"));
}

void tst_deskgrid::badge_data()
{
    QTest::addColumn<int>("unread");
    QTest::addColumn<QString>("style");
    QTest::addColumn<QString>("text");
    QTest::newRow("1") << 1 << "border-image: url(:/images/infoBtn.png);" << "1";
    QTest::newRow("99") << 99 << "border-image: url(:/images/infoBtn.png);" << "99";
    // 99 is the highest number shown; from 100 on the badge changes its image and carries no text.
    QTest::newRow("100") << 100 << "border-image: url(:/images/infoBtn_h.png);" << "";
    QTest::newRow("4000") << 4000 << "border-image: url(:/images/infoBtn_h.png);" << "";
}

void tst_deskgrid::badge()
{
    QFETCH(int, unread);
    QFETCH(QString, style);
    QFETCH(QString, text);
    QCOMPARE(deskBadgeLook(unread).styleSheet, style);
    QCOMPARE(deskBadgeLook(unread).text, text);
}

KOVA_TEST_MAIN(tst_deskgrid)
#include "tst_deskgrid.moc"
