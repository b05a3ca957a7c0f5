/*
 * Drives sliders, text displays, text fields, meters, splash screens and tooltips through a window
 * that exists only in memory. A test adds its control to the fixture's frame, sends presses,
 * moves, keys or wheel turns, and calls idle so that dirty views are painted before shown reads a
 * pixel. The editor's log keeps begin, change and end calls in order, so the tests can check who
 * was told and when as well as the final value. Time is moved by hand, which makes the tooltip
 * delay exact.
 */
#include "ToolkitFixture.h"

#include "toolkit/CParamDisplay.h"
#include "toolkit/CSlider.h"
#include "toolkit/CSplashScreen.h"
#include "toolkit/CTextEdit.h"
#include "toolkit/CTooltipSupport.h"
#include "toolkit/CVuMeter.h"

#include <cstring>

using toolkit_test::HeadlessFrameTest;

namespace
{
constexpr CColor kRed{255, 0, 0, 255};
constexpr CColor kBlue{0, 0, 255, 255};
constexpr CColor kGreen{0, 255, 0, 255};
constexpr CColor kBlack{0, 0, 0, 255};
} // namespace

TEST(Slider, HandlePositionRunsFromMinimumToMaximumPositionAsTheStyleSays)
{
    struct Case
    {
        int32_t style;
        bool vertical;
        float value;
        // The handle's left or top edge. With kLeft it is 10 + value * 88, so 0.5 gives 54; kRight
        // and kBottom count from the far end, so 0 gives 98 or 108. Values outside 0 to 1 stop at
        // the nearer end.
        int32_t position;
    };
    // A slider at left 10 / top 20, 100 long with a 12-pixel handle: positions 10..98 and
    // 20..108.
    const Case cases[] = {
        {kLeft, false, 0.0f, 10},  {kLeft, false, 1.0f, 98},  {kLeft, false, 0.5f, 54},
        {kRight, false, 0.0f, 98}, {kRight, false, 1.0f, 10}, {kBottom, true, 0.0f, 108},
        {kBottom, true, 1.0f, 20}, {kTop, true, 0.0f, 20},    {kTop, true, 1.0f, 108},
        {kLeft, false, 2.0f, 98},  {kLeft, false, -1.0f, 10},
    };
    CBitmap* handle = toolkit_test::solidBitmap(12, 12, kRed);
    for (const Case& c : cases)
    {
        std::unique_ptr<CSlider> slider;
        if (c.vertical)
            slider = std::make_unique<CVerticalSlider>(CRect(10, 20, 22, 120), nullptr, 0, 20, 108,
                                                       handle, nullptr, CPoint(), c.style);
        else
            slider = std::make_unique<CHorizontalSlider>(CRect(10, 20, 110, 32), nullptr, 0, 10, 98,
                                                         handle, nullptr, CPoint(), c.style);
        slider->setValue(c.value);
        EXPECT_EQ(slider->handlePosition(), c.position) << c.style << " " << c.value;
    }
    // The sliders shared this bitmap and ended with their loop passes; this drops the test's own
    // reference.
    handle->forget();
}

TEST_F(HeadlessFrameTest, SliderDrawsItsHandleAndFollowsTheDrag)
{
    CBitmap* handle = toolkit_test::solidBitmap(10, 10, kRed);
    CBitmap* back = toolkit_test::solidBitmap(110, 10, kBlue);
    // The handle is 10 wide on a 110-pixel slider, which leaves 100 pixels of travel: one pixel is
    // worth 0.01.
    auto* slider = new CHorizontalSlider(CRect(0, 0, 110, 10), &listener, 2, 0, 100, handle, back);
    // The slider holds its own references to both pictures, so the test can let go of them before
    // anything is drawn.
    handle->forget();
    back->forget();
    frame->addView(slider);
    slider->setValue(0.0f);
    frame->idle();
    EXPECT_EQ(shown(5, 5), kRed);
    EXPECT_EQ(shown(50, 5), kBlue);

    press(5, 5); // on the handle: nothing moves yet
    EXPECT_EQ(slider->getValue(), 0.0f);
    // The handle was gripped 5 pixels from its left edge, so a pointer at 55 puts that edge at 50
    // of 100.
    move(55, 5);
    EXPECT_NEAR(slider->getValue(), 0.5f, 1e-5f);
    // The first move with Shift sets a new starting point at 65 and leaves the value at 0.5. The
    // next 100 pixels count as 10, which gives 0.6.
    move(65, 5, kLButton | kShift); // Shift: a tenth of the travel from here
    move(165, 5, kLButton | kShift);
    EXPECT_NEAR(slider->getValue(), 0.6f, 1e-5f);
    release(165, 5);
    frame->idle();
    EXPECT_EQ(shown(65, 5), kRed);

    press(100, 5); // beside the handle: its middle jumps under the pointer
    // Half the handle's width is taken off the pointer: (100 - 5) / 100 = 0.95.
    EXPECT_NEAR(slider->getValue(), 0.95f, 1e-5f);
    release(100, 5);
    EXPECT_EQ(editor.log.back(), "end 2");
}

TEST_F(HeadlessFrameTest, SliderWheelAndArrowKeysStepByTheWheelIncrementInAnEdit)
{
    auto* slider =
        new CHorizontalSlider(CRect(0, 0, 110, 10), &listener, 4, 0, 100, nullptr, nullptr);
    frame->addView(slider);
    press(5, 5);
    release(5, 5); // the slider takes the keys from now on
    // The editor's own begin and end lie inside the plain ones, with the change between them. A
    // single wheel turn or key press makes the whole sequence.
    const std::vector<std::string> gesture{"begin 4", "editor begin 4", "changed 4", "editor end 4",
                                           "end 4"};
    slider->setValue(0.5f);
    // Brings the old value up to 0.5, so the control is not already dirty when the wheel turns.
    slider->setDirty(false);
    editor.log.clear();
    window().wheel(50, 5, 1.0f, 0);
    EXPECT_NEAR(slider->getValue(), 0.6f, 1e-5f);
    EXPECT_EQ(editor.log, gesture);
    editor.log.clear();
    key(VKEY_LEFT, 0, MODIFIER_SHIFT); // Shift: a tenth of the increment
    // The wheel step is 0.1, so Shift with the left arrow takes off 0.01: 0.6 becomes 0.59.
    EXPECT_NEAR(slider->getValue(), 0.59f, 1e-5f);
    EXPECT_EQ(editor.log, gesture);
    // At the end the value stays and nobody hears of it.
    slider->setValue(1.0f);
    slider->setDirty(false);
    editor.log.clear();
    window().wheel(50, 5, 2.0f, 0);
    EXPECT_EQ(slider->getValue(), 1.0f);
    // Not even a begin and end pair is logged when the value cannot move.
    EXPECT_TRUE(editor.log.empty());
}

TEST_F(HeadlessFrameTest, ParamDisplayDrawsTheConvertedTextOnItsBackColour)
{
    auto* display = new CParamDisplay(CRect(0, 0, 100, 20));
    display->setBackColor(kBlue);
    display->setFontColor(kRed);
    display->setFont(CFontDesc("Arial", 12));
    // Static storage lets the lambda write it without a capture, so the lambda stays convertible
    // to a plain function pointer.
    static void* seenData = nullptr;
    display->setStringConvert(
        [](float value, char* string, void* data)
        {
            seenData = data;
            std::snprintf(string, 256, "%.1f ms", static_cast<double>(value));
        },
        display);
    display->setValue(12.5f);
    frame->addView(display);
    frame->idle();
    EXPECT_EQ(seenData, display);
    // As large as the limit the converter passes to snprintf, since valueToText lets it write
    // straight or by way of a copy into this text.
    char text[256];
    display->valueToText(12.5f, text);
    EXPECT_STREQ(text, "12.5 ms");
    EXPECT_EQ(shown(2, 2), kBlue);
    // Smoothed glyph edges mix red with the blue behind them, so pixels that are clearly red are
    // counted instead of exact matches.
    int red = 0;
    for (int32_t x = 0; x < 100; ++x)
        for (int32_t y = 0; y < 20; ++y)
            red += shown(x, y).red > 200 && shown(x, y).blue < 60 ? 1 : 0;
    EXPECT_GT(red, 20);

    CParamDisplay plain(CRect(0, 0, 10, 10));
    // Without a converter the value is written with two decimals.
    plain.valueToText(100.0f, text);
    EXPECT_STREQ(text, "100.00");
}

TEST_F(HeadlessFrameTest, ParamDisplayDrawsItsPartOfABackgroundFromTheBackOffset)
{
    // The editor's background: red on the left half, blue on the right.
    std::vector<uint8_t> rgba;
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 40; ++x)
            x < 20 ? rgba.insert(rgba.end(), {255, 0, 0, 255})
                   : rgba.insert(rgba.end(), {0, 0, 255, 255});
    const auto png = testing_png::encodeRgba(40, 20, rgba);
    auto* background = new CBitmap(png.data(), png.size());
    auto* display = new CParamDisplay(CRect(100, 50, 110, 60), background, kNoTextStyle);
    background->forget();
    // The offset picks the part of the picture and the display's own place does not matter: pixel
    // (105, 55) is (5, 5) inside the display and reads (30, 10), in the blue half.
    display->setBackOffset(CPoint(25, 5));
    frame->addView(display);
    frame->idle();
    EXPECT_EQ(shown(105, 55), kBlue);
    // No setDirty follows, so the new offset itself has to cause the redraw. The same pixel now
    // reads (10, 10), in the red half.
    display->setBackOffset(CPoint(5, 5));
    frame->idle();
    EXPECT_EQ(shown(105, 55), kRed);
}

namespace
{

// Puts a text field with tag 6 and the text "12.5" into the frame and types into it through the
// window's key events, the way a user would.
class TextEditTest : public HeadlessFrameTest
{
protected:
    void SetUp() override
    {
        // Has to run first, because the field is added to the base fixture's frame.
        HeadlessFrameTest::SetUp();
        edit = new CTextEdit(CRect(10, 10, 90, 30), &listener, 6, "12.5");
        frame->addView(edit);
    }
    void type(const char* text)
    {
        // Sends one key event per byte, with no virtual key code. The cast keeps bytes above 127
        // from turning negative where char is signed.
        for (const char* p = text; *p != '\0'; ++p)
            key(0, static_cast<unsigned char>(*p));
    }
    // The frame takes over the reference in SetUp, so the tests do not forget it.
    CTextEdit* edit = nullptr;
};

} // namespace

TEST_F(TextEditTest, ClickOpensTheFieldAllSelectedAndEnterTakesTheTypedText)
{
    press(20, 20);
    EXPECT_TRUE(edit->isEditing());
    EXPECT_TRUE(window().isTextEditOpen());
    // Opening the field begins the gesture; its end waits until the field closes, however long the
    // typing takes.
    EXPECT_EQ(editor.log, (std::vector<std::string>{"begin 6", "editor begin 6"}));
    type("42"); // replaces the selected text
    key(VKEY_RETURN);
    EXPECT_FALSE(window().isTextEditOpen());
    EXPECT_STREQ(edit->getText(), "42");
    EXPECT_EQ(editor.log, (std::vector<std::string>{"begin 6", "editor begin 6", "changed 6",
                                                    "editor end 6", "end 6"}));
}

TEST_F(TextEditTest, LossOfFocusClosesAndTakesTheTextAndSameTextIsNoChange)
{
    press(20, 20);
    // Drops the selection and goes behind the last character, so the 0 is appended to give 12.50
    // instead of replacing everything.
    key(VKEY_END);
    type("0");
    window().focusLost();
    EXPECT_STREQ(edit->getText(), "12.50");
    EXPECT_EQ(listener.changes, 1);

    press(20, 20);
    // The text was not touched this time, so the change count stays at 1, yet the gesture is still
    // closed.
    press(150, 80); // a press elsewhere takes the focus away
    EXPECT_FALSE(edit->isEditing());
    EXPECT_EQ(listener.changes, 1);
    EXPECT_EQ(editor.log.back(), "end 6");
}

TEST_F(TextEditTest, EscapeKeepsTheOldTextAndEditKeysWork)
{
    press(20, 20);
    type("x");
    key(VKEY_ESCAPE);
    EXPECT_STREQ(edit->getText(), "12.5");
    EXPECT_EQ(listener.changes, 0);
    // Giving up the edit also ends the gesture, so begin and end stay paired.
    EXPECT_EQ(editor.log.back(), "end 6");

    press(20, 20);
    // The text goes from 12.5 to 12. with Backspace, to 2. with Delete at the start, and to 72.
    // once the 7 is typed there.
    key(VKEY_END);
    key(VKEY_BACK);
    key(VKEY_HOME);
    key(VKEY_DELETE);
    type("7");
    key(VKEY_RETURN);
    EXPECT_STREQ(edit->getText(), "72.");
}

TEST_F(TextEditTest, TextEditConverterTurnsTheTypedTextIntoTheText)
{
    edit->setTextEditConvert([](char* input, char* string, void*)
                             { std::snprintf(string, 256, "[%s]", input); },
                             nullptr);
    // The typed "ab" replaces the selected text, and the converter's output, not the raw input,
    // becomes the field's text.
    press(20, 20);
    type("ab");
    key(VKEY_ENTER);
    EXPECT_STREQ(edit->getText(), "[ab]");
}

TEST_F(TextEditTest, RemovingTheControlWhileEditingEndsTheEdit)
{
    press(20, 20);
    // The frame releases the control here, so what follows looks at the window and the log and no
    // longer at edit.
    frame->removeView(edit);
    EXPECT_FALSE(window().isTextEditOpen());
    EXPECT_EQ(editor.log.back(), "end 6");
}

TEST_F(HeadlessFrameTest, VuMeterLightsWholeLedsFromTheBottom)
{
    CBitmap* on = toolkit_test::solidBitmap(10, 40, kGreen);
    CBitmap* off = toolkit_test::solidBitmap(10, 40, kBlack);
    auto* meter = new CVuMeter(CRect(0, 0, 10, 40), on, off, 4);
    on->forget();
    off->forget();
    frame->addView(meter);
    // Four LEDs over 40 pixels are 10 pixels each, and the count is rounded to the nearest: 0.3 *
    // 4 = 1.2 lights one, 0.4 * 4 = 1.6 lights two.
    EXPECT_EQ(meter->litLength(0.3f), 10);
    EXPECT_EQ(meter->litLength(0.4f), 20);
    meter->setValue(0.5f);
    frame->idle();
    // At 0.5 two LEDs are lit, which are rows 20 to 39 counted from the top; row 15 is still off.
    EXPECT_EQ(shown(5, 25), kGreen);
    EXPECT_EQ(shown(5, 15), kBlack);

    CVuMeter horizontal(CRect(0, 0, 40, 10), nullptr, nullptr, 8, kHorizontal);
    EXPECT_EQ(horizontal.litLength(1.0f), 40);
    EXPECT_EQ(horizontal.litLength(0.0f), 0);
}

TEST_F(HeadlessFrameTest, SplashScreenShowsItsViewUntilTheViewIsClicked)
{
    CBitmap* picture = toolkit_test::solidBitmap(200, 100, kGreen);
    auto* splash =
        new CSplashScreen(CRect(0, 0, 20, 20), &listener, -1, picture, CRect(0, 0, 200, 100));
    picture->forget();
    frame->addView(splash);
    frame->idle();

    // The right button does not open the splash screen, and the listener hears nothing.
    press(10, 10, kRButton);
    EXPECT_EQ(splash->getValue(), 0.0f);
    EXPECT_EQ(listener.changes, 0);

    press(10, 10);
    EXPECT_EQ(splash->getValue(), 1.0f);
    EXPECT_EQ(frame->getModalView(), splash->getSplashView());
    EXPECT_EQ(listener.changes, 1);
    frame->idle();
    EXPECT_EQ(shown(150, 80), kGreen);

    // This point is far outside the 20 x 20 control but inside the splash view, which covers the
    // frame. Closing counts as a second change.
    press(150, 80);
    EXPECT_EQ(splash->getValue(), 0.0f);
    EXPECT_EQ(frame->getModalView(), nullptr);
    EXPECT_EQ(listener.changes, 2);
    frame->idle();
    EXPECT_EQ(shown(150, 80), kBlack);

    press(10, 10); // it opens again
    EXPECT_EQ(frame->getModalView(), splash->getSplashView());
}

TEST_F(HeadlessFrameTest, SplashScreenTellsNobodyWhenAnotherModalViewIsSet)
{
    auto* splash =
        new CSplashScreen(CRect(0, 0, 20, 20), &listener, -1, nullptr, CRect(0, 0, 200, 100));
    frame->addView(splash);
    auto* blocker = new CView(CRect(150, 90, 160, 100));
    ASSERT_TRUE(frame->setModalView(blocker));
    CPoint where(10, 10);
    // Called directly, because the frame would offer the press to the blocker alone. The frame
    // already has a modal view and refuses another, so the listener is not told.
    splash->onMouseDown(where, kLButton);
    EXPECT_EQ(splash->getValue(), 1.0f);
    EXPECT_EQ(listener.changes, 0);
    EXPECT_EQ(frame->getModalView(), blocker);
    // The modal view is taken out of the frame before the test drops its own reference to it.
    frame->setModalView(nullptr);
    blocker->forget();
}

TEST_F(HeadlessFrameTest, TooltipShowsTheViewsTextAfterTheDelayWhileTheMouseRests)
{
    auto* view = new CView(CRect(10, 10, 60, 40));
    const char tip[] = "Länge";
    // The size includes the terminating zero, so the stored bytes are a complete C string.
    view->setAttribute(kCViewTooltipAttribute, sizeof tip, tip);
    frame->addView(view);
    auto* support = new CTooltipSupport(frame, 500);
    frame->setTooltipSupport(support);
    support->forget();

    move(20, 20, 0);
    // One millisecond short of the 500 ms delay, and then exactly on it: the tooltip must wait for
    // the full time.
    window().advanceTime(499);
    frame->idle();
    EXPECT_FALSE(window().isTooltipShown());
    window().advanceTime(1);
    frame->idle();
    EXPECT_TRUE(window().isTooltipShown());
    EXPECT_EQ(window().tooltipText(), "Länge");

    move(25, 20, 0); // resting on the same view keeps it
    frame->idle();
    EXPECT_TRUE(window().isTooltipShown());
    // Leaving the view hides the tooltip at once, with no idle in between.
    move(150, 80, 0);
    EXPECT_FALSE(window().isTooltipShown());
    window().advanceTime(1000);
    frame->idle();
    EXPECT_FALSE(window().isTooltipShown()); // the frame itself has no tooltip

    move(20, 20, 0);
    press(20, 20);
    window().advanceTime(1000);
    frame->idle();
    EXPECT_FALSE(window().isTooltipShown()); // a press cancels the wait
}
