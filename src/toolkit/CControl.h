#pragma once

#include "toolkit/CView.h"

class CControlListener;

// A view with a value in [min, max], a tag that names it to its listener, and edit gestures.
// It counts as dirty while its value differs from the old value (the value last drawn) or
// the view is marked dirty.
class CControl : public CView
{
public:
    CControl(const CRect& size, CControlListener* listener = nullptr, int32_t tag = 0,
             CBitmap* background = nullptr);
    // A copy is not in a frame: it has no gesture open.
    CControl(const CControl& other);

    virtual void setValue(float val) { value = val; }
    virtual float getValue() const { return value; }
    virtual void setMin(float val) { vmin = val; }
    virtual float getMin() const { return vmin; }
    virtual void setMax(float val) { vmax = val; }
    virtual float getMax() const { return vmax; }
    virtual void setOldValue(float val) { oldValue = val; }
    virtual float getOldValue() const { return oldValue; }
    virtual void setDefaultValue(float val) { defaultValue = val; }
    virtual float getDefaultValue() const { return defaultValue; }
    virtual void setTag(int32_t val) { tag = val; }
    int32_t getTag() const { return tag; }
    virtual void setListener(CControlListener* l) { listener = l; }
    CControlListener* getListener() const { return listener; }
    // The step of one wheel notch and one arrow key, in value units.
    virtual void setWheelInc(float val) { wheelInc = val; }
    virtual float getWheelInc() const { return wheelInc; }

    // An edit gesture begins or ends: the listener hears it and, while the control is in a
    // frame, the frame passes it on to the editor with the tag as index. The frame hears the
    // end only of a gesture it heard begin.
    virtual void beginEdit();
    virtual void endEdit();
    // Leaving its frame, the control ends the gestures it still has open there (a drag whose
    // release will never reach it), each exactly once.
    bool removed(CView* parent) override;
    // Clamps the value into [min, max].
    virtual void bounceValue();
    // A press of the left button with Ctrl alone resets the value to the default; answers
    // whether it did.
    virtual bool checkDefaultValue(int32_t buttons);

    bool isDirty() const override;
    // Marking clean takes the value as drawn; marking dirty makes the old value differ.
    void setDirty(const bool val = true) override;
    bool isTypeOf(const char* className) const override;
    CView* newCopy() const override { return new CControl(*this); }

protected:
    // Moves the value by steps of the wheel increment (a tenth of it when fine), clamped; a
    // change is told to the listener inside an edit gesture of its own.
    void stepValue(float steps, bool fine);

    CControlListener* listener;
    int32_t tag;
    float value = 0.0f;
    float oldValue = 1.0f;
    float defaultValue = 0.5f;
    float vmin = 0.0f;
    float vmax = 1.0f;
    float wheelInc = 0.1f;

private:
    int32_t openGestures = 0; // begun in the frame and not yet ended there
};
