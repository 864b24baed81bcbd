// Cold start of TZDesk to its first shown window: a fresh working folder and fresh
// shared-memory names for every start, timed from the process start to the desktop
// panel's first show. Each repetition is one start; the median is the figure.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {
bool tiny()
{
    return qEnvironmentVariableIntValue("KOVA_BENCH_TINY") == 1;
}

double startOnce(int run)
{
    QTemporaryDir work;
    QProcess program;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("KOVA_PROMPT_AUTO"), QStringLiteral("1"));
    env.insert(QStringLiteral("KOVA_SHM_PREFIX"),
               QStringLiteral("cold%1x%2").arg(QCoreApplication::applicationPid()).arg(run));
    env.insert(QStringLiteral("KOVA_REGISTRY_ROOT"), work.path() + QStringLiteral("/registry"));
    program.setProcessEnvironment(env);
    program.setWorkingDirectory(work.path());
    program.setProcessChannelMode(QProcess::MergedChannels);
    const QString bin = qEnvironmentVariable("KOVA_BIN_DIR", QStringLiteral(KOVA_BIN_DIR_DEFAULT));
    program.setProgram(bin + QStringLiteral("/TZDesk"));

    QElapsedTimer clock;
    clock.start();
    program.start();
    QByteArray seen;
    double seconds = -1;
    while (clock.elapsed() < 30000 && program.state() != QProcess::NotRunning) {
        if (program.waitForReadyRead(50))
            seen += program.readAll();
        if (seen.contains("[startup] shown")) {
            seconds = clock.nsecsElapsed() / 1e9;
            break;
        }
    }
    program.kill();
    program.waitForFinished();
    return seconds;
}
}

static void BM_ColdStartToFirstWindow(benchmark::State &state)
{
    static int run = 0;
    for (auto _ : state) {
        const double seconds = startOnce(++run);
        if (seconds < 0) {
            state.SkipWithError("TZDesk did not show its first window");
            break;
        }
        state.SetIterationTime(seconds);
    }
}
BENCHMARK(BM_ColdStartToFirstWindow)
    ->UseManualTime()
    ->Iterations(1)
    ->Repetitions(tiny() ? 1 : 9)
    ->ReportAggregatesOnly(!tiny())
    ->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
