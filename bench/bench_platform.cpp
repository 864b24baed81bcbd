// Cost of the platform stand-ins that sit on hot paths: a window message between
// programs and a registry value read.
#include "platform/MessageBus.h"
#include "platform/RegistryStore.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

// Posting is timed together with delivery to a listener in the same process, and the registry read
// runs against a temporary root. The two benchmarks share no objects.
static void BM_MessageBusPost(benchmark::State &state)
{
    int argc = 0;
    QCoreApplication app(argc, nullptr);
    MessageBus bus;
    quint64 received = 0;
    bus.listen(QStringLiteral("bench window"), [&](quint32, qint64, qint64) { ++received; });
    for (auto _ : state) {
        const quint64 before = received;
        MessageBus::post(QStringLiteral("bench window"), 2024, 1, 2);
        // Events are processed until the listener has counted the message; after 100,000 rounds
        // the pass gives up, so a lost message cannot hang the run.
        for (int spins = 0; received == before && spins < 100000; ++spins)
            QCoreApplication::processEvents();
    }
    state.counters["received"] = double(received);
}
BENCHMARK(BM_MessageBusPost)->Unit(benchmark::kMicrosecond);

static void BM_RegistryRead(benchmark::State &state)
{
    QTemporaryDir dir;
    RegistryStore::setRoot(dir.path());
    RegistryStore key(QStringLiteral("HKEY_LOCAL_MACHINE\\SOFTWARE\\TZDesk"));
    key.setValue(QStringLiteral("UPDATE"), 1);
    // childKeys is called anew in each pass, so the cost of getting the list is part of the
    // result.
    for (auto _ : state)
        benchmark::DoNotOptimize(key.childKeys().contains(QStringLiteral("UPDATE")));
    RegistryStore::setRoot(QString());
}
BENCHMARK(BM_RegistryRead)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
