#pragma once

#include "toolkit/CKnob.h"

// A knob whose travel follows the logarithm of its value, so that small values get more of the
// travel than large ones. Two domains share [min, max]: the value v that getValue and setValue
// exchange with the listener, and the position p that drawing, dragging, wheel and keys work
// on (the toolkit's value, old value and default value fields hold positions). With base b:
//   p = log_b((v - min) * (b^max - b^min) / (max - min) + b^min)
//   v = (b^p - b^min) * (max - min) / (b^max - b^min) + min
// Both ends map to themselves. All arithmetic is in 32-bit floats. Thread: the editor's.
class CLogKnob : public CKnob
{
public:
    // A base of 1 or less is taken as 2.
    CLogKnob(const CRect& size, CControlListener* listener, int32_t tag, CBitmap* background,
             CBitmap* handle, const CPoint& offset, float base);

    // Always handled. The left button with Ctrl alone resets to the default position inside
    // an edit gesture that the release ends; any other press begins a drag.
    CMouseEventResult onMouseDown(CPoint& where, const int32_t& buttons) override;
    bool isTypeOf(const char* className) const override;
    CView* newCopy() const override { return new CLogKnob(*this); }

    // Values: clamped into [min, max] before they become positions.
    void setValue(float val) override;
    float getValue() const override;
    void setOldValue(float val) override;
    float getOldValue() const override;
    void setDefaultValue(float val) override;
    float getDefaultValue() const override;
    // Stored positions are not converted; later conversions use the new bound.
    void setMin(float val) override;
    void setMax(float val) override;

    // Keeps the value and the default while their positions move.
    virtual void setLogBase(float base);
    float getLogBase() const { return base; }
    // Without clamping.
    virtual float valueToPosition(float val) const;
    virtual float positionToValue(float position) const;

private:
    void computeLog();
    float clampToRange(float val) const;

    float base = 2.0f;
    float invLogBase = 0.0f; // 1 / log10(base)
    float scale = 1.0f;      // (max - min) / (base^max - base^min)
    float invScale = 1.0f;
    float powMin = 1.0f; // base^min
};
