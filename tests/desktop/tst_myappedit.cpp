/*
 * Drives a real application page through adding, removing and dragging tiles, and checks after
 * each change that the tiles, the database rows, the registry and the folders tell the same story.
 * Tests first seed rows through AppPageDesk, then call reload() so the page builds its tiles from
 * them, and only then look tiles up by id. Tiles sit on a grid of 3 columns and 6 rows, 18 to a
 * page, with x at 25, 83 or 141 and y rising from 6 in steps of 80. The add tile takes the place
 * after the last application. Additions go through installed(), drags through dragOver() and then
 * dropOn(), because a drop relies on the origin that the drag left on the page.
 */
#include "desktop/AppGrid.h"
#include "download/DownloadManage.h"
#include "platform/RegistryStore.h"
#include "store/Sysnc.h"
#include "tests/desktop/AppPageDesk.h"
#include "tests/support/KovaTest.h"

#include <QDragMoveEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QPushButton>

// The application page changed by the teacher: an installed application added, one
// removed with the gap closed across pages and the uninstall, and tiles rearranged by
// drag and drop.
class tst_myappedit : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test runs a slot ending in _data before the test of the same name and repeats that test
    // for each row it adds, so the two names must stay paired.
    void addingPlacesTheTile_data();
    void addingPlacesTheTile();
    void addingWhileAnotherPageIsShown();
    void recommendedTileTurnsInstalled();
    void installedAgainKeepsOneRowAndTile();
    void removingClosesTheGap_data();
    void removingClosesTheGap();
    void removalTellsTheCloudAndUninstalls();
    void anotherUserKeepsTheApplication();
    void removalLeavesTheSyncList();
    void dropMovesTiles_data();
    void dropMovesTiles();
    void foreignDataIsRefused();
    void dragOrigin();
};

namespace {

// Application names are appended directly, so the trailing separator has to stay.
const QString AppKey = QStringLiteral("HKEY_LOCAL_MACHINE\\SOFTWARE\\");

// What the download engine reports once it has installed `id` into its folder `name`.
void installed(MyAppWin *page, const QString &id, const QString &name = QString())
{
    // Without a name the folder is called like the id; the recommended tile's test passes both to
    // tell them apart.
    const QString folder = name.isEmpty() ? id : name;
    // Version 2.0 and the paths built from the folder are the marks the tests look for afterwards:
    // folder "new" must turn up in the row as "new/run.sh" and "new/icon.png".
    page->AddAppToList(id, folder, folder + QStringLiteral(" desc"), QStringLiteral("2.0"),
                       folder + QStringLiteral("/icon.png"), folder + QStringLiteral("/hicon.png"),
                       folder + QStringLiteral("/run.sh"), QStringLiteral("-a,-b"), 1, 0, {});
}

QPoint placeOf(MenuButton *tile)
{
    return tile ? tile->pos() : QPoint(-1, -1);
}

// A drag carrying a tile (or other data) entering the page and moved to `at`, as Qt
// delivers it: moves and drops go to the widget that accepted the last enter.
bool dragOver(MyAppWin *page, const QPoint &at, const QString &format = QStringLiteral("image/app-pic"))
{
    // The events keep only a pointer to this data, so it must live until both have been sent.
    QMimeData data;
    data.setData(format, QByteArray("x"));
    // An enter goes out on every call, even in the middle of a drag. Two calls in a row therefore
    // also check that the page keeps its first origin when it is entered again.
    QDragEnterEvent enter(at, Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(page, &enter);
    QDragMoveEvent move(at, Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(page, &move);
    // The result is the answer to the move alone; a test that needs the answer to the enter sends
    // its own event.
    return move.isAccepted();
}

// Sends the drop alone, without an enter or a move. Callers run dragOver() first, which makes the
// page the drag's target and records where the drag began.
bool dropOn(MyAppWin *page, const QPoint &at, const QString &format = QStringLiteral("image/app-pic"))
{
    QMimeData data;
    data.setData(format, QByteArray("x"));
    QDropEvent drop(at, Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(page, &drop);
    return drop.isAccepted();
}

// The installed application's registry entries and folder, as its installer leaves them.
void installOnDisk(const AppPageDesk &place, const QString &name)
{
    // A failing QVERIFY in here marks the test as failed but leaves only this helper; the calling
    // test carries on with its next line.
    RegistryStore key(AppKey + name);
    // The value is named after the application itself. The test with a second user looks for
    // exactly this value to see that the key was left alone.
    QVERIFY(key.setValue(name, QStringLiteral("1.0")));
    QVERIFY(key.setValue(QStringLiteral("Path"), place.dir.file(name)));
    QVERIFY(place.dir.write(name + QStringLiteral("/bin/run.sh"), "#!/bin/sh\n"));
}

}

// The expected places follow from the grid. The 18th application has index 17, so column 2 and row
// 5: x = 25 + 2 * 58 = 141 and y = 6 + 5 * 80 = 406. That fills page 1, so the add tile, now 19th,
// opens page 2 at (25, 6) and the label becomes 1/2.
void tst_myappedit::addingPlacesTheTile_data()
{
    QTest::addColumn<int>("apps");
    QTest::addColumn<QPoint>("tilePos");
    QTest::addColumn<int>("addTilePage");
    QTest::addColumn<QPoint>("addTilePos");
    QTest::addColumn<QString>("label");
    QTest::newRow("to an empty page") << 0 << QPoint(25, 6) << 1 << QPoint(83, 6) << QStringLiteral("1/1");
    QTest::newRow("the fourth") << 3 << QPoint(25, 86) << 1 << QPoint(83, 86) << QStringLiteral("1/1");
    QTest::newRow("the 18th") << 17 << QPoint(141, 406) << 2 << QPoint(25, 6) << QStringLiteral("1/2");
}

void tst_myappedit::addingPlacesTheTile()
{
    QFETCH(int, apps);
    QFETCH(QPoint, tilePos);
    QFETCH(int, addTilePage);
    QFETCH(QPoint, addTilePos);
    QFETCH(QString, label);
    AppPageDesk place;
    // Seeds app1 up to the given number in order; with 0 the page starts with nothing but the add
    // tile.
    AppPageDesk::seedInstalled(1, apps);
    // Another teacher of this computer has the application under the same name.
    AppPageDesk::seed(QStringLiteral("new"), {{"USER_NAME", "someone"}, {"VERSION", "0.9"}, {"APP_NUM", "7"}});
    {
        // The inner block ends this connection object before the page reloads.
        dataBaseConn conn;
        QSqlQuery(conn.database()).exec(QStringLiteral("insert into INTERRUPT_FILE(FILE_ID, FILE_VERSION) values('new', '1')"));
    }
    place.reload();
    // An addition ends delete mode.
    place.page()->delApplication();
    // Checked beforehand, as the later check that delete mode is off would otherwise prove
    // nothing.
    QVERIFY(place.page()->isDeleteMode());

    installed(place.page(), QStringLiteral("new"));
    MenuButton *tile = place.tile(QStringLiteral("new"));
    QVERIFY(tile);
    QCOMPARE(tile->pos(), tilePos);
    QCOMPARE(tile->appNum(), apps + 1);
    QVERIFY(tile->isVisible() && tile->isInstalled());
    QCOMPARE(place.page()->newTilePos(), tilePos);
    QCOMPARE(place.addTile()->page(), addTilePage);
    QCOMPARE(place.addTile()->pos(), addTilePos);
    // Page 1 stays the shown page, so an add tile pushed to page 2 has to be hidden.
    QCOMPARE(place.addTile()->isVisible(), addTilePage == 1);
    QCOMPARE(place.page()->appIds().last(), MenuButton::AddTileId);
    // The add tile counts as well: 17 seeded, the new one and the add tile make 19.
    QCOMPARE(place.page()->tileCount(), apps + 2);
    QCOMPARE(place.page()->pageButton()->text(), label);
    QVERIFY(!place.page()->isDeleteMode());
    QVERIFY(!tile->delButton()->isVisible());
    QVERIFY(place.process(QStringLiteral("new")));

    const QVariantMap row = AppPageDesk::rows().last();
    QCOMPARE(row.value("APP_ID").toString(), QStringLiteral("new"));
    QCOMPARE(row.value("APP_NUM").toString(), QString::number(apps + 1));
    QCOMPARE(row.value("CUR_PAGE").toInt(), 1);
    QCOMPARE(QPoint(row.value("POS_X").toInt(), row.value("POS_Y").toInt()), tilePos);
    QCOMPARE(row.value("REC_FLAG").toString(), QStringLiteral("1"));
    QCOMPARE(row.value("DLL_NAME").toString(), QStringLiteral("new/run.sh"));
    QCOMPARE(row.value("DLL_FUNC").toString(), QStringLiteral("-a,-b"));
    QCOMPARE(row.value("ICON_PATH").toString(), QStringLiteral("new/icon.png"));
    // Only the current teacher's rows are counted here; the row of the other teacher, seeded
    // above, is not among them.
    QCOMPARE(AppPageDesk::rows().size(), apps + 1);
    // The other teacher's row follows the installation; the resume record is gone.
    const QVariantMap other = AppPageDesk::rows(QStringLiteral("someone")).first();
    QCOMPARE(other.value("VERSION").toString(), QStringLiteral("2.0"));
    // The version belongs to the installation and changes for both teachers, while the place on
    // the page is each teacher's own and stays 7.
    QCOMPARE(other.value("APP_NUM").toString(), QStringLiteral("7"));
    dataBaseConn conn;
    QSqlQuery left(conn.database());
    // next() must succeed before value(0) can be read, so both calls are part of the check.
    QVERIFY(left.exec(QStringLiteral("select count(*) from INTERRUPT_FILE")) && left.next());
    QCOMPARE(left.value(0).toInt(), 0);
}

void tst_myappedit::addingWhileAnotherPageIsShown()
{
    AppPageDesk place;
    // 18 of the 20 fill page 1, leaving app19 and app20 on page 2. The new one is therefore the
    // third there, at (141, 6), and the add tile starts the second row at (25, 86).
    AppPageDesk::seedInstalled(1, 20);
    place.reload();
    QCOMPARE(place.page()->currentPage(), 1);
    installed(place.page(), QStringLiteral("new"));
    MenuButton *tile = place.tile(QStringLiteral("new"));
    QCOMPARE(tile->page(), 2);
    QCOMPARE(tile->pos(), QPoint(141, 6));
    QVERIFY(!tile->isVisible());
    QCOMPARE(place.addTile()->pos(), QPoint(25, 86));
    QVERIFY(!place.addTile()->isVisible());
    // The shown page must not change under the teacher: its 18 tiles stay and the label still
    // reads 1/2.
    QCOMPARE(place.shownIds().size(), 18);
    QCOMPARE(place.page()->pageButton()->text(), QStringLiteral("1/2"));
    place.page()->pageDown();
    // Turning the page shows that the hidden tile was placed properly, in order and ahead of the
    // add tile.
    QCOMPARE(place.shownIds(), (QStringList{"app19", "app20", "new", MenuButton::AddTileId}));
}

void tst_myappedit::recommendedTileTurnsInstalled()
{
    AppPageDesk place;
    AppPageDesk::seedInstalled(1, 2);
    // REC_FLAG 0 makes the tile a recommended one that is not yet installed. Its icon address
    // points at this machine, so the test asks nothing of an outside host.
    AppPageDesk::seed(QStringLiteral("rec"), {{"APP_NUM", "3"}, {"REC_FLAG", "0"}, {"APP_NAME", "实验"},
                                             {"DLL_NAME", "实验/p/p.exe"}, {"HICON_PATH", "http://127.0.0.1:1/p.png"}});
    place.reload();
    MenuButton *tile = place.tile(QStringLiteral("rec"));
    QVERIFY(tile && !tile->isInstalled());
    // Kept for comparison: the installation must neither append a tile nor change the order.
    const QStringList before = place.page()->appIds();

    installed(place.page(), QStringLiteral("rec"), QStringLiteral("实验"));
    QCOMPARE(place.page()->appIds(), before);
    // Compares pointers, not contents. The tile is converted in place, which is also why `tile`
    // may still be used below.
    QCOMPARE(place.tile(QStringLiteral("rec")), tile);
    QVERIFY(tile->isInstalled());
    QCOMPARE(tile->pos(), QPoint(141, 6));
    QCOMPARE(tile->toolTip(), QStringLiteral("实验"));
    // isVisibleTo() asks whether the label would show if its tile did, so the answer doesn't
    // depend on the tile being on screen.
    QVERIFY(!tile->recommendLabel()->isVisibleTo(tile));
    QVERIFY(!tile->loadingLabel()->isVisibleTo(tile));
    QCOMPARE(place.addTile()->pos(), QPoint(25, 86));
    QVERIFY(place.process(QStringLiteral("rec")));

    const QList<QVariantMap> rows = AppPageDesk::rows();
    QCOMPARE(rows.size(), 3);
    QCOMPARE(rows.last().value("REC_FLAG").toString(), QStringLiteral("1"));
    QCOMPARE(rows.last().value("VERSION").toString(), QStringLiteral("2.0"));
    QCOMPARE(rows.last().value("DLL_NAME").toString(), QStringLiteral("实验/run.sh"));
    // Number and description are kept from the old row: the call passed "实验 desc", yet APP_DESC is
    // still "rec". Version, program and REC_FLAG are the ones replaced.
    QCOMPARE(rows.last().value("APP_NUM").toString(), QStringLiteral("3"));
    QCOMPARE(rows.last().value("APP_DESC").toString(), QStringLiteral("rec"));
}

void tst_myappedit::installedAgainKeepsOneRowAndTile()
{
    AppPageDesk place;
    AppPageDesk::seedInstalled(1, 3);
    place.reload();
    MenuButton *tile = place.tile(QStringLiteral("app2"));
    // The id already has both a row and a tile, so this must act as an update: app2 keeps number 2
    // and its cell at (83, 6), while version and program are renewed.
    installed(place.page(), QStringLiteral("app2"));
    QCOMPARE(place.page()->appIds(), (QStringList{"app1", "app2", "app3", MenuButton::AddTileId}));
    QCOMPARE(place.tile(QStringLiteral("app2")), tile);
    QCOMPARE(tile->pos(), QPoint(83, 6));
    QCOMPARE(place.addTile()->pos(), QPoint(25, 86));
    const QList<QVariantMap> rows = AppPageDesk::rows();
    QCOMPARE(AppPageDesk::column(rows, "APP_ID"), (QStringList{"app1", "app2", "app3"}));
    QCOMPARE(rows.at(1).value("VERSION").toString(), QStringLiteral("2.0"));
    QCOMPARE(rows.at(1).value("DLL_NAME").toString(), QStringLiteral("app2/run.sh"));
    QCOMPARE(rows.at(1).value("APP_NUM").toString(), QStringLiteral("2"));

    // A row whose tile is not on the page (FLAG 0) is taken up again, not doubled.
    AppPageDesk::seed(QStringLiteral("hidden"), {{"APP_NUM", "4"}, {"FLAG", "0"}});
    place.reload();
    installed(place.page(), QStringLiteral("hidden"));
    // Number 4 is the first cell of the second row, where the add tile stood until now.
    QCOMPARE(place.tile(QStringLiteral("hidden"))->pos(), QPoint(25, 86));
    QCOMPARE(AppPageDesk::column(AppPageDesk::rows(), "APP_ID"), (QStringList{"app1", "app2", "app3", "hidden"}));
    QCOMPARE(AppPageDesk::rows().last().value("FLAG").toString(), QStringLiteral("1"));
}

// Each row names only the tiles worth checking: those around the gap, the last one and the add
// tile. The numbering of all remaining rows is checked in the test itself.
void tst_myappedit::removingClosesTheGap_data()
{
    QTest::addColumn<int>("apps");
    QTest::addColumn<int>("removed");
    // id → page, x, y and whether it shows, afterwards
    QTest::addColumn<QVariantMap>("expected");
    QTest::addColumn<QString>("label");
    // The order page, x, y, shown is fixed, because the test reads the list by index.
    const auto at = [](int page, int x, int y, bool shown) { return QVariantList{page, x, y, shown}; };
    QTest::newRow("first of three")
        << 3 << 1 << QVariantMap{{"app2", at(1, 25, 6, true)}, {"app3", at(1, 83, 6, true)}, {"add", at(1, 141, 6, true)}}
        << QStringLiteral("1/1");
    // app4 leaves (25, 86) and app5 takes its cell; app7 moves up from (25, 166) to the end of
    // that row, and the add tile follows into the cell it left. app3 stands before the gap and
    // must not move.
    QTest::newRow("at the start of a row")
        << 7 << 4
        << QVariantMap{{"app3", at(1, 141, 6, true)}, {"app5", at(1, 25, 86, true)}, {"app7", at(1, 141, 86, true)},
                       {"add", at(1, 25, 166, true)}}
        << QStringLiteral("1/1");
    // The gap is closed across the page border: app19 comes from page 2 into the last cell of page
    // 1. The add tile stays on page 2, now in its first cell, so there are still two pages.
    QTest::newRow("one of 19 on page 1")
        << 19 << 2 << QVariantMap{{"app18", at(1, 83, 406, true)}, {"app19", at(1, 141, 406, true)}, {"add", at(2, 25, 6, false)}}
        << QStringLiteral("1/2");
    // With 18 applications the add tile is the 19th and alone on page 2. One removal brings it
    // back to the last cell of page 1, and the empty page disappears from the label.
    QTest::newRow("one of 18, the add tile alone on page 2")
        << 18 << 1 << QVariantMap{{"app18", at(1, 83, 406, true)}, {"add", at(1, 141, 406, true)}}
        << QStringLiteral("1/1");
}

void tst_myappedit::removingClosesTheGap()
{
    QFETCH(int, apps);
    QFETCH(int, removed);
    QFETCH(QVariantMap, expected);
    QFETCH(QString, label);
    AppPageDesk place;
    AppPageDesk::seedInstalled(1, apps);
    place.reload();
    const QString id = QStringLiteral("app%1").arg(removed);
    MenuButton *tile = place.tile(id);
    // A QPointer turns null when its object is destroyed, which makes the deletion visible. The
    // plain `tile` pointer must not be used after the removal.
    const QPointer<MenuButton> gone = tile;
    place.page()->delApplication();
    tile->sltDelThisApp();

    QVERIFY(!place.page()->appIds().contains(id));
    QVERIFY(!place.page()->appEntryMap().contains(id));
    QVERIFY(!place.process(id));
    // One application fewer plus the add tile gives the number of applications there were before.
    QCOMPARE(place.page()->tileCount(), apps);
    // Waits with the event loop running, as the tile may be deleted only after the slot has
    // returned.
    QTRY_VERIFY(!gone);
    for (auto it = expected.cbegin(); it != expected.cend(); ++it) {
        // "add" is a stand-alone key of the table, not an id, so it is mapped to the add tile
        // here.
        MenuButton *moved = it.key() == QLatin1String("add") ? place.addTile() : place.tile(it.key());
        const QVariantList want = it.value().toList();
        QCOMPARE(moved->page(), want.at(0).toInt());
        QCOMPARE(moved->pos(), QPoint(want.at(1).toInt(), want.at(2).toInt()));
        QCOMPARE(moved->isVisible(), want.at(3).toBool());
    }
    QCOMPARE(place.page()->pageButton()->text(), label);
    // Delete mode stays on for the next removal.
    QVERIFY(place.page()->isDeleteMode());

    // The positions are written: every remaining row numbered as its tile stands.
    const QList<QVariantMap> rows = AppPageDesk::rows();
    QCOMPARE(rows.size(), apps - 1);
    for (const QVariantMap &row : rows) {
        MenuButton *owner = place.tile(row.value("APP_ID").toString());
        // Works the number out again from the tile's place, using integer division. A tile at (83,
        // 406) on page 1 gives 83 / 58 + 1 = 2 and 3 * (406 / 80) = 15, together 17. The row and
        // the tile's own appNum() must both agree with it.
        QCOMPARE(row.value("APP_NUM").toInt(),
                 (owner->x() / 58 + 1) + 3 * (owner->y() / 80) + 18 * (owner->page() - 1));
        QCOMPARE(row.value("APP_NUM").toInt(), owner->appNum());
        QCOMPARE(row.value("CUR_PAGE").toInt(), owner->page());
        QCOMPARE(QPoint(row.value("POS_X").toInt(), row.value("POS_Y").toInt()), owner->pos());
    }
}

void tst_myappedit::removalTellsTheCloudAndUninstalls()
{
    AppPageDesk place;
    // APP_NAME names the folder and the registry key, while the row and the tile go by APP_ID. The
    // three applications differ only in where their folder name leads.
    AppPageDesk::seed(QStringLiteral("a1"), {{"APP_NAME", "画图板"}});
    AppPageDesk::seed(QStringLiteral("a2"), {{"APP_NAME", "linked"}, {"APP_NUM", "2"}});
    AppPageDesk::seed(QStringLiteral("a3"), {{"APP_NAME", "../outside"}, {"APP_NUM", "3"}});
    installOnDisk(place, QStringLiteral("画图板"));
    // A value beyond those of installOnDisk(), so that the empty key checked below means that
    // every value went, not just the known ones.
    RegistryStore(AppKey + QStringLiteral("画图板")).setValue(QStringLiteral("Uninstall"), QStringLiteral("x"));
    // A folder name that is a link to somewhere else, and one outside the folder.
    QVERIFY(place.dir.write(QStringLiteral("kept/data.txt"), "keep"));
    // The first argument is the existing target, the second the link to create: "linked" points to
    // "kept".
    QVERIFY(QFile::link(place.dir.file(QStringLiteral("kept")), place.dir.file(QStringLiteral("linked"))));
    QVERIFY(place.dir.write(QStringLiteral("outside/data.txt"), "keep"));
    place.reload();
    // Clears the calls made while loading, so that the log counts only what the removal sends.
    place.cloud.reset();

    place.page()->delApplication();
    // Clicks the tile's own delete button, taking the teacher's path instead of calling the slot.
    // The button belongs to delete mode, which therefore has to be switched on first.
    QTest::mouseClick(place.tile(QStringLiteral("a1"))->delButton(), Qt::LeftButton);
    QCOMPARE(place.cloud.log(QStringLiteral("updateSyncRes")).size(), 1);
    QCOMPARE(place.named(QStringLiteral("updateSyncRes"), 0, QStringLiteral("res_type")), QStringLiteral("app"));
    QCOMPARE(place.named(QStringLiteral("updateSyncRes"), 0, QStringLiteral("res_id")), QStringLiteral("a1"));
    QCOMPARE(place.named(QStringLiteral("updateSyncRes"), 0, QStringLiteral("user_id")), AppPageDesk::user());
    const RegistryStore key(AppKey + QStringLiteral("画图板"));
    QVERIFY(key.childKeys().isEmpty());
    QVERIFY(!place.dir.exists(QStringLiteral("画图板")));

    QTest::mouseClick(place.tile(QStringLiteral("a2"))->delButton(), Qt::LeftButton);
    // The link itself has to go, but the removal must not follow it: the file in "kept" keeps its
    // content.
    QVERIFY(!QFileInfo(place.dir.file(QStringLiteral("linked"))).isSymLink());
    QCOMPARE(place.dir.read(QStringLiteral("kept/data.txt")), QByteArray("keep"));

    QTest::mouseClick(place.tile(QStringLiteral("a3"))->delButton(), Qt::LeftButton);
    QCOMPARE(place.dir.read(QStringLiteral("outside/data.txt")), QByteArray("keep"));
    // The rows and tiles went all the same.
    QVERIFY(AppPageDesk::rows().isEmpty());
    QCOMPARE(place.page()->appIds(), QStringList{MenuButton::AddTileId});
    QCOMPARE(place.addTile()->pos(), QPoint(25, 6));
}

void tst_myappedit::anotherUserKeepsTheApplication()
{
    AppPageDesk place;
    AppPageDesk::seedInstalled(1, 2);
    // A second row for app1 under another user is what keeps the installation alive; the removal
    // may take only the current teacher's row and tile.
    AppPageDesk::seed(QStringLiteral("app1"), {{"USER_NAME", "someone"}});
    installOnDisk(place, QStringLiteral("app1"));
    place.reload();
    place.page()->delApplication();
    QTest::mouseClick(place.tile(QStringLiteral("app1"))->delButton(), Qt::LeftButton);
    QCOMPARE(AppPageDesk::column(AppPageDesk::rows(), "APP_ID"), QStringList{"app2"});
    QCOMPARE(AppPageDesk::rows(QStringLiteral("someone")).size(), 1);
    // The registry value and the program file are checked separately, since the uninstall covers
    // both and neither may be touched here.
    QVERIFY(RegistryStore(AppKey + QStringLiteral("app1")).contains(QStringLiteral("app1")));
    QVERIFY(place.dir.exists(QStringLiteral("app1/bin/run.sh")));
    QCOMPARE(place.page()->appIds(), (QStringList{"app2", MenuButton::AddTileId}));
}

void tst_myappedit::removalLeavesTheSyncList()
{
    AppPageDesk place;
    AppPageDesk::seedInstalled(1, 2);
    place.reload();
    // Builds the list x, id, id. The leading x shows that the matching entry is taken and not
    // simply the head; the doubled id shows that only one entry goes per call.
    const auto waiting = [](const QString &id) {
        QList<APPLICATION> apps;
        for (const QString &each : {QStringLiteral("x"), id, id}) {
            APPLICATION app;
            app.application_id = each;
            apps << app;
        }
        return apps;
    };
    const auto ids = [&place] {
        QStringList found;
        for (const APPLICATION &app : place.desk->syncAppList())
            found << app.application_id;
        return found;
    };
    // Without the synchronisation window the panel's own list loses the first entry.
    place.desk->sltJudgeSyncInfo({}, waiting(QStringLiteral("app1")));
    place.page()->disableAppInList(QStringLiteral("app1"), QPoint(25, 6));
    // Of x, app1, app1 one app1 has been taken off.
    QCOMPARE(ids(), (QStringList{"x", "app1"}));

    // With the window open, the window takes it off the panel's list.
    Sysnc window(place.desk.get());
    place.desk->setSyncWindow(&window);
    place.desk->sltJudgeSyncInfo({}, waiting(QStringLiteral("app2")));
    place.page()->disableAppInList(QStringLiteral("app2"), QPoint(25, 6));
    QCOMPARE(ids(), (QStringList{"x", "app2"}));
    // The window is a local object and is destroyed before `place`, so the panel has to let go of
    // its pointer first.
    place.desk->setSyncWindow(nullptr);
}

void tst_myappedit::dropMovesTiles_data()
{
    QTest::addColumn<int>("apps");
    QTest::addColumn<QPoint>("from");
    QTest::addColumn<QPoint>("dropAt");
    QTest::addColumn<QStringList>("order");   // ids by position number afterwards
    // A drop moves the tile and shifts those in between; it doesn't swap two tiles. app1 goes from
    // cell 1 to cell 3, so app2 and app3 each step back by one.
    QTest::newRow("25,6 onto 141,6") << 3 << QPoint(30, 10) << QPoint(150, 20) << QStringList{"app2", "app3", "app1"};
    // The other direction: the tile of cell 6 goes to cell 1 and the five before it each step
    // forward.
    QTest::newRow("141,86 onto 25,6") << 6 << QPoint(150, 90) << QPoint(30, 10)
                                     << QStringList{"app6", "app1", "app2", "app3", "app4", "app5"};
    // A drop on an empty cell past the end leaves no hole; the tile becomes the last application,
    // number 5.
    QTest::newRow("far below, five on the page") << 5 << QPoint(30, 10) << QPoint(100, 470)
                                                << QStringList{"app2", "app3", "app4", "app5", "app1"};
    // With five applications the add tile holds cell 6 at (141, 86). It keeps that cell, and the
    // dropped tile ends in front of it as number 5.
    QTest::newRow("onto the add tile") << 5 << QPoint(30, 10) << QPoint(160, 100)
                                      << QStringList{"app2", "app3", "app4", "app5", "app1"};
    // An x to the right of the grid counts as the last column: the drop lands in cell 3 of the
    // first row and app4 stays where it is.
    QTest::newRow("x beyond the columns") << 4 << QPoint(30, 10) << QPoint(230, 10)
                                         << QStringList{"app2", "app3", "app1", "app4"};
}

void tst_myappedit::dropMovesTiles()
{
    QFETCH(int, apps);
    QFETCH(QPoint, from);
    QFETCH(QPoint, dropAt);
    QFETCH(QStringList, order);
    AppPageDesk place;
    AppPageDesk::seedInstalled(1, apps);
    place.reload();
    const QPoint addTile = place.addTile()->pos();
    // The first call sets the origin to the cell under `from`, the second carries the drag to its
    // goal. With only the second, the drag would begin in the goal cell.
    QVERIFY(dragOver(place.page(), from));
    QVERIFY(dragOver(place.page(), dropAt));
    // cellRect() is given the raw point, so the highlight has to follow the grid's own rule even
    // for points outside the cells.
    QCOMPARE(place.page()->highlight(), AppGrid::cellRect(dropAt));
    QVERIFY(dropOn(place.page(), dropAt));
    // The drop must clear both highlight and origin, or the next drag would start from an old
    // cell.
    QVERIFY(place.page()->highlight().isNull());
    QVERIFY(!place.page()->hasDragOrigin());

    QStringList byNumber;
    // Collects the ids by rising number. A number that is missing or given twice makes the list
    // shorter or longer than `order`, so the comparison below notices it.
    for (int n = 1; n <= apps; ++n) {
        for (const QString &id : place.page()->appIds()) {
            MenuButton *tile = place.tile(id);
            if (id != MenuButton::AddTileId && tile->appNum() == n) {
                byNumber << id;
                QCOMPARE(tile->pos(), AppGrid::cellPos(n));
            }
        }
    }
    QCOMPARE(byNumber, order);
    // Rearranging doesn't change how many tiles there are, so the add tile must not have moved.
    QCOMPARE(place.addTile()->pos(), addTile);
    // The new order is in the table at once.
    for (const QVariantMap &row : AppPageDesk::rows())
        QCOMPARE(row.value("APP_NUM").toString(), QString::number(order.indexOf(row.value("APP_ID").toString()) + 1));
}

void tst_myappedit::foreignDataIsRefused()
{
    AppPageDesk place;
    AppPageDesk::seedInstalled(1, 3);
    place.reload();
    // A tile's drag is welcomed; the page becomes the drag's target.
    QMimeData tile;
    // The data is empty on purpose: the format alone decides whether the page accepts the drag.
    tile.setData(QStringLiteral("image/app-pic"), QByteArray());
    QDragEnterEvent welcome(QPoint(30, 10), Qt::MoveAction, &tile, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(place.page(), &welcome);
    QVERIFY(welcome.isAccepted());

    QMimeData text;
    text.setText(QStringLiteral("app1"));
    QDragEnterEvent enter(QPoint(30, 10), Qt::CopyAction | Qt::MoveAction, &text, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(place.page(), &enter);
    QVERIFY(!enter.isAccepted());
    // The accepted enter above is what lets this move reach the page at all. Without it, the move
    // could go unaccepted merely because no widget received it.
    QVERIFY(!dragOver(place.page(), QPoint(30, 10), QStringLiteral("text/plain")));
    QVERIFY(place.page()->highlight().isNull());
    QVERIFY(!place.page()->hasDragOrigin());
    QVERIFY(!dropOn(place.page(), QPoint(150, 10), QStringLiteral("text/plain")));
    // Nothing was moved by the refused drop on the third cell.
    QCOMPARE(place.tile(QStringLiteral("app1"))->pos(), QPoint(25, 6));
}

void tst_myappedit::dragOrigin()
{
    AppPageDesk place;
    AppPageDesk::seedInstalled(1, 3);
    place.reload();
    MyAppWin *page = place.page();

    // Out and back in: the drag still starts from its first cell.
    QVERIFY(dragOver(page, QPoint(30, 10)));
    QVERIFY(dragOver(page, QPoint(100, 10)));
    // Leaving the page takes away the highlight but not the origin, since the pointer may return
    // with the same drag.
    QDragLeaveEvent leave;
    QApplication::sendEvent(page, &leave);
    QVERIFY(page->highlight().isNull());
    QVERIFY(page->hasDragOrigin());
    QVERIFY(dragOver(page, QPoint(150, 10)));
    // The drag began at (30, 10); the origin is the corner of the cell under that point, not the
    // point itself.
    QCOMPARE(page->dragOrigin(), QPoint(25, 6));
    QVERIFY(dropOn(page, QPoint(150, 10)));
    // The order is now app2, app3, app1, which the next part builds on: app2 stands at (25, 6) and
    // app1 at (141, 6).
    QCOMPARE(place.tile(QStringLiteral("app1"))->pos(), QPoint(141, 6));

    // A drag that ends elsewhere lets go of its origin: the next starts from its own tile.
    MenuButton *tile = place.tile(QStringLiteral("app2"));
    // Takes the place of Qt's own drag loop, which would wait for real mouse input. It enters the
    // page over app2's cell and then reports that nobody took the drop.
    MenuButton::setDragRunner([page](QDrag *) {
        dragOver(page, QPoint(30, 10));
        return Qt::IgnoreAction;
    });
    QTest::mousePress(tile, Qt::LeftButton, Qt::NoModifier, QPoint(20, 20));
    // A mouse move names no button that caused it, only the buttons held, hence NoButton followed
    // by LeftButton. From (20, 20) to (30, 30) is a Manhattan distance of 20, enough to count as a
    // drag by Qt's default.
    QMouseEvent move(QEvent::MouseMove, QPointF(30, 30), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(tile, &move);
    // The runner is set for the whole class and holds `page`, so it must be taken out before the
    // page is gone.
    MenuButton::setDragRunner(nullptr);
    // The page received neither a drop nor a leave, so the origin has to be released when the
    // tile's drag returns.
    QVERIFY(!page->hasDragOrigin());
    QVERIFY(dragOver(page, QPoint(150, 10)));
    // The new drag takes the cell it enters, where app1 stands; an origin left over from app2
    // would have given (25, 6).
    QCOMPARE(page->dragOrigin(), QPoint(141, 6));
}

// The class with Q_OBJECT is declared in this source file and not in a header, so the generated
// moc code has to be included after it.
KOVA_TEST_MAIN(tst_myappedit)
#include "tst_myappedit.moc"
