#pragma once

#include "platform/Window.h"
#include "toolkit/CBitmap.h"
#include "toolkit/CColor.h"

#include <vector>

// Reading drawn pixels and making bitmaps, for the drawing tests of every back end.
namespace toolkit_test
{

// Straight-alpha colour of one pixel of an ARGB32 premultiplied buffer.
CColor pixelAt(const platform::PixelBuffer& buffer, int32_t x, int32_t y);

// A bitmap of one colour (straight alpha), with the caller's reference.
CBitmap* solidBitmap(int width, int height, const CColor& color);
// A vertical strip of frames, each of one colour from colors, frameHeight pixels high.
CBitmap* stripBitmap(int width, int frameHeight, const std::vector<CColor>& colors);

} // namespace toolkit_test
