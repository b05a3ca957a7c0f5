#pragma once

#include "toolkit/CKnob.h"

// A knob drawn as one frame of a vertical film strip: frame 0 (top) for the minimum, the
// last frame for the maximum. The value is taken as a fraction 0..1 of the strip.
class CAnimKnob : public CKnob
{
public:
    CAnimKnob(const CRect& size, CControlListener* listener, int32_t tag, int32_t subPixmaps,
              int32_t heightOfOneImage, CBitmap* background, const CPoint& offset = {0, 0});
    // The number of frames is the strip's height over the control's height.
    CAnimKnob(const CRect& size, CControlListener* listener, int32_t tag, CBitmap* background,
              const CPoint& offset = {0, 0});

    void draw(CDrawContext* context) override;
    bool isTypeOf(const char* className) const override;
    CView* newCopy() const override { return new CAnimKnob(*this); }

    void setNumSubPixmaps(int32_t count) { subPixmaps = count; }
    int32_t getNumSubPixmaps() const { return subPixmaps; }
    void setHeightOfOneImage(int32_t height) { heightOfOneImage = height; }
    int32_t getHeightOfOneImage() const { return heightOfOneImage; }
    // Inverse: the last frame shows the minimum.
    void setInverseBitmap(bool val) { bInverseBitmap = val; }
    bool getInverseBitmap() const { return bInverseBitmap; }

    // The top of the strip's frame that shows the value, in strip pixels.
    int32_t frameTopForValue(float val) const;

protected:
    int32_t subPixmaps;
    int32_t heightOfOneImage;
    bool bInverseBitmap = false;
};
