/*
 * Drives a window that exists only in memory: tests feed it mouse, key and time input, then look
 * at the listener's log and the pixels of its screen. Input meant for a button or an open text
 * field is consumed there, so the log also proves what did not reach the content. Time moves only
 * through advanceTime, and pumpEvents then acts on it, so tooltip delays are exact. Content is
 * drawn into one buffer and appears on the screen buffer once it is reported as changed.
 */
#include "platform/headless/HeadlessWindow.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

using platform::headless::HeadlessWindow;

namespace
{

// Turns events into short strings so that a test can compare a whole sequence at once. Redraw
// requests go into their own list, because they would otherwise appear between the input events.
class RecordingListener : public platform::WindowListener
{
public:
    void onRedraw(const platform::IntRect& r) override { redraws.push_back(r); }
    void onMouseDown(int32_t x, int32_t y, int32_t) override { log.push_back(at("down", x, y)); }
    void onMouseUp(int32_t x, int32_t y, int32_t) override { log.push_back(at("up", x, y)); }
    void onMouseMoved(int32_t x, int32_t y, int32_t) override { log.push_back(at("move", x, y)); }
    void onMouseExited() override { log.push_back("exit"); }
    void onWheel(int32_t x, int32_t y, float, int32_t) override
    {
        log.push_back(at("wheel", x, y));
    }
    bool onKeyDown(const platform::KeyEvent& key) override
    {
        log.push_back("key " + std::to_string(key.character));
        return true;
    }
    bool onKeyUp(const platform::KeyEvent&) override { return false; }
    void onCommand(const platform::Command& c) override
    {
        log.push_back("command " + std::to_string(c.identifier) + " " +
                      std::to_string(c.notification));
    }

    std::vector<std::string> log;
    std::vector<platform::IntRect> redraws;

private:
    static std::string at(const char* what, int32_t x, int32_t y)
    {
        return std::string(what) + " " + std::to_string(x) + "," + std::to_string(y);
    }
};

uint32_t shownPixel(HeadlessWindow& w, int32_t x, int32_t y)
{
    // The stride counts bytes, so the row offset is added before the cast to pixels, and x is
    // applied after it. The point has to lie inside the window, as nothing here checks it.
    const platform::PixelBuffer b = w.screen();
    return reinterpret_cast<const uint32_t*>(b.data + y * b.stride)[x];
}

// The shown pixels inside r, row by row, to compare the screen at two moments.
std::vector<uint32_t> snapshot(HeadlessWindow& w, const platform::IntRect& r)
{
    std::vector<uint32_t> out;
    for (int32_t y = r.top; y < r.bottom; ++y)
        for (int32_t x = r.left; x < r.right; ++x)
            out.push_back(shownPixel(w, x, y));
    return out;
}

class HeadlessWindowTest : public ::testing::Test
{
protected:
    void SetUp() override { window.setListener(&listener); }
    // Press and release at the same point, which is what a button takes as a click.
    void click(int32_t x, int32_t y)
    {
        window.mouseDown(x, y, platform::kButtonLeft);
        window.mouseUp(x, y, platform::kButtonLeft);
    }
    HeadlessWindow window{200, 100};
    RecordingListener listener;
};

} // namespace

TEST_F(HeadlessWindowTest, ButtonClickIsACommandWithTheIdentifierCutTo16Bits)
{
    platform::ButtonSetup setup;
    setup.caption = "Reset";
    setup.rect = {10, 10, 60, 30};
    // Only the low 16 bits reach the command: 0x10005 becomes 5. The 0 after it in the log is the
    // notification.
    setup.identifier = 0x10005;
    auto button = window.createButton(setup);
    click(20, 20);
    EXPECT_EQ(listener.log, std::vector<std::string>{"command 5 0"});

    listener.log.clear();
    // A pressed button keeps the mouse until the release. The move and the release at 100,80 are
    // therefore missing from the log, although they lie over the content.
    window.mouseDown(20, 20, platform::kButtonLeft);
    window.mouseMoved(100, 80, platform::kButtonLeft);
    window.mouseUp(100, 80, platform::kButtonLeft); // released outside: no click
    button->setEnabled(false);
    click(20, 20); // disabled: swallowed
    EXPECT_TRUE(listener.log.empty());

    button->setVisible(false);
    click(20, 20); // hidden: the press reaches the content
    EXPECT_EQ(listener.log, (std::vector<std::string>{"down 20,20", "up 20,20"}));
}

TEST_F(HeadlessWindowTest, ButtonsShowPressedStateAndCheckMark)
{
    // Pairs a kind with the setter and getter of the state it shows, so that one loop can check a
    // pressed push button and a checked box or radio button.
    struct Case
    {
        platform::ButtonKind kind;
        void (platform::NativeButton::*set)(bool);
        bool (platform::NativeButton::*get)() const;
    };
    const Case cases[] = {
        {platform::ButtonKind::push, &platform::NativeButton::setPressed,
         &platform::NativeButton::isPressed},
        {platform::ButtonKind::checkBox, &platform::NativeButton::setChecked,
         &platform::NativeButton::isChecked},
        {platform::ButtonKind::radio, &platform::NativeButton::setChecked,
         &platform::NativeButton::isChecked},
    };
    for (const Case& c : cases)
    {
        platform::ButtonSetup setup;
        setup.kind = c.kind;
        setup.caption = "On";
        setup.rect = {10, 40, 90, 60};
        auto button = window.createButton(setup);
        button->setFont("Tahoma", 12, 0);
        // Taken after the font is set, since the font alone can change the pixels. Switching the
        // state off again must restore exactly this picture.
        const auto before = snapshot(window, setup.rect);
        (button.get()->*c.set)(true);
        EXPECT_TRUE((button.get()->*c.get)());
        EXPECT_NE(snapshot(window, setup.rect), before) << static_cast<int>(c.kind);
        (button.get()->*c.set)(false);
        EXPECT_EQ(snapshot(window, setup.rect), before) << static_cast<int>(c.kind);
    }
    // Once let go, a button leaves nothing behind.
    EXPECT_EQ(shownPixel(window, 20, 50), 0u);
}

TEST_F(HeadlessWindowTest, ButtonTooltipShowsAfterThePointerRestsOnIt)
{
    platform::ButtonSetup setup;
    setup.rect = {10, 10, 60, 30};
    setup.tooltip = "Resets every parameter";
    auto button = window.createButton(setup);
    window.mouseMoved(20, 20, 0);
    // The delay is 500 ms: at 499 nothing shows even after pumping, and one more millisecond is
    // enough.
    window.advanceTime(499);
    window.pumpEvents();
    EXPECT_FALSE(window.isTooltipShown());
    window.advanceTime(1);
    window.pumpEvents();
    EXPECT_EQ(window.tooltipText(), "Resets every parameter");
    // Leaving the button hides the tooltip at once, without another pumpEvents.
    window.mouseMoved(150, 80, 0);
    EXPECT_FALSE(window.isTooltipShown());
}

TEST_F(HeadlessWindowTest, EditFieldTypesIntoTheSelectionAndReportsHowItClosed)
{
    std::vector<std::string> closed;
    auto open = [&](const char* text)
    {
        platform::TextEditSetup setup;
        setup.rect = {10, 10, 110, 30};
        setup.text = text;
        // The callback writes to the list by reference, so the list is declared before the fields
        // that may still call it.
        setup.onClose = [&closed](const std::string& t, bool accepted)
        { closed.push_back(t + (accepted ? " accepted" : " cancelled")); };
        return window.openTextEdit(std::move(setup));
    };
    auto type = [&](uint32_t character)
    {
        platform::KeyEvent k;
        k.character = character;
        window.keyDown(k);
    };
    auto press = [&](uint8_t virt)
    {
        platform::KeyEvent k;
        k.virt = virt;
        window.keyDown(k);
    };

    auto field = open("old");
    // The field opens with its whole text selected, so the first character replaces "old".
    type('n');
    type(0xe9); // é, stored as UTF-8
    EXPECT_EQ(field->text(), "n\xc3\xa9");
    // Backspace removes a whole character, here both bytes of the é, and not just the last byte.
    press(platform::kKeyBack);
    EXPECT_EQ(field->text(), "n");
    press(platform::kKeyReturn);
    EXPECT_FALSE(field->isOpen());
    EXPECT_EQ(closed, std::vector<std::string>{"n accepted"});
    type('z'); // closed: keys go to the content again
    EXPECT_EQ(listener.log.back(), "key 122");

    auto first = open("a");
    // Only one field can be open. Opening another closes the first as accepted, even though its
    // owner still holds it.
    auto second = open("b"); // the first is closed and keeps its text
    EXPECT_EQ(closed.back(), "a accepted");
    press(platform::kKeyEscape);
    EXPECT_EQ(closed.back(), "b cancelled");

    auto dropped = open("c");
    dropped.reset(); // destroyed by its owner: no call
    // Three closings were reported: n, a and b. Destroying the open field adds none.
    EXPECT_EQ(closed.size(), 3u);
    EXPECT_FALSE(window.isTextEditOpen());
}

TEST_F(HeadlessWindowTest, ResizeAsksForEverythingAndThePictureIsWrittenAsPng)
{
    window.resize(120, 80);
    ASSERT_FALSE(listener.redraws.empty());
    // The request covers the new size, not just the area that differs from the old 200 x 100.
    EXPECT_EQ(listener.redraws.back().right, 120);
    EXPECT_EQ(listener.redraws.back().bottom, 80);
    const std::string path = ::testing::TempDir() + "/headless-window.png";
    ASSERT_TRUE(window.writePng(path));
    FILE* f = std::fopen(path.c_str(), "rb");
    ASSERT_NE(f, nullptr);
    unsigned char magic[8] = {};
    EXPECT_EQ(std::fread(magic, 1, 8, f), 8u);
    std::fclose(f);
    // Closed and removed before the remaining checks, so that no file is left behind when they
    // fail.
    std::remove(path.c_str());
    // A PNG file starts with the byte 0x89, followed by the letters PNG.
    EXPECT_EQ(magic[1], 'P');
    EXPECT_FALSE(window.writePng("/nonexistent-folder/x.png"));
}

TEST_F(HeadlessWindowTest, ButtonsOutliveTheirWindowSafely)
{
    auto window2 = std::make_unique<HeadlessWindow>(50, 50);
    platform::ButtonSetup setup;
    setup.rect = {0, 0, 10, 10};
    auto button = window2->createButton(setup);
    // The button is still held by its owner here. It has to keep its own state and must not reach
    // for the window it was made by.
    window2.reset();
    button->setPressed(true);
    EXPECT_TRUE(button->isPressed());
}

TEST_F(HeadlessWindowTest, ATooltipWithLineFeedsShowsOneLineEach)
{
    window.showTooltip(10, 10, "one");
    // One line makes the tooltip 18 pixels high, from 10 to 28. The probes at y = 26 and y = 38
    // lie inside the first line and where a second would be.
    const int oneLineBottom = 10 + 18;
    EXPECT_NE(shownPixel(window, 12, oneLineBottom - 2), 0u);
    EXPECT_EQ(shownPixel(window, 12, oneLineBottom + 10), 0u);
    window.showTooltip(10, 10, "first line\nsecond");
    // The tooltip's pale face reaches down over a second line.
    EXPECT_NE(shownPixel(window, 12, oneLineBottom + 10), 0u);
    window.hideTooltip();
    // No content was painted there, so hiding has to bring back the empty pixel.
    EXPECT_EQ(shownPixel(window, 12, oneLineBottom + 10), 0u);
}

TEST_F(HeadlessWindowTest, DrawnContentIsShownWhereItIsReportedChanged)
{
    // Drawing goes straight into this buffer, and the window learns of it only through
    // contentChanged.
    const platform::PixelBuffer content = window.content();
    auto paint = [&](const platform::IntRect& r, uint32_t argb)
    {
        for (int32_t y = r.top; y < r.bottom; ++y)
            for (int32_t x = r.left; x < r.right; ++x)
                reinterpret_cast<uint32_t*>(content.data + y * content.stride)[x] = argb;
    };
    const platform::IntRect reported{10, 10, 20, 20};
    const platform::IntRect unreported{50, 10, 60, 20};
    paint(reported, 0xffff0000);
    paint(unreported, 0xff00ff00);
    window.contentChanged(reported);
    EXPECT_EQ(shownPixel(window, 10, 10), 0xffff0000u);
    // Right and bottom are exclusive: 19,19 is the last pixel of the reported square and 20,20 is
    // already outside.
    EXPECT_EQ(shownPixel(window, 19, 19), 0xffff0000u);
    EXPECT_EQ(shownPixel(window, 20, 20), 0u);
    // Content not yet reported is not shown; its report shows it.
    EXPECT_EQ(shownPixel(window, 55, 15), 0u);
    window.contentChanged(unreported);
    EXPECT_EQ(shownPixel(window, 55, 15), 0xff00ff00u);
    EXPECT_EQ(shownPixel(window, 15, 15), 0xffff0000u);
}

TEST_F(HeadlessWindowTest, AButtonTooltipLeavesNoTraceWhenThePointerMovedOnTheButtonFirst)
{
    platform::ButtonSetup setup;
    setup.rect = {10, 10, 60, 30};
    setup.tooltip = "Resets every parameter";
    auto button = window.createButton(setup);
    window.mouseMoved(20, 20, 0);
    window.advanceTime(500);
    window.pumpEvents();
    ASSERT_TRUE(window.isTooltipShown());
    // The tooltip's face, below the pointer.
    EXPECT_NE(shownPixel(window, 24, 44), 0u);
    // The pointer moves while the tooltip is up. Hiding has to clear the place where the tooltip
    // was drawn; a place worked out from the latest pointer position would leave pixels behind.
    window.mouseMoved(50, 12, 0); // still on the button
    window.mouseMoved(150, 80, 0);
    EXPECT_FALSE(window.isTooltipShown());
    EXPECT_EQ(shownPixel(window, 24, 44), 0u);
}
