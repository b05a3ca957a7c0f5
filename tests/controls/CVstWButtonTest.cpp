/*
 * Puts native buttons into a headless frame and drives them in two ways: by window commands handed
 * straight to the frame, and by pointer input through the headless window. The tests then compare
 * the button's stored value with the look of its native counterpart and with what the listener and
 * editor were told. The frame, listener, editor log and pointer helpers are shared through the
 * base fixture. One test stands apart from the frame and checks a size chosen from the common
 * controls version.
 */
#include "ToolkitFixture.h"

#include "controls/CVstWButton.h"
#include "platform/CommonControls.h"
#include "platform/Window.h"

using toolkit_test::HeadlessFrameTest;

namespace
{

class ButtonTest : public HeadlessFrameTest
{
protected:
    // The button covers x 10 to 70 and y 10 to 30, so the pointer tests at (20, 20) hit it. Once
    // added it belongs to the view tree, and tests take it out through the frame.
    CVstWButton* add(int32_t type, int32_t tag = 7)
    {
        auto* button = new CVstWButton(CRect(10, 10, 70, 30), &listener, frame, tag, "Reset", type,
                                       "Sets every parameter");
        frame->addView(button);
        return button;
    }
    // Skips the window and calls the frame's handler directly, so the result tells whether a view
    // claimed the command.
    int32_t command(int32_t identifier, int32_t notification = platform::kNotificationClicked)
    {
        return frame->onWindowCommand(CWindowCommand{identifier, notification});
    }
};

} // namespace

TEST(NativeButton, TooltipRecordSizeFollowsTheCommonControlsVersion)
{
    struct Case
    {
        bool loaded, reportsVersion, queryFailed;
        uint32_t major;
        int32_t size;
    };
    // An unloaded library gives 0 even when major is 6, and so does a failed query. A loaded
    // library that reports no version counts as old and gives 64, as major 5 does; from 6 on it is
    // 72.
    const Case cases[] = {
        {false, false, false, 0, 0}, {false, true, false, 6, 0}, {true, false, false, 0, 64},
        {true, true, true, 6, 0},    {true, true, false, 5, 64}, {true, true, false, 6, 72},
        {true, true, false, 7, 72},
    };
    for (const Case& c : cases)
    {
        platform::CommonControlsVersion v;
        v.loaded = c.loaded;
        v.reportsVersion = c.reportsVersion;
        v.queryFailed = c.queryFailed;
        v.major = c.major;
        EXPECT_EQ(platform::tooltipRecordSize(v), c.size)
            << c.loaded << c.reportsVersion << c.major;
    }
    EXPECT_EQ(platform::tooltipRecordSize(platform::commonControlsVersion()), 72);
}

TEST_F(ButtonTest, EachKindShowsItsValueItsOwnWay)
{
    struct Case
    {
        int32_t type;
        bool pressed, checked;
    };
    // Type 9 is none of the named kinds and must look like a push button. A kick button shows
    // neither state, even at value 1.
    const Case cases[] = {{CVstWButton::kPushButton, true, false},
                          {CVstWButton::kCheckBox, false, true},
                          {CVstWButton::kRadioButton, false, true},
                          {CVstWButton::kKickButton, false, false},
                          {9, true, false}};
    for (const Case& c : cases)
    {
        CVstWButton* button = add(c.type);
        button->setValue(1.0f);
        EXPECT_EQ(button->getNativeButton()->isPressed(), c.pressed) << c.type;
        EXPECT_EQ(button->getNativeButton()->isChecked(), c.checked) << c.type;
        // Taken out before the next round, so that two buttons never share tag 7 in the frame.
        frame->removeView(button);
    }
    EXPECT_EQ(listener.changes, 0); // setValue tells no one
}

TEST_F(ButtonTest, SetValueTruncatesForTheLookAndAClickToggles)
{
    CVstWButton* button = add(CVstWButton::kPushButton);
    button->setValue(0.7f);
    // The look uses the whole-number part: 0.7 becomes 0, not pressed, while the stored value
    // keeps its fraction.
    EXPECT_FALSE(button->getNativeButton()->isPressed());
    EXPECT_FLOAT_EQ(button->getValue(), 0.7f);
    EXPECT_EQ(command(7), kCommandHandled);
    EXPECT_FLOAT_EQ(button->getValue(), 0.0f); // 0.7 is not 0
    EXPECT_EQ(command(7), kCommandHandled);
    EXPECT_FLOAT_EQ(button->getValue(), 1.0f);
    EXPECT_TRUE(button->getNativeButton()->isPressed());
    // The change lies inside the begin and end pairs. The log holds two such runs for two clicks,
    // so the earlier setValue left no entry.
    const std::vector<std::string> click = {"begin 7", "editor begin 7", "changed 7",
                                            "editor end 7", "end 7"};
    std::vector<std::string> twice = click;
    twice.insert(twice.end(), click.begin(), click.end());
    EXPECT_EQ(editor.log, twice);
}

TEST_F(ButtonTest, CommandsOfOtherControlsAndOtherNotificationsChangeNothing)
{
    CVstWButton* button = add(CVstWButton::kCheckBox);
    CVstWButton* far = add(CVstWButton::kCheckBox, 70000);
    EXPECT_EQ(command(8), kCommandNotHandled);
    EXPECT_EQ(command(7, 5), kCommandHandled); // its own, not a click: consumed
    // 70000 does not fit in 16 bits; its low word is 4464. A command carrying just that word must
    // not be taken for the button's.
    EXPECT_EQ(command(70000 & 0xffff), kCommandNotHandled);
    EXPECT_FLOAT_EQ(button->getValue(), 0.0f);
    EXPECT_FLOAT_EQ(far->getValue(), 0.0f);
    button->setMouseEnabled(false);
    EXPECT_EQ(command(7), kCommandNotHandled); // the frame passes nothing to it
    EXPECT_EQ(listener.changes, 0);
}

TEST_F(ButtonTest, AClickInTheWindowTogglesTheCheckMarkAndHidingHidesIt)
{
    CVstWButton* button = add(CVstWButton::kCheckBox);
    press(20, 20);
    release(20, 20);
    EXPECT_TRUE(button->getNativeButton()->isChecked());
    EXPECT_EQ(listener.changes, 1);
    button->setButtonEnabled(false);
    EXPECT_FALSE(button->getNativeButton()->isEnabled());
    // The button is used again below, so this removal has to leave it alive.
    frame->removeView(button, false);
    EXPECT_FALSE(button->getNativeButton()->isVisible());
    frame->addView(button);
    EXPECT_TRUE(button->getNativeButton()->isVisible());
    EXPECT_TRUE(button->isTypeOf("CVstWButton"));
    EXPECT_TRUE(button->isTypeOf("CControl"));
}

TEST_F(ButtonTest, TheButtonsTooltipShowsWhenThePointerRests)
{
    add(CVstWButton::kKickButton);
    move(20, 20, 0);
    // The window's time is moved by hand, so the test does not wait for the tooltip.
    window().advanceTime(5000);
    window().pumpEvents();
    EXPECT_EQ(window().tooltipText(), "Sets every parameter");
}
