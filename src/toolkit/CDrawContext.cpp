#include "toolkit/CDrawContext.h"

#include "platform/Window.h"
#include "toolkit/internal/CDrawContextImpl.h"

#include <cmath>

namespace
{

cairo_surface_t* surfaceFor(const platform::PixelBuffer& pixels)
{
    return cairo_image_surface_create_for_data(pixels.data, CAIRO_FORMAT_ARGB32, pixels.width,
                                               pixels.height, pixels.stride);
}

} // namespace

CDrawContext::CDrawContext(const platform::PixelBuffer& pixels)
    : CDrawContext(std::make_unique<Impl>(surfaceFor(pixels)))
{
}

CDrawContext::CDrawContext(std::unique_ptr<Impl> impl) : impl_(std::move(impl))
{
    cairo_set_antialias(impl_->cr, CAIRO_ANTIALIAS_NONE);
    resetClipRect();
}

CDrawContext::~CDrawContext()
{
    cairo_surface_flush(impl_->surface);
}

int32_t CDrawContext::getWidth() const
{
    return cairo_image_surface_get_width(impl_->surface);
}

int32_t CDrawContext::getHeight() const
{
    return cairo_image_surface_get_height(impl_->surface);
}

void CDrawContext::moveTo(const CPoint& point)
{
    penPosition_ = point;
}

void CDrawContext::lineTo(const CPoint& point)
{
    drawLine(penPosition_, point);
    penPosition_ = point;
}

void CDrawContext::drawLine(const CPoint& from, const CPoint& to)
{
    cairo_t* cr = impl_->cr;
    setSourceColor(cr, frameColor_);
    cairo_set_line_width(cr, lineWidth_);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_SQUARE);
    cairo_move_to(cr, from.x + offset_.x + 0.5, from.y + offset_.y + 0.5);
    cairo_line_to(cr, to.x + offset_.x + 0.5, to.y + offset_.y + 0.5);
    cairo_stroke(cr);
}

void CDrawContext::drawRect(const CRect& rect, CDrawStyle style)
{
    cairo_t* cr = impl_->cr;
    const double x = rect.left + offset_.x;
    const double y = rect.top + offset_.y;
    if (style != kDrawStroked)
    {
        setSourceColor(cr, fillColor_);
        cairo_rectangle(cr, x, y, rect.width(), rect.height());
        cairo_fill(cr);
    }
    if (style != kDrawFilled)
    {
        setSourceColor(cr, frameColor_);
        const double half = lineWidth_ / 2.0;
        cairo_set_line_width(cr, lineWidth_);
        cairo_rectangle(cr, x + half, y + half, rect.width() - lineWidth_,
                        rect.height() - lineWidth_);
        cairo_stroke(cr);
    }
}

void CDrawContext::drawPolygon(const CPoint* points, int32_t count, CDrawStyle style)
{
    if (points == nullptr || count < 2)
        return;
    cairo_t* cr = impl_->cr;
    cairo_new_path(cr);
    for (int32_t i = 0; i < count; ++i)
        cairo_line_to(cr, points[i].x + offset_.x, points[i].y + offset_.y);
    cairo_close_path(cr);
    if (style != kDrawStroked)
    {
        setSourceColor(cr, fillColor_);
        cairo_fill_preserve(cr);
    }
    if (style != kDrawFilled)
    {
        setSourceColor(cr, frameColor_);
        cairo_set_line_width(cr, lineWidth_);
        cairo_stroke_preserve(cr);
    }
    cairo_new_path(cr);
}

void CDrawContext::selectFont()
{
    cairo_t* cr = impl_->cr;
    cairo_select_font_face(cr, font_.getName().c_str(),
                           (font_.getStyle() & CFontDesc::kItalicFace) ? CAIRO_FONT_SLANT_ITALIC
                                                                       : CAIRO_FONT_SLANT_NORMAL,
                           (font_.getStyle() & CFontDesc::kBoldFace) ? CAIRO_FONT_WEIGHT_BOLD
                                                                     : CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, font_.getSize() > 0 ? font_.getSize() : 1);
}

void CDrawContext::drawString(const char* text, const CRect& rect, CHoriTxtAlign align)
{
    if (text == nullptr || *text == '\0')
        return;
    cairo_t* cr = impl_->cr;
    cairo_save(cr);
    cairo_rectangle(cr, rect.left + offset_.x, rect.top + offset_.y, rect.width(), rect.height());
    cairo_clip(cr);
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_GRAY);
    selectFont();
    cairo_font_extents_t fe;
    cairo_font_extents(cr, &fe);
    cairo_text_extents_t te;
    cairo_text_extents(cr, text, &te);
    double x = rect.left + offset_.x;
    if (align == kCenterText)
        x += (rect.width() - te.x_advance) / 2.0;
    else if (align == kRightText)
        x += rect.width() - te.x_advance;
    const double baseline = rect.top + offset_.y + (rect.height() + fe.ascent - fe.descent) / 2.0;
    setSourceColor(cr, fontColor_);
    cairo_move_to(cr, std::round(x), std::round(baseline));
    cairo_show_text(cr, text);
    cairo_restore(cr);
}

int32_t CDrawContext::getStringWidth(const char* text)
{
    if (text == nullptr)
        return 0;
    selectFont();
    cairo_text_extents_t te;
    cairo_text_extents(impl_->cr, text, &te);
    return static_cast<int32_t>(std::ceil(te.x_advance));
}

void CDrawContext::setClipRect(const CRect& clip)
{
    clip_ = clip;
    clip_.bound(CRect(0, 0, getWidth(), getHeight()));
    cairo_reset_clip(impl_->cr);
    cairo_rectangle(impl_->cr, clip_.left, clip_.top, clip_.width(), clip_.height());
    cairo_clip(impl_->cr);
}

void CDrawContext::resetClipRect()
{
    setClipRect(CRect(0, 0, getWidth(), getHeight()));
}
