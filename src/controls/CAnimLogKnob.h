#pragma once

#include "controls/CLogKnob.h"

// A logarithmic knob drawn as one frame of a vertical film strip. The position is taken as a
// fraction 0..1 of the strip (the strip assumes min 0 and max 1): frame 0 (top) for position
// 0, the last frame for position 1.
class CAnimLogKnob : public CLogKnob
{
public:
    CAnimLogKnob(const CRect& size, CControlListener* listener, int32_t tag, int32_t subPixmaps,
                 int32_t heightOfOneImage, CBitmap* strip, const CPoint& offset, float base);

    void draw(CDrawContext* context) override;
    CView* newCopy() const override { return new CAnimLogKnob(*this); }

    int32_t getNumSubPixmaps() const { return subPixmaps; }
    int32_t getHeightOfOneImage() const { return heightOfOneImage; }
    // The top of the frame that shows position, in strip pixels.
    int32_t frameTopForPosition(float position) const;

private:
    int32_t subPixmaps;
    int32_t heightOfOneImage;
};
