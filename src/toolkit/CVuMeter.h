#pragma once

#include "toolkit/CControl.h"
#include "toolkit/CSlider.h"

// A row of LEDs: the off bitmap fully, the on bitmap over the lit part. The value 0..1
// lights that fraction of the LEDs, rounded to whole LEDs, from the bottom (kVertical) or
// from the left (kHorizontal).
class CVuMeter : public CControl
{
public:
    CVuMeter(const CRect& size, CBitmap* onBitmap, CBitmap* offBitmap, int32_t nbLed,
             int32_t style = kVertical);
    CVuMeter(const CVuMeter& other);
    ~CVuMeter() override;

    void draw(CDrawContext* context) override;
    bool isTypeOf(const char* className) const override;
    CView* newCopy() const override { return new CVuMeter(*this); }

    virtual void setOnBitmap(CBitmap* bitmap);
    virtual void setOffBitmap(CBitmap* bitmap);
    void setNbLed(int32_t count) { nbLed = count; }
    int32_t getNbLed() const { return nbLed; }
    int32_t getStyle() const { return style; }

    // How many pixels of the meter are lit for the value.
    int32_t litLength(float val) const;

protected:
    CBitmap* onBitmap = nullptr;
    CBitmap* offBitmap = nullptr;
    int32_t nbLed;
    int32_t style;
};
