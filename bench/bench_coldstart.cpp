// Cold start of TZDesk to its first shown window: a fresh working folder and fresh
// shared-memory names for every start, timed from the process start to the desktop
// panel's first show. Each repetition is one start; the median is the figure.
#include "BenchCloud.h"
#include "cloud/dataBaseConn.h"
#include "main/ProgramGlobals.h"
#include "main/ProgramResources.h"
#include "tests/support/ProgramSegments.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>
#include <QSqlQuery>
#include <QThread>
#include <QUrl>

#include <benchmark/benchmark.h>

#include <unistd.h>

namespace {
bool tiny()
{
    return qEnvironmentVariableIntValue("KOVA_BENCH_TINY") == 1;
}

// The program's own anonymous memory in kB, as the kernel's summary of its mappings
// counts it; -1 where there is no such summary.
double anonymousKb(qint64 pid)
{
    QFile rollup(QStringLiteral("/proc/%1/smaps_rollup").arg(pid));
    if (!rollup.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : rollup.readAll().split('\n')) {
        if (line.startsWith("Anonymous:"))
            return line.mid(10).trimmed().split(' ').value(0).toDouble();
    }
    return -1;
}

// CPU time the program's threads have used so far, in ms; -1 where unknown.
double processCpuMs(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray line = stat.readAll();
    // The fields after the command name, which may hold spaces, start after its ')'.
    const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
    if (fields.size() < 13)
        return -1;
    const double ticks = fields.at(11).toDouble() + fields.at(12).toDouble();
    return ticks * 1000.0 / double(sysconf(_SC_CLK_TCK));
}

// Set by mappedLibraries: whether QtWebKit was among them (it is loaded on first use).
double lastWebKit = -1;

// The shared libraries the program has mapped, counted by file; -1 where unknown.
double mappedLibraries(qint64 pid)
{
    QFile maps(QStringLiteral("/proc/%1/maps").arg(pid));
    if (!maps.open(QIODevice::ReadOnly))
        return -1;
    QSet<QByteArray> files;
    for (const QByteArray &line : maps.readAll().split('\n')) {
        const int slash = line.indexOf('/');
        if (slash > 0 && line.indexOf(".so", slash) > 0)
            files.insert(line.mid(slash));
    }
    lastWebKit = 0;
    for (const QByteArray &file : files)
        lastWebKit = file.contains("libQt5WebKit") ? 1 : lastWebKit;
    return files.size();
}

// Set by startOnce: the anonymous memory 3 s after the first window was shown.
double lastAnonymousKb = -1;
// Set by startOnce: the program's CPU time until its first window, and why a start
// failed (the program's last output).
double lastCpuMs = -1;
double lastLibraries = -1;
QString lastFailure;

// programFolder: a folder holding its own copy of TZDesk (the default: the build's).
double startOnce(int run, bool measureMemory = false, const QString &programFolder = QString())
{
    QTemporaryDir work;
    QProcess program;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Offscreen unless a platform was chosen (xcb under Xvfb shows what X11 loads).
    if (!env.contains(QStringLiteral("QT_QPA_PLATFORM")))
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("KOVA_PROMPT_AUTO"), QStringLiteral("1"));
    const QString prefix = QStringLiteral("cold%1x%2").arg(QCoreApplication::applicationPid()).arg(run);
    env.insert(QStringLiteral("KOVA_SHM_PREFIX"), prefix);
    env.insert(QStringLiteral("KOVA_REGISTRY_ROOT"), work.path() + QStringLiteral("/registry"));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), work.path() + QStringLiteral("/config"));
    program.setProcessEnvironment(env);
    program.setWorkingDirectory(work.path());
    program.setProcessChannelMode(QProcess::MergedChannels);
    const QString bin = qEnvironmentVariable("KOVA_BIN_DIR", QStringLiteral(KOVA_BIN_DIR_DEFAULT));
    program.setProgram((programFolder.isEmpty() ? bin : programFolder) + QStringLiteral("/TZDesk"));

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
            lastCpuMs = processCpuMs(program.processId());
            lastLibraries = mappedLibraries(program.processId());
            break;
        }
    }
    if (seconds < 0) {
        seen += program.readAll();
        lastFailure = QStringLiteral("TZDesk did not show its first window (%1; last output: %2)")
                          .arg(program.state() == QProcess::NotRunning
                                   ? QStringLiteral("ended with %1").arg(program.exitCode())
                                   : QStringLiteral("still running after 30 s"),
                               QString::fromLocal8Bit(seen.right(400)).simplified());
    }
    if (measureMemory && seconds >= 0) {
        QThread::msleep(3000);
        lastAnonymousKb = anonymousKb(program.processId());
    }
    program.kill();
    program.waitForFinished();
    // A killed program leaves its segments; the system's table of them is small.
    releaseProgramSegments(prefix);
    return seconds;
}
}

// One start an iteration, timed to the first window; the program's own CPU time until
// then is the counter "cpuMs" (the benchmark's CPU column is the waiting benchmark's),
// the shared libraries it has mapped by then "libs", 1 in "webkit" where QtWebKit was one.
void timeStarts(benchmark::State &state, int *run, const QString &programFolder = QString())
{
    double cpuMs = 0;
    int counted = 0;
    for (auto _ : state) {
        lastLibraries = -1;
        const double seconds = startOnce(++*run, false, programFolder);
        if (seconds < 0) {
            state.SkipWithError(qPrintable(lastFailure));
            break;
        }
        state.SetIterationTime(seconds);
        if (lastCpuMs >= 0) {
            cpuMs += lastCpuMs;
            ++counted;
        }
        if (lastLibraries >= 0) {
            state.counters["libs"] = lastLibraries;
            state.counters["webkit"] = lastWebKit;
        }
    }
    if (counted > 0)
        state.counters["cpuMs"] = cpuMs / counted;
}

static void BM_ColdStartToFirstWindow(benchmark::State &state)
{
    static int run = 0;
    timeStarts(state, &run);
}
BENCHMARK(BM_ColdStartToFirstWindow)
    ->UseManualTime()
    ->Iterations(1)
    ->Repetitions(tiny() ? 1 : 9)
    ->ReportAggregatesOnly(!tiny())
    ->Unit(benchmark::kMillisecond);

// The program's own anonymous memory 3 s after its first window, in MB.
static void BM_AnonymousMemoryAfterStart(benchmark::State &state)
{
    static int run = 1000;
    double total = 0;
    int counted = 0;
    for (auto _ : state) {
        if (startOnce(++run, !tiny()) < 0) {
            state.SkipWithError(qPrintable(lastFailure));
            break;
        }
        if (lastAnonymousKb >= 0) {
            total += lastAnonymousKb;
            ++counted;
        }
    }
    if (counted > 0)
        state.counters["anonMB"] = total / counted / 1024.0;
}
BENCHMARK(BM_AnonymousMemoryAfterStart)->Iterations(tiny() ? 1 : 3)->Unit(benchmark::kMillisecond);

// Start to the panel shown once localcloud answered the start-up update check: a
// program folder of its own whose portal is the cloud and whose client row the check
// asks about.
static void BM_ColdStartWithUpdateCheck(benchmark::State &state)
{
    BenchCloud cloud;
    QTemporaryDir folder;
    const QString bin = qEnvironmentVariable("KOVA_BIN_DIR", QStringLiteral(KOVA_BIN_DIR_DEFAULT));
    // The program loads the web-service library from beside itself.
    const auto placed = [&](const QString &name) {
        const QString from = bin + QLatin1Char('/') + name;
        const QString to = folder.filePath(name);
        return ::link(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0
            || QFile::copy(from, to);
    };
    if (cloud.url().isEmpty() || !placed(QStringLiteral("TZDesk"))
        || (QFile::exists(bin + QStringLiteral("/libTessaron_NetInterface.so"))
            && !placed(QStringLiteral("libTessaron_NetInterface.so")))) {
        state.SkipWithError("no localcloud or no TZDesk");
        return;
    }
    QFile domain(folder.filePath(QStringLiteral("DOMAINNAME.ini")));
    if (!domain.open(QIODevice::WriteOnly) || domain.write(QUrl(cloud.url()).authority().toUtf8()) < 0) {
        state.SkipWithError("no DOMAINNAME.ini");
        return;
    }
    domain.close();
    AppDirPath = folder.path();
    registerProgramResources();
    {
        dataBaseConn conn;
        QSqlQuery row(conn.database());
        row.prepare(QStringLiteral("insert into MNG_APPS_LIST(APP_ID,USER_NAME,APP_NAME,VERSION,FLAG) "
                                   "values(?,'default','TZDesk',?,'1')"));
        row.addBindValue(ClientAppId);
        row.addBindValue(AppVersion);
        if (!row.exec()) {
            state.SkipWithError("no client row");
            return;
        }
    }
    static int run = 2000;
    timeStarts(state, &run, folder.path());
}
BENCHMARK(BM_ColdStartWithUpdateCheck)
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
