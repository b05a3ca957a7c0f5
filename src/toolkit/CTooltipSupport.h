#pragma once

#include "toolkit/CPoint.h"
#include "toolkit/CReferenceCounter.h"

#include <cstdint>

class CFrame;
class CView;

// Shows the tooltip attribute (kCViewTooltipAttribute, UTF-8) of the view under the mouse in
// the frame's tooltip window once the mouse has rested on it for the delay. The frame tells
// it where the mouse is and gives it time from its idle.
class CTooltipSupport : public CReferenceCounter
{
public:
    explicit CTooltipSupport(CFrame* frame, int32_t delayMs = 1000);

    // The mouse is over view (nullptr: over none) at where, in frame coordinates. A move
    // restarts the wait; a shown tooltip stays while the mouse stays on its view.
    void onMouseMoved(CView* view, const CPoint& where);
    // A press or the mouse leaving the window: hide, and wait for the next rest.
    void hide();
    // From the frame's idle: shows the tooltip when the mouse has rested long enough.
    void idle();
    void viewRemoved(CView* view);

    bool isShowing() const { return shown_; }
    int32_t getDelay() const { return delayMs_; }

private:
    uint32_t now() const;

    CFrame* frame_;
    int32_t delayMs_;
    CView* view_ = nullptr;
    CPoint where_;
    uint32_t since_ = 0;
    bool shown_ = false;
    bool waiting_ = false;
};
