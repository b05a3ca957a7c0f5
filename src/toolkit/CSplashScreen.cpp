/*
 * Runs an overlay that opens and closes by clicks. A press on CSplashScreen sets its value to 1
 * and hands its splash view to the frame as modal view; a press on that view comes back through
 * valueChanged(), which closes it and informs the outer listener. The splash screen holds one
 * reference to the view throughout its life, while the view reports to it as its listener, so the
 * two must be parted before the splash screen goes.
 */
#include "toolkit/CSplashScreen.h"

#include "toolkit/CBitmap.h"
#include "toolkit/CFrame.h"

#include <cstring>

CSplashScreen::CSplashScreen(const CRect& size_, CControlListener* listener_, int32_t tag_,
                             CBitmap* background, const CRect& toDisplay_, const CPoint& offset_)
    : CControl(size_, listener_, tag_), toDisplay(toDisplay_), offset(offset_),
      splashView(new CDefaultSplashScreenView(toDisplay_, this, background, offset_))
{
}

// The copy builds its own view on the same bitmap; a shared view would report its clicks to the
// original.
CSplashScreen::CSplashScreen(const CSplashScreen& other)
    : CControl(other), CControlListener(), toDisplay(other.toDisplay), offset(other.offset),
      splashView(new CDefaultSplashScreenView(other.toDisplay, this,
                                              other.splashView->getBackground(), other.offset))
{
}

CSplashScreen::~CSplashScreen()
{
    // Taken down first, so the frame does not go on showing a view whose listener is being
    // destroyed.
    if (pParentFrame != nullptr && pParentFrame->getModalView() == splashView)
        pParentFrame->setModalView(nullptr);
    splashView->forget();
}

CView* CSplashScreen::getSplashView() const
{
    return splashView;
}

void CSplashScreen::draw(CDrawContext*)
{
    // Nothing is painted here, as the bitmap belongs to the splash view.
    setDirty(false);
}

CMouseEventResult CSplashScreen::onMouseDown(CPoint&, const int32_t& buttons)
{
    if (!bMouseEnabled || (buttons & kLButton) == 0)
        return kMouseEventNotHandled;
    value = value == 0.0f ? 1.0f : 0.0f;
    // The order matters: the view is shown even without a listener, and a listener hears of it
    // only once the frame has accepted the view.
    if (value == 1.0f && pParentFrame != nullptr && pParentFrame->setModalView(splashView) &&
        listener != nullptr)
        listener->valueChanged(this);
    setDirty();
    return kMouseDownEventHandledButDontNeedMovedOrUpEvents;
}

void CSplashScreen::valueChanged(CControl* control)
{
    if (control != splashView)
        return;
    // Closing comes first, so the listener already reads value 0.
    unSplash();
    if (listener != nullptr)
        listener->valueChanged(this);
}

void CSplashScreen::unSplash()
{
    setDirty();
    value = 0.0f;
    // Clearing the modal view invalidates the area it covered.
    if (pParentFrame != nullptr && pParentFrame->getModalView() == splashView)
        pParentFrame->setModalView(nullptr);
}

bool CSplashScreen::isTypeOf(const char* className) const
{
    return (className != nullptr && std::strcmp(className, "CSplashScreen") == 0) ||
           CControl::isTypeOf(className);
}

CDefaultSplashScreenView::CDefaultSplashScreenView(const CRect& size_, CControlListener* listener_,
                                                   CBitmap* background, const CPoint& offset_)
    : CControl(size_, listener_, 0, background), offset(offset_)
{
}

void CDefaultSplashScreenView::draw(CDrawContext* context)
{
    if (pBackground != nullptr)
        pBackground->draw(context, size, offset);
    setDirty(false);
}

CMouseEventResult CDefaultSplashScreenView::onMouseDown(CPoint&, const int32_t& buttons)
{
    if ((buttons & kLButton) == 0)
        return kMouseEventNotHandled;
    // Flips the view's own value; the splash screen goes by which control reports, not by this
    // number.
    value = value == 0.0f ? 1.0f : 0.0f;
    if (listener != nullptr)
        listener->valueChanged(this);
    return kMouseDownEventHandledButDontNeedMovedOrUpEvents;
}

bool CDefaultSplashScreenView::isTypeOf(const char* className) const
{
    return (className != nullptr && std::strcmp(className, "CDefaultSplashScreenView") == 0) ||
           CControl::isTypeOf(className);
}
