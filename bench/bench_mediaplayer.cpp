// The CPU the desktop program spends while the media player window plays a clip with
// the real player (no video or sound device): the answer loop runs the whole time.
// Argument: the least time between two position queries (0 = as fast as the player answers).
#include "bench/BenchMain.h"
#include "desktop/PlayMainWin.h"
#include "main/ProgramGlobals.h"
#include "platform/InstallSettings.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>

#include <ctime>

// A clip made by ffmpeg is played in a PlayMainWin while the share of one core used by this
// process is measured over a fixed stretch. Settings and working folder are moved to a temporary
// place and the query interval is set before the window exists; then the window plays, settles for
// a second and is timed. On Linux std::clock leaves out the running child player's time, so the
// figure covers the window's side.
static bool benchMediaPlayerClip(const QString &path, int seconds)
{
    QProcess ffmpeg;
    ffmpeg.start(QStringLiteral("ffmpeg"),
                 {"-v", "error", "-y", "-f", "lavfi", "-i",
                  QStringLiteral("testsrc=size=320x240:rate=25:duration=%1").arg(seconds), "-f", "lavfi", "-i",
                  QStringLiteral("sine=frequency=440:duration=%1").arg(seconds), "-c:v", "mpeg4", "-c:a", "mp2",
                  "-shortest", path});
    // A start failure or a run over two minutes makes waitForFinished false; a nonzero exit code
    // also counts as no clip.
    return ffmpeg.waitForFinished(120000) && ffmpeg.exitCode() == 0;
}

static void BM_PlayerCpuWhilePlaying(benchmark::State &state)
{
    const bool tiny = qEnvironmentVariableIsSet("KOVA_BENCH_TINY");
    const int seconds = tiny ? 1 : 10;
    QTemporaryDir dir;
    const QString previous = QDir::currentPath();
    QDir::setCurrent(dir.path());
    InstallSettings::setFilePath(dir.filePath(QStringLiteral("TZDesk.conf")));
    {
        // The inner block ends the QSettings object, which writes the values to disk before the
        // window is created.
        QSettings settings(dir.filePath(QStringLiteral("TZDesk.conf")), QSettings::IniFormat);
        settings.setValue(QStringLiteral("PlayerVideoOutput"), QStringLiteral("null"));
        settings.setValue(QStringLiteral("PlayerAudioOutput"), QStringLiteral("null"));
    }
    const QString clip = dir.filePath(QStringLiteral("clip.avi"));
    // The clip outlasts the session: 10 measured seconds plus 1 to settle use 11 of its 14.
    if (!benchMediaPlayerClip(clip, seconds + 4)) {
        state.SkipWithError("ffmpeg could not make the clip");
        return;
    }
    PlayMainWin::setQueryInterval(int(state.range(0)));
    double cpuPercent = 0, answersPerSecond = 0;
    for (auto _ : state) {
        PlayMainWin window;
        int answers = 0;
        window.SlotPlayBtn(clip);
        // first() needs a non-empty list, so this follows SlotPlayBtn. One signal may carry
        // several answers, so batches are counted.
        QObject::connect(window.players().first(), &QProcess::readyReadStandardOutput, [&answers] { ++answers; });
        // The player's own start-up is not the loop's cost.
        QEventLoop settle;
        QTimer::singleShot(1000, &settle, &QEventLoop::quit);
        settle.exec();
        answers = 0;
        const std::clock_t cpuBefore = std::clock();
        QElapsedTimer wall;
        wall.start();
        QEventLoop loop;
        QTimer::singleShot(seconds * 1000, &loop, &QEventLoop::quit);
        loop.exec();
        const double cpu = double(std::clock() - cpuBefore) / CLOCKS_PER_SEC;
        const double elapsed = wall.nsecsElapsed() / 1e9;
        // Half a second of CPU over 10 seconds gives 5; several busy threads can push it past 100.
        cpuPercent = 100.0 * cpu / elapsed;
        answersPerSecond = answers / elapsed;
        window.SlotStopBtn();
    }
    state.counters["cpu_percent_of_core"] = cpuPercent;
    state.counters["answer_batches_per_s"] = answersPerSecond;
    state.counters["seconds"] = seconds;
    PlayMainWin::setQueryInterval(100, 1000);
    InstallSettings::setFilePath(QString());
    QDir::setCurrent(previous);
}
BENCHMARK(BM_PlayerCpuWhilePlaying)->Arg(0)->Arg(100)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char *argv[])
{
    return runGuiBenchmarks<QApplication>(argc, argv);
}
