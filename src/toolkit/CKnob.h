#pragma once

#include "toolkit/CColor.h"
#include "toolkit/CControl.h"

// A rotary control. Angles are in radians, counter-clockwise from the right as in
// mathematics; the travel starts at startAngle (lower left, 5/4 pi) and turns by rangeAngle
// (-3/2 pi: 270 degrees clockwise to lower right). Drawn as its background bitmap with the
// handle bitmap, or a drawn handle line, at the value's angle.
class CKnob : public CControl
{
public:
    CKnob(const CRect& size, CControlListener* listener, int32_t tag, CBitmap* background,
          CBitmap* handle, const CPoint& offset = {0, 0});
    CKnob(const CKnob& other);
    ~CKnob() override;

    void draw(CDrawContext* context) override;
    virtual void drawHandle(CDrawContext* context);
    CMouseEventResult onMouseDown(CPoint& where, const int32_t& buttons) override;
    CMouseEventResult onMouseUp(CPoint& where, const int32_t& buttons) override;
    CMouseEventResult onMouseMoved(CPoint& where, const int32_t& buttons) override;
    bool onWheel(const CPoint& where, const float& distance, const int32_t& buttons) override;
    int32_t onKeyDown(CKeyCode& keyCode) override;
    bool isTypeOf(const char* className) const override;
    CView* newCopy() const override { return new CKnob(*this); }

    void setMin(float val) override;
    void setMax(float val) override;

    virtual void setStartAngle(float val);
    float getStartAngle() const { return startAngle; }
    virtual void setRangeAngle(float val);
    float getRangeAngle() const { return rangeAngle; }
    // The linear drag travel is multiplied by it while Shift is held.
    virtual void setZoomFactor(float val) { zoomFactor = val; }
    float getZoomFactor() const { return zoomFactor; }
    // How far the handle sits inside the knob's edge, in pixels.
    virtual void setInsetValue(int32_t val) { inset = val; }
    virtual void setHandleBitmap(CBitmap* handle);
    CBitmap* getHandleBitmap() const { return pHandle; }
    virtual void setColorHandle(const CColor& color) { colorHandle = color; }
    virtual void setColorShadowHandle(const CColor& color) { colorShadowHandle = color; }

    // The handle's position for the value, relative to the knob's top-left corner.
    virtual void valueToPoint(CPoint& point) const;
    // The value for a point relative to the knob's top-left corner; points in the gap at
    // the bottom give the nearer end.
    virtual float valueFromPoint(CPoint& point) const;

protected:
    // Recomputes aCoef, bCoef and halfAngle after a change of angles or range.
    virtual void compute();
    // Whether a drag step is linear: the frame's knob mode, flipped while Alt is held.
    bool isLinearDrag(int32_t buttons) const;

    CPoint offset;
    CBitmap* pHandle = nullptr;
    CColor colorHandle = kWhiteCColor;
    CColor colorShadowHandle = kGreyCColor;
    int32_t inset = 3;
    float startAngle = 0.0f;
    float rangeAngle = 0.0f;
    float halfAngle = 0.0f;
    // value = aCoef * angle + bCoef over the travel.
    float aCoef = 0.0f;
    float bCoef = 0.0f;
    float zoomFactor = 1.5f;
    CPoint firstPoint;
    CPoint lastPoint;
};
