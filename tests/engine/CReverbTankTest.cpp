/*
 * Compares the reverb tank sample by sample with RefNetwork, a slow but plain version of the same
 * network, and then pins down the lengths, decay and pre-delay its setters produce. RefNetwork
 * takes its lengths, taps and decay from the tank under test, so it proves the signal path only;
 * the tables further down check those numbers themselves. Most signals go through run(), which
 * cuts them into pieces, so the same input can be processed in different block sizes. Comparisons
 * of samples are exact, which means the order of the arithmetic in the reference is part of the
 * test.
 */
#include "engine/CReverbTank.h"
#include "EngineTestSupport.h"

#include <cmath>
#include <gtest/gtest.h>
#include <random>
#include <vector>

namespace
{
using T = CReverbTank;

// The same seed gives the same samples again, so a failing sample number can be reproduced.
std::vector<float> noise(int count, unsigned seed)
{
    std::mt19937 rng(seed);
    std::uniform_real_distribution<float> dist(-1.0f, 1.0f);
    std::vector<float> v(count);
    for (float& s : v)
        s = dist(rng);
    return v;
}

// Sets very small values to zero where the tank does so in its feedback paths. Without it the
// decaying tails would drift apart and the exact comparisons fail.
float flushed(float v)
{
    return std::fabs(v) < 1.666e-5f ? 0.0f : v;
}

// A delay of fixed length written as a history: tick answers the input of `length` ticks
// earlier, tap(t) the input t - 1 ticks before the last one.
struct RefLine
{
    // In ticks and at least 1; with 1 the line answers the input of the tick before.
    int length = 1;
    std::vector<float> history;

    float tick(float x)
    {
        history.push_back(x);
        // The index of the sample just stored. With a length of 2 the third tick has n = 2 and
        // answers history[0]; before that the line is still empty and gives 0.
        const int n = static_cast<int>(history.size()) - 1;
        return n >= length ? history[n - length] : 0.0f;
    }
    // Counts from 1: after five ticks tap(1) reads history[4], the newest input. A t of 0 would
    // read past the end.
    float tap(int t) const
    {
        const int i = static_cast<int>(history.size()) - t;
        return i >= 0 ? history[i] : 0.0f;
    }
};

// An allpass around a delay line. With a gain of 0.5 an impulse of 1 comes out at once as -0.5,
// and when it returns from the line as 0.75.
struct RefAllpass
{
    RefLine line;
    float z = 0.0f;
    float tick(float x, float gk)
    {
        const float v = z * gk + x;
        const float y = z - gk * v;
        // The line's answer is used only in the next tick, so the loop is one tick longer than the
        // line: with a length of 1 the value comes back two ticks later.
        z = flushed(line.tick(v));
        return y;
    }
};

// The network written out plainly, with the lengths, taps and gains a tank holds once its
// crossfades are done.
struct RefNetwork
{
    RefLine line[T::kNumLines];
    RefAllpass ap[T::kNumAllpasses];
    RefLine outA, outB;
    float gk[T::kNumAllpasses];
    int taps[T::kNumTaps];
    float decay;
    // Filter and feedback states of the two halves, all silent at the start.
    float lowA = 0.0f, lowB = 0.0f, fbA = 0.0f, fbB = 0.0f;

    // Copies the tank's settings once. Setters called later do not reach the reference, so it has
    // to be built after them. Density is handed in separately and must match what the tank was
    // given.
    RefNetwork(const CReverbTank& tank, float density)
    {
        for (int i = 0; i < T::kNumLines; ++i)
            line[i].length = tank.getLine(static_cast<T::Line>(i)).getLength();
        const float g[] = {0.625f, 0.625f, 0.7f, 0.7f, 0.5f, 0.5f};
        for (int i = 0; i < T::kNumAllpasses; ++i)
        {
            ap[i].line.length = tank.getAllpass(static_cast<T::Allpass>(i)).line().getLength();
            // Density scales only the two diffusers, the other four gains are fixed: at 0.7 the
            // first becomes 0.7 * 0.625.
            gk[i] = i < 2 ? density * g[i] : g[i];
        }
        for (int i = 0; i < T::kNumTaps; ++i)
            taps[i] = tank.getTap(static_cast<T::Tap>(i));
        outA.length = tank.getOutDelayA().getLength();
        outB.length = tank.getOutDelayB().getLength();
        decay = tank.getDecay();
    }

    // Advances both halves by one sample. The order is fixed: half A uses the feedback B left in
    // the previous tick, while half B already uses the one A has just produced.
    void tick(float s, float& a, float& b)
    {
        float d = ap[T::kDiffuser2].tick(ap[T::kDiffuser1].tick(s, gk[0]), gk[1]);
        float x = ap[T::kAllpassA1].tick(fbB * decay + d, gk[T::kAllpassA1]);
        x = line[T::kLineA1].tick(x);
        // A one-pole lowpass, equal to 0.54 of the old state plus 0.46 of the input. It is kept in
        // this form because the expanded one may round differently.
        lowA = flushed((lowA - x) * 0.54f + x);
        x = ap[T::kAllpassA2].tick(lowA, gk[T::kAllpassA2]);
        fbA = line[T::kLineA2].tick(x);
        x = ap[T::kAllpassB1].tick(fbA * decay + d, gk[T::kAllpassB1]);
        x = line[T::kLineB1].tick(x);
        lowB = flushed((lowB - x) * 0.54f + x);
        x = ap[T::kAllpassB2].tick(lowB, gk[T::kAllpassB2]);
        fbB = line[T::kLineB2].tick(x);
        const RefLine& a1 = line[T::kLineA1];
        const RefLine& b1 = line[T::kLineB1];
        const RefLine& a2 = line[T::kLineA2];
        const RefLine& b2 = line[T::kLineB2];
        const int* t = taps;
        // Read after all four lines have moved on, so tap 1 is already this tick's input. Each
        // output adds taps of its own half and subtracts those of the other. The brackets fix the
        // order of the additions and with it the last bit of the sum.
        a = outA.tick((a1.tap(t[T::kTapA2]) + a1.tap(t[T::kTapA1]) - b1.tap(t[T::kTapA3])) +
                      (a2.tap(t[T::kTapA4]) - b2.tap(t[T::kTapA5])));
        b = outB.tick((b1.tap(t[T::kTapB2]) + b1.tap(t[T::kTapB1]) - a1.tap(t[T::kTapB3])) +
                      (b2.tap(t[T::kTapB4]) - a2.tap(t[T::kTapB5])));
    }
};

// Processes x (one or two input channels) into as many outputs as the tank has, in pieces
// of the given sizes (repeated).
std::vector<std::vector<float>> run(CReverbTank& tank, const std::vector<std::vector<float>>& x,
                                    int numOut, const std::vector<int>& pieces)
{
    const int total = static_cast<int>(x[0].size());
    std::vector<std::vector<float>> y(numOut, std::vector<float>(total, 0.0f));
    // Every piece size must be positive, or the loop would not advance.
    for (int done = 0, p = 0; done < total; ++p)
    {
        // The list of sizes starts over when used up, and the last piece is cut to what is left.
        const int k = std::min(pieces[p % pieces.size()], total - done);
        // With a single channel both pointers lead to the same samples. The cast is needed because
        // the tank takes pointers to non-const input.
        float* in[2] = {const_cast<float*>(x[0].data()) + done,
                        const_cast<float*>(x[x.size() - 1].data()) + done};
        float* out[2] = {y[0].data() + done, y[numOut - 1].data() + done};
        tank.process(in, out, k);
        done += k;
    }
    return y;
}

TEST(ReverbTank, ImpulseIntoAMonoTankIsTheDryImpulseThenAQuarterOfEachTapSignal)
{
    CReverbTank tank(44100, 1, 1);
    tank.setWet(1.0f);
    // Built straight after construction with a density of 1, without any change of size before it.
    RefNetwork ref(tank, 1.0f);
    std::vector<float> x(12000, 0.0f);
    x[0] = 1.0f;
    const std::vector<float> y = run(tank, {x}, 1, {512})[0];
    // At the first sample no echo has arrived yet, so only the dry impulse is heard.
    EXPECT_EQ(y[0], 1.0f);
    int audible = 0;
    for (size_t n = 0; n < x.size(); ++n)
    {
        float a, b;
        ref.tick(x[n], a, b);
        // A wet setting of 1 is held as 0.5, and the mono output takes half of each side, which
        // gives the 0.25.
        ASSERT_EQ(y[n], (0.25f * b + 0.25f * a) + x[n]) << "sample " << n;
        // Counts the samples that are not silent, so that the test cannot pass by comparing zeros
        // with zeros.
        audible += y[n] != 0.0f;
    }
    EXPECT_GT(audible, 5000);
}

struct VariantCase
{
    int sampleRate;
    int numIn;
    int numOut;
};

class TankVariants : public ::testing::TestWithParam<VariantCase>
{
};

// Every setter applied, crossfades cleared by reset, shelves at work, seeded noise.
TEST_P(TankVariants, OutputMatchesTheReferenceNetworkToTheSample)
{
    // The type of tank decides how its input is filtered and mixed, and the checks below follow it
    // case by case.
    const VariantCase c = GetParam();
    CReverbTank tank(c.sampleRate, c.numIn, c.numOut);
    tank.setWet(0.8f);
    tank.setSize(sizeInput(37.0f));
    tank.setTime(0.9f);
    tank.setDensity(0.7f);
    tank.setPreDelay(10.0f);
    tank.setLoDamp(5.0f);
    tank.setHiDamp(-4.5f);
    // Has to come after the setters: it ends the crossfades they started, so the tank uses the
    // final lengths from the first sample, as the reference does.
    tank.reset();
    RefNetwork ref(tank, 0.7f);
    const int count = 16000;
    // Two different seeds, so that swapped or doubled channels would show.
    const std::vector<float> x0 = noise(count, 11);
    const std::vector<float> x1 = noise(count, 12);
    const std::vector<std::vector<float>> x = c.numIn == 1
                                                  ? std::vector<std::vector<float>>{x0}
                                                  : std::vector<std::vector<float>>{x0, x1};
    // One single piece, because a block-wise shelf clears small states at the end of each run and
    // the filters below also run once over everything.
    const std::vector<std::vector<float>> y = run(tank, x, c.numOut, {count});

    // The same two shelves the tank uses, with the gains set above. A filter remembers past
    // samples, so each input channel needs a pair of its own.
    CBiquad lo(CBiquad::kLowShelf, 800.0f, c.sampleRate),
        hi(CBiquad::kHighShelf, 1000.0f, c.sampleRate);
    CBiquad lo2(CBiquad::kLowShelf, 800.0f, c.sampleRate),
        hi2(CBiquad::kHighShelf, 1000.0f, c.sampleRate);
    for (CBiquad* f : {&lo, &lo2})
        f->setGain(5.0f);
    for (CBiquad* f : {&hi, &hi2})
        f->setGain(-4.5f);
    // Block-wise shelves over the whole run, or sample by sample for mono-in stereo-out.
    std::vector<float> s0(count), s1(count);
    if (c.numIn == 1 && c.numOut == 2)
    {
        for (int n = 0; n < count; ++n)
            s0[n] = hi.tick(lo.tick(x0[n]));
    }
    else
    {
        lo.process(x0.data(), s0.data(), count);
        // Works in place: the high shelf reads and overwrites the result of the low shelf.
        hi.process(s0.data(), s0.data(), count);
        lo2.process(x1.data(), s1.data(), count);
        hi2.process(s1.data(), s1.data(), count);
    }
    // Half of the 0.8 given to the tank, since that is how the wet level is held.
    const float wet = 0.4f;
    for (int n = 0; n < count; ++n)
    {
        float a, b;
        if (c.numIn == 1)
        {
            ref.tick(s0[n], a, b);
            if (c.numOut == 1)
            {
                // The dry part is the unfiltered input; the shelves act only on what enters the
                // reverb.
                ASSERT_EQ(y[0][n], (wet * b * 0.5f + wet * a * 0.5f) + x0[n]) << n;
            }
            else
            {
                ASSERT_EQ(y[0][n], x0[n] + wet * a) << n;
                ASSERT_EQ(y[1][n], x0[n] + wet * b) << n;
            }
        }
        else
        {
            // Two inputs are averaged after their shelves into the one signal the network takes,
            // while each output keeps its own dry channel.
            ref.tick(s0[n] * 0.5f + s1[n] * 0.5f, a, b);
            ASSERT_EQ(y[0][n], x0[n] + wet * a) << n;
            ASSERT_EQ(y[1][n], x1[n] + wet * b) << n;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Table, TankVariants,
                         ::testing::Values(VariantCase{44100, 1, 1}, VariantCase{48000, 1, 2},
                                           VariantCase{44100, 2, 2}, VariantCase{48000, 1, 1}));

class TankSplits : public ::testing::TestWithParam<VariantCase>
{
};

// Crossfades of every line run through the pieces; the shelves' state flush at the end of a
// block-wise run only touches states that stay far above its threshold here.
TEST_P(TankSplits, OneBlockSampleBySampleAndIrregularPiecesGiveTheSameOutput)
{
    const VariantCase c = GetParam();
    const int count = 9000;
    const std::vector<std::vector<float>> x =
        c.numIn == 1 ? std::vector<std::vector<float>>{noise(count, 5)}
                     : std::vector<std::vector<float>>{noise(count, 5), noise(count, 6)};
    std::vector<std::vector<std::vector<float>>> results;
    // Starts with the whole block, the result the other two are compared with.
    for (const std::vector<int>& pieces :
         {std::vector<int>{count}, std::vector<int>{1}, std::vector<int>{7, 512, 1, 300, 64}})
    {
        CReverbTank tank(c.sampleRate, c.numIn, c.numOut);
        tank.setWet(1.0f);
        // The tanks with one output run without shelves here, since their state flush at the end
        // of each run would make the result depend on the pieces.
        tank.setLoDamp(c.numOut == 2 ? 4.0f : 0.0f);
        tank.setHiDamp(c.numOut == 2 ? -3.5f : 0.0f);
        // Fills the lines with sound first, in the same way for all three, so that the crossfades
        // started next have something to blend.
        run(tank, x, c.numOut, {count / 3});
        tank.setSize(sizeInput(60.0f));
        tank.setPreDelay(20.0f);
        tank.setTime(0.3f);
        results.push_back(run(tank, x, c.numOut, pieces));
    }
    EXPECT_EQ(results[1], results[0]);
    EXPECT_EQ(results[2], results[0]);
}

INSTANTIATE_TEST_SUITE_P(Table, TankSplits,
                         ::testing::Values(VariantCase{44100, 1, 1}, VariantCase{48000, 1, 2},
                                           VariantCase{44100, 2, 2}));

TEST(ReverbTank, MonoVariantWithShelvesAtWorkSplitsLikeOneBlockOnLoudInput)
{
    const int count = 6000;
    // Noise at full level keeps the shelf states well above the flush threshold, which is why the
    // pieces make no difference here.
    const std::vector<float> x = noise(count, 21);
    CReverbTank one(44100, 1, 1), split(44100, 1, 1);
    for (CReverbTank* t : {&one, &split})
    {
        t->setLoDamp(6.0f);
        t->setHiDamp(3.5f);
    }
    EXPECT_EQ(run(split, {x}, 1, {13, 700, 1, 64}), run(one, {x}, 1, {count}));
}

// The mono variant filters each run as a block and flushes the shelf states after it: a run
// that ends while the shelf's tail is just below 1/60000 drops that tail, one long run keeps it.
TEST(ReverbTank, MonoVariantFlushesTheShelfStateAtTheEndOfEachRun)
{
    // A shelf of the same kind and gain as the tanks below, used to find out where its tail has
    // become small enough.
    CBiquad probe(CBiquad::kLowShelf, 800.0f, 44100);
    probe.setGain(6.0f);
    const int count = 4000;
    std::vector<float> x(count, 0.0f), tail(count);
    x[0] = 1.0f;
    probe.process(x.data(), tail.data(), count);
    // Starts at 2 because the loop looks at the last two outputs. It stops at the first run length
    // at which both are below the threshold.
    int boundary = 2;
    while (std::fabs(tail[boundary - 1]) >= 1.0f / 60000.0f ||
           std::fabs(tail[boundary - 2]) >= 1.0f / 60000.0f)
        ++boundary;
    // The tail must not be zero yet, or the flush would have nothing to drop and the two tanks
    // would agree.
    ASSERT_NE(tail[boundary - 1], 0.0f);

    CReverbTank one(44100, 1, 1), split(44100, 1, 1);
    one.setLoDamp(6.0f);
    split.setLoDamp(6.0f);
    const std::vector<float> a = run(one, {x}, 1, {count})[0];
    // The second size is larger than the rest and is cut to it, so there are exactly two runs.
    const std::vector<float> b = run(split, {x}, 1, {boundary, count})[0];
    // Up to the boundary nothing has been flushed in either tank, so they must still agree.
    for (int n = 0; n < boundary; ++n)
        ASSERT_EQ(a[n], b[n]) << n;
    EXPECT_NE(a, b);
}

// A size far beyond any line's reach leaves the lines and allpasses without buffers.
TEST(ReverbTank, LinesWithoutBuffersPassThroughAndTheNextSizeAllocatesAgain)
{
    const std::vector<float> x = noise(3000, 9);
    CReverbTank mono(44100, 1, 1), stereo(44100, 1, 2);
    for (CReverbTank* t : {&mono, &stereo})
    {
        t->setWet(1.0f);
        // Goes in directly, without the conversion from per cent that the other tests use.
        t->setSize(1e6f);
        ASSERT_FALSE(t->getLine(T::kLineA1).hasBuffer());
        ASSERT_FALSE(t->getAllpass(T::kDiffuser1).line().hasBuffer());
    }
    // A marker value: the mono tank without buffers is expected to leave the output alone, not
    // even copying the dry input.
    std::vector<float> untouched(x.size(), 7.0f);
    float* in[] = {const_cast<float*>(x.data())};
    float* out[] = {untouched.data()};
    mono.process(in, out, static_cast<int>(x.size()));
    for (float s : untouched)
        ASSERT_EQ(s, 7.0f);
    // No tap can be read, so only the dry input comes out.
    const std::vector<std::vector<float>> y = run(stereo, {x}, 2, {512});
    EXPECT_EQ(y[0], x);
    EXPECT_EQ(y[1], x);

    // An ordinary size brings the buffers back, and 3104 is the length the table for size 50 gives
    // at this rate.
    mono.setSize(sizeInput(50.0f));
    EXPECT_EQ(mono.getLine(T::kLineA1).getLength(), 3104);
    // Differs from the dry input, so the reverb is heard again.
    EXPECT_NE(run(mono, {x}, 1, {512})[0], x);
}

TEST(ReverbTank, SilenceAfterResetIsSilentAtOnce)
{
    for (int outs : {1, 2})
    {
        CReverbTank tank(48000, 1, outs);
        tank.setWet(1.0f);
        tank.setLoDamp(3.0f);
        // Loads the lines, allpasses and shelves with sound; a remainder in any of them could show
        // up in the run after the reset.
        run(tank, {noise(5000, 2)}, outs, {512});
        tank.reset();
        const std::vector<std::vector<float>> y =
            run(tank, {std::vector<float>(3000, 0.0f)}, outs, {512});
        for (const std::vector<float>& ch : y)
            for (float s : ch)
                ASSERT_EQ(s, 0.0f);
    }
}

// Expected values in the order of the tank's own enumerations, which the loops use as indices.
struct LengthCase
{
    int sampleRate;
    std::vector<int> lines;
    std::vector<int> taps;
    std::vector<int> allpasses; // empty: not checked
};

class TankLengths : public ::testing::TestWithParam<LengthCase>
{
};

TEST_P(TankLengths, SizeFiftyScalesLinesTapsAndAllpasses)
{
    const LengthCase c = GetParam();
    CReverbTank tank(c.sampleRate, 1, 2);
    tank.setSize(sizeInput(50.0f));
    EXPECT_NEAR(tank.getSize(), 0.73629f, 1e-5f);
    for (int i = 0; i < T::kNumLines; ++i)
    {
        EXPECT_EQ(tank.getLine(static_cast<T::Line>(i)).getLength(), c.lines[i]) << "line " << i;
        // The new lengths still fit into the existing buffers, so the lines blend over to them
        // instead of jumping.
        EXPECT_TRUE(tank.getLine(static_cast<T::Line>(i)).isFading());
    }
    for (int i = 0; i < T::kNumTaps; ++i)
        EXPECT_EQ(tank.getTap(static_cast<T::Tap>(i)), c.taps[i]) << "tap " << i;
    for (size_t i = 0; i < c.allpasses.size(); ++i)
        EXPECT_EQ(tank.getAllpass(static_cast<T::Allpass>(i)).line().getLength(), c.allpasses[i])
            << "allpass " << i;
}

// Both rows are the same room, so the numbers grow with the sample rate by about 1.088, as from
// 3104 to 3378.
INSTANTIATE_TEST_SUITE_P(
    Table, TankLengths,
    ::testing::Values(LengthCase{44100,
                                 {3104, 3278, 2328, 2738},
                                 {193, 2187, 1467, 1470, 782, 259, 2673, 1554, 1971, 93},
                                 {}},
                      LengthCase{48000,
                                 {3378, 3568, 2534, 2979},
                                 {210, 2380, 1597, 1600, 851, 282, 2909, 1691, 2145, 101},
                                 {303, 221, 727, 538, 2128, 1442}}));

TEST(ReverbTank, SizeHundredReallocatesClearsAndSetsEveryLineAtOnce)
{
    struct Case
    {
        int sampleRate;
        std::vector<int> lines;
    };
    // The second case has no table and checks only what must hold at any rate.
    for (const Case& c : {Case{44100, {5692, 6010, 4269, 5020}}, Case{48000, {}}})
    {
        CReverbTank tank(c.sampleRate, 1, 2);
        // Puts sound into the lines, otherwise the check for cleared buffers would prove nothing.
        run(tank, {noise(8000, 4)}, 2, {512});
        std::vector<int> before;
        for (int i = 0; i < T::kNumLines; ++i)
            before.push_back(tank.getLine(static_cast<T::Line>(i)).getCapacity());
        tank.setSize(sizeInput(100.0f));
        EXPECT_NEAR(tank.getSize(), 1.34986f, 1e-5f);
        for (int i = 0; i < T::kNumLines; ++i)
        {
            const CVarDelayLine& line = tank.getLine(static_cast<T::Line>(i));
            if (!c.lines.empty())
            {
                EXPECT_EQ(line.getLength(), c.lines[i]);
            }
            EXPECT_GT(line.getCapacity(), before[i]);
            // A new buffer is made exactly as long as needed, unlike the roomier one of the output
            // delays at construction.
            EXPECT_EQ(line.getCapacity(), line.getLength());
            // The old content is gone after the new allocation, so there is nothing to blend from.
            EXPECT_FALSE(line.isFading());
            const CVarDelayLine::Ring& r = line.ring();
            for (int k = 0; k < r.nCapacity; ++k)
                ASSERT_EQ(r.pBuffer[k], 0.0f);
        }
    }
}

TEST(ReverbTank, ConstructionSetsTheDefaultRoomAndTheFirstLengths)
{
    CReverbTank tank(44100, 1, 1);
    EXPECT_EQ(tank.getDecay(), 0.95f);
    EXPECT_EQ(tank.getSize(), 0.8f);
    EXPECT_EQ(tank.getWet(), 0.5f);
    EXPECT_EQ(tank.getDry(), 1.0f);
    EXPECT_EQ(tank.getOutDelayA().getLength(), 1024);
    EXPECT_EQ(tank.getOutDelayA().getCapacity(), 5000);
    // The first length is set at once, without a crossfade.
    EXPECT_FALSE(tank.getOutDelayB().isFading());
    EXPECT_EQ(tank.getLine(T::kLineB1).getLength(), 4453);
    EXPECT_EQ(tank.getTap(T::kTapB2), 3631);
    tank.setWet(0.6f);
    // The wet level is stored at half the value passed in.
    EXPECT_FLOAT_EQ(tank.getWet(), 0.3f);
}

// One point of the decay curve; the size is given in per cent and converted by sizeInput.
struct DecayCase
{
    float sizePercent;
    float time;
    float decay;
};

class TankDecays : public ::testing::TestWithParam<DecayCase>
{
};

TEST_P(TankDecays, FollowTimeAndSizeDownToTheFloor)
{
    const DecayCase c = GetParam();
    CReverbTank tank(44100, 1, 1);
    tank.setSize(sizeInput(c.sizePercent));
    tank.setTime(c.time);
    EXPECT_NEAR(tank.getDecay(), c.decay, 5e-4f);
}

// At size 50 a time of 1 gives 0.426 and 0.5 gives 0.1298, while 0.25 would fall below the floor
// and is held at 0.1, as are even shorter times.
INSTANTIATE_TEST_SUITE_P(Table, TankDecays,
                         ::testing::Values(DecayCase{50, 1.0f, 0.426f},
                                           DecayCase{50, 0.5f, 0.1298f},
                                           DecayCase{100, 1.0f, 0.4622f}, DecayCase{0, 0.25f, 0.1f},
                                           DecayCase{50, 0.25f, 0.1f}, DecayCase{100, 0.25f, 0.1f},
                                           DecayCase{100, 0.0f, 0.1f}, DecayCase{0, 0.1f, 0.1f}));

struct PreDelayCase
{
    float ms;
    int length;
    int capacity;
    bool fading;
};

class TankPreDelays : public ::testing::TestWithParam<PreDelayCase>
{
};

TEST_P(TankPreDelays, SetBothOutputDelays)
{
    const PreDelayCase c = GetParam();
    CReverbTank tank(44100, 1, 2);
    tank.setPreDelay(c.ms);
    // Both sides have to match, or the pre-delay would differ between left and right.
    for (const CVarDelayLine* d : {&tank.getOutDelayA(), &tank.getOutDelayB()})
    {
        EXPECT_EQ(d->getLength(), c.length);
        EXPECT_EQ(d->getCapacity(), c.capacity);
        EXPECT_EQ(d->isFading(), c.fading);
    }
}

// The length is the whole number of samples plus one: 10 ms are 441 samples and give 442, 113 ms
// are 4983.3 and give 4984. At 200 ms the 8821 exceed the 5000 available, so a buffer of just that
// size is made and no crossfade runs.
INSTANTIATE_TEST_SUITE_P(Table, TankPreDelays,
                         ::testing::Values(PreDelayCase{0.0f, 1, 5000, true},
                                           PreDelayCase{10.0f, 442, 5000, true},
                                           PreDelayCase{113.0f, 4984, 5000, true},
                                           PreDelayCase{200.0f, 8821, 8821, false}));
} // namespace
