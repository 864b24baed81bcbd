// TZFlashPlay: from the process start to the movie's first frame on screen (under
// Xvfb; the benchmark starts its own when it has no display), one start a repetition,
// the median the figure; and how many stroke-order movies a second the build step
// writes, from reading the stroke data to the written file.
#include "flashplay/StrokeMovie.h"
#include "flashplay/SwfWriter.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QElapsedTimer>
#include <QImage>
#include <QPixmap>
#include <QFile>
#include <QHash>
#include <QProcess>
#include <QScreen>
#include <QTemporaryDir>
#include <QThread>

#include <benchmark/benchmark.h>

#include <unistd.h>

namespace {
bool tiny()
{
    return qEnvironmentVariableIntValue("KOVA_BENCH_TINY") == 1;
}

QString binDir()
{
    return qEnvironmentVariable("KOVA_BIN_DIR", QStringLiteral(KOVA_BIN_DIR_DEFAULT));
}

QByteArray redMovie()
{
    SwfWriter movie(10, QSize(2000, 2000), 12.0);
    movie.setBackgroundColor(QColor(255, 0, 0));
    movie.showFrame();
    return movie.finish();
}

bool isRed(QRgb c)
{
    return qRed(c) > 200 && qGreen(c) < 60 && qBlue(c) < 60;
}

// The movie's area: the window's, above its button row.
QRect movieArea()
{
    const QRect g = QGuiApplication::primaryScreen()->geometry();
    return QRect((g.width() - 480) / 2, (g.height() - 320) / 2, 480, 260);
}

bool redShown()
{
    const QRect area = movieArea();
    const QImage image = QGuiApplication::primaryScreen()->grabWindow(0, area.x(), area.y(), area.width(), area.height()).toImage();
    int red = 0;
    for (int y = 0; y < image.height(); y += 4) {
        for (int x = 0; x < image.width(); x += 4)
            red += isRed(image.pixel(x, y));
    }
    return red > 500;
}

// One line across the middle of the movie's area: small enough to grab every couple of
// milliseconds without taking the player's cores.
bool redInLine()
{
    const QRect area = movieArea();
    const QImage line = QGuiApplication::primaryScreen()->grabWindow(0, area.x(), area.center().y(), area.width(), 1).toImage();
    int red = 0;
    for (int x = 0; x < line.width(); ++x)
        red += isRed(line.pixel(x, 0));
    return red > line.width() / 2;
}

// CPU time in ms the process and all its descendants (the engine's helper processes)
// have used so far.
double treeCpuMs(qint64 root)
{
    QHash<qint64, qint64> parentOf;
    QHash<qint64, double> ticksOf;
    for (const QString &entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        bool number = false;
        const qint64 pid = entry.toLongLong(&number);
        if (!number)
            continue;
        QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        const QByteArray line = stat.readAll();
        const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
        if (fields.size() < 13)
            continue;
        parentOf.insert(pid, fields.at(1).toLongLong());
        ticksOf.insert(pid, fields.at(11).toDouble() + fields.at(12).toDouble());
    }
    double ticks = 0;
    for (auto it = ticksOf.constBegin(); it != ticksOf.constEnd(); ++it) {
        for (qint64 p = it.key(); p > 1; p = parentOf.value(p, 0)) {
            if (p == root) {
                ticks += it.value();
                break;
            }
        }
    }
    return ticks * 1000.0 / double(sysconf(_SC_CLK_TCK));
}

// Set by startOnce: the CPU time of the player and its helpers until the first frame.
double lastCpuMs = -1;

double startOnce(const QString &movie)
{
    QProcess player;
    player.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    player.setProgram(binDir() + QStringLiteral("/TZFlashPlay"));
    player.setArguments({movie});
    QElapsedTimer clock;
    clock.start();
    player.start();
    double seconds = -1;
    while (clock.elapsed() < 30000 && player.state() != QProcess::NotRunning) {
        if (redInLine()) {
            // The frame was on screen once the line's grab came back; it counts when the
            // whole area confirms it.
            const double seen = clock.nsecsElapsed() / 1e9;
            if (redShown()) {
                seconds = seen;
                lastCpuMs = treeCpuMs(player.processId());
                break;
            }
        }
        QThread::msleep(2);
    }
    player.terminate();
    if (!player.waitForFinished(5000))
        player.kill();
    player.waitForFinished();
    // The next start must not see this window.
    QElapsedTimer gone;
    gone.start();
    while (redShown() && gone.elapsed() < 5000)
        QThread::msleep(20);
    return seconds;
}

// The stroke outlines of the first characters of the list; a made-up character when
// the stroke data is not installed.
QList<QPair<QString, QByteArray>> sampleCharacters(int n)
{
    QList<QPair<QString, QByteArray>> out;
    const QString data = QStringLiteral(KOVA_NPM_DIR_DEFAULT) + QStringLiteral("/node_modules/hanzi-writer-data");
    QFile list(QStringLiteral(KOVA_SOURCE_DIR_DEFAULT) + QStringLiteral("/flashplay/strokechars.txt"));
    if (list.open(QIODevice::ReadOnly)) {
        for (const QString &c : StrokeMovie::charactersOfList(list.readAll())) {
            QFile json(data + QLatin1Char('/') + c + QStringLiteral(".json"));
            if (out.size() >= n || !json.open(QIODevice::ReadOnly))
                break;
            out << qMakePair(c, json.readAll());
        }
    }
    if (out.isEmpty()) {
        QStringList strokes;
        for (int i = 0; i < 10; ++i)
            strokes << QStringLiteral("\"M %1 800 Q 500 700 %2 100 C 600 50 700 50 %2 150 L %1 790 Z\"")
                           .arg(100 + 80 * i).arg(150 + 80 * i);
        const QByteArray json = "{\"strokes\": [" + strokes.join(',').toUtf8() + "]}";
        for (int i = 0; i < n; ++i)
            out << qMakePair(QStringLiteral("x%1").arg(i), json);
    }
    return out;
}
}

static void BM_StartToFirstFrame(benchmark::State &state)
{
    if (!QFile::exists(binDir() + QStringLiteral("/ruffle/ruffle.js"))) {
        state.SkipWithError("the Flash emulator is not installed (scripts/install-npm.sh)");
        return;
    }
    QTemporaryDir dir;
    const QString movie = dir.filePath(QStringLiteral("red.swf"));
    QFile file(movie);
    file.open(QIODevice::WriteOnly);
    file.write(redMovie());
    file.close();
    double cpuMs = 0;
    for (auto _ : state) {
        const double seconds = startOnce(movie);
        if (seconds < 0) {
            state.SkipWithError("the movie never showed");
            break;
        }
        state.SetIterationTime(seconds);
        cpuMs += lastCpuMs;
    }
    // The benchmark's own CPU column is the waiting benchmark's.
    state.counters["cpuMs"] = cpuMs / double(qMax<qint64>(1, state.iterations()));
}
BENCHMARK(BM_StartToFirstFrame)
    ->UseManualTime()
    ->Iterations(1)
    ->Repetitions(tiny() ? 1 : 5)
    ->ReportAggregatesOnly(!tiny())
    ->Unit(benchmark::kMillisecond);

// Movies a second as the build step writes them: parse, build, write.
static void BM_StrokeMoviesWritten(benchmark::State &state)
{
    const auto sample = sampleCharacters(tiny() ? 5 : 200);
    QTemporaryDir dir;
    const QString data = dir.filePath(QStringLiteral("data"));
    QDir().mkpath(data);
    QStringList characters;
    for (const auto &c : sample) {
        QFile json(data + QLatin1Char('/') + c.first + QStringLiteral(".json"));
        json.open(QIODevice::WriteOnly);
        json.write(c.second);
        characters << c.first;
    }
    qint64 bytes = 0;
    QDir out(dir.filePath(QStringLiteral("out")));
    for (auto _ : state) {
        state.PauseTiming();
        out.removeRecursively();   // a first build: every movie written
        state.ResumeTiming();
        const StrokeMovie::Outcome outcome = StrokeMovie::writeAll(data, characters, out.path());
        benchmark::DoNotOptimize(outcome.written);
    }
    for (const QString &c : characters)
        bytes += QFileInfo(dir.filePath(QStringLiteral("out/") + c + QStringLiteral(".swf"))).size();
    state.SetItemsProcessed(state.iterations() * characters.size());
    state.counters["bytesPerMovie"] = double(bytes) / characters.size();
}
BENCHMARK(BM_StrokeMoviesWritten)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    // Grabbing the screen needs an X server: without one, run again under Xvfb.
    if (qEnvironmentVariableIsEmpty("DISPLAY") || qgetenv("QT_QPA_PLATFORM") == "offscreen") {
        if (qEnvironmentVariableIsEmpty("KOVA_BENCH_XVFB")) {
            QCoreApplication app(argc, argv);
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            env.insert(QStringLiteral("KOVA_BENCH_XVFB"), QStringLiteral("1"));
            env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
            QProcess again;
            again.setProcessEnvironment(env);
            again.setProcessChannelMode(QProcess::ForwardedChannels);
            QStringList args{QStringLiteral("-a"), QStringLiteral("-n"), QStringLiteral("300"), QStringLiteral("-s"), QStringLiteral("-screen 0 1280x1024x24"),
                             QCoreApplication::applicationFilePath()};
            args << app.arguments().mid(1);
            again.start(QStringLiteral("xvfb-run"), args);
            again.waitForFinished(-1);
            return again.exitStatus() == QProcess::NormalExit ? again.exitCode() : 1;
        }
    }
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
