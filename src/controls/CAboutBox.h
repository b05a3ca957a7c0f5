#pragma once

#include "toolkit/CSplashScreen.h"

// The editor's about screen: a left click on its area shows the bitmap over the whole editor
// (the splash view as the frame's modal view) until the next left click anywhere on it; then
// the controls underneath take the mouse again. Thread: the editor's.
class CAboutBox : public CSplashScreen
{
public:
    // toDisplay: where the bitmap is shown, in frame coordinates.
    CAboutBox(const CRect& size, CControlListener* listener, int32_t tag, CBitmap* bitmap,
              const CRect& toDisplay, const CPoint& offset = {0, 0});

    // Open, every point hits; closed, a point of the mouse area (edges included) with the
    // left button held.
    bool hitTest(const CPoint& where, const int32_t buttons = -1) override;
    // Leaving the frame open closes the box first (and tells the listener, as a closing click
    // does), so the frame never keeps its splash view.
    bool removed(CView* parent) override;
    CView* newCopy() const override { return new CAboutBox(*this); }
};
