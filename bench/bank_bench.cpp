// How long the bank takes to open (the program does it at every start) and to build at scale.

#include "bank_builder.h"
#include "bank_connection.h"
#include "database.h"
#include "synth.h"

#include <benchmark/benchmark.h>

#include <QFile>
#include <QTemporaryDir>

namespace {

void BM_OpenDemoBank(benchmark::State& state) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("demo.db3"));
    // The demo bank is built once, before the timed loop, so each iteration measures only opening
    // it with the key and running one count query on kemu.
    BuildBankFromSource(QStringLiteral(KV_DEMO_SOURCE_DIR), path);
    for (auto _ : state) {
        kv::Database db;
        db.open(path, QByteArray(kBankKey));
        benchmark::DoNotOptimize(db.scalar(QStringLiteral("select count(*) from kemu")));
    }
}
BENCHMARK(BM_OpenDemoBank)->Unit(benchmark::kMillisecond);

void BM_SynthesizeBank(benchmark::State& state) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("synth.db3"));
    for (auto _ : state) {
        // The file is removed before each build so that no iteration finds the previous run's bank
        // at the path.
        QFile::remove(path);
        SynthesizeBank(path, int(state.range(0)), 1);
    }
    // Reported items are the synthesized count over all iterations: one iteration at 10000 gives
    // 10000.
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_SynthesizeBank)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
