/*
 * Checks a piecewise linear curve through four fixed points, inside the segments, at the points
 * and beyond both ends.
 */
#include "dsp/CLinearInterpolator.h"

#include <gtest/gtest.h>

namespace
{
const float kPoints[][2] = {{20, 1}, {50, 1.5f}, {70, 7.5f}, {100, 30}};

struct Case
{
    float x, y;
};

class InterpolatorCases : public ::testing::TestWithParam<Case>
{
};

TEST_P(InterpolatorCases, FollowsTheSegmentsAndHoldsTheEnds)
{
    CLinearInterpolator f(kPoints, 4);
    EXPECT_FLOAT_EQ(f.interpolate(GetParam().x), GetParam().y);
}

// 35 lies halfway from 20 to 50, giving 1 + 0.5 * 0.5 = 1.25; 85 gives 7.5 + 0.5 * 22.5 = 18.75.
INSTANTIATE_TEST_SUITE_P(Table, InterpolatorCases,
                         ::testing::Values(Case{10, 1}, Case{20, 1}, Case{35, 1.25f},
                                           Case{50, 1.5f}, Case{70, 7.5f}, Case{85, 18.75f},
                                           Case{100, 30}, Case{120, 30}));

TEST(Interpolator, FewerThanTwoPointsAreRefused)
{
    CLinearInterpolator one(kPoints, 1);
    CLinearInterpolator none(nullptr, 4);
    EXPECT_TRUE(one.isEmpty());
    EXPECT_TRUE(none.isEmpty());
    EXPECT_EQ(one.interpolate(50), 0.0f);
    EXPECT_FALSE(CLinearInterpolator(kPoints, 2).isEmpty());
}
} // namespace
