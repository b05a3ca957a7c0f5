/*
 * Maps a control's value to an angle on a circle and back, draws the knob at that angle and
 * changes the value by mouse, wheel or keys. compute() keeps the linear relation value = aCoef *
 * angle + bCoef, which both valueToPoint() and valueFromPoint() use, so it must run after any
 * change to the range or the angles. A drag starts in onMouseDown(), which records the press
 * point; onMouseMoved() then works either from the distance moved or from the angle around the
 * centre.
 */
#include "toolkit/CKnob.h"

#include "toolkit/CBitmap.h"
#include "toolkit/CControlListener.h"
#include "toolkit/CDrawContext.h"
#include "toolkit/CFrame.h"
#include "toolkit/VSTGUIEditorInterface.h"

#include <cmath>
#include <cstring>
#include <numbers>

namespace
{
constexpr float kPi = std::numbers::pi_v<float>;
// The linear drag covers the range in this many pixels.
constexpr float kLinearRange = 200.0f;
} // namespace

CKnob::CKnob(const CRect& size_, CControlListener* listener_, int32_t tag_, CBitmap* background,
             CBitmap* handle, const CPoint& offset_)
    : CControl(size_, listener_, tag_, background), offset(offset_)
{
    setHandleBitmap(handle);
    // Angles are in radians and grow counter-clockwise. The travel starts at 225 degrees, at the
    // lower left, and runs 270 degrees clockwise to -45 degrees, at the lower right.
    startAngle = 5.0f * kPi / 4.0f;
    rangeAngle = -3.0f * kPi / 2.0f;
    compute();
}

CKnob::CKnob(const CKnob& other)
    : CControl(other), offset(other.offset), pHandle(nullptr), colorHandle(other.colorHandle),
      colorShadowHandle(other.colorShadowHandle), inset(other.inset), startAngle(other.startAngle),
      rangeAngle(other.rangeAngle), halfAngle(other.halfAngle), aCoef(other.aCoef),
      bCoef(other.bCoef), zoomFactor(other.zoomFactor)
{
    // pHandle starts as nullptr above so that no old bitmap is released here; the copy then takes
    // its own share, which its destructor gives back.
    shareReference(pHandle, other.pHandle);
}

CKnob::~CKnob()
{
    shareReference(pHandle, nullptr);
}

void CKnob::setHandleBitmap(CBitmap* handle)
{
    shareReference(pHandle, handle);
    setDirty();
}

// For values 0 to 1 and the default angles, aCoef is about -0.212 and bCoef about 0.833;
// halfAngle, half of the gap without travel, is 45 degrees. rangeAngle must not be 0, and vmin and
// vmax must differ, because valueToPoint() divides by aCoef.
void CKnob::compute()
{
    aCoef = (vmax - vmin) / rangeAngle;
    bCoef = vmin - aCoef * startAngle;
    halfAngle = (2.0f * kPi - std::fabs(rangeAngle)) / 2.0f;
    setDirty();
}

void CKnob::setStartAngle(float val)
{
    startAngle = val;
    compute();
}

void CKnob::setRangeAngle(float val)
{
    rangeAngle = val;
    compute();
}

void CKnob::setMin(float val)
{
    CControl::setMin(val);
    compute();
}

void CKnob::setMax(float val)
{
    CControl::setMax(val);
    compute();
}

void CKnob::valueToPoint(CPoint& point) const
{
    // The point is relative to the knob's top left corner, and y is subtracted because pixel rows
    // grow downwards. In a 40 x 40 knob with inset 2 and values 0 to 1, 0.5 gives 90 degrees and
    // the point (20, 2).
    const float alpha = (value - bCoef) / aCoef;
    const float cx = size.width() / 2.0f;
    const float cy = size.height() / 2.0f;
    const float radius = std::min(cx, cy) - static_cast<float>(inset);
    point.x = static_cast<int32_t>(std::lround(cx + std::cos(alpha) * radius));
    point.y = static_cast<int32_t>(std::lround(cy - std::sin(alpha) * radius));
}

float CKnob::valueFromPoint(CPoint& point) const
{
    const float cx = size.width() / 2.0f;
    const float cy = size.height() / 2.0f;
    const float alpha =
        std::atan2(cy - static_cast<float>(point.y), static_cast<float>(point.x) - cx);
    const float range = std::fabs(rangeAngle);
    const float direction = rangeAngle < 0.0f ? -1.0f : 1.0f;
    // How far along the travel the point lies, in [0, 2 pi).
    float travel = std::fmod(direction * (alpha - startAngle), 2.0f * kPi);
    // fmod() keeps the sign of its first argument, so a negative remainder is moved up by a full
    // turn.
    if (travel < 0.0f)
        travel += 2.0f * kPi;
    // A point in the gap goes to the nearer end. With the default angles, -80 degrees is a travel
    // of 305, 35 past the range and under 45, so it gives vmax; -100 degrees is 55 past and gives
    // vmin.
    if (travel > range)
        travel = travel - range < halfAngle ? range : 0.0f;
    return aCoef * (startAngle + direction * travel) + bCoef;
}

void CKnob::draw(CDrawContext* context)
{
    drawBitmap(context, pBackground, size, offset);
    drawHandle(context);
    setDirty(false);
}

void CKnob::drawHandle(CDrawContext* context)
{
    CPoint where;
    valueToPoint(where);
    if (pHandle != nullptr)
    {
        const int32_t w = pHandle->getWidth();
        const int32_t h = pHandle->getHeight();
        // Adding w back after subtracting w / 2 keeps the full size for odd bitmaps: a width of 9
        // runs from -4 to +5 around the point.
        const CRect r(size.left + where.x - w / 2, size.top + where.y - h / 2,
                      size.left + where.x - w / 2 + w, size.top + where.y - h / 2 + h);
        pHandle->drawTransparent(context, r);
        return;
    }
    const CPoint centre(size.left + size.width() / 2, size.top + size.height() / 2);
    const CPoint tip(size.left + where.x, size.top + where.y);
    context->setLineWidth(1);
    context->setFrameColor(colorShadowHandle);
    // The shadow lies one pixel right and down, and is drawn first so that the handle line covers
    // it where they meet.
    context->drawLine(CPoint(centre.x + 1, centre.y + 1), CPoint(tip.x + 1, tip.y + 1));
    context->setFrameColor(colorHandle);
    context->drawLine(centre, tip);
}

bool CKnob::isLinearDrag(int32_t buttons) const
{
    const int32_t mode = pParentFrame != nullptr ? pParentFrame->getKnobMode()
                                                 : VSTGUIEditorInterface::moduleKnobMode();
    const bool alt = (buttons & kAlt) != 0;
    // Alt swaps the mode for as long as it is held: linear becomes circular and the other way
    // round.
    return (mode == kLinearMode) != alt;
}

CMouseEventResult CKnob::onMouseDown(CPoint& where, const int32_t& buttons)
{
    if (!bMouseEnabled)
        return kMouseEventNotHandled;
    // The listener is asked first, so it can claim a modified press before it resets the value or
    // starts a drag.
    if (listener != nullptr && (buttons & (kShift | kControl | kAlt)) != 0 &&
        listener->controlModifierClicked(this, buttons) != 0)
        return kMouseEventHandled;
    if (checkDefaultValue(buttons))
        return kMouseDownEventHandledButDontNeedMovedOrUpEvents;
    firstPoint = lastPoint = where;
    beginEdit();
    return kMouseEventHandled;
}

CMouseEventResult CKnob::onMouseUp(CPoint&, const int32_t&)
{
    endEdit();
    return kMouseEventHandled;
}

CMouseEventResult CKnob::onMouseMoved(CPoint& where, const int32_t& buttons)
{
    if (!bMouseEnabled || (buttons & kLButton) == 0)
        return kMouseEventHandled;
    if (where == lastPoint)
        return kMouseEventHandled;
    const float span = vmax - vmin;
    if (isLinearDrag(buttons))
    {
        const float range = (buttons & kShift) ? kLinearRange * zoomFactor : kLinearRange;
        // Moving up or right raises the value. With values 0 to 1, 10 pixels up adds 10 / 200 =
        // 0.05; Shift multiplies the distance needed by zoomFactor.
        const int32_t d = (lastPoint.y - where.y) + (where.x - lastPoint.x);
        value += static_cast<float>(d) * (span / range);
        bounceValue();
    }
    else
    {
        // Circular mode sets the value from the pointer's angle and compares it with the press.
        // For values 0 to 1, a press at 0.9 dragged across the gap to 0.1 differs by 0.8, more
        // than 0.5, so the value stays at vmax instead of jumping to the low end.
        CPoint first(firstPoint.x - size.left, firstPoint.y - size.top);
        CPoint now(where.x - size.left, where.y - size.top);
        const float start = valueFromPoint(first);
        value = valueFromPoint(now);
        // Turning more than half the range away from the press lands on the far end.
        if (start - value > span / 2.0f)
            value = vmax;
        else if (value - start > span / 2.0f)
            value = vmin;
    }
    if (isDirty() && listener != nullptr)
        listener->valueChanged(this);
    // Updated in both modes, so that pressing Alt during a drag carries on from the current point.
    lastPoint = where;
    return kMouseEventHandled;
}

bool CKnob::onWheel(const CPoint&, const float& distance, const int32_t& buttons)
{
    if (!bMouseEnabled)
        return false;
    stepValue(distance, (buttons & kShift) != 0);
    return true;
}

int32_t CKnob::onKeyDown(CKeyCode& keyCode)
{
    const bool fine = (keyCode.modifier & MODIFIER_SHIFT) != 0;
    switch (keyCode.virt)
    {
    case VKEY_UP:
    case VKEY_RIGHT:
        stepValue(1.0f, fine);
        return 1;
    case VKEY_DOWN:
    case VKEY_LEFT:
        stepValue(-1.0f, fine);
        return 1;
    default:
        // Tells the caller that the key was not used.
        return -1;
    }
}

bool CKnob::isTypeOf(const char* className) const
{
    return (className != nullptr && std::strcmp(className, "CKnob") == 0) ||
           CControl::isTypeOf(className);
}
