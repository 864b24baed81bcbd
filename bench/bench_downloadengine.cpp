// 100 resources of 1 MB through the download engine (five at once, the rest queued, each
// recorded in the local database and counted with the cloud) against curl --parallel
// --parallel-max 5 on the same addresses, on loopback against localcloud.
// Counters: both throughputs, their ratio, and the engine's cost per item (its extra time
// over curl, spread over the items). KOVA_BENCH_TINY=1 shrinks it for CI.
#include "bench/BenchCloud.h"
#include "bench/BenchMain.h"
#include "cloud/CloudApi.h"
#include "download/DownloadManage.h"
#include "main/ProgramGlobals.h"
#include "main/ProgramResources.h"
#include "platform/InstallSettings.h"
#include "tests/support/FakeDownloadPanel.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>

#include <benchmark/benchmark.h>


namespace {

// Seconds until every resource is recorded; -1 when one failed.
double throughEngine(const QStringList &urls, const QString &folder)
{
    AppDirPath = folder;
    WorkDirPath = folder + QLatin1Char('/');
    FakeDownloadPanel panel;
    DownloadManage engine(&panel);
    GlobalDownloadManage = &engine;
    int over = 0;
    int failed = 0;
    QObject::connect(&engine, &DownloadManage::sigDownloadResOver, [&over] { ++over; });
    QObject::connect(&engine, &DownloadManage::sigDownload_Stop, [&failed] { ++failed; });
    QElapsedTimer clock;
    clock.start();
    for (int i = 0; i < urls.size(); ++i) {
        RESOURCES_INFO res;
        res.clear();
        res.id = QStringLiteral("b%1").arg(i, 3, 10, QLatin1Char('0'));
        res.main_title = QStringLiteral("item");
        res.main_url = urls.at(i);
        res.main_size = QStringLiteral("1048576");
        engine.beginResourceDownload(res, QStringLiteral("resource"));
    }
    while (over + failed < urls.size())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    const double seconds = clock.nsecsElapsed() / 1e9;
    GlobalDownloadManage = nullptr;
    return failed == 0 ? seconds : -1;
}

}

static void BM_HundredResources(benchmark::State &state)
{
    if (benchCloud().url().isEmpty() || runBenchProgram(QStringLiteral("curl"), {QStringLiteral("--version")}) != 0) {
        state.SkipWithError("localcloud or curl missing");
        return;
    }
    CloudApi::setDomainName(benchCloud().url());
    const int items = benchTiny() ? 10 : 100;
    const qint64 size = benchTiny() ? 16 * 1024 : 1024 * 1024;
    QStringList urls;
    for (int i = 0; i < items; ++i)
        urls << benchCloud().url() + QStringLiteral("/files/blob/%1.bin").arg(size + i);
    double megabytes = 0;
    for (int i = 0; i < items; ++i)
        megabytes += double(size + i) / 1e6;
    BenchVersusCurl best;
    for (auto _ : state) {
        const bool done = best.iterate(
            state, megabytes, items, [&urls](const QString &folder) { return throughEngine(urls, folder); },
            [&urls](const QString &folder) { return benchCurlFetch(urls, folder, {QStringLiteral("--parallel"), QStringLiteral("--parallel-max"), QStringLiteral("5")}); },
            [items](const QString &ours, const QString &theirs) {
                return benchSameSampled(items, theirs, [&ours](int i) {
                    return ours + QStringLiteral("/kovaResource/T10002/resource/b%1item.bin").arg(i, 3, 10, QLatin1Char('0'));
                });
            });
        if (!done)
            return;
    }
    best.report(state, "cost_ms_per_item");
}
BENCHMARK(BM_HundredResources)->UseManualTime()->Iterations(benchTiny() ? 1 : 5)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    registerProgramResources();
    return runGuiBenchmarks<QApplication>(argc, argv);
}
