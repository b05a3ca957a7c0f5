/*
 * Checks Transform, which maps an x range onto a y range linearly or logarithmically, by running
 * table rows forward and back, then covers an empty x range and a range set after construction.
 */
#include "params/Transform.h"

#include <cmath>
#include <gtest/gtest.h>

namespace
{
struct Case
{
    float xmin, xmax, ymin, ymax;
    bool log;
    float x, y;
    float tolerance;
};

class TransformCases : public ::testing::TestWithParam<Case>
{
};

TEST_P(TransformCases, ForwardGivesYAndInverseGivesXBack)
{
    const Case c = GetParam();
    Transform t(c.xmin, c.xmax, c.ymin, c.ymax, c.log);
    // The tolerance is relative to y; the small constant keeps rows with a tolerance of 0 from
    // demanding bit equality.
    EXPECT_NEAR(t.forward(c.x), c.y, c.tolerance * std::fabs(c.y) + 1e-6f);
    EXPECT_NEAR(t.inverse(c.y), c.x, 1e-4f);
}

// x outside the range is extrapolated, so 2 gives 210, and a reversed x range is allowed. The
// logarithmic rows follow 20 * 1000^x: 0.5 gives 632.456 and 2/3 gives 2000.
INSTANTIATE_TEST_SUITE_P(Table, TransformCases,
                         ::testing::Values(Case{0, 1, 10, 110, false, 0.5f, 60, 0},
                                           Case{0, 1, 10, 110, false, 2, 210, 0},
                                           Case{1, 0, 14, 100, false, 1, 14, 0},
                                           Case{1, 0, 14, 100, false, 0, 100, 0},
                                           Case{0, 1, 20, 20000, true, 0, 20, 1e-5f},
                                           Case{0, 1, 20, 20000, true, 1, 20000, 1e-5f},
                                           Case{0, 1, 20, 20000, true, 0.5f, 632.456f, 1e-5f},
                                           Case{0, 1, 20, 20000, true, 2.0f / 3.0f, 2000, 1e-4f}));

TEST(Transform, EmptyXRangeHasSlopeOne)
{
    // The width of x is zero, so a slope of 1 replaces the division: 5 + (4 - 3) = 6.
    Transform t(3, 3, 5, 9);
    EXPECT_FLOAT_EQ(t.forward(4), 6);
    EXPECT_FLOAT_EQ(t.getXmin(), 3);
    EXPECT_FLOAT_EQ(t.getXmax(), 3);
}

TEST(Transform, RangeSetLaterChoosesTheVariantOfConstruction)
{
    Transform t(true);
    t.setRange(0, 1, 20, 20000);
    // A linear mapping would give 1980 / 19980, about 0.099, so 0.6667 shows that setRange kept
    // the logarithmic choice.
    EXPECT_NEAR(t.inverse(2000), 0.6667f, 1e-4f);
}
} // namespace
