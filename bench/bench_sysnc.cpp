// The synchronisation window: building one page of 20 rows from its result (each row a
// card and a web view), and a page turn from the click to its rows with the loader's
// pause taken out.
#include "bench/BenchCloud.h"
#include "bench/BenchDeskFolder.h"
#include "bench/BenchMain.h"
#include "cloud/CloudApi.h"
#include "cloud/MonitorThread.h"
#include "desktop/DeskTopWidget.h"
#include "desktop/InstallProcessManage.h"
#include "main/ProgramResources.h"
#include "recording/UploadManage.h"
#include "store/Sysnc.h"
#include "store/SysncLoadThread.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTableWidget>
#include <QTemporaryDir>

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

}

BENCHMARK(BM_SyncResourcePage)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SyncApplicationPage)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SyncPageTurn)->Unit(benchmark::kMillisecond)->Iterations(benchTiny() ? 2 : 20);

int main(int argc, char *argv[])
{
    return runGuiBenchmarks<QApplication>(argc, argv, [](QtMsgType, const QMessageLogContext &, const QString &) {});
}
