/*
 * Checks that CLogKnob stores its position as a logarithm of its value, that mouse gestures move
 * that position, and that CAnimLogKnob shows the strip frame belonging to it. The conversion tests
 * build a ProbeKnob on the stack and compare the raw position left by setValue or setLogBase with
 * what getValue reads back. The drag tests go through LogKnobDrag, which puts one knob into a
 * headless frame, sends it mouse input and reads the begin, change and end calls from the editor's
 * log. The knob mode is set by a static call rather than on a knob, so a drag depends on the mode
 * in force.
 */
#include "ToolkitFixture.h"

#include "controls/CAnimLogKnob.h"
#include "controls/CLogKnob.h"

using toolkit_test::HeadlessFrameTest;

namespace
{

// The knob with its stored position open to the tests.
class ProbeKnob : public CLogKnob
{
public:
    // The fixed tag 4 is the number that the gesture logs below show.
    ProbeKnob(const CRect& size, CControlListener* listener, float base)
        : CLogKnob(size, listener, 4, nullptr, nullptr, {0, 0}, base)
    {
    }
    float position() const { return value; }
    // Writes the position directly, past setValue's logarithm and clamping, so that a drag can
    // start from an exact point of the travel.
    void setPosition(float p) { value = p; }
};

class LogKnobDrag : public HeadlessFrameTest
{
protected:
    void SetUp() override
    {
        // The base fixture goes first because the frame has to exist before the knob can be added
        // to it.
        HeadlessFrameTest::SetUp();
        knob = new ProbeKnob(CRect(0, 0, 100, 100), &listener, 10.0f);
        frame->addView(knob);
        knob->setPosition(0.25f);
        knob->setDirty(false);
    }
    // The point of a position on the knob's travel, relative to the frame (= the knob).
    CPoint pointOf(float position) const
    {
        // A second knob with the same rectangle and base has the same travel, so the point can be
        // worked out without disturbing the knob under test.
        ProbeKnob scratch(CRect(0, 0, 100, 100), nullptr, 10.0f);
        scratch.setPosition(position);
        CPoint p;
        scratch.valueToPoint(p);
        return p;
    }
    ProbeKnob* knob = nullptr;
};

} // namespace

TEST(LogKnob, PositionsFollowTheLogarithmOfTheValue)
{
    struct Case
    {
        float base, value, position;
    };
    // The expected positions follow log(1 + value * (base - 1)) / log(base). For base 10 and value
    // 0.5 that is log10(5.5) = 0.7404, and for base 2 it is log2(1.5) = 0.5850. The ends 0 and 1
    // map to themselves whatever the base.
    const Case cases[] = {
        {10.0f, 0.5f, 0.7404f}, {10.0f, 0.2403f, 0.5f}, {2.0f, 0.5f, 0.5850f},
        {10.0f, 0.0f, 0.0f},    {10.0f, 1.0f, 1.0f},    {100.0f, 1.0f, 1.0f},
        {0.0f, 0.5f, 0.5850f},  {1.0f, 0.5f, 0.5850f},  {0.5f, 0.5f, 0.5850f}, // base 2
        {-3.0f, 0.5f, 0.5850f},
    };
    for (const Case& c : cases)
    {
        ProbeKnob knob(CRect(0, 0, 40, 40), nullptr, c.base);
        knob.setValue(c.value);
        EXPECT_NEAR(knob.position(), c.position, 1e-4f) << c.base << " " << c.value;
        EXPECT_NEAR(knob.getValue(), c.value, 1e-5f);
    }
}

TEST(LogKnob, GetValueGivesBackWhatSetValueTookForEveryBase)
{
    // Close to 1, both base - 1 and log(base) approach zero, so 1.01 strains float precision the
    // most. The default and old values are checked too, as they have to pass through the same
    // conversion as the value.
    for (const float base : {1.01f, 1.5f, 2.0f, 10.0f, 100.0f, 1000.0f})
    {
        ProbeKnob knob(CRect(0, 0, 40, 40), nullptr, base);
        for (int k = 0; k <= 40; ++k)
        {
            const float v = static_cast<float>(k) / 40.0f;
            knob.setValue(v);
            EXPECT_NEAR(knob.getValue(), v, 2e-5f) << base;
            knob.setDefaultValue(v);
            EXPECT_NEAR(knob.getDefaultValue(), v, 2e-5f) << base;
            knob.setOldValue(v);
            EXPECT_NEAR(knob.getOldValue(), v, 2e-5f) << base;
        }
    }
}

TEST(LogKnob, ValuesOutsideTheRangeStopAtItsEnds)
{
    ProbeKnob knob(CRect(0, 0, 40, 40), nullptr, 10.0f);
    knob.setValue(1.7f);
    EXPECT_FLOAT_EQ(knob.position(), 1.0f);
    EXPECT_FLOAT_EQ(knob.getValue(), 1.0f);
    knob.setValue(-1.0f);
    EXPECT_FLOAT_EQ(knob.position(), 0.0f);
}

TEST(LogKnob, ANewBaseKeepsValueAndDefaultWhileTheirPositionsMove)
{
    ProbeKnob knob(CRect(0, 0, 40, 40), nullptr, 2.0f);
    knob.setValue(0.5f);
    knob.setDefaultValue(0.25f);
    // Only the representation changes: the value stays 0.5 while its position goes from 0.5850 to
    // 0.7404, so positions have to be recomputed from the values read under the old base.
    knob.setLogBase(10.0f);
    EXPECT_NEAR(knob.getValue(), 0.5f, 1e-5f);
    EXPECT_NEAR(knob.getDefaultValue(), 0.25f, 1e-5f);
    EXPECT_NEAR(knob.position(), 0.7404f, 1e-4f);
    // Bases of 1 or less fall back to 2. The first pass really moves from base 10 to 2, and the
    // later ones must leave the result alone.
    for (const float weak : {1.0f, 0.0f, 0.3f})
    {
        knob.setLogBase(weak);
        EXPECT_FLOAT_EQ(knob.getLogBase(), 2.0f);
        EXPECT_NEAR(knob.position(), 0.5850f, 1e-4f);
    }
}

TEST(LogKnob, ARangeChangeTakesEffectForLaterConversions)
{
    ProbeKnob knob(CRect(0, 0, 40, 40), nullptr, 10.0f);
    knob.setValue(0.5f);
    knob.setMax(2.0f);
    EXPECT_NEAR(knob.position(), 0.7404f, 1e-4f); // stored positions stay
    // With the maximum at 2, the top value maps to the top position 2, so the logarithm works on
    // the share of the range and not on the raw value.
    knob.setValue(2.0f);
    EXPECT_NEAR(knob.position(), 2.0f, 1e-5f);
    EXPECT_NEAR(knob.getValue(), 2.0f, 1e-4f);
}

// The log is compared after the release, so the reset has to report exactly one change between one
// begin and one end, and the release may add nothing.
TEST_F(LogKnobDrag, CtrlClickResetsToTheDefaultInsideOneGesture)
{
    knob->setDefaultValue(0.5f);
    press(50, 50, kLButton | kControl);
    EXPECT_NEAR(knob->getValue(), 0.5f, 1e-5f);
    release(50, 50, kLButton | kControl);
    EXPECT_EQ(editor.log, (std::vector<std::string>{"begin 4", "editor begin 4", "changed 4",
                                                    "editor end 4", "end 4"}));
}

TEST_F(LogKnobDrag, CtrlWithShiftDragsAndARightPressMovesNothing)
{
    knob->setDefaultValue(0.5f);
    press(50, 50, kLButton | kControl | kShift);
    EXPECT_FLOAT_EQ(knob->position(), 0.25f);
    release(50, 50, kLButton | kControl | kShift);
    press(50, 50, kRButton);
    move(50, 10, kRButton);
    release(50, 10, kRButton);
    EXPECT_FLOAT_EQ(knob->position(), 0.25f);
    // Both presses open and close a gesture, yet no "changed 4" appears because the position never
    // moved.
    EXPECT_EQ(editor.log,
              (std::vector<std::string>{"begin 4", "editor begin 4", "editor end 4", "end 4",
                                        "begin 4", "editor begin 4", "editor end 4", "end 4"}));
}

TEST_F(LogKnobDrag, LinearDragsMoveHalfTheRangeIn100PixelsAndAThirdWithShift)
{
    VSTGUIEditorInterface::setModuleKnobMode(kLinearMode);
    struct Case
    {
        int32_t dx, dy, buttons;
        float moved;
    };
    // Travel counts as dx - dy, with 200 pixels for the whole range and 300 with Shift. So (100,
    // 0) and (0, -100) both give 0.5, while 100 pixels down would give 0.25 - 0.5 and stops at 0,
    // a move of -0.25.
    const Case cases[] = {
        {0, -100, kLButton, 0.5f},  {0, -100, kLButton | kShift, 1.0f / 3.0f},
        {100, 0, kLButton, 0.5f},   {-100, -100, kLButton, 0.0f}, // up and left cancel out
        {0, 100, kLButton, -0.25f},                               // down, stopped at the minimum
    };
    for (const Case& c : cases)
    {
        knob->setPosition(0.25f);
        press(50, 50, c.buttons);
        move(50 + c.dx, 50 + c.dy, c.buttons);
        EXPECT_NEAR(knob->position(), 0.25f + c.moved, 1e-5f) << c.dx << " " << c.dy;
        release(50 + c.dx, 50 + c.dy, c.buttons);
    }
    // In the circular mode Alt makes the move linear.
    VSTGUIEditorInterface::setModuleKnobMode(kCircularMode);
    knob->setPosition(0.25f);
    press(50, 50, kLButton | kAlt);
    move(50, -50, kLButton | kAlt);
    EXPECT_NEAR(knob->position(), 0.75f, 1e-5f);
    release(50, 50, kLButton | kAlt);
}

// Sets no knob mode itself and therefore needs the circular mode to be in force.
TEST_F(LogKnobDrag, ACircularTurnPastHalfTheRangeFromThePressSnapsToTheFarEnd)
{
    knob->setPosition(0.2f);
    const CPoint start = pointOf(0.2f);
    press(start.x, start.y);
    for (int k = 1; k <= 30; ++k)
    {
        const float p = 0.2f + 0.02f * static_cast<float>(k);
        const CPoint at = pointOf(p);
        move(at.x, at.y);
        // The limit is 0.2 + 0.5 = 0.7. Positions between 0.69 and 0.71 go unchecked, since a
        // small error in the point could put them on either side of it.
        if (p < 0.69f)
        {
            EXPECT_NEAR(knob->position(), p, 0.02f) << p;
        }
        else if (p > 0.71f)
        {
            EXPECT_FLOAT_EQ(knob->position(), 0.0f) << p;
        }
    }
    release(start.x, start.y);
}

TEST(AnimLogKnob, ShowsTheFrameThePositionFallsIn)
{
    CAnimLogKnob knob(CRect(0, 0, 49, 49), nullptr, 0, 91, 49, nullptr, {0, 0}, 10.0f);
    struct Case
    {
        float position;
        int32_t frame;
    };
    // The frame is the whole part of position * 90, held at the last frame: 0.999 gives 89.91 and
    // so 89, 0.011 gives 0.99 and so 0, 0.0112 gives 1.008 and so 1.
    const Case cases[] = {{0.0f, 0},  {0.5f, 45},  {0.999f, 89}, {1.0f, 90},
                          {1.3f, 90}, {0.011f, 0}, {0.0112f, 1}};
    for (const Case& c : cases)
        EXPECT_EQ(knob.frameTopForPosition(c.position), c.frame * 49) << c.position;
    EXPECT_TRUE(knob.isTypeOf("CLogKnob"));
    EXPECT_TRUE(knob.isTypeOf("CKnob"));
    EXPECT_FALSE(knob.isTypeOf("CAnimKnob"));
}

TEST_F(HeadlessFrameTest, AnimLogKnobDrawsItsFrameOfTheStrip)
{
    CBitmap* strip = toolkit_test::stripBitmap(20, 20, {kRedCColor, kGreenCColor, kBlueCColor});
    auto* knob = new CAnimLogKnob(CRect(10, 10, 30, 30), &listener, 1, 3, 20, strip, {0, 0}, 2.0f);
    // Gives up the test's own reference; the knob's reference keeps the strip alive for the
    // drawing below.
    strip->forget();
    frame->addView(knob);
    const std::pair<float, CColor> cases[] = {
        {0.0f, kRedCColor}, {0.52f, kGreenCColor}, {1.0f, kBlueCColor}}; // 0.52: position 0.6
    for (const auto& [value, colour] : cases)
    {
        knob->setValue(value);
        frame->idle();
        EXPECT_EQ(shown(20, 20), colour) << value;
    }
}
