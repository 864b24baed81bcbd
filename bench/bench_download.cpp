// Downloads and unpacking on loopback against localcloud:
//  - five files at once through NetDLFiles against curl --parallel on the same addresses;
//  - a child process downloading one file, killed (SIGKILL) at random points and resumed
//    each time, must end with exactly the server's bytes;
//  - a large archive through extractArchive (its listing check included) against 7z x.
// KOVA_BENCH_TINY=1 shrinks every size so CI only checks that it still runs.
#include "bench/BenchCloud.h"
#include "download/NetDLFiles.h"
#include "download/extractArchive.h"
#include "main/ProgramGlobals.h"
#include "main/ProgramResources.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <random>

#include <unistd.h>

namespace {

// Gives only the path, with the wanted size as the file name. BM_KillAndResume needs it both
// inside the address and, without the host, as the path of its fault rule.
QString blob(qint64 size)
{
    return QStringLiteral("/files/blob/%1.bin").arg(size);
}

bool curlAvailable()
{
    return runBenchProgram(QStringLiteral("curl"), {QStringLiteral("--version")}, 10000) == 0;
}

// Five transfers on the GUI thread's event loop; seconds until all are over, -1 on failure.
double fiveThroughNetDLFiles(const QStringList &urls, const QString &folder)
{
    // The transfers stay owned here until the function returns. When the vector grows it moves
    // only the pointers, so the connected objects keep their addresses.
    std::vector<std::unique_ptr<NetDLFiles>> transfers;
    int over = 0;
    int failed = 0;
    QElapsedTimer clock;
    clock.start();
    for (int i = 0; i < urls.size(); ++i) {
        auto transfer = std::make_unique<NetDLFiles>();
        // Connected before startDownload, so a signal sent while the transfer is starting is
        // counted too.
        QObject::connect(transfer.get(), &NetDLFiles::sigDownloadOver, [&over] { ++over; });
        QObject::connect(transfer.get(), &NetDLFiles::sigDownloadError, [&failed] { ++failed; });
        transfer->startDownload(urls.at(i), false, folder + QStringLiteral("/ours%1.bin").arg(i),
                                QString::number(i), QString(), true);
        transfers.push_back(std::move(transfer));
    }
    // A failed transfer counts towards the end as well: four over and one failed make five and end
    // the wait, and the function then returns -1. WaitForMoreEvents sleeps between events instead
    // of spinning, so the waiting takes no CPU from the transfers.
    while (over + failed < urls.size())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    const double seconds = clock.nsecsElapsed() / 1e9;
    return failed == 0 ? seconds : -1;
}

// The child of the kill-and-resume run: one NetDLFiles transfer, exit 0 when it is over.
int childDownload(const QString &url, bool resume, const QString &path, int argc, char **argv)
{
    // The child branch of main makes no application object, so this is the process's only one.
    QCoreApplication app(argc, argv);
    NetDLFiles transfer;
    QObject::connect(&transfer, &NetDLFiles::sigDownloadOver, &app, [] { QCoreApplication::exit(0); });
    QObject::connect(&transfer, &NetDLFiles::sigDownloadError, &app, [](QString, QString error) {
        qWarning("%s", qPrintable(error));
        QCoreApplication::exit(1);
    });
    // A false return ends the child with exit code 1 before the event loop is entered; after a
    // good start the two signal handlers end the loop.
    if (!transfer.startDownload(url, resume, path, QStringLiteral("child"), QString(), false))
        return 1;
    return app.exec();
}

} // namespace

static void BM_FiveFilesAtOnce(benchmark::State &state)
{
    if (benchCloud().url().isEmpty() || !curlAvailable()) {
        state.SkipWithError("localcloud or curl missing");
        return;
    }
    // Each address asks for one byte less than the one before, 67108864 down to 67108860 at full
    // size, which makes five different files.
    const qint64 size = benchTiny() ? 256 * 1024 : 64 * 1024 * 1024;
    QStringList urls;
    for (int i = 0; i < 5; ++i)
        urls << benchCloud().url() + blob(size - i);
    // Counts five files of the full size, 335.5 MB for 64 MiB each, and ignores the 10 bytes the
    // shorter ones lack. Both sides use the same figure, so the ratio does not depend on it.
    const double megabytes = 5.0 * double(size) / 1e6;
    double oursBest = 0, curlBest = 0;
    bool oursFirst = true;
    for (auto _ : state) {
        QTemporaryDir folder;
        // Flipped before its first use, so the first iteration runs curl first; of five iterations
        // curl leads in the 1st, 3rd and 5th.
        oursFirst = !oursFirst;   // neither side always meets a warm server
        double oursSeconds = oursFirst ? fiveThroughNetDLFiles(urls, folder.path()) : 0;
        const double curlSeconds = benchCurlFetch(urls, folder.path(), {QStringLiteral("--parallel"), QStringLiteral("--parallel-max"), QStringLiteral("5")});
        if (!oursFirst)
            oursSeconds = fiveThroughNetDLFiles(urls, folder.path());
        // Checked before the rates are worked out, since the -1 of a failed side would otherwise
        // be taken for a time.
        if (curlSeconds < 0 || oursSeconds < 0) {
            state.SkipWithError("a download failed");
            return;
        }
        // The comparison lies outside both timings, so reading ten files back costs neither side
        // anything.
        for (int i = 0; i < 5; ++i) {
            if (!benchSameBytes(folder.filePath(QStringLiteral("ours%1.bin").arg(i)),
                           folder.filePath(QStringLiteral("curl%1.bin").arg(i)))) {
                state.SkipWithError("NetDLFiles and curl fetched different bytes");
                return;
            }
        }
        // Only the NetDLFiles time becomes the benchmark's own time; curl shows up in the counters
        // alone.
        state.SetIterationTime(oursSeconds);
        oursBest = std::max(oursBest, megabytes / oursSeconds);
        curlBest = std::max(curlBest, megabytes / curlSeconds);
    }
    // Each side reports its fastest iteration, so the ratio may set two different iterations
    // against each other.
    state.counters["ours_MBps"] = oursBest;
    state.counters["curl_MBps"] = curlBest;
    state.counters["ratio"] = oursBest / curlBest;
}
BENCHMARK(BM_FiveFilesAtOnce)->UseManualTime()->Iterations(benchTiny() ? 1 : 5)->Unit(benchmark::kMillisecond);

static void BM_KillAndResume(benchmark::State &state)
{
    if (benchCloud().url().isEmpty() || !curlAvailable()) {
        state.SkipWithError("localcloud or curl missing");
        return;
    }
    const qint64 size = benchTiny() ? 1024 * 1024 : 32 * 1024 * 1024;
    const int kills = benchTiny() ? 3 : 20;
    const QString path = blob(size);
    const QString url = benchCloud().url() + path;
    QTemporaryDir folder;
    // Fetched before the fault is set, so the reference comes at full speed and in one piece.
    const QString reference = folder.filePath(QStringLiteral("reference.bin"));
    if (runBenchProgram(QStringLiteral("curl"), {QStringLiteral("-s"), QStringLiteral("--fail"), QStringLiteral("-o"),
                                            reference, url}) != 0) {
        state.SkipWithError("reference download failed");
        return;
    }
    // Slow the file down so the kills fall inside the transfer, not after it.
    const int piece = benchTiny() ? 16384 : 65536;
    benchCloud().setFault(QStringLiteral("function=files&path=%1&kind=trickle&after=%2&interval=2").arg(path).arg(piece));

    // The fixed seed repeats the same kill points from one run of the benchmark to the next.
    std::mt19937 random(20261217u);
    // At 32 MiB the points fall between about 671 kB and 31.9 MB: some bytes are there before the
    // first kill, and at least 5% is left for the last child.
    std::uniform_real_distribution<double> share(0.02, 0.95);
    int exact = 0;
    for (auto _ : state) {
        std::vector<qint64> points;
        for (int i = 0; i < kills; ++i)
            points.push_back(qint64(share(random) * double(size)));
        // The points must rise, because each child goes on with the file the one before it left. A
        // smaller point after a larger one would already be passed, and that child would be killed
        // at once.
        std::sort(points.begin(), points.end());
        const QString target = folder.filePath(QStringLiteral("child.bin"));
        // A file left from before would count towards the first kill point.
        QFile::remove(target);
        QElapsedTimer clock;
        clock.start();
        int killed = 0;
        // One round more than there are kills: with 20 kills, 21 children run, the first starting
        // fresh and the last left to finish.
        for (int round = 0; round <= kills; ++round) {
            QProcess child;
            child.setProcessChannelMode(QProcess::ForwardedChannels);
            child.start(QCoreApplication::applicationFilePath(),
                        {QStringLiteral("--child-download"), url, round == 0 ? QStringLiteral("fresh") : QStringLiteral("resume"),
                         target});
            // Until the start is confirmed the state is Starting, not Running, and both checks
            // below would pass this round by without a kill.
            child.waitForStarted();
            if (round < kills) {
                // QFileInfo is made anew at each look because it caches the size. A target that
                // does not exist yet has size 0, so the wait goes on.
                while (child.state() == QProcess::Running && QFileInfo(target).size() < points[size_t(round)])
                    QThread::usleep(300);
                if (child.state() == QProcess::Running) {
                    child.kill();   // SIGKILL
                    ++killed;
                }
            }
            // The old child must be gone before the next one opens the same target. Its exit code
            // is not looked at; the byte comparison after the last round decides.
            child.waitForFinished(600000);
        }
        // The time covers all rounds, process starts and polling included, but not the comparison
        // that follows.
        state.SetIterationTime(clock.nsecsElapsed() / 1e9);
        exact = benchSameBytes(target, reference) ? 1 : 0;
        state.counters["kills"] = killed;
    }
    // The fault belongs to the path, so it is taken off again for later requests of the same file.
    benchCloud().setFault(QStringLiteral("function=files&path=%1&kind=none").arg(path));
    state.counters["exact"] = exact;
    if (!exact)
        state.SkipWithError("the resumed file differs from the server's bytes");
}
BENCHMARK(BM_KillAndResume)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

// Arg 0: a stored archive of random bytes, the worst case for the fixed cost of the
// listing (one more 7z run); arg 1: LZMA2 over half-compressible files, like a package.
static void BM_ExtractArchive(benchmark::State &state)
{
    const bool compressed = state.range(0) == 1;
    const qint64 archiveBytes = benchTiny() ? 2 * 1024 * 1024 : 200 * 1024 * 1024;
    // About half of the compressed input packs away, so twice the input, 400 MiB at full size,
    // gives an archive near the 200 MiB of the stored one.
    const qint64 total = compressed ? archiveBytes * 2 : archiveBytes;
    // In memory when the machine has it, so the disk's write-back does not decide.
    const bool inMemory = QFileInfo(QStringLiteral("/dev/shm")).isWritable();
    const QString base = inMemory ? QStringLiteral("/dev/shm") : QDir::currentPath();
    QTemporaryDir work(base + QStringLiteral("/bench-extract-XXXXXX"));
    const QString source = work.filePath(QStringLiteral("source/pkg"));
    QDir().mkpath(source);
    std::mt19937_64 random(7);
    const int files = 40;
    for (int f = 0; f < files; ++f) {
        QFile out(source + QStringLiteral("/part%1.bin").arg(f));
        out.open(QIODevice::WriteOnly);
        QByteArray block(1 << 20, Qt::Uninitialized);
        // At full size each file is 5 blocks, or 10 for the compressed case. In the tiny run a
        // file is smaller than a block, 52428 bytes for the stored archive, and the write below
        // cuts the block to fit.
        for (qint64 written = 0; written < total / files; written += block.size()) {
            auto *words = reinterpret_cast<quint64 *>(block.data());
            // Of a block's 131072 words the compressed case draws 65536 at random. The others
            // repeat the first 64 words, a 512-byte pattern that LZMA2 packs to almost nothing.
            const int randomWords = compressed ? block.size() / 16 : block.size() / 8;
            for (int i = 0; i < block.size() / 8; ++i)
                words[i] = i < randomWords ? random() : words[i % 64];
            out.write(block.constData(), qMin<qint64>(block.size(), total / files - written));
        }
    }
    const QString archive = work.filePath(QStringLiteral("pkg.7z"));
    QProcess pack;
    // Packing from inside the source folder stores the names relative to it, as pkg/part0.bin.
    pack.setWorkingDirectory(work.filePath(QStringLiteral("source")));
    pack.setStandardOutputFile(QProcess::nullDevice());
    pack.start(QStringLiteral("7z"), {QStringLiteral("a"), compressed ? QStringLiteral("-mx=1") : QStringLiteral("-mx=0"),
                                      QStringLiteral("-mmt=2"), archive, QStringLiteral("pkg")});
    if (!pack.waitForFinished(600000) || pack.exitCode() != 0) {
        state.SkipWithError("7z could not make the archive");
        return;
    }
    // The archive is all that is needed from here on; under /dev/shm the sources would go on
    // taking up memory.
    QDir(work.filePath(QStringLiteral("source"))).removeRecursively();
    AppDirPath = work.path();
    ensureSevenZipTools();

    // Rates are measured on the packed size, not on the bytes written out, so compare the two
    // archive kinds with care.
    const double megabytes = double(QFileInfo(archive).size()) / 1e6;
    const QString plainTarget = work.filePath(QStringLiteral("plain"));
    const QString oursTarget = work.filePath(QStringLiteral("ours"));
    // Each run starts with nothing dirty to write back, and the order alternates.
    const auto timed = [&](bool ours) {
        // The last run's tree is deleted and, on a disk, written back before the clock starts, so
        // neither side pays for the other's leftovers.
        const QString target = ours ? oursTarget : plainTarget;
        QDir(target).removeRecursively();
        if (!inMemory)
            ::sync();
        QElapsedTimer clock;
        clock.start();
        const int result = ours ? extractArchive(archive, target)
                                : runBenchProgram(QStringLiteral("7z"), {QStringLiteral("x"), QStringLiteral("-y"), archive,
                                                                    QStringLiteral("-o") + target});
        const double seconds = clock.nsecsElapsed() / 1e9;
        return result == 0 ? seconds : -1.0;
    };
    double oursBest = 0, plainBest = 0;
    bool oursFirst = false;
    for (auto _ : state) {
        oursFirst = !oursFirst;
        const double first = timed(oursFirst);
        const double second = timed(!oursFirst);
        // Puts the two times back to their sides: first belongs to extractArchive only when it
        // led. It leads in the first iteration, and over ten iterations each side leads five
        // times.
        const double oursSeconds = oursFirst ? first : second;
        const double plainSeconds = oursFirst ? second : first;
        if (oursSeconds < 0 || plainSeconds < 0) {
            state.SkipWithError("an extraction failed");
            return;
        }
        state.SetIterationTime(oursSeconds);
        oursBest = std::max(oursBest, megabytes / oursSeconds);
        plainBest = std::max(plainBest, megabytes / plainSeconds);
    }
    QDir(plainTarget).removeRecursively();
    QDir(oursTarget).removeRecursively();
    state.counters["archive_MB"] = megabytes;
    state.counters["ours_MBps"] = oursBest;
    state.counters["7z_MBps"] = plainBest;
    state.counters["ratio"] = oursBest / plainBest;
}
BENCHMARK(BM_ExtractArchive)->Arg(0)->Arg(1)->UseManualTime()->Iterations(benchTiny() ? 1 : 10)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    // Must come before the application object below, since childDownload makes its own and a
    // process may hold only one. The five arguments match what BM_KillAndResume passes: program,
    // switch, address, fresh or resume, and target.
    if (argc == 5 && qstrcmp(argv[1], "--child-download") == 0) {
        // A count of 1 shows QCoreApplication the program name alone and keeps the child's own
        // arguments from it.
        int childArgc = 1;
        return childDownload(QString::fromLocal8Bit(argv[2]), qstrcmp(argv[3], "resume") == 0,
                             QString::fromLocal8Bit(argv[4]), childArgc, argv);
    }
    // Needed before the benchmarks run: the transfers use its event loop, and BM_KillAndResume
    // asks it for the path of this program.
    QCoreApplication app(argc, argv);
    registerProgramResources();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
