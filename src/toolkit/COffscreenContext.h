#pragma once

#include "toolkit/CDrawContext.h"

// A drawing context on its own surface of a given size, cleared to a colour at creation;
// copied into another context when done.
class COffscreenContext : public CDrawContext
{
public:
    COffscreenContext(int32_t width, int32_t height, const CColor& background = kBlackCColor);
    ~COffscreenContext() override;

    // Copies the part of this surface from srcOffset on into destRect of dest, replacing what
    // was there.
    void copyFrom(CDrawContext* dest, const CRect& destRect, const CPoint& srcOffset = {0, 0});
};
