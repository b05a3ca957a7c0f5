#pragma once

#include <cstdint>
#include <vector>

namespace testing_png
{

// Encodes straight-alpha RGBA pixels (4 bytes each, rows top down) as PNG bytes.
std::vector<unsigned char> encodeRgba(int width, int height, const std::vector<uint8_t>& rgba);

// A width x height picture of one straight-alpha colour.
std::vector<unsigned char> solid(int width, int height, uint8_t r, uint8_t g, uint8_t b,
                                 uint8_t a = 255);

} // namespace testing_png
