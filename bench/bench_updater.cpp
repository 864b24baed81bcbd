// The desktop updater's all-or-nothing move of an update (copy beside each target,
// flush, then put every file in place) against a plain copy of the same files.
#include "updater/UpdateApplier.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

const bool Tiny = qEnvironmentVariableIsSet("KOVA_BENCH_TINY");
const int FileCount = Tiny ? 10 : 300;
const qint64 TotalBytes = Tiny ? 1 << 20 : 80LL << 20;

// 300 files of mixed sizes, 80 MB in all, both as the old program and as its update.
void layOutUpdate(const QString &program)
{
    const QString update = program + QStringLiteral("/updatedesktopDir");
    QDir().mkpath(update);
    QByteArray chunk(int(TotalBytes / FileCount) * 2, 'n');
    for (int i = 0; i < FileCount; ++i) {
        const qint64 size = TotalBytes / FileCount / 2 + (TotalBytes / FileCount) * (i % 2);
        const QString name = QStringLiteral("file%1.bin").arg(i);
        QFile fresh(update + QLatin1Char('/') + name);
        fresh.open(QIODevice::WriteOnly);
        fresh.write(chunk.constData(), size);
        QFile old(program + QLatin1Char('/') + name);
        old.open(QIODevice::WriteOnly);
        old.write(chunk.constData(), size / 2);
    }
}

// Times one way of moving the update, each run on a freshly written program folder.
template<typename MoveUpdate>
void timeMoves(benchmark::State &state, MoveUpdate moveUpdate)
{
    std::unique_ptr<QTemporaryDir> program;
    for (auto _ : state) {
        state.PauseTiming();
        program.reset();   // the last run's files go before the next are written
        program = std::make_unique<QTemporaryDir>();
        layOutUpdate(program->path());
        state.ResumeTiming();
        if (!moveUpdate(program->path()))
            state.SkipWithError("the update was not applied");
    }
    state.SetBytesProcessed(state.iterations() * TotalBytes);
}

void BM_UpdateApply(benchmark::State &state)
{
    timeMoves(state, [](const QString &program) { return UpdateApplier(program).apply(); });
}
BENCHMARK(BM_UpdateApply)->Unit(benchmark::kMillisecond)->Iterations(Tiny ? 1 : 5);

// What the old updater did: remove each old file, copy the new one, remove the source.
void BM_PlainCopy(benchmark::State &state)
{
    timeMoves(state, [](const QString &program) {
        const QString update = program + QStringLiteral("/updatedesktopDir");
        const QStringList names = QDir(update).entryList(QDir::Files);
        for (const QString &name : names) {
            const QString target = program + QLatin1Char('/') + name;
            QFile::remove(target);
            if (QFile::copy(update + QLatin1Char('/') + name, target))
                QFile::remove(update + QLatin1Char('/') + name);
        }
        return QDir().rmdir(update);
    });
}
BENCHMARK(BM_PlainCopy)->Unit(benchmark::kMillisecond)->Iterations(Tiny ? 1 : 5);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
