#include "toolkit/COffscreenContext.h"

#include "toolkit/internal/CDrawContextImpl.h"

#include <algorithm>

namespace
{

std::unique_ptr<CDrawContext::Impl> ownSurface(int32_t width, int32_t height)
{
    return std::make_unique<CDrawContext::Impl>(
        cairo_image_surface_create(CAIRO_FORMAT_ARGB32, std::max(width, 1), std::max(height, 1)));
}

} // namespace

COffscreenContext::COffscreenContext(int32_t width, int32_t height, const CColor& background)
    : CDrawContext(ownSurface(width, height))
{
    cairo_t* cr = impl().cr;
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    setSourceColor(cr, background);
    cairo_paint(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
}

COffscreenContext::~COffscreenContext() = default;

void COffscreenContext::copyFrom(CDrawContext* dest, const CRect& destRect, const CPoint& srcOffset)
{
    if (dest == nullptr)
        return;
    cairo_surface_flush(impl().surface);
    cairo_t* cr = dest->impl().cr;
    const CPoint& o = dest->getOffset();
    cairo_save(cr);
    cairo_rectangle(cr, destRect.left + o.x, destRect.top + o.y, destRect.width(),
                    destRect.height());
    cairo_clip(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_surface(cr, impl().surface, destRect.left + o.x - srcOffset.x,
                             destRect.top + o.y - srcOffset.y);
    cairo_paint(cr);
    cairo_restore(cr);
}
