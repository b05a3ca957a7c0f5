/*
 * Reads single pixels back from a drawn window buffer and makes plain or striped bitmaps by way of
 * PNG bytes, so that tests can compare colours exactly.
 */
#include "Pixels.h"

#include "PngBytes.h"

namespace toolkit_test
{

CColor pixelAt(const platform::PixelBuffer& buffer, int32_t x, int32_t y)
{
    // The stride counts bytes, so the row is found before the cast to 32-bit pixels.
    const auto* row = reinterpret_cast<const uint32_t*>(buffer.data + y * buffer.stride);
    const uint32_t p = row[x];
    const auto a = static_cast<uint8_t>(p >> 24);
    // Adding a / 2 rounds to nearest: c = 64 with a = 128 gives 16384 / 128 = 128. Zero alpha
    // would divide by zero, so it yields 0.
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

} // namespace toolkit_test
