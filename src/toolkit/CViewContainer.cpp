/*
 * Keeps an ordered list of child views and passes drawing, mouse input, attachment and dirty state
 * on to them. Each step down subtracts this container's top-left corner, so a child works in
 * coordinates that start there. Drawing runs through the list forwards and hit searches run
 * backwards, so the child drawn last is asked first. A press that a child handles sets
 * mouseDownView, which then steers moves and the release until the release or the child's removal.
 * The container holds a reference to each child, taken over in addView and given up in removeView
 * unless the caller asks to keep it.
 */
#include "toolkit/CViewContainer.h"

#include "toolkit/CBitmap.h"
#include "toolkit/CDrawContext.h"
#include "toolkit/CFrame.h"

#include <algorithm>
#include <cstring>

CViewContainer::CViewContainer(const CRect& size_, CFrame*, CBitmap* background) : CView(size_)
{
    setBackground(background);
}

// newCopy gives a new reference and addView takes it over, so nothing is released here. The copied
// children stay unattached until this container is attached.
CViewContainer::CViewContainer(const CViewContainer& other)
    : CView(other), backgroundColor(other.backgroundColor), backgroundOffset(other.backgroundOffset)
{
    for (const CView* child : other.children)
        addView(child->newCopy());
}

CViewContainer::~CViewContainer()
{
    removeAll(true);
}

bool CViewContainer::addView(CView* view)
{
    // On refusal the reference stays with the caller. Refusing a view already held keeps it from
    // being forgotten twice later.
    if (view == nullptr || isChild(view))
        return false;
    children.push_back(view);
    if (isAttached())
    {
        view->attached(this);
        view->invalid();
    }
    return true;
}

bool CViewContainer::addView(CView* view, const CRect& mouseableArea_, bool mouseEnabled)
{
    if (!addView(view))
        return false;
    view->setMouseableArea(mouseableArea_);
    view->setMouseEnabled(mouseEnabled);
    return true;
}

bool CViewContainer::removeView(CView* view, const bool& withForget)
{
    const auto it = std::find(children.begin(), children.end(), view);
    if (it == children.end())
        return false;
    children.erase(it);
    // A removed view must not get the moves or the release of a press it took earlier.
    if (mouseDownView == view)
        mouseDownView = nullptr;
    if (view->isAttached())
    {
        // invalid needs the frame pointer, which removed clears, so it has to come first. forget
        // comes last because it may destroy the view.
        view->invalid();
        view->removed(this);
    }
    if (withForget)
        view->forget();
    return true;
}

bool CViewContainer::removeAll(const bool& withForget)
{
    while (!children.empty())
        removeView(children.back(), withForget);
    return true;
}

bool CViewContainer::isChild(CView* view) const
{
    return std::find(children.begin(), children.end(), view) != children.end();
}

CView* CViewContainer::getView(int32_t index) const
{
    if (index < 0 || index >= getNbViews())
        return nullptr;
    return children[static_cast<std::size_t>(index)];
}

CPoint CViewContainer::toLocal(const CPoint& where) const
{
    return {where.x - size.left, where.y - size.top};
}

CView* CViewContainer::getViewAt(const CPoint& where, bool deep) const
{
    const CPoint local = toLocal(where);
    for (auto it = children.rbegin(); it != children.rend(); ++it)
    {
        CView* child = *it;
        if (!child->getViewSize().pointInside(local))
            continue;
        if (deep && child->isTypeOf("CViewContainer"))
        {
            // When no inner child lies under the point, the container itself is the answer.
            if (CView* inner = static_cast<CViewContainer*>(child)->getViewAt(local, true))
                return inner;
        }
        return child;
    }
    return nullptr;
}

void CViewContainer::setBackgroundColor(const CColor& color)
{
    backgroundColor = color;
    setDirty();
}

void CViewContainer::setBackgroundOffset(const CPoint& offset)
{
    backgroundOffset = offset;
    setDirty();
}

void CViewContainer::draw(CDrawContext* context)
{
    drawRect(context, size);
}

void CViewContainer::drawBackgroundRect(CDrawContext* context, const CRect& updateRect)
{
    CRect area = updateRect;
    area.bound(size);
    if (pBackground != nullptr)
    {
        // Shifts the bitmap's start by as much as the area was cut, so a partial redraw lines up
        // with a full one. With size.left 10, area.left 30 and an offset of 5, drawing starts at
        // bitmap column 25.
        const CPoint from{backgroundOffset.x + area.left - size.left,
                          backgroundOffset.y + area.top - size.top};
        drawBitmap(context, pBackground, area, from);
    }
    else if (!bTransparencyEnabled)
    {
        context->setFillColor(backgroundColor);
        context->fillRect(area);
    }
}

void CViewContainer::drawChildren(CDrawContext* context, const CRect& updateRect)
{
    const CRect savedClip = context->getClipRect();
    const CPoint savedOffset = context->getOffset();
    // local is the update area in the children's coordinates, while the clip stays in those of the
    // context. In a container at x 100 with no outer offset, a child spanning 10 to 30 gets a clip
    // from 110 to 130, cut to the clip that was set on entry.
    CRect local = updateRect;
    local.bound(size);
    local.offset(-size.left, -size.top);
    context->setOffset({savedOffset.x + size.left, savedOffset.y + size.top});
    for (CView* child : children)
    {
        CRect area = child->getViewSize();
        area.bound(local);
        if (area.isEmpty())
            continue;
        CRect clip = area;
        clip.offset(context->getOffset().x, context->getOffset().y);
        clip.bound(savedClip);
        if (clip.isEmpty())
            continue;
        context->setClipRect(clip);
        child->drawRect(context, area);
        child->setDirty(false);
    }
    // Offset and clip are put back for the caller, which may go on to draw siblings of this
    // container.
    context->setOffset(savedOffset);
    context->setClipRect(savedClip);
}

void CViewContainer::drawRect(CDrawContext* context, const CRect& updateRect)
{
    drawBackgroundRect(context, updateRect);
    drawChildren(context, updateRect);
    setDirty(false);
}

CMouseEventResult CViewContainer::onMouseDown(CPoint& where, const int32_t& buttons)
{
    CPoint local = toLocal(where);
    for (auto it = children.rbegin(); it != children.rend(); ++it)
    {
        CView* child = *it;
        if (!child->getMouseEnabled() || !child->hitTest(local, buttons))
            continue;
        const CMouseEventResult result = child->onMouseDown(local, buttons);
        // A child that declines lets the press fall through to the next one below it.
        if (result == kMouseEventNotHandled || result == kMouseEventNotImplemented)
            continue;
        // Only this result captures the mouse. A child that wants no moves or release is not
        // remembered, so onMouseMoved and onMouseUp answer not handled after its press.
        if (result == kMouseEventHandled)
            mouseDownView = child;
        // A nested container has already passed the focus to its own child during the call above;
        // setting it here would take it away again.
        if (pParentFrame != nullptr && !child->isTypeOf("CViewContainer"))
            pParentFrame->setFocusView(child);
        return result;
    }
    return kMouseEventNotHandled;
}

CMouseEventResult CViewContainer::onMouseUp(CPoint& where, const int32_t& buttons)
{
    CView* view = mouseDownView;
    // Cleared before the call, so the press is over for this container whatever the child does in
    // onMouseUp.
    mouseDownView = nullptr;
    if (view == nullptr)
        return kMouseEventNotHandled;
    CPoint local = toLocal(where);
    return view->onMouseUp(local, buttons);
}

CMouseEventResult CViewContainer::onMouseMoved(CPoint& where, const int32_t& buttons)
{
    if (mouseDownView == nullptr)
        return kMouseEventNotHandled;
    CPoint local = toLocal(where);
    // No hit test here: the child keeps getting moves after the pointer has left it.
    return mouseDownView->onMouseMoved(local, buttons);
}

bool CViewContainer::onWheel(const CPoint& where, const float& distance, const int32_t& buttons)
{
    const CPoint local = toLocal(where);
    for (auto it = children.rbegin(); it != children.rend(); ++it)
    {
        CView* child = *it;
        if (child->getMouseEnabled() && child->hitTest(local, buttons) &&
            child->onWheel(local, distance, buttons))
            return true;
    }
    return false;
}

bool CViewContainer::attached(CView* parent)
{
    // The base call comes first, because the children read their frame from this container.
    CView::attached(parent);
    for (CView* child : children)
        child->attached(this);
    return true;
}

bool CViewContainer::removed(CView* parent)
{
    // The reverse order of attached: the children leave while this container still has its frame.
    for (CView* child : children)
        child->removed(this);
    mouseDownView = nullptr;
    return CView::removed(parent);
}

bool CViewContainer::isDirty() const
{
    if (CView::isDirty())
        return true;
    return std::any_of(children.begin(), children.end(),
                       [](const CView* v) { return v->isDirty(); });
}

void CViewContainer::collectDirtyRects(std::vector<CRect>& rects) const
{
    for (const CView* child : children)
    {
        // The qualified call asks for the container's own flag, leaving out its children. A
        // container that is clean itself is searched, so one dirty child adds just its own
        // rectangle; a container that is dirty itself adds its whole rectangle once.
        if (child->isTypeOf("CViewContainer") && !child->CView::isDirty())
            static_cast<const CViewContainer*>(child)->collectDirtyRects(rects);
        else if (child->isDirty())
            rects.push_back(child->getFrameRect());
    }
}

bool CViewContainer::isTypeOf(const char* className) const
{
    return (className != nullptr && std::strcmp(className, "CViewContainer") == 0) ||
           CView::isTypeOf(className);
}
