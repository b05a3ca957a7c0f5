#include "ToolkitFixture.h"

namespace toolkit_test
{

CColor pixelAt(const platform::PixelBuffer& buffer, int32_t x, int32_t y)
{
    const auto* row = reinterpret_cast<const uint32_t*>(buffer.data + y * buffer.stride);
    const uint32_t p = row[x];
    const auto a = static_cast<uint8_t>(p >> 24);
    auto unpremultiply = [a](uint32_t c) -> uint8_t
    { return a == 0 ? 0 : static_cast<uint8_t>((c * 255 + a / 2) / a); };
    return {unpremultiply((p >> 16) & 0xff), unpremultiply((p >> 8) & 0xff),
            unpremultiply(p & 0xff), a};
}

CBitmap* solidBitmap(int width, int height, const CColor& c)
{
    const auto png = testing_png::solid(width, height, c.red, c.green, c.blue, c.alpha);
    return new CBitmap(png.data(), png.size());
}

CBitmap* stripBitmap(int width, int frameHeight, const std::vector<CColor>& colors)
{
    std::vector<uint8_t> rgba;
    for (const CColor& c : colors)
        for (int i = 0; i < width * frameHeight; ++i)
            rgba.insert(rgba.end(), {c.red, c.green, c.blue, c.alpha});
    const auto png =
        testing_png::encodeRgba(width, frameHeight * static_cast<int>(colors.size()), rgba);
    return new CBitmap(png.data(), png.size());
}

void HeadlessFrameTest::SetUp()
{
    VSTGUIEditorInterface::setModuleKnobMode(kCircularMode);
    frame = new CFrame(CRect(0, 0, 200, 100), nullptr, &editor, factory);
    ASSERT_TRUE(frame->isOpen());
}

void HeadlessFrameTest::TearDown()
{
    if (frame != nullptr)
        frame->forget();
    VSTGUIEditorInterface::setModuleKnobMode(kCircularMode);
}

platform::headless::HeadlessWindow& HeadlessFrameTest::window()
{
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
