/*
 * Clears its own surface at creation and later copies a part of it onto another context's surface.
 */
#include "toolkit/COffscreenContext.h"

#include "toolkit/internal/CDrawContextImpl.h"

COffscreenContext::COffscreenContext(int32_t width, int32_t height, const CColor& background)
    : CDrawContext(width, height)
{
    impl().target->clear(background);
}

COffscreenContext::~COffscreenContext() = default;

void COffscreenContext::copyFrom(CDrawContext* dest, const CRect& destRect, const CPoint& srcOffset)
{
    if (dest == nullptr)
        return;
    impl().target->flush();
    const CPoint& o = dest->getOffset();
    const CRect area = CRect(destRect).offset(o.x, o.y);
    // The image origin is shifted back by srcOffset: area.left 50 with srcOffset.x 10 gives 40.
    dest->impl().target->copyImage(impl().pixels,
                                   CPoint(area.left - srcOffset.x, area.top - srcOffset.y), area);
}
