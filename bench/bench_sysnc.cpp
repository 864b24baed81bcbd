// The synchronisation window: building one page of 20 rows from its result (each row a
// card and a web view), a page turn from the click to its rows with the loader's pause
// taken out, the one-button click over 200 pending resources, and the longest stall of
// the GUI thread while five transfers report their progress.
#include "bench/BenchCloud.h"
#include "bench/BenchDeskFolder.h"
#include "bench/BenchMain.h"
#include "cloud/CloudApi.h"
#include "cloud/MonitorThread.h"
#include "desktop/DeskTopWidget.h"
#include "desktop/InstallProcessManage.h"
#include "download/CurlMulti.h"
#include "download/DownloadManage.h"
#include "main/ProgramResources.h"
#include "platform/PromptService.h"
#include "recording/UploadManage.h"
#include "store/Sysnc.h"
#include "store/SysncLoadThread.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>

#include <ctime>
#include <limits>
#include <memory>

namespace {

// A teacher's panel against the cloud, holding `count` pending items of each kind made
// from the cloud's own records.
class SyncPlace
{
public:
    SyncPlace(const QString &cloud, int count)
    {
        benchDeskFolder(m_dir, QUrl(cloud).authority().toUtf8());
        registerProgramResources();
        CloudApi::setDomainName(cloud);
        GlobalMonitorThread = &m_monitor;
        GlobalUploadManage = &m_queue;
        GlobalInstallProcessManage = &m_installers;
        desk = std::make_unique<DeskTopWidget>();
        // A teacher: the download engine names the stored files after the user.
        USERINFO teacher;
        teacher.clear();
        teacher.UserID = QStringLiteral("10002");
        teacher.UserCode = QStringLiteral("T10002");
        desk->setCurrentUser(teacher);
        desk->setAppOneKeyEnabled(true);
        desk->setResOneKeyEnabled(true);
        const QList<RESOURCES_INFO> res = CloudApi::getUserAllRes(QStringLiteral("resource"), QString(), QString(),
                                                                  QString(), QString(), QString(), QString(), 20, 1);
        const QList<APPLICATION> apps = CloudApi::getAppPage(0, 20, QStringLiteral("tongyong"), QString(), QString());
        for (int i = 0; i < count && !res.isEmpty() && !apps.isEmpty(); ++i) {
            RESOURCES_INFO r = res.at(i % res.size());
            r.id = QStringLiteral("bench%1").arg(i);
            resources << r;
            APPLICATION a = apps.at(i % apps.size());
            a.application_id = QStringLiteral("benchapp%1").arg(i);
            applications << a;
        }
        desk->sltJudgeSyncInfo(resources, applications);
    }
    ~SyncPlace()
    {
        desk.reset();
        GlobalMonitorThread = nullptr;
        GlobalUploadManage = nullptr;
        GlobalInstallProcessManage = nullptr;
    }

    std::unique_ptr<DeskTopWidget> desk;
    QList<RESOURCES_INFO> resources;
    QList<APPLICATION> applications;

private:
    QTemporaryDir m_dir;
    MonitorThread m_monitor;
    UploadManage m_queue;
    InstallProcessManage m_installers;
};

bool syncBenchWait(const std::function<bool()> &done, int ms)
{
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > ms)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
    }
    return true;
}

bool pagesIdle(Sysnc &window)
{
    return !window.loadThread()->isRunning() && !window.hasPendingRequest() &&
           !window.findChild<QLabel *>(QStringLiteral("m_resSysncMovieLabel"))->isVisible() &&
           !window.findChild<QLabel *>(QStringLiteral("m_appSysncMovieLabel"))->isVisible();
}

// Building one page from its result: the rows come at once, their pictures afterwards.
void syncPageFill(benchmark::State &state, bool resources)
{
    BenchCloud &cloud = benchCloud();
    if (cloud.url().isEmpty()) {
        state.SkipWithError("localcloud did not start");
        return;
    }
    SysncLoadThread::setDefaultStartDelayMs(0);
    SyncPlace place(cloud.url(), 20);
    Sysnc window(place.desk.get());
    window.show();
    syncBenchWait([&window] { return pagesIdle(window); }, 20000);
    for (auto _ : state) {
        if (resources)
            window.sltReadResSysncXml(place.resources);
        else
            window.sltReadAppSysncXml(place.applications);
        QCoreApplication::processEvents();
        // The old page's rows, which the event loop would delete; left, they pile up.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    state.counters["rows"] = (resources ? window.resTable() : window.appTable())->rowCount();
}

void BM_SyncResourcePage(benchmark::State &state)
{
    syncPageFill(state, true);
}

void BM_SyncApplicationPage(benchmark::State &state)
{
    syncPageFill(state, false);
}

// From the click on "next" or "previous" to the page's rows, the loader's pause set to 0.
void BM_SyncPageTurn(benchmark::State &state)
{
    BenchCloud &cloud = benchCloud();
    if (cloud.url().isEmpty()) {
        state.SkipWithError("localcloud did not start");
        return;
    }
    SysncLoadThread::setDefaultStartDelayMs(0);
    SyncPlace place(cloud.url(), 40);
    Sysnc window(place.desk.get());
    window.show();
    window.tabWidget()->setCurrentIndex(1);
    syncBenchWait([&window] { return pagesIdle(window); }, 20000);
    double worst = 0;
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        if (window.resCurPage() == 1)
            window.sltPageDown();
        else
            window.sltPageUp();
        if (!syncBenchWait([&window] { return pagesIdle(window); }, 20000)) {
            state.SkipWithError("the page did not come");
            return;
        }
        worst = qMax(worst, clock.nsecsElapsed() / 1e6);
    }
    state.counters["worst_ms"] = worst;
}


// A window on the resources tab over the panel's pending list, the panel knowing it.
std::unique_ptr<Sysnc> openResourceTab(DeskTopWidget *desk)
{
    // Idle, as after a login.
    desk->setSyncResMap({});
    desk->setResOneKeyEnabled(true);
    desk->setResSyncBtnEnabled(false);
    auto window = std::make_unique<Sysnc>(desk);
    desk->setSyncWindow(window.get());
    window->show();
    window->tabWidget()->setCurrentIndex(1);
    // The rows' pictures are made first: the measures are of the run, not of them.
    syncBenchWait([&window] { return pagesIdle(*window) && window->pendingThumbnails() == 0; }, 20000);
    QCoreApplication::processEvents();
    return window;
}

void closeResourceTab(DeskTopWidget *desk, std::unique_ptr<Sysnc> window)
{
    GlobalDownloadManage->stopAllTransfers();
    desk->setSyncWindow(nullptr);
    window->setAttribute(Qt::WA_DeleteOnClose, false);
    window->close();
    window.reset();
    QCoreApplication::processEvents();
}

// The click on "One-button synchronization" with 200 pending resources: the slot's own
// work (five transfers started, the rest handed to the one-button thread); the counter
// "queued_ms" runs on until the engine holds the other 195 in its queue, and
// "queue_turn_ms" is the longest turn of the event loop meanwhile.
void BM_SyncOneButtonClick(benchmark::State &state)
{
    BenchCloud &cloud = benchCloud();
    if (cloud.url().isEmpty()) {
        state.SkipWithError("localcloud did not start");
        return;
    }
    SysncLoadThread::setDefaultStartDelayMs(0);
    SyncPlace place(cloud.url(), 200);
    DownloadManage *engine = GlobalDownloadManage;
    // A failure box would wait for a person; the transfers hold, so the queue stays.
    PromptService::setResponder([](const PromptRequest &) { return QVariant(0); });
    cloud.setFault(QStringLiteral("function=files&path=/files/blob/4000.bin&kind=stall&after=100"));
    double queued = 0;
    double longestTurn = 0;
    int runs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // Fresh ids each round: nothing of an earlier round is stored or resumed.
        QList<RESOURCES_INFO> pending = place.resources;
        for (RESOURCES_INFO &res : pending) {
            res.id = QStringLiteral("click%1x").arg(runs) + res.id;
            res.main_url = cloud.url() + QStringLiteral("/files/blob/4000.bin");
            res.thumbnail.clear();
        }
        place.desk->sltJudgeSyncInfo(pending, place.applications);
        std::unique_ptr<Sysnc> window = openResourceTab(place.desk.get());
        auto *oneKey = window->findChild<QPushButton *>(QStringLiteral("resoneKeySysncBtn"));
        QElapsedTimer clock;
        clock.start();
        state.ResumeTiming();
        oneKey->click();
        state.PauseTiming();
        while (engine->runningIds().size() + engine->waitingIds().size() < 200 && clock.elapsed() < 20000) {
            QElapsedTimer turn;
            turn.start();
            QCoreApplication::processEvents(QEventLoop::AllEvents);
            longestTurn = qMax(longestTurn, turn.nsecsElapsed() / 1e6);
        }
        queued += clock.nsecsElapsed() / 1e6;
        ++runs;
        closeResourceTab(place.desk.get(), std::move(window));
        state.ResumeTiming();
    }
    PromptService::setResponder(nullptr);
    state.counters["queued_ms"] = runs ? queued / runs : 0;
    state.counters["queue_turn_ms"] = longestTurn;
}

double syncBenchThreadCpuMs()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return now.tv_sec * 1e3 + now.tv_nsec / 1e6;
}

// Five resources of 24 MB each, started with the one button, until all are stored: the
// longest single turn of the GUI thread's event loop (progress reports, row updates,
// the stored files' records) as "stall_ms", and the most CPU time the GUI thread spent
// in one turn as "stall_cpu_ms" (on a busy machine the wall time includes waiting for a
// core). With the argument "unbounded:1" transfers take in all curl reads at once, for
// comparison.
void BM_SyncProgressStall(benchmark::State &state)
{
    BenchCloud &cloud = benchCloud();
    if (cloud.url().isEmpty()) {
        state.SkipWithError("localcloud did not start");
        return;
    }
    SysncLoadThread::setDefaultStartDelayMs(0);
    SyncPlace place(cloud.url(), 5);
    DownloadManage *engine = GlobalDownloadManage;
    PromptService::setResponder([](const PromptRequest &) { return QVariant(0); });
    if (state.range(0) != 0)
        CurlMulti::setTurnByteBudget(std::numeric_limits<qint64>::max());
    double worst = 0;
    double worstCpu = 0;
    int round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        QList<RESOURCES_INFO> big = place.resources.mid(0, 5);
        for (int i = 0; i < big.size(); ++i) {
            big[i].id = QStringLiteral("stall%1x%2").arg(round).arg(i);
            big[i].main_url = cloud.url() + QStringLiteral("/files/blob/%1.bin").arg(24000000 + i);
            big[i].thumbnail.clear();
        }
        ++round;
        place.desk->sltJudgeSyncInfo(big, place.applications);
        std::unique_ptr<Sysnc> window = openResourceTab(place.desk.get());
        state.ResumeTiming();
        window->findChild<QPushButton *>(QStringLiteral("resoneKeySysncBtn"))->click();
        if (engine->runningIds().size() != 5) {
            state.SkipWithError("the five transfers did not start");
            break;
        }
        QElapsedTimer all;
        all.start();
        while (!engine->runningIds().isEmpty() && all.elapsed() < 60000) {
            QElapsedTimer turn;
            turn.start();
            const double cpu = syncBenchThreadCpuMs();
            QCoreApplication::processEvents(QEventLoop::AllEvents);
            worstCpu = qMax(worstCpu, syncBenchThreadCpuMs() - cpu);
            worst = qMax(worst, turn.nsecsElapsed() / 1e6);
        }
        state.PauseTiming();
        closeResourceTab(place.desk.get(), std::move(window));
        state.ResumeTiming();
    }
    CurlMulti::setTurnByteBudget(-1);
    PromptService::setResponder(nullptr);
    state.counters["stall_ms"] = worst;
    state.counters["stall_cpu_ms"] = worstCpu;
}
}

BENCHMARK(BM_SyncResourcePage)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SyncApplicationPage)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SyncPageTurn)->Unit(benchmark::kMillisecond)->Iterations(benchTiny() ? 2 : 20);
BENCHMARK(BM_SyncOneButtonClick)->Unit(benchmark::kMillisecond)->Iterations(benchTiny() ? 2 : 10);
BENCHMARK(BM_SyncProgressStall)->ArgName("unbounded")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(benchTiny() ? 1 : 3);

int main(int argc, char *argv[])
{
    return runGuiBenchmarks<QApplication>(argc, argv, [](QtMsgType, const QMessageLogContext &, const QString &) {});
}
