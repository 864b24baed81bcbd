// The desktop panel's two polls: one look at an idle command mailbox, as the panel's
// timer makes it every 2 s (target 0.5 ms of GUI time), and one look for a conference
// window among 100 top-level windows of an X display (target 5 ms). Without $DISPLAY
// it starts an Xvfb of its own.
#include "bench/BenchDeskFolder.h"
#include "bench/BenchDisplay.h"
#include "bench/BenchMain.h"
#include "cloud/CloudApi.h"
#include "cloud/MonitorThread.h"
#include "desktop/CommandMailbox.h"
#include "desktop/DeskTopWidget.h"
#include "desktop/WebexWindows.h"
#include "platform/SharedSegment.h"
#include "platform/TopLevelWindows.h"
#include "recording/UploadManage.h"

#include <QApplication>
#include <QSharedMemory>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>

#include <memory>
#include <vector>

namespace {

bool benchMailboxTiny()
{
    return qEnvironmentVariable("KOVA_BENCH_TINY") == QLatin1String("1");
}

// Arg 1: the block exists and holds the acknowledgement; 0: nobody made it.
void BM_IdleMailboxPoll(benchmark::State &state)
{
    QTemporaryDir dir;
    benchDeskFolder(dir, "127.0.0.1:1");
    CloudApi::setDomainName(QStringLiteral("http://127.0.0.1:1"));
    MonitorThread monitor;
    UploadManage queue;
    GlobalMonitorThread = &monitor;
    GlobalUploadManage = &queue;
    QSharedMemory box(SharedSegment::key(QLatin1String(CommandMailbox::Name)));
    if (state.range(0)) {
        if (!SharedSegment::create(box, CommandMailbox::Bytes)) {
            state.SkipWithError("the mailbox could not be made");
            return;
        }
        CommandMailbox::writeBlock(static_cast<char *>(box.data()), box.size(), CommandMailbox::Ack);
    }
    {
        DeskTopWidget desk;
        desk.mailboxTimer()->stop();
        for (auto _ : state)
            desk.ReceiveCmdSlot();
    }
    GlobalMonitorThread = nullptr;
    GlobalUploadManage = nullptr;
}

void BM_ConferenceWindowLook(benchmark::State &state)
{
    std::vector<std::unique_ptr<QWidget>> windows;
    for (int i = 0; i < int(state.range(0)); ++i) {
        auto window = std::make_unique<QWidget>();
        window->setWindowTitle(QStringLiteral("Lesson window %1").arg(i));
        window->resize(40, 30);
        window->show();
        windows.push_back(std::move(window));
    }
    QCoreApplication::processEvents();
    X11WindowEnumerator enumerator;
    int seen = 0;
    enumerator.enumWindows([&seen](const TopLevelWindow &, qintptr) {
        ++seen;
        return true;
    });
    for (auto _ : state) {
        WebexFound = false;
        enumerator.enumWindows(findWebexWindow);
        benchmark::DoNotOptimize(WebexFound);
    }
    state.counters["windows"] = seen;
}

}

BENCHMARK(BM_IdleMailboxPoll)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond)
    ->Iterations(benchMailboxTiny() ? 1 : 2000);
BENCHMARK(BM_ConferenceWindowLook)->Arg(100)->Unit(benchmark::kMillisecond)
    ->Iterations(benchMailboxTiny() ? 1 : 200);

int main(int argc, char *argv[])
{
    // The windows are real X windows: the display comes before the application, which
    // must not be an offscreen one.
    BenchDisplay display(1280, 1024);
    qputenv("QT_QPA_PLATFORM", "xcb");
    return runGuiBenchmarks<QApplication>(argc, argv);
}
