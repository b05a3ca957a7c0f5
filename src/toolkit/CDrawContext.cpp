/*
 * Draws shapes and text through a target that makeDrawTarget() builds over either borrowed pixels
 * or a buffer the context owns. Both public ways of construction prepare an Impl first and meet in
 * the private constructor, which opens the clip to the whole surface. Each drawing call copies its
 * geometry, adds offset_ to the copy and hands it to the target with the current colours, font and
 * line width.
 */
#include "toolkit/CDrawContext.h"

#include "toolkit/internal/CDrawContextImpl.h"

#include <algorithm>
#include <vector>

namespace
{

std::unique_ptr<CDrawContext::Impl> over(const platform::PixelBuffer& pixels)
{
    auto impl = std::make_unique<CDrawContext::Impl>();
    impl->pixels = pixels;
    impl->target = makeDrawTarget(pixels);
    return impl;
}

// Pixels of its own for an offscreen context, transparent black, at least 1 x 1.
std::unique_ptr<CDrawContext::Impl> owning(int32_t width, int32_t height)
{
    width = std::max(width, 1);
    height = std::max(height, 1);
    auto impl = std::make_unique<CDrawContext::Impl>();
    impl->ownPixels.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0);
    // pixels points into ownPixels, so that buffer must not be resized while the target is in use.
    // A row takes 4 bytes a pixel: 40 bytes for a width of 10.
    impl->pixels = {reinterpret_cast<unsigned char*>(impl->ownPixels.data()), width, height,
                    width * 4};
    impl->target = makeDrawTarget(impl->pixels);
    return impl;
}

} // namespace

CDrawContext::CDrawContext(const platform::PixelBuffer& pixels) : CDrawContext(over(pixels)) {}

CDrawContext::CDrawContext(int32_t width, int32_t height) : CDrawContext(owning(width, height)) {}

CDrawContext::CDrawContext(std::unique_ptr<Impl> impl) : impl_(std::move(impl))
{
    resetClipRect();
}

CDrawContext::~CDrawContext()
{
    // Runs before impl_ is destroyed, while the target and any pixels of its own still exist.
    impl_->target->flush();
}

int32_t CDrawContext::getWidth() const
{
    return impl_->pixels.width;
}

int32_t CDrawContext::getHeight() const
{
    return impl_->pixels.height;
}

void CDrawContext::moveTo(const CPoint& point)
{
    penPosition_ = point;
}

void CDrawContext::lineTo(const CPoint& point)
{
    // The pen is kept without the offset, which drawLine() adds to both ends. Adding it here too
    // would move the line twice.
    drawLine(penPosition_, point);
    penPosition_ = point;
}

void CDrawContext::drawLine(const CPoint& from, const CPoint& to)
{
    impl_->target->strokeLine(CPoint(from).offset(offset_.x, offset_.y),
                              CPoint(to).offset(offset_.x, offset_.y), frameColor_, lineWidth_);
}

void CDrawContext::drawRect(const CRect& rect, CDrawStyle style)
{
    const CRect r = CRect(rect).offset(offset_.x, offset_.y);
    // kDrawFilledAndStroked passes both tests; filling comes first so that the outline stays on
    // top.
    if (style != kDrawStroked)
        impl_->target->fillRect(r, fillColor_);
    if (style != kDrawFilled)
        impl_->target->strokeRect(r, frameColor_, lineWidth_);
}

void CDrawContext::drawPolygon(const CPoint* points, int32_t count, CDrawStyle style)
{
    if (points == nullptr || count < 2)
        return;
    std::vector<CPoint> moved(points, points + count);
    for (CPoint& p : moved)
        p.offset(offset_.x, offset_.y);
    if (style != kDrawStroked)
        impl_->target->fillPolygon(moved.data(), count, fillColor_);
    if (style != kDrawFilled)
        impl_->target->strokePolygon(moved.data(), count, frameColor_, lineWidth_);
}

void CDrawContext::drawString(const char* text, const CRect& rect, CHoriTxtAlign align)
{
    if (text == nullptr || *text == '\0')
        return;
    impl_->target->drawText(text, CRect(rect).offset(offset_.x, offset_.y), align, font_,
                            fontColor_);
}

int32_t CDrawContext::getStringWidth(const char* text)
{
    return text == nullptr ? 0 : impl_->target->textWidth(text, font_);
}

void CDrawContext::setClipRect(const CRect& clip)
{
    // The clip is cut to the surface and kept that way, so getClipRect() may return less than was
    // asked for. On a 100 x 50 surface, (-10, 0, 200, 20) becomes (0, 0, 100, 20).
    clip_ = clip;
    clip_.bound(CRect(0, 0, getWidth(), getHeight()));
    impl_->target->setClip(clip_);
}

void CDrawContext::resetClipRect()
{
    setClipRect(CRect(0, 0, getWidth(), getHeight()));
}
