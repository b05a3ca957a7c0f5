#include "EngineSetup.h"

#include <benchmark/benchmark.h>

namespace
{

void EngineProcess(benchmark::State& state)
{
    EngineSetup setup;
    for (auto _ : state)
    {
        setup.block();
        benchmark::DoNotOptimize(setup.out[0].data());
        benchmark::ClobberMemory();
    }
    const double frames = static_cast<double>(state.iterations()) * EngineSetup::kBlock;
    state.SetItemsProcessed(static_cast<int64_t>(frames));
    state.counters["ns_per_frame"] =
        benchmark::Counter(frames, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    // Seconds of audio per second of processing.
    state.counters["realtime_factor"] =
        benchmark::Counter(frames / EngineSetup::kRate, benchmark::Counter::kIsRate);
}
BENCHMARK(EngineProcess);

} // namespace
