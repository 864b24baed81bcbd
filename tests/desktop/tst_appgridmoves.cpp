/*
 * Checks the arithmetic that turns points, cells and position numbers of a page into one another,
 * and the list changes made when a tile is dragged or removed. The grid tests build plain
 * TilePlace lists with filled(), hand them to AppGrid and read the outcome back through numbers(),
 * so no widget is needed. The expected values follow a page of 18 cells, three columns 58 wide and
 * six rows 80 high, numbered from 1 in reading order and on across pages. The last test works on
 * real folders in a temporary directory.
 */
#include "desktop/AppFolders.h"
#include "desktop/AppGrid.h"
#include "tests/support/KovaTest.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

// The grid rules behind dragging and removing tiles, over cells alone: the cell under a
// point, position numbers, the drop's moves and the gap a removed tile leaves; and the
// uninstall's folder removal.
class tst_appgridmoves : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test calls a slot ending in _data first to fill the table for its namesake, so the two
    // names of a pair must change together.
    void cellUnderPoint_data();
    void cellUnderPoint();
    void positionNumbers_data();
    void positionNumbers();
    void drop_data();
    void drop();
    void originPastTheLastCellIsPulledBack();
    void gapClosed_data();
    void gapClosed();
    void appFolderRemoval();
};

namespace {

// `apps` tiles filling the grid from cell 1 of page 1 on, in reading order.
QVector<AppGrid::TilePlace> filled(int apps)
{
    // Index i holds position number i + 1, which gapClosed() relies on to find a tile by its
    // number.
    QVector<AppGrid::TilePlace> tiles;
    for (int n = 1; n <= apps; ++n) {
        const int page = AppGrid::pageOf(n);
        tiles.append({page, AppGrid::cellPos(AppGrid::cellOf(n, page)), n});
    }
    return tiles;
}

// Every tile's position number, in tile order.
QList<int> numbers(const QVector<AppGrid::TilePlace> &tiles)
{
    // A tile whose number and place disagree turns the whole result into {-1}, which matches no
    // expected list. The add tile carries 0 and has to be taken off before this is called.
    QList<int> found;
    for (const AppGrid::TilePlace &tile : tiles) {
        // The number always follows the place.
        if (tile.appNum != AppGrid::appNumberAt(tile.pos.x(), tile.pos.y(), tile.page))
            return {-1};
        found << tile.appNum;
    }
    return found;
}

}

void tst_appgridmoves::cellUnderPoint_data()
{
    QTest::addColumn<QPoint>("point");
    QTest::addColumn<QPoint>("cell");
    // Corners lie at 25 + 58 * column and 6 + 80 * row, but the columns change at x = 91 and 149
    // and the rows at multiples of 80. A point can therefore lie outside the rectangle it is
    // given.
    QTest::newRow("page corner") << QPoint(0, 0) << QPoint(25, 6);
    QTest::newRow("end of the first column") << QPoint(90, 79) << QPoint(25, 6);
    QTest::newRow("start of the second") << QPoint(91, 80) << QPoint(83, 86);
    QTest::newRow("end of the second") << QPoint(148, 159) << QPoint(83, 86);
    QTest::newRow("third column") << QPoint(149, 406) << QPoint(141, 406);
    // Nothing is clamped at this stage: (300 - 33) / 58 gives column 4 and 500 / 80 gives row 6,
    // hence 257, 486, outside the page's own cells.
    QTest::newRow("beyond the columns") << QPoint(300, 500) << QPoint(257, 486);
}

void tst_appgridmoves::cellUnderPoint()
{
    QFETCH(QPoint, point);
    QFETCH(QPoint, cell);
    QCOMPARE(AppGrid::cellRect(point), QRect(cell, QSize(58, 80)));
}

void tst_appgridmoves::positionNumbers_data()
{
    QTest::addColumn<QPoint>("pos");
    QTest::addColumn<int>("page");
    QTest::addColumn<int>("appNum");
    // The number is 18 * (page - 1) + 3 * row + column + 1, counting row and column from 0. For
    // 141, 166 on page 3 that is 36 + 6 + 2 + 1 = 45.
    QTest::newRow("first cell") << QPoint(25, 6) << 1 << 1;
    QTest::newRow("fifth cell") << QPoint(83, 86) << 1 << 5;
    QTest::newRow("last cell of page 1") << QPoint(141, 406) << 1 << 18;
    QTest::newRow("first cell of page 2") << QPoint(25, 6) << 2 << 19;
    QTest::newRow("third column, page 3") << QPoint(141, 166) << 3 << 45;
}

void tst_appgridmoves::positionNumbers()
{
    QFETCH(QPoint, pos);
    QFETCH(int, page);
    QFETCH(int, appNum);
    QCOMPARE(AppGrid::appNumberAt(pos.x(), pos.y(), page), appNum);
    // The same number the page's own grid gives the cell.
    QCOMPARE(AppGrid::appNumOf(page, AppGrid::cellOf(appNum, page)), appNum);
    QCOMPARE(AppGrid::cellPos(AppGrid::cellOf(appNum, page)), pos);
}

void tst_appgridmoves::drop_data()
{
    QTest::addColumn<int>("apps");
    QTest::addColumn<int>("page");
    QTest::addColumn<QPoint>("origin");
    QTest::addColumn<QPoint>("dropAt");   // a point of the page, as the drop has it
    QTest::addColumn<QList<int>>("after"); // each tile's position number afterwards
    // The dragged tile takes the target number and the tiles in between shift by one toward the
    // place it left: tile 1 becomes 3, tiles 2 and 3 become 1 and 2.
    QTest::newRow("first onto the third of its row")
        << 3 << 1 << QPoint(25, 6) << QPoint(150, 10) << QList<int>{3, 1, 2};
    QTest::newRow("141,86 onto 25,6")
        << 6 << 1 << QPoint(141, 86) << QPoint(30, 10) << QList<int>{2, 3, 4, 5, 6, 1};
    QTest::newRow("back within a row")
        << 3 << 1 << QPoint(141, 6) << QPoint(30, 10) << QList<int>{2, 3, 1};
    // 100, 450 is row 5, column 1, number 17; with five tiles the target is pulled back to 5.
    QTest::newRow("far below on the last page of five")
        << 5 << 1 << QPoint(25, 6) << QPoint(100, 450) << QList<int>{5, 1, 2, 3, 4};
    QTest::newRow("onto the add tile's cell")
        << 5 << 1 << QPoint(25, 6) << QPoint(150, 100) << QList<int>{5, 1, 2, 3, 4};
    // x = 400 works out as column 6. The drop takes the third column of the same row, number 3,
    // instead of running on into a lower row.
    QTest::newRow("x beyond the columns")
        << 6 << 1 << QPoint(25, 6) << QPoint(400, 10) << QList<int>{3, 1, 2, 4, 5, 6};
    QTest::newRow("forward over rows")
        << 8 << 1 << QPoint(83, 6) << QPoint(30, 170) << QList<int>{1, 7, 2, 3, 4, 5, 6, 8};
    QTest::newRow("the same cell")
        << 4 << 1 << QPoint(83, 6) << QPoint(100, 20) << QList<int>{1, 2, 3, 4};
    // Cell 8 lies a row below the last of the four tiles, so nothing is picked up. In
    // originPastTheLastCellIsPulledBack() the origin lies in the last tile's own row.
    QTest::newRow("no tile where the drag began")
        << 4 << 1 << QPoint(83, 166) << QPoint(30, 10) << QList<int>{1, 2, 3, 4};
    QTest::newRow("page 2 only: page 1 stays")
        << 20 << 2 << QPoint(25, 6) << QPoint(100, 10)
        << QList<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 20, 19};
    // y = 600 is row 7, below the page's six rows. The target becomes 18 and does not run on into
    // page 2, whose tiles keep 19 and 20.
    QTest::newRow("a full page, drop below it")
        << 20 << 1 << QPoint(25, 6) << QPoint(30, 600)
        << QList<int>{18, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 19, 20};
}

void tst_appgridmoves::drop()
{
    QFETCH(int, apps);
    QFETCH(int, page);
    QFETCH(QPoint, origin);
    QFETCH(QPoint, dropAt);
    QFETCH(QList<int>, after);
    QVector<AppGrid::TilePlace> tiles = filled(apps);
    const QVector<AppGrid::TilePlace> before = tiles;
    // moveTileTo() takes the origin by reference and may correct it, so it gets a copy.
    QPoint from = origin;
    const QList<int> moved = AppGrid::moveTileTo(tiles, page, AppGrid::cellRect(dropAt).topLeft(), from);
    QCOMPARE(numbers(tiles), after);
    for (int i = 0; i < tiles.size(); ++i) {
        QCOMPARE(tiles.at(i).page, before.at(i).page);
        // The returned indexes must name exactly the tiles whose place changed; a missing index
        // fails as much as a needless one.
        QCOMPARE(moved.contains(i), tiles.at(i).pos != before.at(i).pos);
    }
}

void tst_appgridmoves::originPastTheLastCellIsPulledBack()
{
    // Five tiles: the last stands at 83, 86; a drag said to begin at 141, 86 begins there.
    QVector<AppGrid::TilePlace> tiles = filled(5);
    QPoint origin(141, 86);
    AppGrid::moveTileTo(tiles, 1, QPoint(25, 6), origin);
    QCOMPARE(origin, QPoint(83, 86));
    QCOMPARE(numbers(tiles), (QList<int>{2, 3, 4, 5, 1}));
}

void tst_appgridmoves::gapClosed_data()
{
    QTest::addColumn<int>("apps");      // the add tile follows them
    QTest::addColumn<int>("removed");   // its position number
    QTest::addColumn<QList<int>>("after");
    QTest::addColumn<int>("addTilePage");
    QTest::addColumn<QPoint>("addTilePos");
    // Removing one of n tiles takes the add tile from n + 1 to n, here from 4 to 3.
    QTest::newRow("first of three") << 3 << 1 << QList<int>{1, 2} << 1 << QPoint(141, 6);
    QTest::newRow("start of a row") << 7 << 4 << QList<int>{1, 2, 3, 4, 5, 6} << 1 << QPoint(25, 166);
    // The shift crosses pages: tile 19 moves to the last cell of page 1, and the add tile goes
    // from 20 to 19.
    QTest::newRow("one of 19 on page 1") << 19 << 1 << QList<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15,
                                                                    16, 17, 18}
                                         << 2 << QPoint(25, 6);
    QTest::newRow("one of 18, add tile alone after") << 18 << 5 << QList<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12,
                                                                               13, 14, 15, 16, 17}
                                                     << 1 << QPoint(141, 406);
    QTest::newRow("the last of a page") << 20 << 20 << QList<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16,
                                                                    17, 18, 19}
                                        << 2 << QPoint(83, 6);
    // The add tile goes from 41 to 40, and 40 - 36 = 4 is the first cell of page 3's second row.
    QTest::newRow("on page 2 of 3") << 40 << 19 << [] {
        QList<int> n;
        for (int i = 1; i <= 39; ++i)
            n << i;
        return n;
    }() << 3 << QPoint(25, 86);
}

void tst_appgridmoves::gapClosed()
{
    QFETCH(int, apps);
    QFETCH(int, removed);
    QFETCH(QList<int>, after);
    QFETCH(int, addTilePage);
    QFETCH(QPoint, addTilePos);
    QVector<AppGrid::TilePlace> tiles = filled(apps);
    const AppGrid::Cell addCell = AppGrid::cellAfter(apps);
    // The add tile has to be last in the list, because takeLast() fetches it back below.
    tiles.append({addCell.page, addCell.pos, 0});
    const AppGrid::TilePlace gone = tiles.at(removed - 1);

    const AppGrid::GapClosed gap = AppGrid::closeGap(tiles, gone.page, gone.pos);
    QCOMPARE(gap.removed, removed - 1);
    QVERIFY(!gap.moved.contains(gap.removed));
    // closeGap() leaves the removed tile in the list and only reports its index, so taking it out
    // is the caller's step.
    tiles.remove(gap.removed);
    const AppGrid::TilePlace addTile = tiles.takeLast();
    QCOMPARE(numbers(tiles), after);
    QCOMPARE(addTile.page, addTilePage);
    QCOMPARE(addTile.pos, addTilePos);
}

void tst_appgridmoves::appFolderRemoval()
{
    QTemporaryDir root;
    QVERIFY(root.isValid());
    const QString apps = root.filePath(QStringLiteral("apps"));
    const QString elsewhere = root.filePath(QStringLiteral("elsewhere"));
    QVERIFY(QDir().mkpath(apps + QStringLiteral("/画图板/sub")));
    QVERIFY(QDir().mkpath(elsewhere + QStringLiteral("/keep")));
    QFile(apps + QStringLiteral("/画图板/sub/a.txt")).open(QIODevice::WriteOnly);
    QFile(elsewhere + QStringLiteral("/keep/b.txt")).open(QIODevice::WriteOnly);
    QVERIFY(QFile::link(elsewhere, apps + QStringLiteral("/linked")));

    // A link named like an application goes; what it points to stays whole.
    QVERIFY(removeAppFolder(apps, QStringLiteral("linked")));
    // isSymLink() asks about the link itself, while exists() would follow it and judge the target.
    QVERIFY(!QFileInfo(apps + QStringLiteral("/linked")).isSymLink());
    QVERIFY(QFile::exists(elsewhere + QStringLiteral("/keep/b.txt")));

    // Names that are not plain touch nothing.
    for (const QString &name : {QString(), QStringLiteral("."), QStringLiteral(".."), QStringLiteral("../elsewhere"),
                                QStringLiteral("画图板/sub")})
        QVERIFY2(!removeAppFolder(apps, name), qPrintable(name));
    // "." would mean the whole apps folder and "../elsewhere" its neighbour, so both trees are
    // checked after the refusals.
    QVERIFY(QFile::exists(apps + QStringLiteral("/画图板/sub/a.txt")));
    QVERIFY(QFile::exists(elsewhere + QStringLiteral("/keep/b.txt")));

    QVERIFY(!removeAppFolder(apps, QStringLiteral("missing")));
    QVERIFY(removeAppFolder(apps, QStringLiteral("画图板")));
    QVERIFY(!QFileInfo::exists(apps + QStringLiteral("/画图板")));
    QVERIFY(QFileInfo(apps).isDir());
}

// The class is declared in a .cpp file, so its moc output has to be included after it.
KOVA_TEST_MAIN(tst_appgridmoves)
#include "tst_appgridmoves.moc"
