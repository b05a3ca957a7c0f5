/*
 * Opens a frame in a headless window for each test and forwards input to that window, so events
 * take the same path through the frame as real ones.
 */
#include "ToolkitFixture.h"

namespace toolkit_test
{

void HeadlessFrameTest::SetUp()
{
    // The mode is static and outlives a test, so it is set here and again in TearDown.
    VSTGUIEditorInterface::setModuleKnobMode(kCircularMode);
    frame = new CFrame(CRect(0, 0, 200, 100), nullptr, &editor, factory);
    ASSERT_TRUE(frame->isOpen());
}

void HeadlessFrameTest::TearDown()
{
    // Still null if no frame was made.
    if (frame != nullptr)
        frame->forget();
    VSTGUIEditorInterface::setModuleKnobMode(kCircularMode);
}

platform::headless::HeadlessWindow& HeadlessFrameTest::window()
{
    // The cast holds because the frame was created with the headless factory.
    return static_cast<platform::headless::HeadlessWindow&>(*frame->getPlatformWindow());
}

CColor HeadlessFrameTest::shown(int32_t x, int32_t y)
{
    return pixelAt(window().screen(), x, y);
}

void HeadlessFrameTest::press(int32_t x, int32_t y, int32_t buttons)
{
    window().mouseDown(x, y, buttons);
}

void HeadlessFrameTest::move(int32_t x, int32_t y, int32_t buttons)
{
    window().mouseMoved(x, y, buttons);
}

void HeadlessFrameTest::release(int32_t x, int32_t y, int32_t buttons)
{
    window().mouseUp(x, y, buttons);
}

void HeadlessFrameTest::key(uint8_t virt, uint32_t character, uint8_t modifier)
{
    platform::KeyEvent k;
    k.virt = virt;
    k.character = character;
    k.modifier = modifier;
    window().keyDown(k);
}

} // namespace toolkit_test
