#pragma once

#include "PngBytes.h"

#include "toolkit/CBitmap.h"
#include "toolkit/CColor.h"

#include <cstdint>
#include <vector>

namespace controls_test
{

// Each pixel of this background tells where it lies, so a wrong back offset shows.
inline CColor where(int x, int y)
{
    return {static_cast<uint8_t>(x), static_cast<uint8_t>(y), 77, 255};
}

// A bitmap of where's colours, with the caller's reference.
inline CBitmap* whereBitmap(int width, int height)
{
    std::vector<uint8_t> rgba;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
        {
            const CColor c = where(x, y);
            rgba.insert(rgba.end(), {c.red, c.green, c.blue, c.alpha});
        }
    const auto png = testing_png::encodeRgba(width, height, rgba);
    return new CBitmap(png.data(), png.size());
}

} // namespace controls_test
