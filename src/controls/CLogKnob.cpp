/*
 * Stores positions in the toolkit's fields and converts at the public setters and getters, so code
 * that works on the fields directly never sees a value. The conversion factors are cached by
 * computeLog and have to be refreshed whenever the base or a bound changes.
 */
#include "controls/CLogKnob.h"

#include "toolkit/CControlListener.h"

#include <cmath>
#include <cstring>

namespace
{
// A base of 1 would make log10(base) zero, and computeLog divides by it.
float validBase(float base)
{
    // NaN fails the comparison too.
    return base > 1.0f ? base : 2.0f;
}
} // namespace

CLogKnob::CLogKnob(const CRect& size_, CControlListener* listener_, int32_t tag_,
                   CBitmap* background, CBitmap* handle, const CPoint& offset_, float base_)
    : CKnob(size_, listener_, tag_, background, handle, offset_), base(validBase(base_))
{
    computeLog();
    compute();
}

// vmin and vmax must differ, or scale becomes 0 / 0. For base 10 and range 0..1, powMin is 1 and
// scale 1/9: value 0.5 lies at log10(5.5), about 0.74, and position 0.5 means about 0.24.
void CLogKnob::computeLog()
{
    invLogBase = 1.0f / std::log10(base);
    powMin = std::pow(base, vmin);
    scale = (vmax - vmin) / (std::pow(base, vmax) - powMin);
    invScale = 1.0f / scale;
}

float CLogKnob::clampToRange(float val) const
{
    if (val > vmax)
        return vmax;
    if (val < vmin)
        return vmin;
    return val;
}

float CLogKnob::valueToPosition(float val) const
{
    return std::log10((val - vmin) * invScale + powMin) * invLogBase;
}

float CLogKnob::positionToValue(float position) const
{
    return (std::pow(base, position) - powMin) * scale + vmin;
}

void CLogKnob::setValue(float val)
{
    // Clamping first keeps the argument of the logarithm between base^min and base^max, hence
    // positive.
    value = valueToPosition(clampToRange(val));
}

float CLogKnob::getValue() const
{
    return positionToValue(value);
}

void CLogKnob::setOldValue(float val)
{
    oldValue = valueToPosition(clampToRange(val));
}

float CLogKnob::getOldValue() const
{
    return positionToValue(oldValue);
}

void CLogKnob::setDefaultValue(float val)
{
    defaultValue = valueToPosition(clampToRange(val));
}

float CLogKnob::getDefaultValue() const
{
    return positionToValue(defaultValue);
}

void CLogKnob::setMin(float val)
{
    vmin = val;
    computeLog();
    compute();
}

void CLogKnob::setMax(float val)
{
    vmax = val;
    computeLog();
    compute();
}

void CLogKnob::setLogBase(float base_)
{
    // Both are read while the old factors still apply. After computeLog the same positions would
    // decode to different values.
    const float current = getValue();
    const float defaultVal = getDefaultValue();
    base = validBase(base_);
    computeLog();
    setValue(current);
    setDefaultValue(defaultVal);
}

CMouseEventResult CLogKnob::onMouseDown(CPoint& where, const int32_t& buttons)
{
    constexpr int32_t kMouseButtons = kLButton | kMButton | kRButton;
    constexpr int32_t kModifiers = kShift | kControl | kAlt;
    beginEdit();
    // Both masks are compared whole, so Ctrl with Shift, or with a second mouse button, starts a
    // drag instead of a reset.
    if ((buttons & kMouseButtons) == kLButton && (buttons & kModifiers) == kControl)
    {
        // Both fields hold positions, so the copy needs no conversion.
        value = defaultValue;
        if (isDirty() && listener != nullptr)
            listener->valueChanged(this);
        return kMouseEventHandled;
    }
    firstPoint = lastPoint = where;
    return kMouseEventHandled;
}

bool CLogKnob::isTypeOf(const char* className) const
{
    return (className != nullptr && std::strcmp(className, "CLogKnob") == 0) ||
           CKnob::isTypeOf(className);
}
