#include "engine/LumoReverbAlgo.h"
#include "EngineTestSupport.h"
#include "dsp/CLinearInterpolator.h"
#include "dsp/DelayClass.h"
#include "dsp/SmoothLog.h"
#include "engine/CReverbTank.h"

#include <array>
#include <cmath>
#include <cstring>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

#if defined(__SSE__) || defined(__x86_64__)
#include <xmmintrin.h>
#endif

namespace
{

using Map = std::array<int, 6>;
constexpr Map kSlotOrder = {0, 1, 2, 3, 4, 5}; // L R Ls Rs C LFE on channels 0..5
constexpr Map kHostOrder = {0, 1, 4, 5, 2, 3}; // channels L R C LFE Ls Rs
constexpr Map kNoRoles = {-1, -1, -1, -1, -1, -1};
constexpr int kRate = 44100;
constexpr int kBlock = 512;

// The engine's outputs and the reference's, equal as values sample for sample; the first that
// differs when not.
::testing::AssertionResult sameOutputs(const Channels& outE, const Channels& outR)
{
    for (int ch = 0; ch < outE.channels(); ++ch)
        for (int j = 0; j < outE.frames(); ++j)
            if (!sameValue(outE[ch][j], outR[ch][j]))
                return ::testing::AssertionFailure() << "channel " << ch << " frame " << j << ": "
                                                     << outE[ch][j] << " vs " << outR[ch][j];
    return ::testing::AssertionSuccess();
}

// The routing and mix exactly as first designed: by position, weighting output channel i by
// role slot i and leaving the last channel out, with stale buffers mixed where nothing wrote.
// With channels in slot order and a fixed routing the engine must match it bit for bit.
class PositionalReference
{
public:
    explicit PositionalReference(int rate)
        : m_rate(static_cast<float>(rate)), m_front(rate, 1, 2), m_surround(rate, 1, 2),
          m_centre(rate, 1, 1), m_surroundDelay(1, 0, kBlock), m_sizeToDelay(kPoints, 4),
          m_smoother(0.01f), m_temp(6, kBlock), m_feed(kBlock)
    {
        m_front.setWet(1.0f);
        m_surround.setWet(1.0f);
        m_centre.setWet(1.0f);
        setRouting(kNoRoles);
    }

    void setRouting(const Map& map)
    {
        m_map = map;
        for (int k = 0; k < 6; ++k)
            m_gain[k] = map[k] >= 0 ? 1.0f : 0.0f;
    }
    void setPreDelay(float ms)
    {
        for (CReverbTank* t : tanks())
            t->setPreDelay(ms);
    }
    void setTime(float p)
    {
        for (CReverbTank* t : tanks())
            t->setTime(1.0f - p);
    }
    void setSize(float v)
    {
        for (CReverbTank* t : tanks())
            t->setSize(sizeInput(v));
        const float ms = m_sizeToDelay.interpolate(v * 0.8f + 4.0f);
        m_surroundDelay.setDelay(static_cast<int>(ms * m_rate * 0.001f));
    }
    void setDensity(float v)
    {
        for (CReverbTank* t : tanks())
            t->setDensity(v * 0.01f);
    }
    void setLoDamp(float dB)
    {
        for (CReverbTank* t : tanks())
            t->setLoDamp(dB);
    }
    void setHiDamp(float dB)
    {
        for (CReverbTank* t : tanks())
            t->setHiDamp(dB);
    }
    void setMix(float v) { m_smoother.setTarget(v * 0.01f); }

    void process(float** in, float** out, int count)
    {
        processChunk(in, m_temp.ptrs(), count);
        for (int ch = 0; ch < 6; ++ch)
            std::memcpy(out[ch], m_temp[ch].data(), sizeof(float) * count);
    }

private:
    static constexpr float kPoints[][2] = {{20, 1}, {50, 1.5f}, {70, 7.5f}, {100, 30}};
    std::array<CReverbTank*, 3> tanks() { return {&m_front, &m_surround, &m_centre}; }

    void processChunk(float** in, float** out, int count)
    {
        const int k = 5;
        const float recip = 1.0f / k;
        for (int j = 0; j < count; ++j)
        {
            float sum = in[0][j] * 1.0f;
            for (int c = 1; c < k; ++c)
                sum += in[c][j] * 1.0f;
            m_feed[j] = sum * recip;
        }
        float* routed[6] = {};
        for (int r = 0; r < 6; ++r)
            if (m_map[r] >= 0)
                routed[r] = out[m_map[r]];
        float* feed[1] = {m_feed.data()};
        if (m_map[0] >= 0 && m_map[1] >= 0)
            m_front.process(feed, &routed[0], count);
        if (m_map[4] >= 0)
            m_centre.process(feed, &routed[4], count);
        if (m_map[2] >= 0 && m_map[3] >= 0)
        {
            m_surroundDelay.process(feed, 0, feed, 0, count);
            m_surround.process(feed, &routed[2], count);
        }
        if (m_map[5] >= 0)
            std::memcpy(out[m_map[5]], in[m_map[5]], sizeof(float) * count);
        for (int i = 0; i < k; ++i)
            for (int j = 0; j < count; ++j)
            {
                const float s = m_smoother.next();
                out[i][j] = s * out[i][j] * m_gain[i] * k * 0.16666f + in[i][j];
            }
    }

    float m_rate;
    CReverbTank m_front, m_surround, m_centre;
    DelayClass m_surroundDelay;
    CLinearInterpolator m_sizeToDelay;
    standardLib::SmoothLog<float> m_smoother;
    Channels m_temp;
    std::vector<float> m_feed;
    Map m_map;
    std::array<float, 6> m_gain;
};

std::unique_ptr<LumoReverbAlgo> makeEngine(const Map& map, int rate = kRate)
{
    auto e = std::make_unique<LumoReverbAlgo>(6, static_cast<float>(rate), 6, kBlock);
    e->setRouting(map.data());
    return e;
}

// Runs frames of in through the engine in blocks of `block`, into out.
void run(LumoReverbAlgo& e, Channels& in, Channels& out, int block = kBlock)
{
    for (int off = 0; off < in.frames(); off += block)
        e.process(in.at(off), out.at(off), std::min(block, in.frames() - off));
}

// A plausible room: every setter once->
template <typename Engine> void setRoom(Engine& e)
{
    e.setPreDelay(12.0f);
    e.setTime(0.3f);
    e.setSize(60.0f);
    e.setHiDamp(-6.0f);
    e.setLoDamp(3.0f);
    e.setDensity(70.0f);
    e.setMix(80.0f);
}

class SlotOrderBitIdentity : public ::testing::TestWithParam<Map>
{
};

TEST_P(SlotOrderBitIdentity, EveryOutputSampleEqualsThePositionalRouting)
{
    const Map map = GetParam();
    auto engine = std::make_unique<LumoReverbAlgo>(6, kRate, 6, kBlock);
    PositionalReference ref(kRate);
    engine->setRouting(map.data());
    ref.setRouting(map);
    setRoom(*engine);
    setRoom(ref);

    Channels in(6, 20000), outE(6, 20000), outR(6, 20000);
    in.noise(7);
    // Irregular blocks, with parameter changes between them; the mix ramps across chunks.
    const int blocks[] = {1, 511, 512, 100, 37, 512, 300};
    int off = 0;
    for (int b = 0; off < in.frames(); ++b)
    {
        const int n = std::min(blocks[b % 7], in.frames() - off);
        if (b == 3)
        {
            engine->setMix(20.0f);
            ref.setMix(20.0f);
        }
        if (b == 9)
        {
            engine->setSize(35.0f);
            ref.setSize(35.0f);
            engine->setPreDelay(3.0f);
            ref.setPreDelay(3.0f);
        }
        engine->process(in.at(off), outE.at(off), n);
        ref.process(in.at(off), outR.at(off), n);
        off += n;
    }
    ASSERT_TRUE(sameOutputs(outE, outR));
}

INSTANTIATE_TEST_SUITE_P(FixedRoutings, SlotOrderBitIdentity,
                         ::testing::Values(kSlotOrder, Map{0, 1, -1, -1, -1, 5},
                                           Map{-1, -1, -1, -1, 4, 5}));

// The tanks leave the routing and come back while they ring and while their crossfades run:
// the lanes hand the tanks their states and take them again, in step or, after a crossfade
// that only some tanks ran, once it has ended.
TEST(LumoReverbAlgo, RoutingChangesWhileTheTanksRingEqualThePositionalRouting)
{
    auto engine = std::make_unique<LumoReverbAlgo>(6, kRate, 6, kBlock);
    PositionalReference ref(kRate);
    setRoom(*engine);
    setRoom(ref);
    const Map frontOnly = {0, 1, -1, -1, -1, 5};
    const Map noCentre = {0, 1, 2, 3, -1, 5};
    Channels in(6, 30000), outE(6, 30000), outR(6, 30000);
    in.noise(19);
    const int blocks[] = {512, 100, 1, 333};
    int off = 0;
    for (int b = 0; off < in.frames(); ++b)
    {
        const int n = std::min(blocks[b % 4], in.frames() - off);
        const Map* map = nullptr;
        if (b % 12 == 0)
            map = &kSlotOrder;
        else if (b % 12 == 4)
            map = &frontOnly;
        else if (b % 12 == 8)
            map = &noCentre;
        if (map != nullptr)
        {
            engine->setRouting(map->data());
            ref.setRouting(*map);
        }
        if (b == 5 || b == 14)
        {
            engine->setSize(b == 5 ? 80.0f : 20.0f);
            ref.setSize(b == 5 ? 80.0f : 20.0f);
        }
        engine->process(in.at(off), outE.at(off), n);
        ref.process(in.at(off), outR.at(off), n);
        off += n;
    }
    ASSERT_TRUE(sameOutputs(outE, outR));
}

struct SweepCase
{
    int rate;
    Map map;
};

class SizeAndPreDelaySweep : public ::testing::TestWithParam<SweepCase>
{
};

// Block b of the sweep: Size 0 -> 100 %, PreDelay 0 -> 250 ms, then both together, Size up from
// 0 again and PreDelay down.
template <typename Engine> void sweepStep(Engine& e, int b)
{
    if (b < 21)
        e.setSize(5.0f * static_cast<float>(b));
    else if (b < 32)
        e.setPreDelay(25.0f * static_cast<float>(b - 21));
    else
    {
        e.setSize(static_cast<float>(b - 32) * 6.25f);
        e.setPreDelay(250.0f - static_cast<float>(b - 32) * 16.0f);
    }
}

// The engine's lines grow within the storage it set aside; the reference's reallocate, as every
// line once did; each change comes in the crossfade of the one before. Every sample is the same,
// with the tanks in lanes and without.
TEST_P(SizeAndPreDelaySweep, EqualsTheLinesThatReallocate)
{
    const SweepCase c = GetParam();
    auto engine = makeEngine(c.map, c.rate);
    PositionalReference ref(c.rate);
    ref.setRouting(c.map);
    Channels in(6, 48 * kBlock), outE(6, 48 * kBlock), outR(6, 48 * kBlock);
    in.noise(23);
    for (int b = 0; b < 48; ++b)
    {
        sweepStep(*engine, b);
        sweepStep(ref, b);
        engine->process(in.at(b * kBlock), outE.at(b * kBlock), kBlock);
        ref.process(in.at(b * kBlock), outR.at(b * kBlock), kBlock);
    }
    ASSERT_TRUE(sameOutputs(outE, outR));
}

INSTANTIATE_TEST_SUITE_P(Rates, SizeAndPreDelaySweep,
                         ::testing::Values(SweepCase{44100, kSlotOrder},
                                           SweepCase{48000, kSlotOrder},
                                           SweepCase{96000, kSlotOrder},
                                           SweepCase{44100, Map{0, 1, 2, 3, -1, 5}}));

TEST(LumoReverbAlgo, ImpulseOnLeftGivesDryImpulsePlusScaledFrontTank)
{
    auto engine = makeEngine(kSlotOrder);
    CReverbTank front(kRate, 1, 2);
    front.setWet(1.0f);
    Channels in(6, kBlock), out(6, kBlock), tankIn(1, kBlock), tankOut(2, kBlock);
    in[0][0] = 1.0f;
    in[5][10] = 0.7f; // the LFE passes unchanged
    tankIn[0][0] = 0.2f;
    engine->process(in.ptrs(), out.ptrs(), kBlock);
    front.process(tankIn.ptrs(), tankOut.ptrs(), kBlock);

    EXPECT_FLOAT_EQ(out[0][0], 1.0f + 0.8333f * 0.2f);
    for (int j = 0; j < kBlock; ++j)
    {
        ASSERT_NEAR(out[0][j], in[0][j] + 0.8333f * tankOut[0][j], 1e-6f) << j;
        ASSERT_NEAR(out[1][j], 0.8333f * tankOut[1][j], 1e-6f) << j;
        ASSERT_EQ(out[5][j], in[5][j]) << j;
    }
}

// Routing follows the roles: the same signals on permuted channels come back permuted.
class RoleOrder : public ::testing::TestWithParam<Map>
{
};

TEST_P(RoleOrder, PermutedChannelsGiveThePermutedOutput)
{
    const Map map = GetParam();
    auto slot = makeEngine(kSlotOrder);
    auto other = makeEngine(map);
    setRoom(*slot);
    setRoom(*other);
    Channels inS(6, 6000), outS(6, 6000), inO(6, 6000), outO(6, 6000);
    inS.noise(3);
    for (int r = 0; r < 6; ++r)
        inO[map[r]] = inS[r];
    run(*slot, inS, outS);
    run(*other, inO, outO);
    // The mix ramp of the first chunk steps through the channels in channel order.
    for (int r = 0; r < 6; ++r)
        for (int j = kBlock; j < 6000; ++j)
            ASSERT_NEAR(outO[map[r]][j], outS[r][j], 2e-5f) << "slot " << r << " frame " << j;
}

INSTANTIATE_TEST_SUITE_P(Orders, RoleOrder,
                         ::testing::Values(kHostOrder, Map{1, 2, 4, 5, 3, 0},
                                           Map{5, 4, 3, 2, 1, 0}));

TEST(LumoReverbAlgo, LfeInHostOrderNeverReachesATankAndPassesUnchanged)
{
    auto engine = makeEngine(kHostOrder);
    setRoom(*engine);
    Channels in(6, 4000), out(6, 4000);
    Channels noise(1, 4000);
    noise.noise(11);
    in[3] = noise[0];
    run(*engine, in, out);
    for (int ch = 0; ch < 6; ++ch)
        for (int j = 0; j < 4000; ++j)
            ASSERT_EQ(out[ch][j], in[ch][j]) << "channel " << ch << " frame " << j;
}

TEST(LumoReverbAlgo, WithoutRolesEveryChannelCarriesItsInput)
{
    for (const bool routed : {false, true})
    {
        auto engine = std::make_unique<LumoReverbAlgo>(6, kRate, 6, kBlock);
        if (routed)
            engine->setRouting(kNoRoles.data());
        setRoom(*engine);
        Channels in(6, 3000), out(6, 3000);
        in.noise(5);
        out.fill(9.0f);
        run(*engine, in, out);
        for (int ch = 0; ch < 6; ++ch)
            ASSERT_EQ(out[ch], in[ch]) << "channel " << ch;
    }
}

// A tank outside the routing neither runs nor advances the surround pre-delay: once it is
// routed, silence in gives silence out on its channels.
struct ParkedCase
{
    Map before;
    std::vector<int> silentSlots; // slots whose tank must still be silent
};

class ParkedTanks : public ::testing::TestWithParam<ParkedCase>
{
};

TEST_P(ParkedTanks, KeepTheirSilenceAndTheirChannelsCarryTheInput)
{
    const ParkedCase c = GetParam();
    auto engine = makeEngine(c.before);
    setRoom(*engine);
    Channels in(6, 4000), out(6, 4000);
    in.noise(9);
    run(*engine, in, out);
    for (int slot : c.silentSlots)
    {
        if (c.before[slot] >= 0)
        {
            EXPECT_EQ(out[c.before[slot]], in[c.before[slot]]) << "slot " << slot;
        }
    }

    engine->setRouting(kSlotOrder.data());
    Channels silence(6, 2000), after(6, 2000);
    run(*engine, silence, after);
    for (int slot : c.silentSlots)
        for (float x : after[slot])
            ASSERT_EQ(x, 0.0f) << "slot " << slot;
    EXPECT_NE(after[0][100], 0.0f); // the front tank still rings
}

INSTANTIATE_TEST_SUITE_P(Routings, ParkedTanks,
                         ::testing::Values(ParkedCase{{0, 1, -1, -1, -1, 5}, {2, 3, 4}},
                                           ParkedCase{{0, 1, 2, -1, 4, 5}, {2, 3}}, // Ls without Rs
                                           ParkedCase{{0, 1, -1, 3, 4, 5}, {2, 3}}));

TEST(LumoReverbAlgo, WhenEveryChannelCarriesARoleTheLastStaysOut)
{
    LumoReverbAlgo engine(2, kRate, 2, kBlock);
    const int stereo[6] = {0, 1, -1, -1, -1, -1};
    engine.setRouting(stereo);
    Channels in(2, 3000), out(2, 3000);
    in.noise(17);
    for (int off = 0; off < 3000; off += kBlock)
        engine.process(in.at(off), out.at(off), std::min(kBlock, 3000 - off));
    EXPECT_EQ(out[1], in[1]);
    EXPECT_NE(out[0], in[0]);
}

TEST(LumoReverbAlgo, RoutingChangeLeavesNoStaleBufferOnUnwrittenChannels)
{
    auto engine = makeEngine(kSlotOrder);
    setRoom(*engine);
    Channels in(6, 3000), out(6, 3000);
    in.noise(2);
    run(*engine, in, out);
    const Map noSurround = {0, 1, -1, -1, 4, 5};
    engine->setRouting(noSurround.data());
    in.noise(4);
    run(*engine, in, out);
    EXPECT_EQ(out[2], in[2]);
    EXPECT_EQ(out[3], in[3]);
    EXPECT_EQ(out[5], in[5]);
}

TEST(LumoReverbAlgo, MixRampsAtOneHundredthDecibelPerStepAcrossTheChannelsOfAChunk)
{
    // Two engines on the same signal, one of them ramping: per sample the ratio of their
    // reverberation is the smoother's value, stepping channel after channel.
    auto steady = makeEngine(kSlotOrder);
    auto ramping = makeEngine(kSlotOrder);
    ramping->setMix(10.0f);
    const int n = 400;
    Channels in(6, n), outS(6, n), outR(6, n);
    in.noise(1);
    steady->process(in.ptrs(), outS.ptrs(), n);
    ramping->process(in.ptrs(), outR.ptrs(), n);

    standardLib::SmoothLog<float> s(0.01f);
    s.setTarget(0.1f);
    for (int ch = 0; ch < 5; ++ch)
        for (int j = 0; j < n; ++j)
        {
            const float expected = s.next();
            const float wetS = outS[ch][j] - in[ch][j];
            if (std::fabs(wetS) < 1e-3f)
                continue;
            ASSERT_NEAR((outR[ch][j] - in[ch][j]) / wetS, expected, 1e-4f)
                << "channel " << ch << " frame " << j;
        }
    // 5 channels x 400 steps of 0.01 dB: the last channel ends about 20 dB down.
    EXPECT_NEAR(20.0 * std::log10(s.getCurrent()), -0.01 * (5 * n - 1), 1e-3);
}

struct PreDelayCase
{
    int rate;
    float size;
    int samples;
};

class SurroundPreDelay : public ::testing::TestWithParam<PreDelayCase>
{
};

TEST_P(SurroundPreDelay, SurroundFeedStartsAfterTheSizeDelay)
{
    const PreDelayCase c = GetParam();
    auto engine = makeEngine(kSlotOrder, c.rate);
    engine->setSize(c.size);
    Channels in(6, kBlock), out(6, kBlock);
    in[0][0] = 1.0f;
    engine->process(in.ptrs(), out.ptrs(), kBlock);
    int first = -1;
    for (int j = 0; j < kBlock && first < 0; ++j)
        if (out[2][j] != 0.0f)
            first = j;
    if (c.samples >= kBlock)
    {
        EXPECT_EQ(first, -1);
        Channels silence(6, kBlock * 2), more(6, kBlock * 2);
        run(*engine, silence, more);
        for (int j = 0; j < kBlock * 2 && first < 0; ++j)
            if (more[2][j] != 0.0f)
                first = j + kBlock;
    }
    EXPECT_EQ(first, c.samples);
}

INSTANTIATE_TEST_SUITE_P(Sizes, SurroundPreDelay,
                         ::testing::Values(PreDelayCase{44100, 0, 44}, PreDelayCase{44100, 50, 61},
                                           PreDelayCase{44100, 100, 793},
                                           PreDelayCase{48000, 25, 51}));

TEST(LumoReverbAlgo, SameSizeAgainStillClearsTheSurroundPreDelay)
{
    auto engine = makeEngine(kSlotOrder);
    engine->setSize(100.0f); // 793 samples
    Channels in(6, 400), out(6, 400);
    in[0][0] = 1.0f;
    engine->process(in.ptrs(), out.ptrs(), 400);
    engine->setSize(100.0f);
    Channels silence(6, 2000), after(6, 2000);
    run(*engine, silence, after);
    for (int ch : {2, 3})
        for (float x : after[ch])
            ASSERT_EQ(x, 0.0f);
}

// Sending a value again mid-stream changes nothing: filters, lengths and ramps stay.
class Resent : public ::testing::TestWithParam<void (*)(LumoReverbAlgo&)>
{
};

TEST_P(Resent, ValueLeavesTheOutputUnchanged)
{
    auto once = makeEngine(kSlotOrder);
    auto twice = makeEngine(kSlotOrder);
    setRoom(*once);
    setRoom(*twice);
    Channels in(6, 6000), outA(6, 6000), outB(6, 6000);
    in.noise(8);
    // After the crossfades of the first values: a new length would start one again.
    once->process(in.ptrs(), outA.ptrs(), 2000);
    twice->process(in.ptrs(), outB.ptrs(), 2000);
    GetParam()(*twice);
    for (int off = 2000; off < 6000; off += kBlock)
    {
        const int n = std::min(kBlock, 6000 - off);
        once->process(in.at(off), outA.at(off), n);
        twice->process(in.at(off), outB.at(off), n);
    }
    for (int ch = 0; ch < 6; ++ch)
        ASSERT_EQ(outA[ch], outB[ch]) << "channel " << ch;
}

INSTANTIATE_TEST_SUITE_P(Setters, Resent,
                         ::testing::Values(
                             +[](LumoReverbAlgo& e) { e.setLoDamp(3.0f); },
                             +[](LumoReverbAlgo& e) { e.setHiDamp(-6.0f); },
                             +[](LumoReverbAlgo& e) { e.setPreDelay(12.0f); },
                             +[](LumoReverbAlgo& e) { e.setTime(0.3f); },
                             +[](LumoReverbAlgo& e) { e.setDensity(70.0f); },
                             +[](LumoReverbAlgo& e) { e.setMix(80.0f); }));

// Values outside the stable bounds act as the nearest bound; non-finite values are ignored.
struct GuardCase
{
    void (*send)(LumoReverbAlgo&);
    void (*same)(LumoReverbAlgo&);
};

class Guards : public ::testing::TestWithParam<GuardCase>
{
};

TEST_P(Guards, OutOfBoundsActsAsTheBoundAndStaysFinite)
{
    auto a = makeEngine(kSlotOrder);
    auto b = makeEngine(kSlotOrder);
    setRoom(*a);
    setRoom(*b);
    GetParam().send(*a);
    GetParam().same(*b);
    Channels in(6, 44100), outA(6, 44100), outB(6, 44100);
    in.noise(6);
    run(*a, in, outA);
    run(*b, in, outB);
    EXPECT_TRUE(outA.allFinite());
    for (int ch = 0; ch < 6; ++ch)
        ASSERT_EQ(outA[ch], outB[ch]) << "channel " << ch;
}

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();
void nothing(LumoReverbAlgo&) {}

INSTANTIATE_TEST_SUITE_P(
    Setters, Guards,
    ::testing::Values(GuardCase{[](LumoReverbAlgo& e) { e.setTime(-1.0f); },
                                [](LumoReverbAlgo& e) { e.setTime(0.0f); }},
                      GuardCase{[](LumoReverbAlgo& e) { e.setSize(200.0f); },
                                [](LumoReverbAlgo& e) { e.setSize(100.0f); }},
                      GuardCase{[](LumoReverbAlgo& e) { e.setSize(-50.0f); },
                                [](LumoReverbAlgo& e) { e.setSize(0.0f); }},
                      GuardCase{[](LumoReverbAlgo& e) { e.setDensity(200.0f); },
                                [](LumoReverbAlgo& e) { e.setDensity(100.0f); }},
                      GuardCase{[](LumoReverbAlgo& e) { e.setLoDamp(1e9f); },
                                [](LumoReverbAlgo& e) { e.setLoDamp(47.0f); }},
                      GuardCase{[](LumoReverbAlgo& e) { e.setHiDamp(-60.0f); },
                                [](LumoReverbAlgo& e) { e.setHiDamp(-47.0f); }},
                      GuardCase{[](LumoReverbAlgo& e) { e.setHiDamp(-kInf); }, nothing},
                      GuardCase{[](LumoReverbAlgo& e) { e.setPreDelay(1e12f); },
                                [](LumoReverbAlgo& e) { e.setPreDelay(10000.0f); }},
                      GuardCase{[](LumoReverbAlgo& e) { e.setMix(-5.0f); },
                                [](LumoReverbAlgo& e) { e.setMix(0.0f); }},
                      GuardCase{[](LumoReverbAlgo& e)
                                {
                                    e.setPreDelay(kNaN);
                                    e.setTime(kNaN);
                                    e.setSize(kInf);
                                    e.setDensity(kNaN);
                                    e.setLoDamp(kNaN);
                                    e.setMix(kNaN);
                                },
                                nothing}));

TEST(LumoReverbAlgo, NonFiniteAndHugeInputNeverPoisonsTheTanks)
{
    auto engine = makeEngine(kSlotOrder);
    setRoom(*engine);
    Channels in(6, 8000), out(6, 8000);
    in.noise(12);
    in[0][100] = kNaN;
    in[1][200] = kInf;
    in[2][300] = -kInf;
    in[4][400] = 3e38f;
    in[3][400] = 3e38f;
    run(*engine, in, out);
    for (int ch = 0; ch < 6; ++ch)
        for (int j = 0; j < 8000; ++j)
        {
            if (!std::isfinite(in[ch][j]))
            {
                EXPECT_FALSE(std::isfinite(out[ch][j])); // the dry path carries it
            }
            else if (j > 400)
            {
                ASSERT_TRUE(std::isfinite(out[ch][j])) << "channel " << ch << " frame " << j;
            }
        }
}

TEST(LumoReverbAlgo, OutputsAreOverwrittenWhateverTheyHeld)
{
    auto a = makeEngine(kSlotOrder);
    auto b = makeEngine(kSlotOrder);
    Channels in(6, 2000), outA(6, 2000), outB(6, 2000);
    in.noise(13);
    outB.fill(kNaN);
    run(*a, in, outA);
    run(*b, in, outB);
    for (int ch = 0; ch < 6; ++ch)
        EXPECT_EQ(outA[ch], outB[ch]);
}

TEST(LumoReverbAlgo, InPlaceProcessingGivesTheSameOutput)
{
    auto a = makeEngine(kSlotOrder);
    auto b = makeEngine(kSlotOrder);
    Channels in(6, 3000), out(6, 3000);
    in.noise(14);
    Channels inPlace = in;
    run(*a, in, out);
    run(*b, inPlace, inPlace);
    for (int ch = 0; ch < 6; ++ch)
        EXPECT_EQ(out[ch], inPlace[ch]);
}

TEST(LumoReverbAlgo, BlockLongerThanTheBlockSizeIsRenderedInPieces)
{
    auto a = makeEngine(kSlotOrder);
    auto b = makeEngine(kSlotOrder);
    Channels in(6, 5000), outA(6, 5000), outB(6, 5000);
    in.noise(15);
    run(*a, in, outA, kBlock);
    b->process(in.ptrs(), outB.ptrs(), 5000);
    for (int ch = 0; ch < 6; ++ch)
        EXPECT_EQ(outA[ch], outB[ch]);
}

TEST(LumoReverbAlgo, SuspendSilencesTheTailsAtOnce)
{
    for (const bool suspend : {true, false})
    {
        auto engine = makeEngine(kSlotOrder);
        setRoom(*engine);
        Channels in(6, 4000), out(6, 4000);
        in.noise(16);
        run(*engine, in, out);
        if (suspend)
            engine->suspend();
        else
            engine->resume();
        Channels silence(6, 3000), after(6, 3000);
        run(*engine, silence, after);
        for (int ch = 0; ch < 6; ++ch)
            for (float x : after[ch])
                ASSERT_EQ(x, 0.0f);
    }
}

#if defined(__SSE__) || defined(__x86_64__)
TEST(LumoReverbAlgo, ProcessRestoresTheCallersFloatingPointFlags)
{
    // The control bits; the low six are sticky exception flags that any arithmetic may set.
    constexpr unsigned kControl = ~0x3Fu;
    const unsigned saved = _mm_getcsr();
    _mm_setcsr(saved & ~0x8040u);
    const unsigned before = _mm_getcsr() & kControl;
    auto engine = makeEngine(kSlotOrder);
    Channels in(6, 100), out(6, 100);
    engine->process(in.ptrs(), out.ptrs(), 100);
    EXPECT_EQ(_mm_getcsr() & kControl, before);
    _mm_setcsr(saved);
}
#endif

} // namespace
