/*
 * Turns raw RGBA pixels into PNG bytes in memory with libpng's simplified API.
 */
#include "PngBytes.h"

#include <png.h>

namespace testing_png
{

std::vector<unsigned char> encodeRgba(int width, int height, const std::vector<uint8_t>& rgba)
{
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = PNG_FORMAT_RGBA;
    png_alloc_size_t size = 0;
    // With no output buffer libpng only reports the size needed; the second call writes. The row
    // stride of 0 means tightly packed rows, so rgba must hold width * height * 4 bytes.
    png_image_write_to_memory(&image, nullptr, &size, 0, rgba.data(), 0, nullptr);
    std::vector<unsigned char> out(size);
    png_image_write_to_memory(&image, out.data(), &size, 0, rgba.data(), 0, nullptr);
    out.resize(size);
    return out;
}

std::vector<unsigned char> solid(int width, int height, uint8_t r, uint8_t g, uint8_t b, uint8_t a)
{
    std::vector<uint8_t> rgba;
    for (int i = 0; i < width * height; ++i)
        rgba.insert(rgba.end(), {r, g, b, a});
    return encodeRgba(width, height, rgba);
}

} // namespace testing_png
