#include "toolkit/CBitmap.h"

#include "platform/Resources.h"
#include "toolkit/internal/CBitmapPixels.h"
#include "toolkit/internal/CDrawContextImpl.h"

#include <png.h>

#include <vector>

namespace
{

// One straight-alpha channel scaled by alpha, rounded (cairo keeps colours premultiplied).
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
    // Bounded so that cairo accepts the size and a damaged header cannot ask for gigabytes:
    // sides up to 32767 pixels, at most 16 M pixels.
    constexpr int kMaxSide = 32767;
    constexpr int64_t kMaxPixels = int64_t{1} << 24;
    if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide ||
        int64_t{width} * height > kMaxPixels)
    {
        png_image_free(&image);
        return;
    }
    std::vector<unsigned char> rgba(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, rgba.data(), 0, nullptr))
    {
        png_image_free(&image);
        return;
    }

    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS)
    {
        cairo_surface_destroy(surface);
        return;
    }
    cairo_surface_flush(surface);
    unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    for (int y = 0; y < height; ++y)
    {
        const unsigned char* src = rgba.data() + static_cast<std::size_t>(y) * width * 4;
        auto* dst = reinterpret_cast<uint32_t*>(data + static_cast<std::size_t>(y) * stride);
        for (int x = 0; x < width; ++x, src += 4)
        {
            const uint32_t a = src[3];
            dst[x] = (a << 24) | (premultiply(src[0], a) << 16) | (premultiply(src[1], a) << 8) |
                     premultiply(src[2], a);
        }
    }
    cairo_surface_mark_dirty(surface);
    pixels_ = std::make_unique<Pixels>();
    pixels_->surface = surface;
    pixels_->width = width;
    pixels_->height = height;
}

void CBitmap::setTransparentColor(const CColor& color)
{
    transparentColor_ = color;
    if (pixels_)
    {
        cairo_surface_destroy(pixels_->keyed);
        pixels_->keyed = nullptr;
    }
}

namespace
{

// A copy of surface in which every opaque pixel of colour key is fully transparent.
cairo_surface_t* keyedCopy(cairo_surface_t* surface, const CColor& key)
{
    const int w = cairo_image_surface_get_width(surface);
    const int h = cairo_image_surface_get_height(surface);
    cairo_surface_t* copy = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    cairo_t* cr = cairo_create(copy);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_surface(cr, surface, 0, 0);
    cairo_paint(cr);
    cairo_destroy(cr);
    cairo_surface_flush(copy);
    const uint32_t match =
        0xff000000u | (uint32_t{key.red} << 16) | (uint32_t{key.green} << 8) | key.blue;
    unsigned char* data = cairo_image_surface_get_data(copy);
    const int stride = cairo_image_surface_get_stride(copy);
    for (int y = 0; y < h; ++y)
    {
        auto* row = reinterpret_cast<uint32_t*>(data + static_cast<std::size_t>(y) * stride);
        for (int x = 0; x < w; ++x)
            if (row[x] == match)
                row[x] = 0;
    }
    cairo_surface_mark_dirty(copy);
    return copy;
}

} // namespace

void CBitmap::paint(CDrawContext* context, const CRect& rect, const CPoint& offset, bool keyed,
                    double alpha) const
{
    if (context == nullptr || !pixels_ || rect.isEmpty())
        return;
    if (keyed && pixels_->keyed == nullptr)
        pixels_->keyed = keyedCopy(pixels_->surface, transparentColor_);
    cairo_t* cr = context->impl().cr;
    const CPoint& o = context->getOffset();
    const double x = rect.left + o.x;
    const double y = rect.top + o.y;
    cairo_save(cr);
    cairo_rectangle(cr, x, y, rect.width(), rect.height());
    cairo_clip(cr);
    // Only the bitmap's own pixels are touched, even where rect reaches past its edge.
    cairo_rectangle(cr, x - offset.x, y - offset.y, pixels_->width, pixels_->height);
    cairo_clip(cr);
    cairo_set_source_surface(cr, keyed ? pixels_->keyed : pixels_->surface, x - offset.x,
                             y - offset.y);
    cairo_paint_with_alpha(cr, alpha);
    cairo_restore(cr);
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
