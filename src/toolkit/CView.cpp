/*
 * Provides the default behaviour of a view: it draws a background bitmap, declines input, and
 * keeps its links to parent and frame, its dirty flag and its attributes. attached sets the links
 * and removed clears them; invalid has an effect only between the two, because it needs the frame.
 * Positions are relative to the parent, and getFrameRect turns them into frame coordinates by
 * walking up the parents.
 */
#include "toolkit/CView.h"

#include "toolkit/CBitmap.h"
#include "toolkit/CFrame.h"

#include <cstring>

CView::CView(const CRect& size_) : size(size_), mouseableArea(size_) {}

// The copy shares the background bitmap but gets its own attribute bytes. It starts dirty and
// without parent or frame, whatever the state of other.
CView::CView(const CView& other)
    : CReferenceCounter(), size(other.size), mouseableArea(other.mouseableArea),
      pBackground(nullptr), bDirty(true), bMouseEnabled(other.bMouseEnabled),
      bTransparencyEnabled(other.bTransparencyEnabled), attributes_(other.attributes_)
{
    shareReference(pBackground, other.pBackground);
}

CView::~CView()
{
    shareReference(pBackground, nullptr);
}

void CView::drawBitmap(CDrawContext* context, const CBitmap* bitmap, const CRect& rect,
                       const CPoint& offset) const
{
    if (bitmap == nullptr)
        return;
    if (bTransparencyEnabled)
        bitmap->drawTransparent(context, rect, offset);
    else
        bitmap->draw(context, rect, offset);
}

void CView::draw(CDrawContext* context)
{
    drawBitmap(context, pBackground, size);
    setDirty(false);
}

// The base ignores the update rectangle and draws everything, leaving it to the context's clip to
// limit the output.
void CView::drawRect(CDrawContext* context, const CRect&)
{
    draw(context);
}

CMouseEventResult CView::onMouseDown(CPoint&, const int32_t&)
{
    return kMouseEventNotImplemented;
}

CMouseEventResult CView::onMouseUp(CPoint&, const int32_t&)
{
    return kMouseEventNotImplemented;
}

CMouseEventResult CView::onMouseMoved(CPoint&, const int32_t&)
{
    return kMouseEventNotImplemented;
}

CMouseEventResult CView::onMouseEntered(CPoint&, const int32_t&)
{
    return kMouseEventNotImplemented;
}

CMouseEventResult CView::onMouseExited(CPoint&, const int32_t&)
{
    return kMouseEventNotImplemented;
}

bool CView::onWheel(const CPoint&, const float&, const int32_t&)
{
    return false;
}

int32_t CView::onKeyDown(CKeyCode&)
{
    return -1;
}

int32_t CView::onKeyUp(CKeyCode&)
{
    return -1;
}

int32_t CView::onWindowCommand(const CWindowCommand&)
{
    return kCommandNotHandled;
}

bool CView::hitTest(const CPoint& where, const int32_t)
{
    return mouseableArea.pointInside(where);
}

bool CView::attached(CView* parent)
{
    pParentView = parent;
    // The frame is taken from the parent, so a container has to be attached itself before it
    // attaches its children.
    pParentFrame = parent != nullptr ? parent->getFrame() : nullptr;
    return true;
}

bool CView::removed(CView*)
{
    // The frame is told first, as the pointer to it is gone afterwards.
    if (pParentFrame != nullptr)
        pParentFrame->viewRemoved(this);
    pParentView = nullptr;
    pParentFrame = nullptr;
    return true;
}

void CView::setDirty(const bool val)
{
    bDirty = val;
}

void CView::invalid()
{
    if (pParentFrame != nullptr)
        pParentFrame->invalidRect(getFrameRect());
}

void CView::setViewSize(const CRect& rect, bool invalidate)
{
    // Invalidated before and after the change, so that both the area left behind and the new one
    // are drawn.
    if (invalidate)
        invalid();
    size = rect;
    if (invalidate)
        invalid();
}

CPoint CView::localToFrame(const CPoint& point) const
{
    CPoint p = point;
    // The view's own size is not added, since point is already in the parent's coordinates. A
    // point (5, 5) in a container at (100, 50) of the frame becomes (105, 55).
    for (const CView* v = pParentView; v != nullptr && v != pParentFrame; v = v->pParentView)
        p.offset(v->size.left, v->size.top);
    return p;
}

CRect CView::getFrameRect() const
{
    const CPoint topLeft = localToFrame(size.getTopLeft());
    return CRect(topLeft, size.width(), size.height());
}

void CView::setBackground(CBitmap* background)
{
    shareReference(pBackground, background);
    setDirty();
}

bool CView::setAttribute(uint32_t id, int32_t bytes, const void* data)
{
    // Null data is accepted with zero bytes; that stores an empty attribute, which getAttribute
    // finds although its size is 0, as for a missing one.
    if (bytes < 0 || (data == nullptr && bytes > 0))
        return false;
    const auto* p = static_cast<const unsigned char*>(data);
    attributes_[id].assign(p, p + bytes);
    return true;
}

int32_t CView::getAttributeSize(uint32_t id) const
{
    const auto it = attributes_.find(id);
    return it == attributes_.end() ? 0 : static_cast<int32_t>(it->second.size());
}

bool CView::getAttribute(uint32_t id, int32_t bytes, void* data, int32_t& outSize) const
{
    const auto it = attributes_.find(id);
    if (it == attributes_.end())
        return false;
    // Set before the check, so a caller whose buffer is too small learns the size needed. For a
    // missing attribute outSize is left untouched.
    outSize = static_cast<int32_t>(it->second.size());
    if (outSize > bytes || (data == nullptr && outSize > 0))
        return false;
    if (outSize > 0)
        std::memcpy(data, it->second.data(), it->second.size());
    return true;
}

bool CView::removeAttribute(uint32_t id)
{
    return attributes_.erase(id) > 0;
}

bool CView::isTypeOf(const char* className) const
{
    return className != nullptr && std::strcmp(className, "CView") == 0;
}
