#include "EngineSetup.h"

#include <benchmark/benchmark.h>

namespace
{

// Blocks of 512 frames of noise or of silence, standard 5.1 layout.
void EngineProcess(benchmark::State& state, bool noise)
{
    EngineSetup setup(EngineSetup::kMaxBlock, false, noise);
    for (auto _ : state)
    {
        setup.block();
        benchmark::DoNotOptimize(setup.out[0].data());
        benchmark::ClobberMemory();
    }
    const double frames = static_cast<double>(state.iterations()) * setup.frames;
    state.SetItemsProcessed(static_cast<int64_t>(frames));
    state.counters["ns_per_frame"] =
        benchmark::Counter(frames, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    // Seconds of audio per second of processing.
    state.counters["realtime_factor"] =
        benchmark::Counter(frames / EngineSetup::kRate, benchmark::Counter::kIsRate);
}
BENCHMARK_CAPTURE(EngineProcess, Noise, true);
BENCHMARK_CAPTURE(EngineProcess, Silence, false);

} // namespace
