/*
 * Stretches the splash control's hit area to every point while its value is non-zero, and closes
 * the box before the view leaves its frame.
 */
#include "controls/CAboutBox.h"

#include "toolkit/CControlListener.h"

CAboutBox::CAboutBox(const CRect& size_, CControlListener* listener_, int32_t tag_, CBitmap* bitmap,
                     const CRect& toDisplay_, const CPoint& offset_)
    : CSplashScreen(size_, listener_, tag_, bitmap, toDisplay_, offset_)
{
}

bool CAboutBox::hitTest(const CPoint& where, const int32_t buttons)
{
    if (value != 0.0f)
        return true;
    const CRect& area = getMouseableArea();
    return where.x >= area.left && where.x <= area.right && where.y >= area.top &&
           where.y <= area.bottom && (buttons & kLButton) != 0;
}

bool CAboutBox::removed(CView* parent)
{
    // Read before unSplash runs, so the listener hears only of a box that was open on entry.
    const bool wasOpen = value != 0.0f;
    unSplash();
    if (wasOpen && listener != nullptr)
        listener->valueChanged(this);
    return CSplashScreen::removed(parent);
}
