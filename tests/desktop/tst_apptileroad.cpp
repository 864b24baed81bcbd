/*
 * Plays one desktop session against a locally running cloud, with mouse clicks as its input
 * wherever a control is under test. The script and its database row are put in place before the
 * login, so the application page loads them and shows a tile. The screen sizes and the process
 * manager are program globals and are set before the desk opens. The manager is a local object
 * here, so the global pointer to it is cleared before the test returns.
 */
#include "cloud/dataBaseConn.h"
#include "desktop/DeskTopWidget.h"
#include "desktop/MenuButton.h"
#include "desktop/MyAppWin.h"
#include "desktop/ProcessManage.h"
#include "main/ProgramGlobals.h"
#include "store/CloudStore.h"
#include "tests/support/KovaTest.h"
#include "tests/support/LoginPlace.h"
#include "tools/waitAppBar.h"

#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QSqlQuery>
#include <QTabBar>
#include <QTabWidget>

// A teacher logs in, opens the application page, starts an application from its tile
// and opens the application store from the add tile.
class tst_apptileroad : public QObject
{
    Q_OBJECT
private slots:
    void startAnApplicationAndOpenTheStore();
};

void tst_apptileroad::startAnApplicationAndOpenTheStore()
{
    LoginPlace place;
    QVERIFY2(place.cloud.isRunning(), qPrintable(place.cloud.errorText()));
    ScreenWidth = 1280;
    ScreenHeight = 1024;
    ScreenAvailableHeight = 984;
    ProcessManage processes;
    GlobalProcessManage = &processes;
    // Static setting shared by all tiles: the short interval lets the wait bar go soon after the
    // start, and the last line of the test puts the default back.
    MenuButton::setStartCheckMs(20);

    // The teacher's installed application: a script that records how it was started.
    const QString script = place.dir.file(QStringLiteral("几何画板/run.sh"));
    QVERIFY(place.dir.write(QStringLiteral("几何画板/readme.txt"), "x"));
    QVERIFY(QFile::copy(qEnvironmentVariable("KOVA_SOURCE_DIR") + QStringLiteral("/tests/fixtures/apps/recordargs.sh"),
                        script));
    // The script is started as a program, so its owner needs the execute bit.
    QFile::setPermissions(script, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    {
        // The block ends the query and its connection before the desk opens.
        dataBaseConn conn;
        QSqlQuery query(conn.database());
        query.prepare(QStringLiteral("insert into MNG_APPS_LIST(APP_ID,USER_NAME,APP_NAME,APP_DESC,VERSION,CUR_PAGE,"
                                     "DLL_NAME,DLL_FUNC,FLAG,ISCODE,APP_NUM,REC_FLAG) values(?,?,?,?,?,?,?,?,?,?,?,?)"));
        // Values are bound by position, so their order must match the twelve columns named above.
        // The first one, "geo1", is the key under which the tile and the process are looked up
        // later.
        for (const QVariant &value : QVariantList{"geo1", "10002", "几何画板", "画几何图形", "1.0.0", 1,
                                                   "几何画板\\run.sh", "--lesson,7", "1", "0", "1", "1"})
            query.addBindValue(value);
        QVERIFY(query.exec());
    }

    place.openDesk();
    DeskTopWidget *desk = place.desk();
    QTRY_VERIFY(desk->isVisible());
    QTest::mouseClick(place.nameBox()->lineEdit(), Qt::LeftButton);
    place.type(QStringLiteral("teacher"), QStringLiteral("123456"));
    place.clickLogin();
    QTRY_VERIFY_WITH_TIMEOUT(desk->isLoggedIn(), 20000);

    // Tab 2, the application page.
    QTabBar *tabs = desk->tabWidget()->tabBar();
    QTRY_VERIFY(tabs->isTabEnabled(2));
    QTest::mouseClick(tabs, Qt::LeftButton, Qt::NoModifier, tabs->tabRect(2).center());
    QCOMPARE(desk->tabWidget()->currentIndex(), 2);
    MyAppWin *page = desk->appWin();
    QVERIFY(page->isVisible());
    MenuButton *tile = page->appEntryMap().value(QStringLiteral("geo1"));
    QVERIFY(tile && tile->isVisible());
    // The add tile follows one column further on the same row: 25 + 58 = 83. Only one application
    // tile therefore stands before it.
    QCOMPARE(tile->pos(), QPoint(25, 6));
    MenuButton *add = page->appEntryMap().value(MenuButton::AddTileId);
    QVERIFY(add && add->isVisible());
    QCOMPARE(add->pos(), QPoint(83, 6));

    // The tile starts the script: the wait bar shows, the script runs, the bar goes.
    QTest::mouseClick(tile, Qt::LeftButton);
    QVERIFY(tile->waitBar() && tile->waitBar()->isVisible());
    // The record holds the test directory's path and then one line for each argument. The row's
    // "--lesson,7" arrives split at the comma, as "--lesson" and "7".
    QTRY_COMPARE_WITH_TIMEOUT(place.dir.read(QStringLiteral("started.txt")),
                              (place.dir.path() + QStringLiteral("\n--lesson\n7\n")).toUtf8(), 20000);
    QTRY_VERIFY(!tile->waitBar());
    QCOMPARE(processes.process(QStringLiteral("geo1"))->state(), QProcess::Running);
    QVERIFY(place.askedTexts().isEmpty());

    // The add tile opens the application store.
    QVERIFY(!desk->appStore());
    QTest::mouseClick(add, Qt::LeftButton);
    QTRY_VERIFY(desk->appStore() && desk->appStore()->isVisible());

    desk->appStore()->close();
    // Closing the store also has to clear the desk's pointer to it, which may need a turn of the
    // event loop.
    QTRY_VERIFY(!desk->appStore());
    // The script is still running at this point, so it is ended while the manager still exists.
    processes.killAll();
    GlobalProcessManage = nullptr;
    MenuButton::setStartCheckMs(MenuButton::DefaultStartCheckMs);
}

KOVA_TEST_MAIN(tst_apptileroad)
#include "tst_apptileroad.moc"
