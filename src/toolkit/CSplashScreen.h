#pragma once

#include "toolkit/CControl.h"
#include "toolkit/CControlListener.h"

class CDefaultSplashScreenView;

// A clickable area that shows a bitmap over the frame (its splash view, set as the frame's
// modal view) until the splash view is clicked. Value 1 while shown.
class CSplashScreen : public CControl, public CControlListener
{
public:
    // background: the bitmap shown; toDisplay: where, in frame coordinates; offset: the
    // bitmap's source offset.
    CSplashScreen(const CRect& size, CControlListener* listener, int32_t tag, CBitmap* background,
                  const CRect& toDisplay, const CPoint& offset = {0, 0});
    CSplashScreen(const CSplashScreen& other);
    // Releases the splash view.
    ~CSplashScreen() override;

    void draw(CDrawContext* context) override;
    // A press with the left button toggles the value; on 1, if the frame takes the splash
    // view as its modal view, the listener hears valueChanged. No moves or release follow.
    CMouseEventResult onMouseDown(CPoint& where, const int32_t& buttons) override;
    bool isTypeOf(const char* className) const override;
    CView* newCopy() const override { return new CSplashScreen(*this); }

    // The splash view reports a click: close, then tell the listener.
    void valueChanged(CControl* control) override;
    // Closes the splash view: value 0; the frame's modal view cleared if it is ours.
    virtual void unSplash();

    CView* getSplashView() const;

protected:
    CRect toDisplay;
    CPoint offset;
    CDefaultSplashScreenView* splashView = nullptr;
};

// The view a splash screen shows: its bitmap over a rectangle; a left click reports to the
// splash screen.
class CDefaultSplashScreenView : public CControl
{
public:
    CDefaultSplashScreenView(const CRect& size, CControlListener* listener, CBitmap* background,
                             const CPoint& offset);

    void draw(CDrawContext* context) override;
    CMouseEventResult onMouseDown(CPoint& where, const int32_t& buttons) override;
    bool isTypeOf(const char* className) const override;
    CView* newCopy() const override { return new CDefaultSplashScreenView(*this); }

protected:
    CPoint offset;
};
