/*
 * Checks the rotary knob and the film-strip knob, partly through their value and geometry
 * functions alone, partly through mouse, wheel and key events sent into a headless window. The
 * knob fixture places a 100 x 100 knob with tag 3 at the window's origin, so window and knob
 * coordinates agree. Gestures are judged by the value reached and by the order of entries in a log
 * that the listener and the editor share.
 */
#include "ToolkitFixture.h"

#include "toolkit/CAnimKnob.h"
#include "toolkit/CKnob.h"

#include <cmath>
#include <numbers>

using toolkit_test::HeadlessFrameTest;

namespace
{

// The point at angle degrees (counter-clockwise from the right) on a circle of radius 30
// around the centre of a 100 x 100 knob, relative to the knob.
CPoint atAngle(double degrees)
{
    // 90 degrees gives (50, 20): the sine is subtracted because y grows downwards. Rounding to
    // whole pixels shifts the angle slightly, so values read back from these points need a
    // tolerance.
    const double a = degrees * std::numbers::pi / 180.0;
    return {static_cast<int32_t>(std::lround(50.0 + 30.0 * std::cos(a))),
            static_cast<int32_t>(std::lround(50.0 - 30.0 * std::sin(a)))};
}

class KnobTest : public HeadlessFrameTest
{
protected:
    // The base SetUp has to come first, since it opens the frame and selects circular mode.
    void SetUp() override
    {
        HeadlessFrameTest::SetUp();
        knob = new CKnob(CRect(0, 0, 100, 100), &listener, 3, nullptr, nullptr);
        frame->addView(knob);
        knob->setValue(0.5f);
        knob->setDirty(false);
    }
    CKnob* knob = nullptr;
};

} // namespace

TEST(Knob, ValueFromPointCovers270DegreesFromLowerLeftToLowerRight)
{
    // The view sits at (10, 10) while the points below are relative to the knob, so an offset left
    // in or subtracted twice would show.
    CKnob knob(CRect(10, 10, 110, 110), nullptr, 0, nullptr, nullptr);
    struct Case
    {
        double degrees;
        float value;
    };
    // The value is the clockwise angle from 225 divided by 270: 180 degrees gives 45 / 270 = 1/6.
    // The gap is centred on 270, so 260 falls to the start and 280 to the end.
    const Case cases[] = {
        {225.0, 0.0f},                                           // lower left: the minimum
        {90.0, 0.5f},                                            // straight up: the middle
        {-45.0, 1.0f},                                           // lower right: the maximum
        {180.0, 1.0f / 6.0f}, {0.0, 5.0f / 6.0f}, {260.0, 0.0f}, // in the gap, nearer the start
        {280.0, 1.0f},                                           // in the gap, nearer the end
    };
    for (const Case& c : cases)
    {
        CPoint p = atAngle(c.degrees);
        EXPECT_NEAR(knob.valueFromPoint(p), c.value, 0.01f) << c.degrees;
    }
}

TEST(Knob, ValueToPointAndBackAgreeAndFollowTheRange)
{
    CKnob knob(CRect(0, 0, 100, 100), nullptr, 0, nullptr, nullptr);
    knob.setMin(-10.0f);
    knob.setMax(10.0f);
    for (float v : {-10.0f, -4.0f, 0.0f, 7.5f, 10.0f})
    {
        knob.setValue(v);
        CPoint p;
        knob.valueToPoint(p);
        // The point holds whole pixels, so the way back is inexact; 0.6 is 3 percent of the range
        // of 20.
        EXPECT_NEAR(knob.valueFromPoint(p), v, 0.6f) << v;
    }
}

TEST_F(KnobTest, LinearDragMovesHalfTheRangePer100PixelsAndAThirdWithShift)
{
    VSTGUIEditorInterface::setModuleKnobMode(kLinearMode);
    press(50, 50);
    // The host's idle draws between the moves, as it does while the user drags.
    auto drag = [&](int32_t x, int32_t y, int32_t buttons)
    {
        move(x, y, buttons);
        frame->idle();
    };
    drag(50, -50, kLButton);
    EXPECT_NEAR(knob->getValue(), 1.0f, 1e-5f);
    drag(50, 50, kLButton);
    EXPECT_NEAR(knob->getValue(), 0.5f, 1e-5f);
    drag(50, 20, kLButton | kShift); // 30 pixels at 300 pixels a range
    EXPECT_NEAR(knob->getValue(), 0.6f, 1e-5f);
    // Counted from (50, 20), where the last move ended. Measured from the press at (50, 50) it
    // would be 50 up and 30 left, and give 0.6 instead.
    drag(20, 0, kLButton); // up 20 and left 30 make 10 pixels down
    EXPECT_NEAR(knob->getValue(), 0.55f, 1e-5f);
    release(20, 0);
    // The listener hears of the edit before the editor does, and at the end it is told last.
    EXPECT_EQ(editor.log.front(), "begin 3");
    EXPECT_EQ(editor.log[1], "editor begin 3");
    EXPECT_EQ(editor.log.back(), "end 3");
    EXPECT_EQ(listener.changes, 4);
}

TEST_F(KnobTest, CircularDragFollowsTheAngleAndSnapsPastHalfTheRange)
{
    knob->setValue(0.2f);
    const CPoint start = atAngle(225.0 - 0.2 * 270.0);
    press(start.x, start.y);
    for (float v : {0.3f, 0.5f, 0.65f})
    {
        const CPoint p = atAngle(225.0 - v * 270.0);
        move(p.x, p.y);
        EXPECT_NEAR(knob->getValue(), v, 0.02f);
    }
    // The limit counts from the start of the drag at 0.2. 0.65 is 0.45 away and is followed; 0.75
    // is 0.55 away, over half the range, and drops to the minimum.
    const CPoint past = atAngle(225.0 - 0.75 * 270.0);
    move(past.x, past.y);
    EXPECT_EQ(knob->getValue(), 0.0f);
    release(past.x, past.y);
}

TEST_F(KnobTest, AltSwitchesTheModeForEachMove)
{
    VSTGUIEditorInterface::setModuleKnobMode(kCircularMode);
    press(50, 50);
    // Alt turns this move linear although the mode is circular: 20 pixels up out of 200 add 0.1.
    // The mode then changes in mid-drag and the next move, without Alt, is linear as well, so it
    // must be read per move.
    move(50, 30, kLButton | kAlt);
    EXPECT_NEAR(knob->getValue(), 0.6f, 1e-5f);
    VSTGUIEditorInterface::setModuleKnobMode(kLinearMode);
    move(50, 10, kLButton);
    EXPECT_NEAR(knob->getValue(), 0.7f, 1e-5f);
    release(50, 10);
}

TEST_F(KnobTest, WheelAndArrowKeysStepByATenthAndAHundredthWithShift)
{
    struct Case
    {
        const char* what;
        std::function<void()> act;
        float expected;
    };
    const Case cases[] = {
        {"wheel up", [&] { window().wheel(50, 50, 1.0f, 0); }, 0.6f},
        {"wheel down shift", [&] { window().wheel(50, 50, -1.0f, kShift); }, 0.49f},
        {"up", [&] { key(VKEY_UP); }, 0.6f},
        {"right shift", [&] { key(VKEY_RIGHT, 0, MODIFIER_SHIFT); }, 0.51f},
        {"left", [&] { key(VKEY_LEFT); }, 0.4f},
        {"down", [&] { key(VKEY_DOWN); }, 0.4f},
    };
    press(50, 50);
    release(50, 50); // the knob takes the keys from now on
    for (const Case& c : cases)
    {
        knob->setValue(0.5f);
        knob->setDirty(false);
        editor.log.clear();
        c.act();
        EXPECT_NEAR(knob->getValue(), c.expected, 1e-5f) << c.what;
        EXPECT_EQ(editor.log, (std::vector<std::string>{"begin 3", "editor begin 3", "changed 3",
                                                        "editor end 3", "end 3"}))
            << c.what;
    }
    knob->setValue(1.0f);
    window().wheel(50, 50, 3.0f, 0);
    EXPECT_EQ(knob->getValue(), 1.0f);
    CKeyCode other{'a', 0, 0};
    EXPECT_EQ(knob->onKeyDown(other), -1);
    knob->setMouseEnabled(false);
    EXPECT_FALSE(knob->onWheel(CPoint(50, 50), 1.0f, 0));
}

TEST_F(KnobTest, CtrlClickResetsToTheDefaultInsideAnEdit)
{
    knob->setDefaultValue(0.25f);
    // By its angle (10, 10) would give 1/3, so 0.25 can come only from the default. The log ends
    // with "end 3" before any release, so the press alone makes the whole edit.
    press(10, 10, kLButton | kControl);
    EXPECT_EQ(knob->getValue(), 0.25f);
    EXPECT_EQ(listener.changes, 1);
    EXPECT_EQ(editor.log.back(), "end 3");
    press(10, 10, kLButton | kControl | kShift); // an ordinary drag
    EXPECT_EQ(editor.log.back(), "editor begin 3");
    release(10, 10);
}

TEST_F(KnobTest, DrawnHandleLinePointsAtTheValue)
{
    knob->setColorHandle(CColor{255, 0, 0, 255});
    knob->setValue(0.5f); // straight up
    frame->idle();
    EXPECT_EQ(shown(50, 25), (CColor{255, 0, 0, 255}));
    EXPECT_NE(shown(25, 50), (CColor{255, 0, 0, 255}));
    // 1/6 of 270 is 45 degrees clockwise from 225, which is 180, straight left.
    knob->setValue(1.0f / 6.0f); // to the left
    frame->idle();
    EXPECT_EQ(shown(25, 50), (CColor{255, 0, 0, 255}));
}

TEST(AnimKnob, FilmStripFrameFollowsTheValue)
{
    CAnimKnob knob(CRect(0, 0, 49, 49), nullptr, 0, 91, 49, nullptr);
    // The frame is the value times 90, cut to a whole number: 0.999 gives 89.91 and so 89, and the
    // last frame needs the full 1.0. Values outside 0 to 1 are held to the end frames.
    const std::pair<float, int32_t> cases[] = {{0.0f, 0},  {0.5f, 45}, {0.999f, 89},
                                               {1.0f, 90}, {-0.5f, 0}, {1.5f, 90}};
    for (const auto& [value, frameIndex] : cases)
        EXPECT_EQ(knob.frameTopForValue(value), frameIndex * 49) << value;
    knob.setInverseBitmap(true);
    EXPECT_EQ(knob.frameTopForValue(1.0f), 0);
}

TEST_F(HeadlessFrameTest, AnimKnobDrawsTheFrameOfItsValue)
{
    const std::vector<CColor> colors = {{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}};
    CBitmap* strip = toolkit_test::stripBitmap(20, 20, colors);
    auto* knob = new CAnimKnob(CRect(10, 10, 30, 30), &listener, 1, strip);
    strip->forget();
    // The count follows from the sizes: a strip 60 high in a view 20 high.
    EXPECT_EQ(knob->getNumSubPixmaps(), 3);
    frame->addView(knob);
    for (int i = 0; i < 3; ++i)
    {
        knob->setValue(i / 2.0f);
        frame->idle();
        EXPECT_EQ(shown(20, 20), colors[static_cast<std::size_t>(i)]) << i;
    }
    EXPECT_TRUE(knob->isTypeOf("CKnob"));
}
