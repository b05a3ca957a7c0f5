/*
 * Maps a value to a handle position along one axis and back, and changes it by mouse, wheel and
 * keys. handlePosition() and valueAtPosition() undo each other up to pixel rounding, and both
 * mirror the travel when the minimum is at maxPos. A drag opens with beginEdit() in onMouseDown(),
 * which also stores an anchor; onMouseMoved() works from that anchor, and onMouseUp() closes with
 * endEdit(). Keys are turned into wheel steps.
 */
#include "toolkit/CSlider.h"

#include "toolkit/CBitmap.h"
#include "toolkit/CControlListener.h"

#include <cmath>
#include <cstring>

CSlider::CSlider(const CRect& size_, CControlListener* listener_, int32_t tag_, int32_t minPos_,
                 int32_t maxPos_, CBitmap* handle, CBitmap* background, const CPoint& offset_,
                 int32_t style_)
    : CControl(size_, listener_, tag_, background), minPos(minPos_), maxPos(maxPos_), style(style_),
      offset(offset_)
{
    // pHandle is still null here, so this only takes a reference. During construction the call
    // reaches CSlider's own setHandle(), not a subclass's override.
    setHandle(handle);
}

CSlider::CSlider(const CSlider& other)
    : CControl(other), minPos(other.minPos), maxPos(other.maxPos), style(other.style),
      pHandle(nullptr), offset(other.offset), offsetHandle(other.offsetHandle),
      bDrawTransparentEnabled(other.bDrawTransparentEnabled), zoomFactor(other.zoomFactor)
{
    // The copy takes its own reference, starting from a null pHandle. Copying just the pointer
    // would let two destructors give back one reference.
    shareReference(pHandle, other.pHandle);
}

CSlider::~CSlider()
{
    shareReference(pHandle, nullptr);
}

void CSlider::setHandle(CBitmap* handle)
{
    shareReference(pHandle, handle);
    setDirty();
}

int32_t CSlider::handleLength() const
{
    // Length 0 makes every press count as beside the handle, so without a bitmap the value jumps
    // to the pointer.
    if (pHandle == nullptr)
        return 0;
    return isHorizontal() ? pHandle->getWidth() : pHandle->getHeight();
}

int32_t CSlider::handlePosition() const
{
    const float span = vmax - vmin;
    // An empty value range would divide by zero; the handle then rests at the minimum's end.
    float fraction = span != 0.0f ? (value - vmin) / span : 0.0f;
    fraction = std::fmin(std::fmax(fraction, 0.0f), 1.0f);
    const float travel = fraction * static_cast<float>(maxPos - minPos);
    // With minPos 10, maxPos 110 and fraction 0.25 the travel is 25: the handle lies at 35, or at
    // 85 when the minimum is at maxPos.
    return static_cast<int32_t>(std::lround(minAtStart() ? minPos + travel : maxPos - travel));
}

float CSlider::valueAtPosition(float position) const
{
    const float range = static_cast<float>(maxPos - minPos);
    if (range == 0.0f)
        return vmin;
    // The reverse of handlePosition(): 85 on a travel of 10 to 110 gives 0.75, mirrored to 0.25.
    // The position is a float so that fine drags can move by less than a pixel.
    float fraction = (position - static_cast<float>(minPos)) / range;
    if (!minAtStart())
        fraction = 1.0f - fraction;
    fraction = std::fmin(std::fmax(fraction, 0.0f), 1.0f);
    return vmin + fraction * (vmax - vmin);
}

void CSlider::draw(CDrawContext* context)
{
    drawBitmap(context, pBackground, size, offset);
    if (pHandle != nullptr)
    {
        const int32_t p = handlePosition();
        // p is already in the parent's coordinates; only the position across the axis needs the
        // slider's corner added.
        const CPoint topLeft = isHorizontal() ? CPoint(p, size.top + offsetHandle.y)
                                              : CPoint(size.left + offsetHandle.x, p);
        const CRect r(topLeft, pHandle->getWidth(), pHandle->getHeight());
        if (bDrawTransparentEnabled)
            pHandle->drawTransparent(context, r);
        else
            pHandle->draw(context, r);
    }
    setDirty(false);
}

CMouseEventResult CSlider::onMouseDown(CPoint& where, const int32_t& buttons)
{
    if (!bMouseEnabled || (buttons & kLButton) == 0)
        return kMouseEventNotHandled;
    // Leaves before beginEdit(), and the result asks for no release, so no unmatched endEdit()
    // should follow.
    if (checkDefaultValue(buttons))
        return kMouseDownEventHandledButDontNeedMovedOrUpEvents;
    beginEdit();
    const int32_t pointer = along(where);
    const int32_t handle = handlePosition();
    // A press beside the handle brings the handle's middle under the pointer first.
    if (pointer < handle || pointer >= handle + handleLength())
    {
        // Positions mean the leading edge, hence the half length: pointer 60 with a handle 20 long
        // asks for 50.
        value = valueAtPosition(static_cast<float>(pointer - handleLength() / 2));
        if (isDirty() && listener != nullptr)
            listener->valueChanged(this);
    }
    pressPointer = pointer;
    // Read after the possible jump above, so the drag starts from where the handle now is.
    pressPosition = static_cast<float>(handlePosition());
    pressFine = (buttons & kShift) != 0;
    return kMouseEventHandled;
}

CMouseEventResult CSlider::onMouseUp(CPoint&, const int32_t&)
{
    endEdit();
    return kMouseEventHandled;
}

CMouseEventResult CSlider::onMouseMoved(CPoint& where, const int32_t& buttons)
{
    if ((buttons & kLButton) == 0)
        return kMouseEventHandled;
    const bool fine = (buttons & kShift) != 0;
    const int32_t pointer = along(where);
    if (fine != pressFine)
    {
        // Shift pressed or let go during the drag: carry on from here at the new rate.
        pressPointer = pointer;
        // Without a new anchor the whole distance so far would be rescaled at once: 50 pixels
        // moved would suddenly count as 5 at zoomFactor 10.
        pressPosition = static_cast<float>(handlePosition());
        pressFine = fine;
    }
    // Measured from the anchor, so rounding does not add up over many moves. A pointer dragged
    // past the end must come back the same distance before the handle leaves it.
    const float moved = static_cast<float>(pointer - pressPointer) / (fine ? zoomFactor : 1.0f);
    value = valueAtPosition(pressPosition + moved);
    if (isDirty() && listener != nullptr)
        listener->valueChanged(this);
    return kMouseEventHandled;
}

bool CSlider::onWheel(const CPoint&, const float& distance, const int32_t& buttons)
{
    if (!bMouseEnabled)
        return false;
    stepValue(distance, (buttons & kShift) != 0);
    return true;
}

// Up and right step by 1, down and left by -1, whatever the axis or the minimum's end. Other keys
// return -1 and change nothing.
int32_t CSlider::onKeyDown(CKeyCode& keyCode)
{
    float steps = 0.0f;
    if (keyCode.virt == VKEY_UP || keyCode.virt == VKEY_RIGHT)
        steps = 1.0f;
    else if (keyCode.virt == VKEY_DOWN || keyCode.virt == VKEY_LEFT)
        steps = -1.0f;
    else
        return -1;
    // onWheel() reads Shift from mouse button flags, so the key modifier is translated first.
    const int32_t buttons = (keyCode.modifier & MODIFIER_SHIFT) ? kShift : 0;
    onWheel(CPoint(), steps, buttons);
    return 1;
}

bool CSlider::isTypeOf(const char* className) const
{
    return (className != nullptr && std::strcmp(className, "CSlider") == 0) ||
           CControl::isTypeOf(className);
}

CHorizontalSlider::CHorizontalSlider(const CRect& size_, CControlListener* listener_, int32_t tag_,
                                     int32_t minPos_, int32_t maxPos_, CBitmap* handle,
                                     CBitmap* background, const CPoint& offset_, int32_t style_)
    : CSlider(size_, listener_, tag_, minPos_, maxPos_, handle, background, offset_,
              (style_ & ~kVertical) | kHorizontal)
{
}

bool CHorizontalSlider::isTypeOf(const char* className) const
{
    return (className != nullptr && std::strcmp(className, "CHorizontalSlider") == 0) ||
           CSlider::isTypeOf(className);
}

// isHorizontal() tests kHorizontal alone, so clearing that bit is what makes the slider vertical.
CVerticalSlider::CVerticalSlider(const CRect& size_, CControlListener* listener_, int32_t tag_,
                                 int32_t minPos_, int32_t maxPos_, CBitmap* handle,
                                 CBitmap* background, const CPoint& offset_, int32_t style_)
    : CSlider(size_, listener_, tag_, minPos_, maxPos_, handle, background, offset_,
              (style_ & ~kHorizontal) | kVertical)
{
}

bool CVerticalSlider::isTypeOf(const char* className) const
{
    return (className != nullptr && std::strcmp(className, "CVerticalSlider") == 0) ||
           CSlider::isTypeOf(className);
}
