/*
 * Feeds a delay line with inputs that name the tick they came from, so an output shows directly
 * how far back it was read. The tests follow that delay through ring wraps, length changes with
 * and without a crossfade, growth beyond the capacity and within reserved storage, clearing and
 * release. A line is used by calling init, then setLength, then tick for each sample; after init
 * alone the length equals the capacity.
 */
#include "dsp/CVarDelayLine.h"

#include <climits>
#include <gtest/gtest.h>
#include <vector>

namespace
{
// Distinct, exactly representable inputs: the value says which tick it was fed on.
float ramp(int n)
{
    // The + 1 keeps tick 0 from feeding 0, which could not be told from cleared storage.
    return static_cast<float>(n + 1);
}

// Feeds ramp values from tick `from` on and returns the outputs.
std::vector<float> feed(CVarDelayLine& line, int from, int count)
{
    std::vector<float> out;
    for (int n = from; n < from + count; ++n)
        out.push_back(line.tick(ramp(n)));
    return out;
}

struct LengthCase
{
    int capacity;
    int length;
};

class DelayLineLengths : public ::testing::TestWithParam<LengthCase>
{
};

TEST_P(DelayLineLengths, ImpulseComesOutAfterLengthTicks)
{
    const LengthCase c = GetParam();
    CVarDelayLine line;
    line.init(c.capacity);
    line.setLength(c.length, 0);
    EXPECT_EQ(line.getLength(), c.length);
    // Three times the capacity lets the ring wrap, so an impulse that stayed in the buffer would
    // show up a second time.
    for (int n = 0; n < 3 * c.capacity; ++n)
        EXPECT_EQ(line.tick(n == 0 ? 1.0f : 0.0f), n == c.length ? 1.0f : 0.0f) << "tick " << n;
}

INSTANTIATE_TEST_SUITE_P(Table, DelayLineLengths,
                         ::testing::Values(LengthCase{10, 10}, LengthCase{10, 3},
                                           LengthCase{100, 57}, LengthCase{2, 1}));

TEST(DelayLine, WithoutBufferOrWithCapacityOnePassesInputThrough)
{
    CVarDelayLine none;
    CVarDelayLine one;
    one.init(1);
    CVarDelayLine released;
    released.init(16);
    // Starts a crossfade on purpose, so that release has one to end.
    released.setLength(8, 1024);
    released.release();
    EXPECT_FALSE(released.isFading()); // the crossfade went with the buffer
    for (int n = 0; n < 5; ++n)
    {
        EXPECT_EQ(none.tick(ramp(n)), ramp(n));
        EXPECT_EQ(one.tick(ramp(n)), ramp(n));
        EXPECT_EQ(released.tick(ramp(n)), ramp(n));
    }
    EXPECT_EQ(none.tap(1), 0.0f);
    EXPECT_EQ(released.getCapacity(), 0);
    // A length above the maximum is refused and leaves the line without a buffer, still passing
    // input through; the valid length after it allocates one.
    released.setLength(CVarDelayLine::kMaxLength + 1, 0);
    EXPECT_FALSE(released.hasBuffer());
    EXPECT_EQ(released.tick(2.0f), 2.0f);
    released.setLength(4, 0);
    EXPECT_EQ(released.getCapacity(), 4);
    EXPECT_EQ(released.getLength(), 4);
}

TEST(DelayLine, TapReadsBackFromTheWriteIndexAndNothingOutsideTheCapacity)
{
    CVarDelayLine line;
    line.init(10);
    feed(line, 0, 23); // wraps twice
    // The last tick was 22, so tap(1) is the newest sample and tap(10), at ramp(13), the oldest
    // one still held.
    EXPECT_EQ(line.tap(1), ramp(22));
    EXPECT_EQ(line.tap(3), ramp(20));
    EXPECT_EQ(line.tap(10), ramp(13));
    // The two extreme ints would overflow if they entered the index arithmetic before the range
    // check.
    for (int t : {0, -1, 11, INT_MIN, INT_MAX})
        EXPECT_EQ(line.tap(t), 0.0f) << t;
}

TEST(DelayLine, SameLengthAgainStartsNoCrossfade)
{
    CVarDelayLine line;
    line.init(100);
    line.setLength(40, 0);
    feed(line, 0, 200);
    line.setLength(40, 1024);
    EXPECT_FALSE(line.isFading());
    const std::vector<float> out = feed(line, 200, 50);
    for (int k = 0; k < 50; ++k)
        EXPECT_EQ(out[k], ramp(200 + k - 40));
}

TEST(DelayLine, CrossfadeMovesLinearlyFromOldToNewDelayOver1024Samples)
{
    const int oldLength = 1000;
    const int newLength = 2500;
    CVarDelayLine line;
    line.init(4000);
    line.setLength(oldLength, 0);
    feed(line, 0, 3000);
    line.setLength(newLength, 1024);
    EXPECT_TRUE(line.isFading());
    // One sample short of the fade, to pin down the exact tick on which it ends.
    std::vector<float> out = feed(line, 3000, 1023);
    EXPECT_TRUE(line.isFading()) << "one crossfade sample is still to come";
    const std::vector<float> rest = feed(line, 4023, 77);
    out.insert(out.end(), rest.begin(), rest.end());
    // A step of 1/1024 is exact in a float, and the ramp values here stay below 4096, so each
    // product and sum fits in 24 bits. That is why the test can ask for equality.
    const float step = 1.0f / 1024.0f;
    EXPECT_EQ(out[0], ramp(3000 - oldLength)); // purely the old signal
    for (int k = 0; k < 1024; ++k)
    {
        // The weight starts at 0 and ends at 1023/1024; the pure new signal begins on the sample
        // after the fade.
        const float w = static_cast<float>(k) * step;
        const float expected =
            (1.0f - w) * ramp(3000 + k - oldLength) + w * ramp(3000 + k - newLength);
        ASSERT_EQ(out[k], expected) << "fade sample " << k;
    }
    EXPECT_FALSE(line.isFading());
    for (int k = 1024; k < 1100; ++k)
        EXPECT_EQ(out[k], ramp(3000 + k - newLength));
}

TEST(DelayLine, FadeLengthIsCutToTheCapacity)
{
    CVarDelayLine line;
    line.init(100);
    feed(line, 0, 150);
    // Fades from the initial length 100 to 50. The 1024 asked for is cut to 100, so after 99 ticks
    // one fade sample is left.
    line.setLength(50, 1024);
    const std::vector<float> out = feed(line, 150, 99);
    EXPECT_TRUE(line.isFading());
    // Written as a product with the step because 0.98f could round differently.
    const float w = 98.0f * (1.0f / 100.0f);
    EXPECT_EQ(out[98], (1.0f - w) * ramp(150 + 98 - 100) + w * ramp(150 + 98 - 50));
    line.tick(0.0f);
    EXPECT_FALSE(line.isFading());
}

TEST(DelayLine, GrowingBeyondTheCapacityClearsTheLineAndTakesTheLengthAtOnce)
{
    CVarDelayLine line;
    line.init(10);
    feed(line, 0, 25);
    line.setLength(20, 1024);
    EXPECT_EQ(line.getCapacity(), 20);
    EXPECT_EQ(line.getLength(), 20);
    EXPECT_FALSE(line.isFading());
    // The 20 zeros show that nothing of the old content survived the growth; the first new input
    // comes out 20 ticks later.
    const std::vector<float> out = feed(line, 25, 30);
    for (int k = 0; k < 20; ++k)
        EXPECT_EQ(out[k], 0.0f);
    for (int k = 20; k < 30; ++k)
        EXPECT_EQ(out[k], ramp(25 + k - 20));
    line.setLength(5, 0);
    EXPECT_EQ(line.getCapacity(), 20); // shrinking keeps the buffer
}

// A line with storage set aside grows within it: the same samples, indices and crossfades as a
// line that reallocates, through growth in mid-crossfade, shrinking and growing again.
TEST(DelayLine, ReservedLineGrowsInPlaceAndSoundsAsOneThatReallocates)
{
    CVarDelayLine grown, reserved;
    grown.init(100);
    reserved.init(100);
    feed(grown, 0, 150);
    feed(reserved, 0, 150);
    reserved.reserve(5000);
    // Kept to prove at the end that growth within the storage never moved the buffer. The storage
    // was rounded up from 5000 to a power of two, while the capacity stayed at 100.
    const float* storage = reserved.ring().pBuffer;
    EXPECT_EQ(reserved.getStorage(), 8192);
    EXPECT_EQ(reserved.getCapacity(), 100);
    struct Step
    {
        int length, fade, ticks;
    };
    // 60, 200 and 700 leave their crossfades unfinished, so the growth to 300, 1500 and 4999
    // strikes in the middle of one. 5000 grows by a single sample up to the reserved size, and 90
    // shrinks far below it.
    const Step steps[] = {{60, 1024, 30},  {300, 1024, 700},   {200, 1024, 100}, {1500, 0, 2000},
                          {700, 1024, 50}, {4999, 1024, 6000}, {5000, 1024, 10}, {90, 1024, 3000}};
    int n = 150;
    for (const Step& s : steps)
    {
        grown.setLength(s.length, s.fade);
        reserved.setLength(s.length, s.fade);
        ASSERT_EQ(feed(grown, n, s.ticks), feed(reserved, n, s.ticks)) << s.length;
        // Equal output alone could hide indices that have drifted apart and would only sound wrong
        // later.
        ASSERT_TRUE(grown.ring().sameIndices(reserved.ring())) << s.length;
        n += s.ticks;
    }
    EXPECT_EQ(reserved.ring().pBuffer, storage);
    // Beyond the storage it reallocates as any line does.
    reserved.setLength(9000, 0);
    EXPECT_EQ(reserved.getStorage(), 16384);
    EXPECT_EQ(reserved.getLength(), 9000);
}

TEST(DelayLine, ChangeDuringACrossfadeResumesAtItsProgress)
{
    CVarDelayLine line;
    line.init(2000);
    feed(line, 0, 2000);
    line.setLength(500, 1024);
    feed(line, 2000, 600);
    // The first fade, from length 2000 to 500, has done 600 of its 1024 samples. The new one drops
    // length 2000 altogether and takes 500 as its old side.
    line.setLength(800, 1024);
    // Fades from the read position of length 500 to that of 800, starting at 600 / 1024.
    const float w = 600.0f * (1.0f / 1024.0f);
    EXPECT_EQ(line.tick(ramp(2600)), (1.0f - w) * ramp(2600 - 500) + w * ramp(2600 - 800));
}

TEST(DelayLine, NewCrossfadeShorterThanTheProgressCompletesAtOnce)
{
    CVarDelayLine line;
    line.init(2000);
    feed(line, 0, 2000);
    line.setLength(500, 1024);
    feed(line, 2000, 600);
    // The progress of 600 already exceeds the new fade of 100, so no blended sample is left to
    // play.
    line.setLength(300, 100);
    EXPECT_FALSE(line.isFading());
    const std::vector<float> out = feed(line, 2600, 10);
    for (int k = 0; k < 10; ++k)
        EXPECT_EQ(out[k], ramp(2600 + k - 300));
}

TEST(DelayLine, ClearSilencesAndEndsTheCrossfadeButKeepsTheDelay)
{
    CVarDelayLine line;
    line.init(64);
    feed(line, 0, 100);
    line.setLength(20, 1024);
    line.clear();
    EXPECT_FALSE(line.isFading());
    EXPECT_EQ(line.getLength(), 20);
    const std::vector<float> out = feed(line, 100, 30);
    for (int k = 0; k < 20; ++k)
        EXPECT_EQ(out[k], 0.0f);
    // The first input after clear, on tick 100, arrives after the 20 ticks of the kept length.
    EXPECT_EQ(out[20], ramp(100));
}

TEST(DelayLine, NonPositiveLengthIsIgnored)
{
    CVarDelayLine line;
    line.init(30);
    line.setLength(0, 1024);
    line.setLength(-5, 1024);
    EXPECT_EQ(line.getLength(), 30);
    EXPECT_FALSE(line.isFading());
}
} // namespace
