/*
 * Runs the plug-in's processing on one thread while others call its control methods, first with
 * several host threads at once, then with one that re-creates as fast as it can. The threads share
 * the plug-in and a few atomics: a stop flag ends the loops, and counters show that work was
 * really done. Results that need a quiet plug-in are read only after the joins.
 */
#include "EngineTestSupport.h"
#include "params/LumoReverbOpcodes.h"
#include "plugin/LumoReverbPlugIn.h"

#include <atomic>
#include <chrono>
#include <cmath>
#include <gtest/gtest.h>
#include <random>
#include <thread>
#include <vector>

namespace
{

// Answers the version query and returns 0 to everything else. It keeps no state, so calls from
// several threads at once cannot disturb each other.
vst2::intptr quietHost(vst2::AEffect*, vst2::int32 opcode, vst2::int32, vst2::intptr, void*, float)
{
    return opcode == vst2::audioMasterVersion ? vst2::kVstVersion : 0;
}

// One audio thread processes blocks of varying length (some longer than the block size) while
// other threads re-create, suspend, automate, load programs and chunks and change the speaker
// arrangement. Nothing may crash, hang, race or produce a non-finite sample.
TEST(EngineStress, ProcessingSurvivesEveryHostThreadAtOnce)
{
    LumoReverbPlugIn plugIn(&quietHost);
    plugIn.initialize();
    plugIn.resume();
    std::atomic<bool> stop{false};
    std::atomic<long> blocks{0};
    std::atomic<bool> finite{true};

    std::thread audio(
        [&]
        {
            Channels in(6, 4096), out(6, 4096);
            in.noise(51);
            std::mt19937 rng(1);
            while (!stop.load())
            {
                // About one block in 16 has 1025 to 4024 frames, the others 1 to 1024, so the
                // 4096-frame buffers hold the longest.
                const int n = rng() % 16 == 0 ? 1025 + rng() % 3000 : 1 + rng() % 1024;
                plugIn.processReplacing(in.ptrs(), out.ptrs(), n);
                // Only the n frames of this block are checked. The flag is never set back to true,
                // so one bad sample anywhere fails the test.
                for (int ch = 0; ch < 6; ++ch)
                    for (int j = 0; j < n; ++j)
                        if (!std::isfinite(out[ch][j]))
                            finite.store(false);
                blocks.fetch_add(1);
            }
        });

    std::vector<std::thread> hosts;
    // Starts a thread that calls step with a rising count, about once a millisecond, until stop is
    // set. step is captured by value because loop's parameter is gone once loop returns, while the
    // thread runs on; what step itself refers to must outlive the join.
    const auto loop = [&](auto step)
    {
        return std::thread(
            [&stop, step]
            {
                for (int i = 0; !stop.load(); ++i)
                {
                    step(i);
                    std::this_thread::sleep_for(std::chrono::milliseconds(1));
                }
            });
    };
    hosts.push_back(loop(
        [&](int i)
        {
            if (i % 3 == 0)
                plugIn.suspend();
            else
                plugIn.resume();
        }));
    hosts.push_back(loop([&](int i) { plugIn.setSampleRate(i % 2 ? 48000.0f : 44100.0f); }));
    hosts.push_back(loop(
        [&](int i)
        {
            // Values run from 0.00 to 1.00 and differ by step and parameter: i = 1, k = 2 gives 27
            // % 101, so 0.27.
            for (int k = 0; k < LumoReverbOpcodes::kNumParams; ++k)
                plugIn.setParameter(k, static_cast<float>((i * 13 + k * 7) % 101) / 100.0f);
        }));
    hosts.push_back(loop(
        [&](int i)
        {
            if (i % 4 == 0)
            {
                void* data = nullptr;
                const int size = plugIn.getChunk(&data, false);
                // The chunk is copied first, so setChunk reads the test's own memory and not the
                // pointer getChunk gave.
                std::vector<unsigned char> bank(static_cast<unsigned char*>(data),
                                                static_cast<unsigned char*>(data) + size);
                plugIn.setChunk(bank.data(), size, false);
            }
            else
            {
                plugIn.setProgram(i % 10);
            }
        }));
    hosts.push_back(loop(
        [&](int i)
        {
            vst2::VstSpeakerArrangement a{};
            // Alternates between six and two channels. All six types are filled in either way;
            // with two channels the first two, left and right, count.
            a.numChannels = i % 2 ? 2 : 6;
            const int types[6] = {vst2::kSpeakerL,   vst2::kSpeakerR,  vst2::kSpeakerC,
                                  vst2::kSpeakerLfe, vst2::kSpeakerLs, vst2::kSpeakerRs};
            for (int s = 0; s < 6; ++s)
                a.speakers[s].type = types[s];
            plugIn.setSpeakerArrangement(&a, &a);
        }));

    std::this_thread::sleep_for(std::chrono::seconds(3));
    // Stop must be set before the joins, or they would wait forever. The joins must come before
    // the locals go, as the threads refer to them and destroying a joinable std::thread terminates
    // the program.
    stop.store(true);
    audio.join();
    for (std::thread& t : hosts)
        t.join();

    EXPECT_TRUE(finite.load());
    // Without blocks processed, the finite flag would still be true and prove nothing.
    EXPECT_GT(blocks.load(), 10);
    // After the threads, the plug-in still works and its change count matches its marks.
    plugIn.resume();
    Channels in(6, 512), out(6, 512);
    // An impulse in the first frame must come out in that same frame, at no less than its own
    // level.
    in[0][0] = 1.0f;
    plugIn.processReplacing(in.ptrs(), out.ptrs(), 512);
    EXPECT_GE(out[0][0], 1.0f);
    COpcodesBasis& table = *plugIn.getOpcodes();
    int marks = 0;
    for (int k = 0; k < LumoReverbOpcodes::kNumParams; ++k)
        marks += table.isChanged(k) ? 1 : 0;
    EXPECT_EQ(table.getChangedCount(), marks);
}

// A careless host re-creates the engine (a new sample rate, a resume) while its audio thread
// runs. Every block must write every output, finite: buffers the host filled with a marker
// never come back holding it, whether the block met the engine or a re-creation.
TEST(EngineStress, EveryBlockWritesEveryOutputWhileAnotherThreadRecreates)
{
    constexpr int kFrames = 256;
    // A float holds this whole number exactly, so the == below is reliable, and being finite it is
    // not counted as a non-finite sample.
    constexpr float kMarker = 8388607.0f;
    LumoReverbPlugIn plugIn(&quietHost);
    plugIn.initialize();
    plugIn.setBlockSize(kFrames);
    plugIn.resume();
    std::atomic<bool> stop{false};
    std::atomic<int> recreations{0};
    std::thread host(
        [&]
        {
            for (int i = 0; !stop.load(); ++i)
            {
                // Even steps alternate the rate, 48000 at i = 0 and 44100 at i = 2, so each call
                // brings a new one; odd steps resume.
                if (i % 2 == 0)
                    plugIn.setSampleRate(i % 4 == 0 ? 48000.0f : 44100.0f);
                else
                    plugIn.resume();
                recreations.fetch_add(1);
            }
        });

    Channels in(6, kFrames), out(6, kFrames);
    in.noise(52);
    long blocks = 0, untouched = 0, nonFinite = 0;
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    while (std::chrono::steady_clock::now() < end)
    {
        // Refilled before each block, or samples left from the previous one would hide an output
        // that was not written.
        out.fill(kMarker);
        plugIn.processReplacing(in.ptrs(), out.ptrs(), kFrames);
        ++blocks;
        for (int ch = 0; ch < 6; ++ch)
            for (float x : out[ch])
            {
                untouched += x == kMarker ? 1 : 0;
                nonFinite += std::isfinite(x) ? 0 : 1;
            }
    }
    stop.store(true);
    host.join();

    EXPECT_EQ(untouched, 0) << "of " << blocks << " blocks";
    EXPECT_EQ(nonFinite, 0);
    EXPECT_GT(recreations.load(), 10);
}

} // namespace
