/*
 * Exercises two value smoothers, one moving in equal decibel steps and one in equal linear steps.
 * Setting a target fixes a step count and an increment from the resolution, then next walks the
 * ramp and holds its last value. Because the count is whole, a ramp usually stops just short of
 * its target. The tests also compare advance with repeated next calls and check the limits of
 * resolution and step count.
 */
#include "dsp/SmoothLog.h"
#include "dsp/SmoothParameter.h"

#include <climits>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>

using standardLib::SmoothLog;
using standardLib::SmoothParameter;

namespace
{
TEST(SmoothLog, HalvingTakes602StepsAndStopsNear0_5006WithoutReaching0_5)
{
    SmoothLog<float> s(0.01f);
    // Halving is -6.0206 dB, which holds 602 whole steps of 0.01 dB. Each step multiplies by
    // 10^(-0.01 / 20); 601 multiplications end at -6.01 dB, about 0.5006.
    s.setTarget(0.5f);
    EXPECT_EQ(s.getSteps(), 602);
    EXPECT_FLOAT_EQ(s.getIncrement(), static_cast<float>(std::pow(10.0, -0.0005)));
    float previous = s.getCurrent();
    for (int n = 0; n < 602; ++n)
    {
        const float v = s.next();
        EXPECT_GT(v, 0.5f);
        EXPECT_LE(v, previous);
        previous = v;
    }
    EXPECT_NEAR(previous, 0.5006f, 0.0001f);
    EXPECT_NEAR(20.0 * std::log10(previous), -6.01, 0.001);
    for (int n = 0; n < 100000; ++n)
        ASSERT_EQ(s.next(), previous);
}

TEST(SmoothLog, ARampOfNStepsMultipliesNMinusOneTimes)
{
    SmoothLog<float> s(0.01f);
    s.setTarget(0.5f);
    float expected = 1.0f;
    // Repeats the multiplication one by one, since a single power would round differently and fail
    // the exact comparison.
    for (int n = 0; n < 601; ++n)
        expected = s.getIncrement() * expected;
    for (int n = 0; n < 602; ++n)
        s.next();
    EXPECT_EQ(s.getCurrent(), expected);
}

TEST(SmoothLog, TargetZeroBecomesTheMinimumTwelveThousandStepsAway)
{
    SmoothLog<float> s(0.01f);
    s.setTarget(0.0f);
    EXPECT_FLOAT_EQ(s.getTarget(), 1e-6f);
    // The floor of 1e-6 is -120 dB, and 120 / 0.01 = 12000.
    EXPECT_EQ(s.getSteps(), 12000);
    s.setMinimum(1e-3);
    s.setTarget(1e-5f);
    EXPECT_FLOAT_EQ(s.getTarget(), 1e-3f);
}

TEST(Smoothers, TargetEqualToTheCurrentValueTakesNoStep)
{
    SmoothLog<float> log(0.01f);
    log.setTarget(1.0f);
    EXPECT_EQ(log.getSteps(), 0);
    EXPECT_EQ(log.next(), 1.0f);
    SmoothParameter<float> lin(0.1f);
    lin.reset(0.25f);
    lin.setTarget(0.25f);
    EXPECT_EQ(lin.getSteps(), 0);
    EXPECT_EQ(lin.next(), 0.25f);
}

TEST(SmoothLog, NewTargetDuringARampStartsFromTheCurrentValue)
{
    SmoothLog<float> s(0.01f);
    s.setTarget(0.5f);
    for (int n = 0; n < 100; ++n)
        s.next();
    const float now = s.getCurrent();
    // 100 calls of 0.01 dB each have moved the value down by 1 dB.
    EXPECT_NEAR(20.0 * std::log10(now), -1.0, 1e-4);
    s.setTarget(1.0f);
    EXPECT_EQ(s.getStart(), now);
    EXPECT_EQ(s.getStepIndex(), 0);
    EXPECT_NEAR(s.getSteps(), 100, 1); // 1 dB back up in 0.01 dB steps
    EXPECT_GT(s.getIncrement(), 1.0f);
    s.next();
    EXPECT_GT(s.next(), now);
}

TEST(SmoothParameter, ZeroToOneAtResolution0_3TakesThreeStepsEndingAt0_9)
{
    SmoothParameter<float> s(0.3f);
    s.setTarget(1.0f);
    // 1 / 0.3 = 3.33 is cut to 3 steps, so the ramp ends at 0.9 and a fourth call stays there. The
    // way back from 0.9 takes 3 steps again.
    EXPECT_EQ(s.getSteps(), 3);
    s.next();
    s.next();
    EXPECT_FLOAT_EQ(s.next(), 0.9f);
    EXPECT_FLOAT_EQ(s.next(), 0.9f);
    s.setTarget(0.0f);
    EXPECT_EQ(s.getSteps(), 3);
    EXPECT_FLOAT_EQ(s.getIncrement(), -0.3f);
}

class AdvanceCases : public ::testing::TestWithParam<int>
{
};

TEST_P(AdvanceCases, AdvanceEndsWhereNCallsOfNextEnd)
{
    const int n = GetParam();
    SmoothLog<float> logA(0.01f), logB(0.01f);
    SmoothParameter<float> linA(0.01f), linB(0.01f);
    logA.setTarget(0.5f);
    logB.setTarget(0.5f);
    linA.setTarget(2.0f);
    linB.setTarget(2.0f);
    // 50 steps in, the logarithmic ramp has 552 of its 602 left and the linear one 150 of 200. The
    // counts 550 to 552 therefore meet the end of the first, and 5000 runs past both.
    for (int warm = 0; warm < 50; ++warm)
    {
        logA.next();
        logB.next();
        linA.next();
        linB.next();
    }
    for (int k = 0; k < n; ++k)
    {
        logA.next();
        linA.next();
    }
    logB.advance(n);
    linB.advance(n);
    EXPECT_EQ(logB.getStepIndex(), logA.getStepIndex());
    // One jump rounds differently from many small steps, so values get a tolerance while step
    // indices must match exactly.
    EXPECT_NEAR(logB.getCurrent(), logA.getCurrent(), 1e-5f);
    EXPECT_EQ(linB.getStepIndex(), linA.getStepIndex());
    EXPECT_NEAR(linB.getCurrent(), linA.getCurrent(), 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(Table, AdvanceCases, ::testing::Values(0, 1, 100, 550, 551, 552, 5000));

TEST(Smoothers, NonPositiveResolutionBecomesTheEpsilon)
{
    SmoothParameter<float> s(1.0f);
    s.setResolution(0.0f);
    EXPECT_EQ(s.getResolution(), std::numeric_limits<float>::epsilon());
    s.setResolution(-2.0f);
    EXPECT_EQ(s.getResolution(), std::numeric_limits<float>::epsilon());
}

TEST(Smoothers, StepCountsBeyondTheIntRangeSaturate)
{
    SmoothParameter<float> lin(1.0f);
    lin.setResolution(0.0f);
    lin.setTarget(1e6f);
    // A distance of 1e6 divided by the float epsilon is about 8.4e12, far beyond an int.
    EXPECT_EQ(lin.getSteps(), INT_MAX);
    SmoothLog<float> log(0.01f);
    log.reset(0.0f);
    log.setTarget(1.0f); // from 0 the ratio is infinite
    EXPECT_EQ(log.getSteps(), INT_MAX);
}
} // namespace
