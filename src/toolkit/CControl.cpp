/*
 * Keeps a control's value, its edit gestures and its need for redrawing together. A change made
 * here runs as beginEdit, new value, valueChanged, endEdit, or as a step that opens the gesture
 * once the value has moved. Comparing value with oldValue decides whether the listener is told.
 */
#include "toolkit/CControl.h"

#include "toolkit/CControlListener.h"
#include "toolkit/CFrame.h"

#include <cstring>

CControl::CControl(const CRect& size_, CControlListener* listener_, int32_t tag_,
                   CBitmap* background)
    : CView(size_), listener(listener_), tag(tag_)
{
    setBackground(background);
}

CControl::CControl(const CControl& other)
    : CView(other), listener(other.listener), tag(other.tag), value(other.value),
      oldValue(other.oldValue), defaultValue(other.defaultValue), vmin(other.vmin),
      vmax(other.vmax), wheelInc(other.wheelInc)
{
}

void CControl::beginEdit()
{
    if (listener != nullptr)
        listener->controlBeginEdit(this);
    if (pParentFrame != nullptr)
    {
        ++openGestures;
        pParentFrame->beginEdit(tag);
    }
}

void CControl::endEdit()
{
    // The frame hears the end before the listener, the reverse of beginEdit, so the two
    // notifications nest.
    if (pParentFrame != nullptr && openGestures > 0)
    {
        --openGestures;
        pParentFrame->endEdit(tag);
    }
    if (listener != nullptr)
        listener->controlEndEdit(this);
}

bool CControl::removed(CView* parent)
{
    // Runs before the base class handles the removal, because endEdit lowers the count only while
    // pParentFrame is set.
    while (openGestures > 0)
        endEdit();
    return CView::removed(parent);
}

void CControl::bounceValue()
{
    if (value > vmax)
        value = vmax;
    else if (value < vmin)
        value = vmin;
}

void CControl::stepValue(float steps, bool fine)
{
    value += steps * (fine ? wheelInc * 0.1f : wheelInc);
    bounceValue();
    // At 0.95, a step of 0.1 is clamped to 1.0 and reported; once that is drawn, a further step
    // leaves the control clean and opens no gesture.
    if (isDirty() && listener != nullptr)
    {
        beginEdit();
        listener->valueChanged(this);
        endEdit();
    }
}

bool CControl::checkDefaultValue(int32_t buttons)
{
    constexpr int32_t kModifiers = kShift | kControl | kAlt;
    if ((buttons & kLButton) == 0 || (buttons & kModifiers) != kControl)
        return false;
    beginEdit();
    value = defaultValue;
    if (isDirty() && listener != nullptr)
        listener->valueChanged(this);
    endEdit();
    return true;
}

bool CControl::isDirty() const
{
    return oldValue != value || CView::isDirty();
}

void CControl::setDirty(const bool val)
{
    CView::setDirty(val);
    // Any value other than the current one will do: -1 normally, 0 when the value is itself -1.
    if (val)
        oldValue = value != -1.0f ? -1.0f : 0.0f;
    else
        oldValue = value;
}

bool CControl::isTypeOf(const char* className) const
{
    return (className != nullptr && std::strcmp(className, "CControl") == 0) ||
           CView::isTypeOf(className);
}
