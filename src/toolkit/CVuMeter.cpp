/*
 * Draws a level meter from two bitmaps: the off bitmap over the whole view, then the part of the
 * on bitmap that the value lights. litLength turns the value into a length in whole steps of
 * nbLed, and draw places that length according to the style.
 */
#include "toolkit/CVuMeter.h"

#include "toolkit/CBitmap.h"

#include <algorithm>
#include <cmath>
#include <cstring>

CVuMeter::CVuMeter(const CRect& size_, CBitmap* on, CBitmap* off, int32_t nbLed_, int32_t style_)
    : CControl(size_), nbLed(nbLed_), style(style_)
{
    setOnBitmap(on);
    setOffBitmap(off);
}

CVuMeter::CVuMeter(const CVuMeter& other) : CControl(other), nbLed(other.nbLed), style(other.style)
{
    setOnBitmap(other.onBitmap);
    setOffBitmap(other.offBitmap);
}

CVuMeter::~CVuMeter()
{
    shareReference(onBitmap, nullptr);
    shareReference(offBitmap, nullptr);
}

void CVuMeter::setOnBitmap(CBitmap* bitmap)
{
    shareReference(onBitmap, bitmap);
    setDirty();
}

void CVuMeter::setOffBitmap(CBitmap* bitmap)
{
    shareReference(offBitmap, bitmap);
    setDirty();
}

int32_t CVuMeter::litLength(float val) const
{
    const int32_t length = (style & kHorizontal) ? size.width() : size.height();
    if (nbLed <= 0)
        return 0;
    const float fraction = std::clamp(val, 0.0f, 1.0f);
    // Rounds to whole steps: with 8 steps over 100 pixels, 0.3 gives 2.4, so 2 steps and 25
    // pixels. The product below is 64-bit so that it cannot overflow before the division.
    const auto leds = static_cast<int32_t>(std::lround(fraction * static_cast<float>(nbLed)));
    return static_cast<int32_t>(static_cast<int64_t>(length) * leds / nbLed);
}

void CVuMeter::draw(CDrawContext* context)
{
    drawBitmap(context, offBitmap, size);
    if (onBitmap != nullptr)
    {
        const int32_t lit = litLength(value);
        CRect r = size;
        CPoint from;
        if (style & kHorizontal)
            r.right = r.left + lit;
        else
        {
            // Lit from the bottom up; the bitmap start moves down to match. With height 100 and 25
            // lit, drawing starts at bitmap row 75.
            r.top = r.bottom - lit;
            from.y = size.height() - lit;
        }
        drawBitmap(context, onBitmap, r, from);
    }
    setDirty(false);
}

bool CVuMeter::isTypeOf(const char* className) const
{
    return (className != nullptr && std::strcmp(className, "CVuMeter") == 0) ||
           CControl::isTypeOf(className);
}
