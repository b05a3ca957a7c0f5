#pragma once

#include "toolkit/CControl.h"

// Slider styles: the axis, and the end where the minimum lies.
enum CSliderStyle : int32_t
{
    kHorizontal = 1 << 0,
    kVertical = 1 << 1,
    kLeft = 1 << 3,
    kRight = 1 << 4,
    kTop = 1 << 5,
    kBottom = 1 << 6,
};

// A handle bitmap moving along one axis over a background. The handle's leading edge goes
// from minPos (the minimum, for kLeft and kTop) to maxPos, both in the parent's
// coordinates; kRight and kBottom put the minimum at maxPos.
class CSlider : public CControl
{
public:
    CSlider(const CRect& size, CControlListener* listener, int32_t tag, int32_t minPos,
            int32_t maxPos, CBitmap* handle, CBitmap* background, const CPoint& offset,
            int32_t style);
    CSlider(const CSlider& other);
    ~CSlider() override;

    void draw(CDrawContext* context) override;
    CMouseEventResult onMouseDown(CPoint& where, const int32_t& buttons) override;
    CMouseEventResult onMouseUp(CPoint& where, const int32_t& buttons) override;
    CMouseEventResult onMouseMoved(CPoint& where, const int32_t& buttons) override;
    bool onWheel(const CPoint& where, const float& distance, const int32_t& buttons) override;
    int32_t onKeyDown(CKeyCode& keyCode) override;
    bool isTypeOf(const char* className) const override;
    CView* newCopy() const override { return new CSlider(*this); }

    virtual void setHandle(CBitmap* handle);
    CBitmap* getHandle() const { return pHandle; }
    // Where the handle sits across the axis, relative to the slider's top-left corner.
    virtual void setOffsetHandle(const CPoint& val) { offsetHandle = val; }
    // The background's source offset.
    virtual void setOffset(const CPoint& val) { offset = val; }
    // Draw the handle over the background by its alpha, or plainly.
    virtual void setDrawTransparentHandle(bool val) { bDrawTransparentEnabled = val; }
    // Shift divides the drag travel by it.
    virtual void setZoomFactor(float val) { zoomFactor = val; }
    int32_t getStyle() const { return style; }
    int32_t getMinPos() const { return minPos; }
    int32_t getMaxPos() const { return maxPos; }

    // The handle's leading edge for the current value, in the parent's coordinates.
    int32_t handlePosition() const;

protected:
    bool isHorizontal() const { return (style & kHorizontal) != 0; }
    bool minAtStart() const { return (style & (kLeft | kTop)) != 0; }
    float valueAtPosition(float position) const;
    int32_t along(const CPoint& p) const { return isHorizontal() ? p.x : p.y; }
    int32_t handleLength() const;

    int32_t minPos;
    int32_t maxPos;
    int32_t style;
    CBitmap* pHandle = nullptr;
    CPoint offset;
    CPoint offsetHandle;
    bool bDrawTransparentEnabled = true;
    float zoomFactor = 10.0f;
    // The drag: pointer and handle positions at the press (or the last Shift change).
    int32_t pressPointer = 0;
    float pressPosition = 0.0f;
    bool pressFine = false;
};

class CHorizontalSlider : public CSlider
{
public:
    CHorizontalSlider(const CRect& size, CControlListener* listener, int32_t tag, int32_t minPos,
                      int32_t maxPos, CBitmap* handle, CBitmap* background,
                      const CPoint& offset = {0, 0}, int32_t style = kLeft);
    bool isTypeOf(const char* className) const override;
    CView* newCopy() const override { return new CHorizontalSlider(*this); }
};

class CVerticalSlider : public CSlider
{
public:
    CVerticalSlider(const CRect& size, CControlListener* listener, int32_t tag, int32_t minPos,
                    int32_t maxPos, CBitmap* handle, CBitmap* background,
                    const CPoint& offset = {0, 0}, int32_t style = kBottom);
    bool isTypeOf(const char* className) const override;
    CView* newCopy() const override { return new CVerticalSlider(*this); }
};
