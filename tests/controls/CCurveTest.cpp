/*
 * Checks how a curve control stores its two traces and how it draws them. Data given as values
 * from -1 to 1 is read back as pixel offsets, with cases for odd heights, too many or too few
 * values and an empty rectangle. The drawing test renders into a plain memory canvas and looks at
 * single pixels, using a background whose colours tell their position.
 */
#include "controls/CCurve.h"

#include "ToolkitFixture.h"
#include "WhereBitmap.h"

#include "platform/Window.h"
#include "toolkit/CBitmap.h"
#include "toolkit/CDrawContext.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace
{

using controls_test::where;
using controls_test::whereBitmap;
using toolkit_test::pixelAt;

// Pixels a control draws into directly, as the frame's window content would be.
struct Canvas
{
    // The stride is width * 4 because a pixel is one uint32_t. The vector starts zeroed, so a
    // pixel nothing has drawn on reads as {0, 0, 0, 0}.
    Canvas(int32_t width, int32_t height)
        : storage(static_cast<std::size_t>(width * height)),
          pixels{reinterpret_cast<unsigned char*>(storage.data()), width, height, width * 4}
    {
    }
    CColor at(int32_t x, int32_t y) const { return pixelAt(pixels, x, y); }

    // Must stay declared before pixels: members are initialised in this order, and pixels takes
    // the address of this storage.
    std::vector<uint32_t> storage;
    platform::PixelBuffer pixels;
};

TEST(CCurve, StartsFlatOnTheZeroLineAtHalfHeight)
{
    // 120 columns wide and 41 high; the zero line is at 41 / 2 = 20 in whole pixels.
    CCurve curve(CRect(10, 20, 130, 61), nullptr, 1, nullptr, CCurve::kDrawTraceA);
    EXPECT_EQ(curve.getZeroY(), 20);
    for (int which : {0, 1})
    {
        const std::vector<float>& trace = curve.getCurveData(which);
        ASSERT_EQ(trace.size(), 120u);
        EXPECT_EQ(trace.front(), 20.0f);
        EXPECT_EQ(trace.back(), 20.0f);
    }
    EXPECT_EQ(curve.getCurveColor(0), kWhiteCColor);
    EXPECT_EQ(curve.getCurveColor(1), (CColor{180, 0, 0, 0}));
    EXPECT_EQ(curve.getCurveScale(), 1.0f);
    EXPECT_TRUE(curve.isTypeOf("CCurve"));
    EXPECT_TRUE(curve.isTypeOf("CControl"));
    EXPECT_TRUE(curve.isTypeOf("CView"));
    EXPECT_FALSE(curve.isTypeOf("CPlotEdit"));
}

TEST(CCurve, CurveDataBecomesPixelOffsetsAboveTheZeroLine)
{
    struct Case
    {
        int32_t height;
        float value;
        float stored;
    };
    // Half the height less one pixel is the full swing; upwards is negative.
    const Case cases[] = {
        {100, 1.0f, -49.0f}, {100, -1.0f, 49.0f}, {100, 0.5f, -24.5f}, {21, 1.0f, -9.0f}};
    for (const Case& c : cases)
    {
        CCurve curve(CRect(0, 0, 8, c.height), nullptr, 1, nullptr, CCurve::kDrawTraceA);
        const std::vector<float> values(8, c.value);
        curve.setCurveData(1, values.data(), 8);
        const std::vector<float>& trace = curve.getCurveData(1);
        EXPECT_EQ(trace[0], c.stored) << "height " << c.height << " value " << c.value;
        // Column 6 is the last that keeps its value when all 8 columns are supplied.
        EXPECT_EQ(trace[6], c.stored);
        EXPECT_EQ(trace[7], 0.0f) << "the last column returns to the zero line";
        EXPECT_EQ(curve.getCurveData(0)[0], static_cast<float>(c.height / 2)) << "trace A kept";
    }
}

TEST(CCurve, CurveDataBeyondTheWidthIsIgnored)
{
    CCurve curve(CRect(0, 0, 10, 100), nullptr, 1, nullptr, CCurve::kDrawTraceA);
    const std::vector<float> many(1000, 1.0f);
    // Of the 1000 values ten fit; nine are kept and the tenth column is set to 0.
    curve.setCurveData(0, many.data(), 1000);
    // A reference to the control's own data, so the later calls show in it without fetching it
    // again.
    const std::vector<float>& trace = curve.getCurveData(0);
    ASSERT_EQ(trace.size(), 10u);
    EXPECT_EQ(trace[8], -49.0f);
    EXPECT_EQ(trace[9], 0.0f);

    const std::vector<float> few(3, -1.0f);
    curve.setCurveData(0, few.data(), 3);
    // The third value survives although it is the last one supplied: the return to zero belongs to
    // the last column of the control, not to the last value given.
    EXPECT_EQ(trace[2], 49.0f);
    EXPECT_EQ(trace[3], -49.0f) << "columns beyond n keep their data";

    // A null pointer and a negative count leave the trace as it was, so column 0 still holds the
    // 49 from before.
    curve.setCurveData(0, nullptr, 5);
    curve.setCurveData(0, few.data(), -4);
    EXPECT_EQ(trace[0], 49.0f);

    // Without columns there is no last one to reset either, so this call must not write at all.
    CCurve empty(CRect(0, 0, 0, 100), nullptr, 1, nullptr, CCurve::kDrawTraceA);
    empty.setCurveData(0, many.data(), 1000);
    EXPECT_TRUE(empty.getCurveData(0).empty());
}

TEST(CCurve, ColoursAndAChangedScaleMarkItDirty)
{
    CCurve curve(CRect(0, 0, 10, 10), nullptr, 1, nullptr, CCurve::kDrawTraceA);
    // Cleared first, so that a flag seen later comes from the call under test.
    curve.setDirty(false);
    curve.setCurveScale(1.0f);
    EXPECT_FALSE(curve.isDirty()) << "the same scale";
    curve.setCurveScale(2.0f);
    EXPECT_TRUE(curve.isDirty());
    EXPECT_EQ(curve.getCurveScale(), 2.0f);

    curve.setDirty(false);
    curve.setCurveColor(3, kRedCColor);
    EXPECT_TRUE(curve.isDirty());
    EXPECT_EQ(curve.getCurveColor(1), kRedCColor) << "any index but 0 is colour B";
    EXPECT_EQ(curve.getCurveColor(0), kWhiteCColor);
}

TEST(CCurve, DrawsTracesAndTheZeroLineOverItsPartOfTheBackground)
{
    CBitmap* background = whereBitmap(200, 100);
    // The bitmap is as large as the canvas, so the control has to pick the part at its own
    // position: the background at (80, 25) must show the colour for (80, 25), not for (50, 5).
    CCurve curve(CRect(30, 20, 130, 61), nullptr, 1, background,
                 CCurve::kDrawTraceA | CCurve::kDrawTraceB | CCurve::kDrawZeroLine);
    background->forget();
    curve.setCurveColor(1, kRedCColor);
    const std::vector<float> up(100, 0.5f);
    const std::vector<float> down(100, -0.5f);
    // Values of 0.5 and -0.5 put the traces on opposite sides of the zero line, so the three lines
    // can be told apart in the middle columns.
    curve.setCurveData(0, up.data(), 100);
    curve.setCurveData(1, down.data(), 100);

    Canvas canvas(200, 100);
    CDrawContext context(canvas.pixels);
    curve.draw(&context);
    // Drawing clears the dirty flag that the setters raised.
    EXPECT_FALSE(curve.isDirty());

    // Height 41: zero line at 20, a swing of 19 pixels; +-9.5 rounds to 11 and 30.
    const int32_t left = 30;
    const int32_t top = 20;
    EXPECT_EQ(canvas.at(left + 50, top + 11), kWhiteCColor);
    // Neither trace passes here in the middle, so the red comes from the zero line, which uses the
    // colour of trace B.
    EXPECT_EQ(canvas.at(left + 50, top + 20), kRedCColor);
    EXPECT_EQ(canvas.at(left + 50, top + 30), kRedCColor);
    EXPECT_EQ(canvas.at(left + 50, top + 5), where(left + 50, top + 5));
    // The first column joins row 20 to row 11, so the rows between them, such as 15, are covered.
    EXPECT_EQ(canvas.at(left, top + 15), kWhiteCColor) << "trace A rises from the zero line";
    // Both traces end on the zero line here, and white shows: trace A lies on top of the red.
    EXPECT_EQ(canvas.at(left + 99, top + 20), kWhiteCColor) << "and returns to it";
    EXPECT_EQ(canvas.at(left - 1, top + 11), (CColor{0, 0, 0, 0})) << "nothing outside";

    // The scale acts at drawing time; the curve data is not set again.
    curve.setCurveScale(2.0f);
    curve.draw(&context);
    EXPECT_EQ(canvas.at(left + 50, top + 2), kWhiteCColor) << "-19 at twice the scale";
    // Row 11 held trace A before. Seeing the background there shows that a draw repaints it and
    // leaves nothing of the previous curve.
    EXPECT_EQ(canvas.at(left + 50, top + 11), where(left + 50, top + 11));
}

} // namespace
