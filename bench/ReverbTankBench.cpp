#include "engine/CReverbTank.h"

#include <benchmark/benchmark.h>
#include <random>
#include <vector>

namespace
{
constexpr int kBlock = 512;

// One tank at 48 kHz with the shelves at work, as the engine runs them: mono-in stereo-out
// (front and surround) or mono (centre); blocks of 512 frames of noise.
void Tank(benchmark::State& state, int numOutputs)
{
    CReverbTank tank(48000, 1, numOutputs);
    tank.setWet(1.0f);
    tank.setSize((50.0f + 10.0f) * 0.008181f);
    tank.setTime(0.6f);
    tank.setPreDelay(10.0f);
    tank.setLoDamp(3.0f);
    tank.setHiDamp(-3.0f);
    std::vector<float> in(kBlock), left(kBlock), right(kBlock);
    std::mt19937 rng(1);
    std::uniform_real_distribution<float> dist(-0.5f, 0.5f);
    for (float& s : in)
        s = dist(rng);
    float* inPtrs[] = {in.data()};
    float* outPtrs[] = {left.data(), right.data()};
    for (int warm = 0; warm < 20; ++warm) // past the crossfades of the setters
        tank.process(inPtrs, outPtrs, kBlock);
    for (auto _ : state)
    {
        tank.process(inPtrs, outPtrs, kBlock);
        benchmark::DoNotOptimize(left.data());
        benchmark::DoNotOptimize(right.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kBlock);
    state.counters["ns_per_frame"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * kBlock,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK_CAPTURE(Tank, MonoToStereo, 2);
BENCHMARK_CAPTURE(Tank, Mono, 1);
} // namespace
