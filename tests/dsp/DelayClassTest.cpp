/*
 * Sends noise or constant signals through a block delay and expects the input back, shifted by the
 * delay and otherwise untouched. The history inside the object carries over from one process call
 * to the next, so the same signal is cut into many block patterns, with separate output and in
 * place. Other tests check that clear and setDelay drop that history, that reserved storage
 * changes nothing audible, and that channel offsets are kept apart.
 */
#include "dsp/DelayClass.h"

#include <gtest/gtest.h>
#include <random>
#include <vector>

namespace
{
// A fixed seed gives the same signal on each run, so a failing sample number can be found again.
std::vector<float> noise(int count, unsigned seed)
{
    std::mt19937 rng(seed);
    std::uniform_real_distribution<float> dist(-1.0f, 1.0f);
    std::vector<float> v(count);
    for (float& s : v)
        s = dist(rng);
    return v;
}

enum class Path
{
    Separate,
    InPlace
};

// Runs x through d in pieces of the given sizes (repeated), separately or in place.
std::vector<float> run(DelayClass& d, const std::vector<float>& x, const std::vector<int>& pieces,
                       Path path)
{
    std::vector<float> in = x;
    // -99 lies outside the noise range, so an output sample that process never wrote stands out.
    std::vector<float> out(x.size(), -99.0f);
    float* inPtr = in.data();
    float* outPtr = path == Path::InPlace ? in.data() : out.data();
    const int total = static_cast<int>(x.size());
    for (int done = 0, p = 0; done < total; ++p)
    {
        // The sizes repeat and the last piece is cut to fit: {1000, 13} over 3000 samples gives
        // 1000, 13, 1000, 13, 974.
        const int k = std::min(pieces[p % pieces.size()], total - done);
        d.process(&inPtr, done, &outPtr, done, k);
        done += k;
    }
    return path == Path::InPlace ? in : out;
}

struct Case
{
    int delay;
    std::vector<int> pieces;
    Path path;
};

class DelayClassCases : public ::testing::TestWithParam<Case>
{
};

TEST_P(DelayClassCases, OutputIsTheInputDelayedWhateverThePiecesAndPath)
{
    const Case c = GetParam();
    const std::vector<float> x = noise(3000, 7);
    // The block limit is 64, so pieces such as 512 or 1000 also test calls longer than it.
    DelayClass d(1, c.delay, 64);
    ASSERT_TRUE(d.isValid());
    const std::vector<float> y = run(d, x, c.pieces, c.path);
    // A delay copies samples without arithmetic, so exact equality is right.
    for (int n = 0; n < static_cast<int>(x.size()); ++n)
        ASSERT_EQ(y[n], n >= c.delay ? x[n - c.delay] : 0.0f) << "sample " << n;
}

// The cases cover no delay, blocks shorter and longer than the delay, and mixes that switch
// between the two within one run.
INSTANTIATE_TEST_SUITE_P(
    Table, DelayClassCases,
    ::testing::Values(Case{0, {64}, Path::Separate}, Case{0, {37}, Path::InPlace},
                      Case{1, {1}, Path::Separate}, Case{7, {3, 64, 5, 200}, Path::Separate},
                      Case{300, {64}, Path::Separate}, Case{300, {512}, Path::Separate},
                      Case{300, {100}, Path::InPlace}, Case{300, {1000, 13}, Path::InPlace},
                      Case{45, {13, 1, 64, 90}, Path::InPlace},
                      Case{45, {1, 50, 3, 100, 7, 64}, Path::Separate}));

// Blocks shorter than the delay slide the history up its buffer; clear finds it there.
TEST(DelayClass, ClearAfterShortBlocksSilencesTheHistory)
{
    DelayClass d(1, 20, 64);
    run(d, std::vector<float>(333, 1.0f), {7}, Path::InPlace);
    d.clear();
    // 30 samples of silence outlast the delay of 20, so leftover ones in the history would come
    // out.
    const std::vector<float> y = run(d, std::vector<float>(30, 0.0f), {3, 30}, Path::Separate);
    for (float s : y)
        EXPECT_EQ(s, 0.0f);
}

TEST(DelayClass, SetDelayWithTheSameValueStillClearsTheHistory)
{
    DelayClass d(1, 10, 64);
    std::vector<float> ones(64, 1.0f);
    run(d, ones, {64}, Path::Separate);
    d.setDelay(10);
    EXPECT_EQ(d.getDelay(), 10);
    const std::vector<float> y = run(d, std::vector<float>(20, 0.0f), {20}, Path::Separate);
    for (float s : y)
        EXPECT_EQ(s, 0.0f);
}

// Delays set within the reserved storage, and one beyond it, sound as delays made anew.
TEST(DelayClass, ReservedDelaysSoundAsNewOnes)
{
    DelayClass made(1, 0, 64), reserved(1, 0, 64);
    reserved.reserve(500);
    const std::vector<float> x = noise(3000, 9);
    // 300 comes twice to cover an unchanged delay. 800 exceeds the reserved 500, and 40 then
    // follows on the larger storage.
    for (const int delay : {0, 300, 300, 17, 500, 1, 800, 40})
    {
        made.setDelay(delay);
        reserved.setDelay(delay);
        ASSERT_TRUE(reserved.isValid());
        // The second path starts with the history the first one left; both objects carry the same,
        // so they stay comparable.
        for (const Path path : {Path::Separate, Path::InPlace})
            ASSERT_EQ(run(made, x, {1, 64, 13}, path), run(reserved, x, {1, 64, 13}, path))
                << delay;
        EXPECT_EQ(reserved.getDelay(), delay);
    }
}

TEST(DelayClass, ClearSilencesTheHistoryOfEveryChannel)
{
    DelayClass d(2, 5, 16);
    std::vector<float> a(16, 1.0f), b(16, 2.0f), oa(16), ob(16);
    float* in[] = {a.data(), b.data()};
    float* out[] = {oa.data(), ob.data()};
    d.process(in, 0, out, 0, 16);
    EXPECT_EQ(oa[5], 1.0f);
    EXPECT_EQ(ob[5], 2.0f);
    d.clear();
    d.process(in, 0, out, 0, 16);
    // The input is still ones and twos, so only the first five samples, which come from the
    // history, can be silent.
    for (int n = 0; n < 5; ++n)
    {
        EXPECT_EQ(oa[n], 0.0f);
        EXPECT_EQ(ob[n], 0.0f);
    }
}

TEST(DelayClass, ChannelsUseTheirOwnOffsets)
{
    DelayClass d(2, 2, 8);
    std::vector<float> a = {9, 9, 1, 2, 3}, b = {9, 4, 5, 6}, oa(6, 0.0f), ob(6, 0.0f);
    float* in[] = {a.data() + 1, b.data()};
    float* out[] = {oa.data(), ob.data() + 1};
    d.process(in, 1, out, 2, 3); // reads a[2..4], b[1..3]; writes oa[2..4], ob[3..5]
    // a[2] = 1 enters at output 2 and leaves at 4; b[1] = 4 enters at output 3 and leaves at 5. A
    // 9 in the output would mean a wrong offset.
    EXPECT_EQ(oa, (std::vector<float>{0, 0, 0, 0, 1, 0}));
    EXPECT_EQ(ob, (std::vector<float>{0, 0, 0, 0, 0, 4}));
}

TEST(DelayClass, NonPositiveMaxBlockStillFinishesInPlace)
{
    // A block limit of 0 must neither stall the call nor cut it short, though the block of 5 is
    // longer than the delay.
    DelayClass d(1, 3, 0);
    std::vector<float> x = {1, 2, 3, 4, 5};
    float* p = x.data();
    d.process(&p, 0, &p, 0, 5);
    EXPECT_EQ(x, (std::vector<float>{0, 0, 0, 1, 2}));
}
} // namespace
