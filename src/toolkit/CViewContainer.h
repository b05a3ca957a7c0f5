#pragma once

#include "toolkit/CColor.h"
#include "toolkit/CView.h"

#include <vector>

// A view holding child views in its own coordinates (its top-left corner is their origin).
// It draws its background (bitmap or colour) and then the children in the order added; the
// mouse goes to the topmost child under it that takes it.
class CViewContainer : public CView
{
public:
    // frame: the frame it is made for; it joins it only when added to it (or to a container
    // inside it), like any view.
    CViewContainer(const CRect& size, CFrame* frame, CBitmap* background = nullptr);
    // Copies the children too.
    CViewContainer(const CViewContainer& other);
    ~CViewContainer() override;

    // Takes over the caller's reference.
    virtual bool addView(CView* view);
    virtual bool addView(CView* view, const CRect& mouseableArea, bool mouseEnabled = true);
    // withForget: release the view (forget()); without, the caller keeps it alive.
    virtual bool removeView(CView* view, const bool& withForget = true);
    virtual bool removeAll(const bool& withForget = true);
    virtual bool isChild(CView* view) const;
    int32_t getNbViews() const { return static_cast<int32_t>(children.size()); }
    CView* getView(int32_t index) const;
    // The topmost child under where (this container's parent's coordinates); deep: descend
    // into child containers.
    CView* getViewAt(const CPoint& where, bool deep = false) const;

    virtual void setBackgroundColor(const CColor& color);
    const CColor& getBackgroundColor() const { return backgroundColor; }
    virtual void setBackgroundOffset(const CPoint& offset);
    const CPoint& getBackgroundOffset() const { return backgroundOffset; }

    void draw(CDrawContext* context) override;
    void drawRect(CDrawContext* context, const CRect& updateRect) override;
    CMouseEventResult onMouseDown(CPoint& where, const int32_t& buttons) override;
    CMouseEventResult onMouseUp(CPoint& where, const int32_t& buttons) override;
    CMouseEventResult onMouseMoved(CPoint& where, const int32_t& buttons) override;
    bool onWheel(const CPoint& where, const float& distance, const int32_t& buttons) override;
    bool attached(CView* parent) override;
    bool removed(CView* parent) override;
    bool isDirty() const override;
    bool isTypeOf(const char* className) const override;
    CView* newCopy() const override { return new CViewContainer(*this); }

    // Adds the frame rectangles of the dirty views inside to rects.
    void collectDirtyRects(std::vector<CRect>& rects) const;

protected:
    void drawBackgroundRect(CDrawContext* context, const CRect& updateRect);
    void drawChildren(CDrawContext* context, const CRect& updateRect);
    CPoint toLocal(const CPoint& where) const;

    std::vector<CView*> children;
    CColor backgroundColor = kBlackCColor;
    CPoint backgroundOffset;
    // The view that took the last press; it gets the moves and the release.
    CView* mouseDownView = nullptr;
};
