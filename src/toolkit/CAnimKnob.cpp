/*
 * Draws the knob by turning its value into the top of one frame in a vertical strip and painting
 * the background bitmap from there. The frame count and frame height set that choice, and the
 * shorter constructor derives both from the bitmap and the control.
 */
#include "toolkit/CAnimKnob.h"

#include "toolkit/CBitmap.h"

#include <algorithm>
#include <cstring>

CAnimKnob::CAnimKnob(const CRect& size_, CControlListener* listener_, int32_t tag_,
                     int32_t subPixmaps_, int32_t heightOfOneImage_, CBitmap* background,
                     const CPoint& offset_)
    : CKnob(size_, listener_, tag_, background, nullptr, offset_), subPixmaps(subPixmaps_),
      heightOfOneImage(heightOfOneImage_)
{
    inset = 0;
}

// A missing background or a height of zero gives no frames instead of a division by zero;
// frameTopForValue then answers 0.
CAnimKnob::CAnimKnob(const CRect& size_, CControlListener* listener_, int32_t tag_,
                     CBitmap* background, const CPoint& offset_)
    : CAnimKnob(size_, listener_, tag_,
                background != nullptr && size_.height() > 0
                    ? background->getHeight() / size_.height()
                    : 0,
                size_.height(), background, offset_)
{
}

int32_t CAnimKnob::frameTopForValue(float val) const
{
    if (subPixmaps <= 0 || heightOfOneImage <= 0)
        return 0;
    const float fraction = std::clamp(bInverseBitmap ? 1.0f - val : val, 0.0f, 1.0f);
    const int32_t total = heightOfOneImage * (subPixmaps - 1);
    const auto y = static_cast<int32_t>(fraction * static_cast<float>(total));
    // Integer division snaps down to a frame's top. With 5 frames of 40 pixels, 0.7 lands near 112
    // and gives 80, the third frame; the last, at 160, needs 1.0.
    return y / heightOfOneImage * heightOfOneImage;
}

void CAnimKnob::draw(CDrawContext* context)
{
    drawBitmap(context, pBackground, size, CPoint(offset.x, offset.y + frameTopForValue(value)));
    setDirty(false);
}

bool CAnimKnob::isTypeOf(const char* className) const
{
    return (className != nullptr && std::strcmp(className, "CAnimKnob") == 0) ||
           CKnob::isTypeOf(className);
}
