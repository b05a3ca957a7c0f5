/*
 * Connects a platform window to a tree of views. Window events arrive through WindowEvents and go
 * to the modal view if one is set, otherwise to the pressed, hovered or focused view. Changes are
 * not drawn at once: invalidRect() and the views' dirty flags gather areas, and idle() merges and
 * draws them after it has handled the pending events. The modal, focus, hover and pressed views
 * are plain pointers, so viewRemoved() has to clear them when a view leaves.
 */
#include "toolkit/CFrame.h"

#include "platform/Window.h"
#include "toolkit/CBitmap.h"
#include "toolkit/CDrawContext.h"
#include "toolkit/CTooltipSupport.h"
#include "toolkit/VSTGUIEditorInterface.h"
#include "toolkit/internal/DrawSession.h"

#include <cstring>

// The toolkit's event bits are the window's, so events pass through unchanged.
constexpr bool same(int32_t a, int32_t b)
{
    return a == b;
}
static_assert(same(kLButton, platform::kButtonLeft) && same(kMButton, platform::kButtonMiddle) &&
              same(kRButton, platform::kButtonRight) && same(kShift, platform::kModifierShift) &&
              same(kControl, platform::kModifierControl) && same(kAlt, platform::kModifierAlt));
// toKeyCode() copies the virtual key and modifier bits without translating them, so the two sets
// of numbers must agree.
static_assert(same(VKEY_LEFT, platform::kKeyLeft) && same(VKEY_DELETE, platform::kKeyDelete) &&
              same(VKEY_RETURN, platform::kKeyReturn) &&
              same(MODIFIER_SHIFT, platform::kKeyModifierShift) &&
              same(MODIFIER_CONTROL, platform::kKeyModifierControl));

namespace
{

// Overlapping rectangles become their union, so that no view is drawn twice in one idle.
std::vector<CRect> mergeOverlapping(const std::vector<CRect>& rects)
{
    // After a union the search starts again, because the grown rectangle may now touch one already
    // passed. With (0,0,10,10) and (5,20,30,30) in the list, (20,5,25,25) misses the first and
    // joins the second as (5,5,30,30). That overlaps the first, so a single (0,0,30,30) remains.
    std::vector<CRect> merged;
    for (CRect r : rects)
    {
        for (auto it = merged.begin(); it != merged.end();)
        {
            if (it->rectOverlap(r))
            {
                r.unite(*it);
                merged.erase(it);
                it = merged.begin();
            }
            else
                ++it;
        }
        merged.push_back(r);
    }
    return merged;
}

} // namespace

// The window's listener: turns window events into the frame's.
class CFrame::WindowEvents : public platform::WindowListener
{
public:
    explicit WindowEvents(CFrame& frame) : frame_(frame) {}

    void onRedraw(const platform::IntRect& r) override
    {
        // Only queues the area; the next idle() draws it.
        frame_.invalidRect(CRect(r.left, r.top, r.right, r.bottom));
    }
    void onMouseDown(int32_t x, int32_t y, int32_t buttons) override
    {
        // The frame's handlers take the point by non-const reference, so they get a local copy.
        CPoint where(x, y);
        frame_.onMouseDown(where, buttons);
    }
    void onMouseUp(int32_t x, int32_t y, int32_t buttons) override
    {
        CPoint where(x, y);
        frame_.onMouseUp(where, buttons);
    }
    void onMouseMoved(int32_t x, int32_t y, int32_t buttons) override
    {
        CPoint where(x, y);
        frame_.onMouseMoved(where, buttons);
    }
    void onMouseExited() override { frame_.mouseExited(); }
    void onWheel(int32_t x, int32_t y, float distance, int32_t buttons) override
    {
        frame_.onWheel(CPoint(x, y), distance, buttons);
    }
    bool onKeyDown(const platform::KeyEvent& key) override
    {
        CKeyCode code = toKeyCode(key);
        // Only an answer of 1 counts as used. The -1 that the frame gives when no view has the
        // focus reports the key as unused.
        return frame_.onKeyDown(code) == 1;
    }
    bool onKeyUp(const platform::KeyEvent& key) override
    {
        CKeyCode code = toKeyCode(key);
        return frame_.onKeyUp(code) == 1;
    }
    void onCommand(const platform::Command& command) override
    {
        frame_.onWindowCommand(CWindowCommand{command.identifier, command.notification});
    }
    void onIdle() override { frame_.idle(); }

private:
    static CKeyCode toKeyCode(const platform::KeyEvent& key)
    {
        return CKeyCode{static_cast<int32_t>(key.character), key.virt, key.modifier};
    }

    CFrame& frame_;
};

// Only the width and height of size_ count, since the frame's coordinates start at 0, 0 in its own
// window. If no window can be made, the frame still works as a container, and the methods that
// need window_ test it first.
CFrame::CFrame(const CRect& size_, void* systemWindow, VSTGUIEditorInterface* editor,
               platform::WindowFactory& windows)
    : CViewContainer(CRect(0, 0, size_.width(), size_.height()), nullptr),
      drawSession_(std::make_unique<DrawSession>()), pEditor(editor),
      events_(std::make_unique<WindowEvents>(*this))
{
    pParentFrame = this;
    window_ = windows.createWindow(systemWindow, size.width(), size.height());
    if (window_)
        window_->setListener(events_.get());
}

// The order matters. The views leave first, while the frame can still answer viewRemoved() and the
// tooltip support is still there to be told. The listener is then taken off the window, so that
// closing it cannot call back into a frame that is being destroyed.
CFrame::~CFrame()
{
    setModalView(nullptr);
    removeAll(true);
    setTooltipSupport(nullptr);
    if (window_)
        window_->setListener(nullptr);
    window_.reset();
    pParentFrame = nullptr;
}

void CFrame::invalidRect(const CRect& rect)
{
    CRect r = rect;
    r.bound(size);
    if (!r.isEmpty())
        invalidRects_.push_back(r);
}

void CFrame::idle()
{
    if (!window_)
        return;
    // Events come first, so that what they change is drawn in this same idle.
    window_->pumpEvents();
    if (pTooltipSupport != nullptr)
        pTooltipSupport->idle();
    std::vector<CRect> rects;
    // The swap empties the member before drawing starts. An area invalidated while drawing waits
    // for the next idle and does not alter the list in use.
    rects.swap(invalidRects_);
    // The qualified call bypasses any override and asks only about the frame itself, in which case
    // everything is redrawn.
    if (CView::isDirty())
        rects.push_back(size);
    collectDirtyRects(rects);
    // setModalView() does not add the modal view to the children, so its area is added separately.
    if (pModalView != nullptr && pModalView->isDirty())
        rects.push_back(pModalView->getViewSize());
    for (const CRect& r : mergeOverlapping(rects))
        redrawRect(r);
}

void CFrame::redrawRect(const CRect& rect)
{
    if (!window_)
        return;
    CRect r = rect;
    // The limit here is the window's real size, which is what content() provides, rather than the
    // frame's size.
    r.bound(CRect(0, 0, window_->width(), window_->height()));
    if (r.isEmpty())
        return;
    {
        // The inner block ends the context before contentChanged() is called, because its
        // destructor flushes the drawing into the pixels.
        CDrawContext context(window_->content());
        context.setClipRect(r);
        drawRect(&context, r);
    }
    window_->contentChanged(platform::IntRect{r.left, r.top, r.right, r.bottom});
}

void CFrame::drawRect(CDrawContext* context, const CRect& updateRect)
{
    CRect area = updateRect;
    area.bound(size);
    // The frame covers the window: its background goes over black, so that the window never
    // shows what was drawn before.
    context->setFillColor(kBlackCColor);
    context->fillRect(area);
    // The area's corner is also the offset into the bitmap, so that a partial redraw lines up with
    // the rest of the background.
    if (pBackground != nullptr)
        pBackground->draw(context, area, {area.left, area.top});
    drawChildren(context, area);
    if (pModalView != nullptr && pModalView->getViewSize().rectOverlap(area))
    {
        // Drawn after the children so that it covers them. The clip is narrowed to the part of the
        // modal view inside the area, then set back for the caller.
        CRect clip = pModalView->getViewSize();
        clip.bound(area);
        context->setClipRect(clip);
        pModalView->drawRect(context, clip);
        pModalView->setDirty(false);
        context->setClipRect(area);
    }
    setDirty(false);
}

// A width or height of 0 or less is refused and changes nothing. The views inside are neither
// moved nor resized here.
bool CFrame::setSize(int32_t width, int32_t height)
{
    if (width <= 0 || height <= 0)
        return false;
    size = CRect(0, 0, width, height);
    mouseableArea = size;
    if (window_)
        window_->resize(width, height);
    invalidRect(size);
    return true;
}

bool CFrame::setModalView(CView* view)
{
    // Clearing when nothing is set is allowed and answers true.
    if (view != nullptr && pModalView != nullptr)
        return false;
    if (pModalView != nullptr)
    {
        CView* old = pModalView;
        // The area the old view covered must be drawn again to show what lies beneath it.
        invalidRect(old->getViewSize());
        if (mouseDownView == old)
            mouseDownView = nullptr;
        // Cleared before removed() is called, so that code run by that call no longer finds the
        // view as the modal one.
        pModalView = nullptr;
        old->removed(this);
    }
    pModalView = view;
    if (view != nullptr)
    {
        view->attached(this);
        view->setDirty(true);
        invalidRect(view->getViewSize());
        if (pTooltipSupport != nullptr)
            pTooltipSupport->hide();
    }
    return true;
}

void CFrame::beginEdit(int32_t index)
{
    if (pEditor != nullptr)
        pEditor->beginEdit(index);
}

void CFrame::endEdit(int32_t index)
{
    if (pEditor != nullptr)
        pEditor->endEdit(index);
}

int32_t CFrame::getKnobMode() const
{
    return pEditor != nullptr ? pEditor->getKnobMode() : VSTGUIEditorInterface::moduleKnobMode();
}

void CFrame::setTooltipSupport(CTooltipSupport* support)
{
    // Hidden before the reference is exchanged, while the old support is certain to exist.
    if (pTooltipSupport != nullptr)
        pTooltipSupport->hide();
    shareReference(pTooltipSupport, support);
}

int32_t CFrame::onWindowCommand(const CWindowCommand& command)
{
    // A copy, since a view may add or remove views while it handles the command.
    const std::vector<CView*> views = children;
    for (CView* view : views)
    {
        // A view that handled the command earlier in this loop may have removed this one.
        // isChild() must therefore be asked before the pointer is used.
        if (!isChild(view) || !view->getMouseEnabled())
            continue;
        if (view->onWindowCommand(command) == kCommandHandled)
            return kCommandHandled;
    }
    return kCommandNotHandled;
}

// With a modal view set, a point outside it yields nullptr and never a view beneath it.
CView* CFrame::viewUnder(const CPoint& where) const
{
    if (pModalView != nullptr)
        return pModalView->getViewSize().pointInside(where) ? pModalView : nullptr;
    return getViewAt(where, true);
}

// Sends exit to the old view before enter to the new one, and neither while the mouse stays over
// the same view. The tooltip support hears of every call, since it also needs moves within a view.
void CFrame::updateMouseOver(const CPoint& where, int32_t buttons)
{
    CView* over = viewUnder(where);
    if (over != pMouseOverView)
    {
        if (pMouseOverView != nullptr)
        {
            CPoint p = where;
            pMouseOverView->onMouseExited(p, buttons);
        }
        pMouseOverView = over;
        if (over != nullptr)
        {
            CPoint p = where;
            over->onMouseEntered(p, buttons);
        }
    }
    if (pTooltipSupport != nullptr)
        pTooltipSupport->onMouseMoved(over, where);
}

CMouseEventResult CFrame::onMouseDown(CPoint& where, const int32_t& buttons)
{
    if (pTooltipSupport != nullptr)
        pTooltipSupport->hide();
    if (pModalView == nullptr)
        return CViewContainer::onMouseDown(where, buttons);
    // A press outside the modal view ends here and does not reach the views beneath.
    if (!pModalView->getMouseEnabled() || !pModalView->hitTest(where, buttons))
        return kMouseEventNotHandled;
    CView* modal = pModalView;
    const CMouseEventResult result = modal->onMouseDown(where, buttons);
    // The view may have closed itself or been replaced during the press. It receives the following
    // moves and the release only if it is still the modal view and answered kMouseEventHandled.
    if (result == kMouseEventHandled && pModalView == modal)
        mouseDownView = modal;
    return result;
}

CMouseEventResult CFrame::onMouseUp(CPoint& where, const int32_t& buttons)
{
    const CMouseEventResult result = CViewContainer::onMouseUp(where, buttons);
    // Hover is not updated while a view holds the press, so it is brought up to date after the
    // release.
    updateMouseOver(where, buttons);
    return result;
}

CMouseEventResult CFrame::onMouseMoved(CPoint& where, const int32_t& buttons)
{
    // During a press, moves follow the pressed view even when the mouse is outside it.
    if (mouseDownView != nullptr)
        return CViewContainer::onMouseMoved(where, buttons);
    updateMouseOver(where, buttons);
    return kMouseEventNotHandled;
}

bool CFrame::onWheel(const CPoint& where, const float& distance, const int32_t& buttons)
{
    if (pModalView == nullptr)
        return CViewContainer::onWheel(where, distance, buttons);
    return pModalView->getMouseEnabled() && pModalView->hitTest(where, buttons) &&
           pModalView->onWheel(where, distance, buttons);
}

int32_t CFrame::onKeyDown(CKeyCode& keyCode)
{
    // The modal view takes the keys even if another view has the focus.
    if (pModalView != nullptr)
        return pModalView->onKeyDown(keyCode);
    return pFocusView != nullptr ? pFocusView->onKeyDown(keyCode) : -1;
}

int32_t CFrame::onKeyUp(CKeyCode& keyCode)
{
    if (pModalView != nullptr)
        return pModalView->onKeyUp(keyCode);
    return pFocusView != nullptr ? pFocusView->onKeyUp(keyCode) : -1;
}

// Each pointer is tested on its own, because one view can be focused, hovered and pressed at once.
// A pointer left behind would be used by the next event.
void CFrame::viewRemoved(CView* view)
{
    if (view == this)
        return;
    if (pFocusView == view)
        pFocusView = nullptr;
    if (pMouseOverView == view)
        pMouseOverView = nullptr;
    if (mouseDownView == view)
        mouseDownView = nullptr;
    if (pModalView == view)
        pModalView = nullptr;
    if (pTooltipSupport != nullptr)
        pTooltipSupport->viewRemoved(view);
}

void CFrame::mouseExited()
{
    if (pMouseOverView != nullptr)
    {
        // The window's exit event carries no position, so the view gets a default point.
        CPoint p;
        pMouseOverView->onMouseExited(p, 0);
        pMouseOverView = nullptr;
    }
    if (pTooltipSupport != nullptr)
    {
        pTooltipSupport->hide();
        pTooltipSupport->onMouseMoved(nullptr, {});
    }
}

bool CFrame::isTypeOf(const char* className) const
{
    return (className != nullptr && std::strcmp(className, "CFrame") == 0) ||
           CViewContainer::isTypeOf(className);
}
