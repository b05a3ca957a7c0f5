#include "toolkit/CBitmap.h"

#include "platform/Resources.h"
#include "toolkit/internal/CDrawContextImpl.h"

#include <png.h>

#include <algorithm>
#include <cstring>
#include <vector>

// The decoded picture: 32 bits a pixel, alpha in the top byte, colours premultiplied, rows
// width pixels apart; the form every drawing back end paints.
struct CBitmap::Pixels
{
    int32_t width = 0;
    int32_t height = 0;
    std::vector<uint32_t> argb;
    // The pixels with the transparent colour left out, made at the first transparent drawing
    // and again when the colour changes.
    std::vector<uint32_t> keyed;

    platform::PixelBuffer buffer(std::vector<uint32_t>& from)
    {
        return {reinterpret_cast<unsigned char*>(from.data()), width, height, width * 4};
    }
};

namespace
{

// One straight-alpha channel scaled by alpha, rounded.
uint32_t premultiply(uint32_t channel, uint32_t alpha)
{
    const uint32_t t = channel * alpha + 128;
    return (t + (t >> 8)) >> 8;
}

} // namespace

CBitmap::CBitmap(int32_t resourceId) : resourceId_(resourceId)
{
    const platform::Resource r = platform::findResource(platform::kResourcePng, resourceId);
    if (r)
        decode(r.data, r.size);
}

CBitmap::CBitmap(const unsigned char* pngBytes, std::size_t size)
{
    if (pngBytes != nullptr)
        decode(pngBytes, size);
}

CBitmap::~CBitmap() = default;

bool CBitmap::isLoaded() const
{
    return pixels_ != nullptr;
}

int32_t CBitmap::getWidth() const
{
    return pixels_ ? pixels_->width : 0;
}

int32_t CBitmap::getHeight() const
{
    return pixels_ ? pixels_->height : 0;
}

void CBitmap::decode(const unsigned char* pngBytes, std::size_t size)
{
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, pngBytes, size))
        return;
    image.format = PNG_FORMAT_RGBA;
    const int width = static_cast<int>(image.width);
    const int height = static_cast<int>(image.height);
    // Bounded so that a damaged header cannot ask for gigabytes: sides up to 32767 pixels
    // (what every back end's surfaces take), at most 16 M pixels.
    constexpr int kMaxSide = 32767;
    constexpr int64_t kMaxPixels = int64_t{1} << 24;
    if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide ||
        int64_t{width} * height > kMaxPixels)
    {
        png_image_free(&image);
        return;
    }
    // Decoded as RGBA bytes into the pixels' own memory (4 bytes each, as the words it then
    // holds), then turned into premultiplied words in place.
    auto pixels = std::make_unique<Pixels>();
    pixels->width = width;
    pixels->height = height;
    pixels->argb.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    if (!png_image_finish_read(&image, nullptr, pixels->argb.data(), 0, nullptr))
    {
        png_image_free(&image);
        return;
    }
    for (uint32_t& word : pixels->argb)
    {
        unsigned char rgba[4];
        std::memcpy(rgba, &word, 4);
        const uint32_t a = rgba[3];
        word = (a << 24) | (premultiply(rgba[0], a) << 16) | (premultiply(rgba[1], a) << 8) |
               premultiply(rgba[2], a);
    }
    pixels_ = std::move(pixels);
}

void CBitmap::setTransparentColor(const CColor& color)
{
    transparentColor_ = color;
    if (pixels_)
        pixels_->keyed.clear();
}

void CBitmap::paint(CDrawContext* context, const CRect& rect, const CPoint& offset, bool keyed,
                    double alpha) const
{
    if (context == nullptr || !pixels_ || rect.isEmpty())
        return;
    if (keyed && pixels_->keyed.empty())
    {
        // Every opaque pixel of the transparent colour becomes fully transparent.
        const uint32_t match = 0xff000000u | (uint32_t{transparentColor_.red} << 16) |
                               (uint32_t{transparentColor_.green} << 8) | transparentColor_.blue;
        pixels_->keyed = pixels_->argb;
        std::replace(pixels_->keyed.begin(), pixels_->keyed.end(), match, uint32_t{0});
    }
    const CPoint& o = context->getOffset();
    const CRect area = CRect(rect).offset(o.x, o.y);
    context->impl().target->blendImage(pixels_->buffer(keyed ? pixels_->keyed : pixels_->argb),
                                       CPoint(area.left - offset.x, area.top - offset.y), area,
                                       alpha);
}

void CBitmap::draw(CDrawContext* context, const CRect& rect, const CPoint& offset) const
{
    paint(context, rect, offset, false, 1.0);
}

void CBitmap::drawTransparent(CDrawContext* context, const CRect& rect, const CPoint& offset) const
{
    paint(context, rect, offset, true, 1.0);
}

void CBitmap::drawAlphaBlend(CDrawContext* context, const CRect& rect, const CPoint& offset,
                             uint8_t alpha) const
{
    paint(context, rect, offset, false, alpha / 255.0);
}
