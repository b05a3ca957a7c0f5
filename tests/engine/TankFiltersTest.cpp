/*
 * Pins down the numeric behaviour of a shelving biquad, an allpass and a one-pole. Some shelf
 * tests turn the coefficients into a decibel response and compare it within a tolerance; others
 * run samples through the filter and compare the outputs exactly. The allpass tests feed an
 * impulse and compare with values worked out by hand from its feedback loop. Two tests look at how
 * small states are flushed to zero, where the moment of the flush matters as much as the result.
 */
#include "engine/CAllpass.h"
#include "engine/CBiquad.h"
#include "engine/COnePole.h"

#include <cmath>
#include <complex>
#include <gtest/gtest.h>
#include <random>
#include <vector>

namespace
{
// Evaluates the transfer function on the unit circle, so no samples are run. a0 is taken as 1, and
// a1 and a2 are added in the denominator, which is why the difference equation further down
// subtracts them. At hz = 0 it reduces to (b0 + b1 + b2) / (1 + a1 + a2).
double responseDb(const CBiquad& f, double hz, double sampleRate)
{
    const CBiquad::Coefficients& c = f.getCoefficients();
    const std::complex<double> z1 = std::polar(1.0, -2.0 * M_PI * hz / sampleRate);
    const std::complex<double> z2 = z1 * z1;
    const std::complex<double> h =
        (static_cast<double>(c.b0) + static_cast<double>(c.b1) * z1 +
         static_cast<double>(c.b2) * z2) /
        (1.0 + static_cast<double>(c.a1) * z1 + static_cast<double>(c.a2) * z2);
    return 20.0 * std::log10(std::abs(h));
}

// The table fills these fields by position, so their order must match its rows. dB is the response
// expected at hz.
struct ShelfCase
{
    int type;
    float corner;
    float gain;
    double hz;
    double dB;
};

class ShelfResponses : public ::testing::TestWithParam<ShelfCase>
{
};

TEST_P(ShelfResponses, MatchTheDesignedCurve)
{
    const ShelfCase c = GetParam();
    CBiquad f(c.type, c.corner, 44100);
    f.setGain(c.gain);
    // The tolerance covers the rounding of the table: 5.6 accepts 5.54 to 5.66.
    EXPECT_NEAR(responseDb(f, c.hz, 44100.0), c.dB, 0.06);
}

constexpr int kLo = CBiquad::kLowShelf;
constexpr int kHi = CBiquad::kHighShelf;

INSTANTIATE_TEST_SUITE_P(
    Table, ShelfResponses,
    ::testing::Values(ShelfCase{kLo, 800, 6, 20, 6.0}, ShelfCase{kLo, 800, 6, 800, 3.0},
                      ShelfCase{kLo, 800, 6, 2000, 0.85}, ShelfCase{kLo, 800, 6, 20000, 0.0},
                      ShelfCase{kHi, 1000, 6, 200, 0.24}, ShelfCase{kHi, 1000, 6, 1000, 2.9},
                      ShelfCase{kHi, 1000, 6, 4000, 5.6}, ShelfCase{kHi, 1000, 6, 16000, 6.0},
                      ShelfCase{kLo, 800, -6, 20, -6.0}, ShelfCase{kLo, 800, -6, 800, -3.0},
                      ShelfCase{kLo, 800, -6, 2000, -0.85}, ShelfCase{kLo, 800, -6, 20000, 0.0},
                      ShelfCase{kHi, 1000, -6, 200, -0.24}, ShelfCase{kHi, 1000, -6, 1000, -2.9},
                      ShelfCase{kHi, 1000, -6, 4000, -5.6}, ShelfCase{kHi, 1000, -6, 16000, -6.0}));

TEST(Shelf, CutIsTheExactInverseOfTheBoost)
{
    for (int type : {kLo, kHi})
    {
        CBiquad boost(type, 900.0f, 48000);
        CBiquad cut(type, 900.0f, 48000);
        boost.setGain(4.5f);
        cut.setGain(-4.5f);
        // Opposite decibel values mean that the two transfer functions multiply to 1 at that
        // frequency.
        for (double hz : {30.0, 300.0, 900.0, 5000.0, 15000.0})
            EXPECT_NEAR(responseDb(boost, hz, 48000.0), -responseDb(cut, hz, 48000.0), 2e-3);
    }
}

TEST(Shelf, GainsWithinPointThreeDbPassTheInputUnchanged)
{
    std::mt19937 rng(3);
    std::uniform_real_distribution<float> dist(-1.0f, 1.0f);
    std::vector<float> x(256);
    for (float& s : x)
        s = dist(rng);
    for (float gain : {0.0f, 0.3f, -0.3f, 0.12f})
    {
        for (int type : {kLo, kHi})
        {
            CBiquad f(type, 800.0f, 44100);
            f.setGain(gain);
            std::vector<float> y(x.size());
            f.process(x.data(), y.data(), static_cast<int>(x.size()));
            EXPECT_EQ(y, x) << "gain " << gain;
        }
    }
    // Just past the limit the shelf must take effect, which shows as a b0 other than 1.
    CBiquad f(kLo, 800.0f, 44100);
    f.setGain(0.31f);
    EXPECT_NE(f.getCoefficients().b0, 1.0f);
}

// The difference equation over a run, with the output states flushed only after the run.
TEST(Shelf, RunFollowsTheDifferenceEquationAndFlushesOnlyAtItsEnd)
{
    CBiquad f(kLo, 800.0f, 44100);
    f.setGain(6.0f);
    const CBiquad::Coefficients c = f.getCoefficients();
    std::vector<float> x(600, 0.0f);
    x[0] = 1.0f;
    std::vector<float> y(x.size());
    f.process(x.data(), y.data(), static_cast<int>(x.size()));
    float x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    int tiny = 0;
    for (size_t n = 0; n < x.size(); ++n)
    {
        // The exact comparison below depends on this order of the float terms; regrouping them can
        // change the last bit.
        const float r = c.b0 * x[n] + c.b1 * x1 + c.b2 * x2 - c.a1 * y1 - c.a2 * y2;
        x2 = x1;
        x1 = x[n];
        y2 = y1;
        y1 = r;
        ASSERT_EQ(y[n], r) << n;
        // Counts outputs that are not zero yet lie below 1/60000, about 1.67e-5.
        tiny += r != 0.0f && std::fabs(r) < 1.0f / 60000.0f;
    }
    ASSERT_GT(tiny, 2) << "the run must pass through tiny values that a per-sample flush drops";
    EXPECT_NE(y.back(), 0.0f);

    // The same input one sample at a time: every run ends in a flush.
    CBiquad g(kLo, 800.0f, 44100);
    g.setGain(6.0f);
    std::vector<float> z(x.size());
    for (size_t n = 0; n < x.size(); ++n)
        z[n] = g.tick(x[n]);
    EXPECT_EQ(z.back(), 0.0f);
    // Identical until the first output that a flush drops.
    size_t n = 0;
    // The loop needs no bound on n: the assertion on tiny has shown that y holds at least three
    // outputs below the threshold, so n + 1 is in range too.
    for (; std::fabs(y[n]) >= 1.0f / 60000.0f; ++n)
        ASSERT_EQ(z[n], y[n]) << n;
    EXPECT_EQ(z[n], y[n]); // the tiny output itself is kept, its state is not
    EXPECT_NE(z[n + 1], y[n + 1]);
}

TEST(Shelf, NewGainRedesignsAndKeepsTheState)
{
    CBiquad a(kHi, 1000.0f, 44100);
    CBiquad b(kHi, 1000.0f, 44100);
    a.setGain(-3.0f);
    b.setGain(6.0f);
    const float x[] = {0.5f, -0.25f, 0.75f};
    float ya[3], yb[3];
    a.process(x, ya, 3);
    b.process(x, yb, 3);
    b.setGain(-3.0f); // same coefficients as a, the state of its own run
    const float next = 0.1f;
    float outA, outB;
    a.process(&next, &outA, 1);
    b.process(&next, &outB, 1);
    EXPECT_EQ(b.getCoefficients().b0, a.getCoefficients().b0);
    EXPECT_NE(outA, outB); // b's state came from a different filter
    // The same gain again changes nothing: b runs on as an untouched copy of itself.
    CBiquad copy = b;
    b.setGain(-3.0f);
    float again, untouched;
    b.process(x, &again, 1);
    copy.process(x, &untouched, 1);
    // Had the repeated setGain() cleared the state, the copy, which never got that call, would
    // give a different output.
    EXPECT_EQ(again, untouched);
    EXPECT_NE(again, 0.0f);
}

TEST(Allpass, LoopDelayIsTheLineLengthPlusOne)
{
    const int length = 10;
    const float g = 0.7f;
    CAllpass ap;
    ap.init(length);
    ap.setCoefficient(g);
    std::vector<float> y;
    // With length 10 the impulse shows at 0, 11 and 22, so 23 ticks are the fewest that reach the
    // second trip.
    for (int n = 0; n < 2 * length + 3; ++n)
        y.push_back(ap.tick(n == 0 ? 1.0f : 0.0f, 1.0f));
    EXPECT_EQ(y[0], -g);
    for (int n = 1; n <= length; ++n)
        EXPECT_EQ(y[n], 0.0f) << n;
    // For g = 0.7 this is 1 - 0.49 = 0.51, and the second trip gives 0.7 - 0.343 = 0.357.
    EXPECT_EQ(y[length + 1], 1.0f - g * g);
    EXPECT_EQ(y[2 * length + 2], g - g * (g * g)); // second trip through the loop
}

TEST(Allpass, MultiplierScalesTheCoefficientAndNoLinePassesThrough)
{
    CAllpass ap; // no line: z takes v at once
    ap.setCoefficient(0.625f);
    // 0.5 * 0.625 = 0.3125, so the outputs are -0.3125 and 1 - 0.09765625 = 0.90234375. These
    // values are exact in binary, which leaves no rounding to allow for.
    const float gk = 0.5f * 0.625f;
    EXPECT_EQ(ap.tick(1.0f, 0.5f), -gk);
    EXPECT_EQ(ap.getState(), 1.0f);
    EXPECT_EQ(ap.tick(0.0f, 0.5f), 1.0f - gk * gk);
}

TEST(Filters, TailsEndInExactZero)
{
    COnePole lp;
    CAllpass ap;
    ap.init(3);
    ap.setCoefficient(0.5f);
    lp.tick(1.0f);
    ap.tick(1.0f, 1.0f);
    float y = 1.0f;
    int n = 0;
    // Without a flush the one-pole might never get to zero: under round-to-nearest, 0.54 times the
    // smallest subnormal float rounds back to that same value. The limit on n turns such an
    // endless tail into a failure.
    for (; n < 100000 && (lp.getState() != 0.0f || ap.getState() != 0.0f); ++n)
    {
        y = lp.tick(0.0f);
        ap.tick(0.0f, 1.0f);
    }
    EXPECT_LT(n, 100000);
    EXPECT_EQ(y, 0.0f);
    EXPECT_EQ(lp.tick(1.0f), 1.0f - 0.54f); // c y + (1 - c) x from a silent state
}
} // namespace
