/*
 * Turns the knob's stored position, which already follows the logarithmic travel, into the top of
 * one strip frame and draws just that frame.
 */
#include "controls/CAnimLogKnob.h"

#include "toolkit/CBitmap.h"

CAnimLogKnob::CAnimLogKnob(const CRect& size_, CControlListener* listener_, int32_t tag_,
                           int32_t subPixmaps_, int32_t heightOfOneImage_, CBitmap* strip,
                           const CPoint& offset_, float base_)
    : CLogKnob(size_, listener_, tag_, strip, nullptr, offset_, base_), subPixmaps(subPixmaps_),
      heightOfOneImage(heightOfOneImage_)
{
    inset = 0;
}

int32_t CAnimLogKnob::frameTopForPosition(float position) const
{
    // Written as a negation so that NaN also gives frame 0. The size checks keep the division
    // below from dividing by zero.
    if (!(position >= 0.0f) || subPixmaps <= 0 || heightOfOneImage <= 0)
        return 0;
    const int32_t total = heightOfOneImage * (subPixmaps - 1);
    // Positions past the end show the last frame rather than a part beyond the strip.
    if (position >= 1.0f)
        return total;
    // Rounded down to a whole frame: 5 frames of 10 pixels give a total of 40, so position 0.6
    // gives 24 and then 20, the third frame.
    const auto y = static_cast<int32_t>(position * static_cast<float>(total));
    return y < 0 ? 0 : y / heightOfOneImage * heightOfOneImage;
}

void CAnimLogKnob::draw(CDrawContext* context)
{
    drawBitmap(context, pBackground, size, CPoint(0, frameTopForPosition(value)));
    setDirty(false);
}
