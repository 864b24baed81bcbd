// A click on an installed application tile until its process has started and the wait
// bar shows (target: 30 ms).
#include "BenchMain.h"

#include "desktop/MenuButton.h"
#include "desktop/MyAppWin.h"
#include "desktop/ProcessManage.h"
#include "main/ProgramGlobals.h"
#include "platform/InstallSettings.h"
#include "tools/waitAppBar.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QMouseEvent>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

namespace {

// sendEvent returns only after the tile has handled the event, so both handlers have run in full
// when this returns.
void benchAppTileClick(MenuButton *tile)
{
    const QPoint at(29, 40);
    QMouseEvent press(QEvent::MouseButtonPress, at, tile->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, at, tile->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(tile, &press);
    QApplication::sendEvent(tile, &release);
}

}

// Clicks a tile whose program is a small script in a temporary folder and watches the process
// registered as "a1". The library may call this function several times per argument, so each call
// sets up the globals it needs and resets the shared pointer, check delay and settings path at its
// end.
static void BM_AppTileClickToStarted(benchmark::State &state)
{
    QTemporaryDir dir;
    AppDirPath = QFileInfo(dir.path()).canonicalFilePath();
    InstallSettings::setFilePath(AppDirPath + QStringLiteral("/TZDesk.conf"));
    ScreenWidth = 1280;
    ScreenHeight = 1024;
    QDir().mkpath(AppDirPath + QStringLiteral("/画图板"));
    const QString script = AppDirPath + QStringLiteral("/画图板/run.sh");
    {
        // The inner scope closes the file, so the script is complete and no longer open for
        // writing when it is run.
        QFile file(script);
        file.open(QIODevice::WriteOnly);
        // exec replaces the shell with sleep, so killing the process ends the sleep itself, and 60
        // seconds far outlasts the 5-second wait below.
        file.write("#!/bin/sh\nexec sleep 60\n");
    }
    QFile::setPermissions(script, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    ProcessManage processes;
    GlobalProcessManage = &processes;
    // The same key is given to the tile below, so this is the process whose state the rounds
    // follow.
    QProcess *process = processes.addProcess(QStringLiteral("a1"));
    MyAppWin page(nullptr);
    page.show();
    // Past the bench's time: the start check never runs within a round.
    MenuButton::setStartCheckMs(3600 * 1000);
    auto *tile = new MenuButton(QStringLiteral("10002"), QPixmap(), QPixmap(), QStringLiteral("画图板"),
                                QString(), QStringLiteral("画图板\\run.sh"), QStringLiteral("--lesson,7"),
                                QStringLiteral("a1"), 1, 25, 6, &page, QString(), 1, 0, true, 1, QString());
    tile->show();

    // With "handler" only the click's own handling counts (the GUI thread's share); the
    // wait for the child's exec is paused out.
    const bool handlerOnly = state.range(0) == 1;
    int failed = 0;
    for (auto _ : state) {
        benchAppTileClick(tile);
        if (handlerOnly)
            state.PauseTiming();
        QElapsedTimer limit;
        limit.start();
        // Ends once the process runs, after 5 seconds, or at once if it is not running, which
        // covers both a click that started nothing and a failed start. Events are handled in
        // slices of about 1 ms so that the start can be noticed.
        while (process->state() != QProcess::Running && limit.elapsed() < 5000) {
            if (process->state() == QProcess::NotRunning)
                break;
            QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
        }
        // A round counts as good only if the process runs and the wait bar is visible.
        if (process->state() != QProcess::Running || !tile->waitBar() || !tile->waitBar()->isVisible())
            ++failed;
        if (!handlerOnly)
            state.PauseTiming();
        // Waiting for the end brings the process back to not running, so the next click starts it
        // afresh; this and stopping the timer stay outside the measured time.
        process->kill();
        process->waitForFinished(5000);
        tile->checkTimer()->stop();
        state.ResumeTiming();
    }
    // A total over the rounds, not an average; anything above 0 means the timings include clicks
    // that did not work.
    state.counters["failed"] = failed;
    // The tile is deleted while its page, the process list and the global pointer are still valid.
    delete tile;
    processes.killAll();
    GlobalProcessManage = nullptr;
    MenuButton::setStartCheckMs(MenuButton::DefaultStartCheckMs);
    InstallSettings::setFilePath(QString());
}
// Argument 0 times the click up to the running process and visible bar; 1 times the two event
// handlers alone.
BENCHMARK(BM_AppTileClickToStarted)->Unit(benchmark::kMillisecond)->Arg(0)->Arg(1)->ArgName("handler");

int main(int argc, char *argv[])
{
    return runGuiBenchmarks<QApplication>(argc, argv);
}
