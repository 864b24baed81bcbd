// A file-by-file application update of 200 files of 64 KB through the download engine
// against curl fetching the same addresses one after another on one connection, on
// loopback against localcloud. Counters: both throughputs, their ratio and the engine's
// cost per file over curl. KOVA_BENCH_TINY=1 shrinks it for CI.
#include "bench/BenchCloud.h"
#include "bench/BenchMain.h"
#include "cloud/CloudApi.h"
#include "cloud/dataBaseConn.h"
#include "download/DownloadManage.h"
#include "main/ProgramGlobals.h"
#include "main/ProgramResources.h"
#include "tests/support/FakeDownloadPanel.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QSqlQuery>

#include <benchmark/benchmark.h>


namespace {

// Seconds until the update is done; -1 when it failed.
double updateThroughEngine(const QStringList &urls, const QString &folder)
{
    // Both globals point into this run's own folder, so the files land where the comparison in
    // BM_FileByFileUpdate looks for them. The first has no trailing slash and the second has one.
    AppDirPath = folder;
    WorkDirPath = folder + QLatin1Char('/');
    FakeDownloadPanel panel;
    DownloadManage engine(&panel);
    // The engine lives on this stack frame, so the global has to be cleared again before the
    // function returns.
    GlobalDownloadManage = &engine;
    APPLICATION app;
    app.clear();
    app.application_id = QStringLiteral("benchupdate");
    app.application_name = QStringLiteral("BenchApp");
    app.application_number = QStringLiteral("2.0");
    app.application_update_part = QStringLiteral("0");
    // Each entry holds the address, the path below the application's folder and a number counted
    // from 1: i = 0 gives data/f0.bin and "1". The comparison rebuilds the same path, so the two
    // patterns must change together.
    for (int i = 0; i < urls.size(); ++i)
        app.files << QStringList{urls.at(i), QStringLiteral("data/f%1.bin").arg(i), QString::number(i + 1)};
    // The icon is already the one in use: only the files are fetched.
    app.application_pic1 = QStringLiteral("icon.png");
    bool done = false, failed = false;
    // Connected before the update starts, so a signal sent from inside checkAppUpdate still sets
    // its flag.
    QObject::connect(&engine, &DownloadManage::sigUpdateFinished, [&done] { done = true; });
    QObject::connect(&engine, &DownloadManage::sigUpdateStop, [&failed] { failed = true; });
    {
        // The row carries the panel user's id and an icon path ending in the name set in
        // application_pic1. The block closes the query and connection before the clock starts.
        dataBaseConn conn;
        QSqlQuery insert(conn.database());
        insert.prepare(QStringLiteral("insert into MNG_APPS_LIST(APP_ID,USER_NAME,ICON_PATH) values(?,?,?)"));
        insert.addBindValue(app.application_id);
        insert.addBindValue(panel.user.UserID);
        insert.addBindValue(QStringLiteral("BenchApp/icon.png"));
        insert.exec();
    }
    QElapsedTimer clock;
    clock.start();
    engine.checkAppUpdate(app, false, false);
    // Sleeps until events arrive instead of spinning, which would take processor time from the
    // transfer. There is no time limit: only one of the two signals ends the loop.
    while (!done && !failed)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    const double seconds = clock.nsecsElapsed() / 1e9;
    GlobalDownloadManage = nullptr;
    return failed ? -1 : seconds;
}

}

static void BM_FileByFileUpdate(benchmark::State &state)
{
    if (benchCloud().url().isEmpty() || runBenchProgram(QStringLiteral("curl"), {QStringLiteral("--version")}) != 0) {
        state.SkipWithError("localcloud or curl missing");
        return;
    }
    CloudApi::setDomainName(benchCloud().url());
    const int files = benchTiny() ? 10 : 200;
    const int size = benchTiny() ? 4096 : 65536;
    QStringList urls;
    double megabytes = 0;
    for (int i = 0; i < files; ++i) {
        // Each address asks for one byte more than the last, so no two files have the same length.
        // The full run covers 65536 to 65735 bytes, 13.1271 MB in all.
        urls << benchCloud().url() + QStringLiteral("/files/blob/%1.bin").arg(size + i);
        megabytes += double(size + i) / 1e6;
    }
    BenchVersusCurl best;
    for (auto _ : state) {
        const bool done = best.iterate(
            state, megabytes, files, [&urls](const QString &folder) { return updateThroughEngine(urls, folder); },
            [&urls](const QString &folder) { return benchCurlFetch(urls, folder); },
            [files](const QString &ours, const QString &theirs) {
                return benchSameSampled(files, theirs, [&ours](int i) {
                    return ours + QStringLiteral("/BenchApp/data/f%1.bin").arg(i);
                });
            });
        if (!done)
            return;
    }
    best.report(state, "cost_ms_per_file");
}
// The iteration count is read while the program's static objects are set up, before main, so
// KOVA_BENCH_TINY must already be in the environment.
BENCHMARK(BM_FileByFileUpdate)->UseManualTime()->Iterations(benchTiny() ? 1 : 5)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    registerProgramResources();
    return runGuiBenchmarks<QApplication>(argc, argv);
}
