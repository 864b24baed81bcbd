// The cloud store window against localcloud: time from the click to the window shown and
// to its first page of rows (thumbnails may come later), the cost of building a page of
// 20 rows once its result is there, and QtWebKit's first use, which the first window
// opened in a run pays once.
#include "bench/BenchCloud.h"
#include "bench/BenchDeskFolder.h"
#include "bench/BenchMain.h"
#include "cloud/CloudApi.h"
#include "cloud/MonitorThread.h"
#include "desktop/DeskTopWidget.h"
#include "desktop/InstallProcessManage.h"
#include "main/ProgramGlobals.h"
#include "main/ProgramResources.h"
#include "platform/InstallSettings.h"
#include "platform/RegistryStore.h"
#include "recording/UploadManage.h"
#include "store/CloudStore.h"
#include "store/LoadThread.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFile>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QWebView>

#include <memory>

namespace {

// A fresh application folder with a teacher's panel against the cloud.
class StorePlace
{
public:
    explicit StorePlace(const QString &cloud)
    {
        benchDeskFolder(m_dir, QUrl(cloud).authority().toUtf8());
        registerProgramResources();
        CloudApi::setDomainName(cloud);
        GlobalMonitorThread = &m_monitor;
        GlobalUploadManage = &m_queue;
        GlobalInstallProcessManage = &m_installers;
        desk = std::make_unique<DeskTopWidget>();
        USERINFO user;
        user.clear();
        user.UserID = QStringLiteral("10002");
        user.UserType = QStringLiteral("2");
        desk->setCurrentUser(user);
    }
    ~StorePlace()
    {
        desk.reset();
        GlobalMonitorThread = nullptr;
        GlobalUploadManage = nullptr;
        GlobalInstallProcessManage = nullptr;
    }

    std::unique_ptr<DeskTopWidget> desk;

private:
    QTemporaryDir m_dir;
    MonitorThread m_monitor;
    UploadManage m_queue;
    InstallProcessManage m_installers;
};

bool waitFor(const std::function<bool()> &done, int ms)
{
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > ms)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
}

// What the event loop does right after a page is built: its posted work, and the old
// page's rows, which the table deletes later. Outside an event loop those would never
// go, and the heap and the posted-event queue would grow from one iteration to the next.
void flushPageChange()
{
    QCoreApplication::sendPostedEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void BM_WebKitFirstUse(benchmark::State &state)
{
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        QWebView view;
        view.setHtml(QStringLiteral("<p>x</p>"));
        state.counters["first_use_ms"] = clock.nsecsElapsed() / 1e6;
    }
}

void openStore(benchmark::State &state, const QString &kind)
{
    BenchCloud &cloud = benchCloud();
    if (cloud.url().isEmpty()) {
        state.SkipWithError("localcloud did not start");
        return;
    }
    StorePlace place(cloud.url());
    double shown = 0, firstPage = 0;
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        auto *store = new CloudStore(place.desk.get(), kind);
        store->show();
        QCoreApplication::processEvents();
        shown += clock.nsecsElapsed() / 1e6;
        QTableWidget *first = kind == QLatin1String("app") ? store->m_usualAppTable : store->m_allResTable;
        if (!waitFor([first] { return first->rowCount() > 0; }, 20000)) {
            state.SkipWithError("the first page did not come");
            delete store;
            return;
        }
        firstPage += clock.nsecsElapsed() / 1e6;
        waitFor([store] { return store->firstLoadKind().isEmpty() && !store->loader()->isRunning(); }, 20000);
        store->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    const double n = double(state.iterations());
    state.counters["window_ms"] = shown / n;
    state.counters["first_page_ms"] = firstPage / n;
}

void BM_OpenApplicationStore(benchmark::State &state)
{
    openStore(state, QStringLiteral("app"));
}

void BM_OpenResourceStore(benchmark::State &state)
{
    openStore(state, QStringLiteral("res"));
}

// Building a page of 20 rows once its result is there (the all-resources list), the old
// page's rows deleted as the event loop would.
void BM_BuildResourcePage(benchmark::State &state)
{
    BenchCloud &cloud = benchCloud();
    if (cloud.url().isEmpty()) {
        state.SkipWithError("localcloud did not start");
        return;
    }
    StorePlace place(cloud.url());
    CloudStore store(place.desk.get(), QStringLiteral("res"));
    waitFor([&store] { return store.firstLoadKind().isEmpty() && !store.loader()->isRunning(); }, 20000);
    const QList<RESOURCES_INFO> page = CloudApi::getUserAllRes(QStringLiteral("resource"), QString(), QString(),
                                                               QString(), QString(), QString(), QString(), 20, 1);
    for (auto _ : state) {
        store.sltReadNetAllResourceXml(QStringLiteral("resource"), QString(), QString(), 43, page);
        flushPageChange();
    }
    state.counters["rows"] = page.size();
}

void BM_BuildApplicationPage(benchmark::State &state)
{
    BenchCloud &cloud = benchCloud();
    if (cloud.url().isEmpty()) {
        state.SkipWithError("localcloud did not start");
        return;
    }
    StorePlace place(cloud.url());
    CloudStore store(place.desk.get(), QStringLiteral("app"));
    waitFor([&store] { return store.firstLoadKind().isEmpty() && !store.loader()->isRunning(); }, 20000);
    const QList<APPLICATION> page = CloudApi::getAppPage(0, 20, QStringLiteral("tongyong"), QString(), QString());
    for (auto _ : state) {
        store.sltReadUsualXml(page);
        flushPageChange();
    }
    state.counters["rows"] = page.size();
}


// A period change in the all-resources list: the chain's own work on the GUI thread, the
// time until the narrowed page shows, and how many loads the chain cost; beside it one
// loopback round trip of the same request.
void BM_PeriodChange(benchmark::State &state)
{
    BenchCloud &cloud = benchCloud();
    if (cloud.url().isEmpty()) {
        state.SkipWithError("localcloud did not start");
        return;
    }
    StorePlace place(cloud.url());
    CloudStore store(place.desk.get(), QStringLiteral("res"));
    const auto idle = [&store] {
        return store.firstLoadKind().isEmpty() && !store.loader()->isRunning() && store.pendingListKey().isEmpty()
            && store.m_allresMovieLabel->isHidden();
    };
    waitFor(idle, 20000);
    int loads = 0;
    QObject::connect(store.loader(), &LoadThread::loadNetAllResFinish, [&loads] { ++loads; });
    double gui = 0, page = 0, trip = 0;
    int period = 1;
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        CloudApi::getUserAllRes(QStringLiteral("resource"), QStringLiteral("HAI007"), QString(), QString(), QString(),
                                QString(), QString(), 20, 1);
        trip += clock.nsecsElapsed() / 1e6;
        period = period == 1 ? 2 : 1;
        clock.restart();
        store.m_periodComboBox->setCurrentIndex(period);
        gui += clock.nsecsElapsed() / 1e6;
        if (!waitFor(idle, 20000)) {
            state.SkipWithError("the narrowed page did not come");
            return;
        }
        page += clock.nsecsElapsed() / 1e6;
    }
    const double n = double(state.iterations());
    state.counters["chain_gui_ms"] = gui / n;
    state.counters["narrowed_page_ms"] = page / n;
    state.counters["round_trip_ms"] = trip / n;
    state.counters["loads_per_change"] = loads / n;
}
}

BENCHMARK(BM_WebKitFirstUse)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenApplicationStore)->Unit(benchmark::kMillisecond)->Iterations(benchTiny() ? 1 : 10);
BENCHMARK(BM_OpenResourceStore)->Unit(benchmark::kMillisecond)->Iterations(benchTiny() ? 1 : 10);
BENCHMARK(BM_BuildResourcePage)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BuildApplicationPage)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PeriodChange)->Unit(benchmark::kMillisecond)->Iterations(benchTiny() ? 1 : 20);

int main(int argc, char *argv[])
{
    // The panel and the stores talk a lot on the log; the figures are what counts here.
    return runGuiBenchmarks<QApplication>(argc, argv, [](QtMsgType, const QMessageLogContext &, const QString &) {});
}
