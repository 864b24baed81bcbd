// The application page over 100 installed applications (6 pages): both row loads with
// the add tile (target: 30 ms), writing the 100 positions back (target: 20 ms), and
// removing the first tile of page 1, the gap closed over every page and the positions
// written (target: 50 ms).
#include "BenchMain.h"

#include "cloud/CloudApi.h"
#include "cloud/dataBaseConn.h"
#include "desktop/DeskTopWidget.h"
#include "desktop/MyAppWin.h"
#include "desktop/ProcessManage.h"
#include "main/ProgramGlobals.h"
#include "main/ProgramResources.h"
#include "platform/InstallSettings.h"
#include "platform/RegistryStore.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <memory>

namespace {

// Each benchmark builds its own BenchMyAppWinPlace, which points the program's global paths,
// registry and settings at a temporary folder, fills MNG_APPS_LIST and then creates the desk whose
// MyAppWin is measured. The first page's rows and the other pages' rows are loaded by two separate
// calls. Work that only resets the page or the table for the next pass runs while the timer is
// paused, so it does not enter the result.
int benchMyAppWinRows()
{
    return qEnvironmentVariableIsSet("KOVA_BENCH_TINY") ? 20 : 100;
}

// A panel whose user (10002) has the applications, in a fresh program folder, with the
// cloud on a closed port.
struct BenchMyAppWinPlace
{
    QTemporaryDir dir;
    ProcessManage processes;
    std::unique_ptr<DeskTopWidget> desk;

    BenchMyAppWinPlace()
    {
        AppDirPath = QFileInfo(dir.path()).canonicalFilePath();
        WorkDirPath = AppDirPath + QLatin1Char('/');
        RegistryStore::setRoot(AppDirPath + QStringLiteral("/registry"));
        InstallSettings::setFilePath(AppDirPath + QStringLiteral("/TZDesk.conf"));
        qputenv("XDG_CONFIG_HOME", (AppDirPath + QStringLiteral("/config")).toLocal8Bit());
        QFile domain(AppDirPath + QStringLiteral("/DOMAINNAME.ini"));
        if (domain.open(QIODevice::WriteOnly))
            domain.write("127.0.0.1:1");
        domain.close();
        CloudApi::setDomainName(QStringLiteral("http://127.0.0.1:1"));
        ScreenWidth = 1280;
        ScreenHeight = 1024;
        GlobalProcessManage = &processes;
        dataBaseConn conn;
        QSqlDatabase db = conn.database();
        // One transaction around the inserts means one commit instead of one per row, which keeps
        // the set-up short.
        db.transaction();
        QSqlQuery query(db);
        query.prepare(QStringLiteral("insert into MNG_APPS_LIST(APP_ID, USER_NAME, APP_NAME, APP_DESC, VERSION, ICON_PATH,"
                                     " HICON_PATH, CUR_PAGE, DLL_NAME, DLL_FUNC, FLAG, ISCODE, APP_NUM, REC_FLAG)"
                                     " values(?, '10002', ?, ?, '1.0', ?, '', ?, ?, '', '1', '0', ?, '1')"));
        for (int n = 1; n <= benchMyAppWinRows(); ++n) {
            const QString name = QStringLiteral("应用%1").arg(n);
            // The list follows the order of the seven placeholders. CUR_PAGE puts 18 applications
            // on a page: n = 18 gives 35 / 18 = 1, n = 19 gives 36 / 18 = 2 and n = 100 gives 117
            // / 18 = 6.
            const QVariantList values = {QStringLiteral("app%1").arg(n), name, name, name + QStringLiteral("/icon.png"),
                                         (n + 17) / 18, name + QStringLiteral("/run.sh"), QString::number(n)};
            for (int i = 0; i < values.size(); ++i)
                query.bindValue(i, values.at(i));
            query.exec();
        }
        db.commit();
        // The desk is made after the commit, so the rows are already in the table; the user id set
        // below equals the USER_NAME in them.
        desk = std::make_unique<DeskTopWidget>();
        USERINFO user;
        user.clear();
        user.UserID = QStringLiteral("10002");
        desk->setCurrentUser(user);
    }
    ~BenchMyAppWinPlace()
    {
        // The desk goes while GlobalProcessManage still points at a live object; the pointer is
        // cleared before processes itself is destroyed.
        desk.reset();
        processes.killAll();
        GlobalProcessManage = nullptr;
        InstallSettings::setFilePath(QString());
    }
};

}

static void BM_MyAppWinLoadRows(benchmark::State &state)
{
    BenchMyAppWinPlace place;
    MyAppWin &page = *place.desk->appWin();
    page.show();
    int tiles = 0;
    for (auto _ : state) {
        page.loadAppRows(MyAppWin::FirstPageRows, MyAppWin::rowCondition(MyAppWin::FirstPageRows));
        page.loadAppRows(MyAppWin::OtherPageRows, MyAppWin::rowCondition(MyAppWin::OtherPageRows));
        state.PauseTiming();
        // Read before reloadAppPage, so the counter describes the page as the two timed loads left
        // it.
        tiles = page.tileCount();
        page.reloadAppPage(false);
        place.processes.killAll();
        state.ResumeTiming();
    }
    // Every row a tile, and the add tile.
    state.counters["tiles"] = tiles;
}
BENCHMARK(BM_MyAppWinLoadRows)->Unit(benchmark::kMillisecond);

static void BM_MyAppWinWriteToDatabase(benchmark::State &state)
{
    BenchMyAppWinPlace place;
    MyAppWin &page = *place.desk->appWin();
    // Loaded once outside the loop, so each pass saves the same tiles again and no loading is
    // timed.
    page.loadAppRows(MyAppWin::FirstPageRows, MyAppWin::rowCondition(MyAppWin::FirstPageRows));
    page.loadAppRows(MyAppWin::OtherPageRows, MyAppWin::rowCondition(MyAppWin::OtherPageRows));
    for (auto _ : state)
        page.writeToDatabase();
}
BENCHMARK(BM_MyAppWinWriteToDatabase)->Unit(benchmark::kMillisecond);

// The table as the place made it, the first application back in it.
static void benchMyAppWinRestoreRows()
{
    dataBaseConn conn;
    QSqlDatabase db = conn.database();
    db.transaction();
    // The digits after "app" are the original number: app19 gets APP_NUM 19 and page (19 + 17) /
    // 18 = 2. This runs before the insert, which gives app1 its own position.
    QSqlQuery(db).exec(QStringLiteral("update MNG_APPS_LIST set APP_NUM = substr(APP_ID, 4),"
                                      " CUR_PAGE = (cast(substr(APP_ID, 4) as integer) + 17) / 18"));
    QSqlQuery insert(db);
    insert.prepare(QStringLiteral("insert into MNG_APPS_LIST(APP_ID, USER_NAME, APP_NAME, APP_DESC, VERSION, ICON_PATH,"
                                  " HICON_PATH, CUR_PAGE, DLL_NAME, DLL_FUNC, FLAG, ISCODE, APP_NUM, REC_FLAG)"
                                  " values('app1', '10002', ?, ?, '1.0', '', '', 1, '', '', '1', '0', '1', '1')"));
    insert.addBindValue(QStringLiteral("应用1"));
    insert.addBindValue(QStringLiteral("应用1"));
    insert.exec();
    db.commit();
}

static void BM_MyAppWinRemoveTile(benchmark::State &state)
{
    BenchMyAppWinPlace place;
    MyAppWin &page = *place.desk->appWin();
    int tiles = 0;
    for (auto _ : state) {
        state.PauseTiming();
        page.reloadAppPage(false);
        place.processes.killAll();
        page.loadAppRows(MyAppWin::FirstPageRows, MyAppWin::rowCondition(MyAppWin::FirstPageRows));
        page.loadAppRows(MyAppWin::OtherPageRows, MyAppWin::rowCondition(MyAppWin::OtherPageRows));
        state.ResumeTiming();
        // Only this call is timed. It needs app1 in the table and on the page, which the restore
        // at the end of the previous pass and the two loads above provide.
        page.disableAppInList(QStringLiteral("app1"), QPoint(25, 6));
        state.PauseTiming();
        tiles = page.tileCount();
        // Objects handed to deleteLater normally wait for the event loop, which this benchmark
        // does not enter itself; delivering their deletion now keeps them from piling up over the
        // passes.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        benchMyAppWinRestoreRows();
        state.ResumeTiming();
    }
    // The tiles left, the add tile included.
    state.counters["tiles"] = tiles;
}
BENCHMARK(BM_MyAppWinRemoveTile)->Unit(benchmark::kMillisecond);

int main(int argc, char *argv[])
{
    registerProgramResources();
    return runGuiBenchmarks<QApplication>(argc, argv);
}
