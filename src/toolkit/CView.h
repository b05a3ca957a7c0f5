#pragma once

#include "toolkit/CKeyCode.h"
#include "toolkit/CRect.h"
#include "toolkit/CReferenceCounter.h"

#include <cstdint>
#include <map>
#include <vector>

class CBitmap;
class CDrawContext;
class CFrame;

// Mouse buttons and modifier keys held during a mouse event (a bit set).
enum CButtonState : int32_t
{
    kLButton = 1 << 0,
    kMButton = 1 << 1,
    kRButton = 1 << 2,
    kShift = 1 << 3,
    kControl = 1 << 4,
    kAlt = 1 << 5,
};

enum CMouseEventResult : int32_t
{
    kMouseEventNotImplemented = 0,
    kMouseEventHandled = 1,
    kMouseEventNotHandled = 2,
    // The press was used; no moves or release are wanted for it.
    kMouseDownEventHandledButDontNeedMovedOrUpEvents = 3,
};

// A child window's notification, as the frame forwards it to its views: the child's
// identifier (16 bits) and the notification code (0: clicked).
struct CWindowCommand
{
    int32_t identifier = 0;
    int32_t notification = 0;
};
// What onWindowCommand answers: the command was used (the frame stops forwarding it), or
// not (the frame goes on with the next view).
inline constexpr int32_t kCommandHandled = 0;
inline constexpr int32_t kCommandNotHandled = 1;

// Attribute ids of the named attribute store.
inline constexpr uint32_t kCViewTooltipAttribute = 0x63767474; // 'cvtt': UTF-8, zero-terminated

// A rectangle of the frame that draws itself and takes input. Its size is in its parent
// container's coordinates; mouse positions reach it in the same coordinates. The frame owns
// the views added to it (reference counted: removal with release calls forget()).
// Thread: the editor's.
class CView : public CReferenceCounter
{
public:
    explicit CView(const CRect& size);
    CView(const CView& other);
    ~CView() override;

    // Draws the whole view; the frame calls it for dirty views and exposed areas, with the
    // clip set to what needs drawing. The base draws the background bitmap.
    virtual void draw(CDrawContext* context);
    virtual void drawRect(CDrawContext* context, const CRect& updateRect);

    virtual CMouseEventResult onMouseDown(CPoint& where, const int32_t& buttons);
    virtual CMouseEventResult onMouseUp(CPoint& where, const int32_t& buttons);
    virtual CMouseEventResult onMouseMoved(CPoint& where, const int32_t& buttons);
    virtual CMouseEventResult onMouseEntered(CPoint& where, const int32_t& buttons);
    virtual CMouseEventResult onMouseExited(CPoint& where, const int32_t& buttons);
    // distance: wheel steps, positive away from the user. Answers whether it was used.
    virtual bool onWheel(const CPoint& where, const float& distance, const int32_t& buttons);
    // Answer 1 when the key was used, -1 when not.
    virtual int32_t onKeyDown(CKeyCode& keyCode);
    virtual int32_t onKeyUp(CKeyCode& keyCode);
    // A child window's command, as the frame forwards it; kCommandNotHandled by default.
    virtual int32_t onWindowCommand(const CWindowCommand& command);

    // Whether where (parent coordinates) lies in the mouse area.
    virtual bool hitTest(const CPoint& where, const int32_t buttons = -1);

    // Attached to a parent (the frame or a container inside it) and removed from it.
    virtual bool attached(CView* parent);
    virtual bool removed(CView* parent);
    bool isAttached() const { return pParentFrame != nullptr; }
    CView* getParentView() const { return pParentView; }
    CFrame* getFrame() const { return pParentFrame; }

    // A dirty view is drawn at the frame's next idle.
    virtual void setDirty(const bool val = true);
    virtual bool isDirty() const { return bDirty; }
    // Asks the frame to draw the view's rectangle at its next idle.
    virtual void invalid();

    virtual void setMouseEnabled(const bool enable = true) { bMouseEnabled = enable; }
    virtual bool getMouseEnabled() const { return bMouseEnabled; }
    virtual void setTransparency(bool val) { bTransparencyEnabled = val; }
    virtual bool getTransparency() const { return bTransparencyEnabled; }
    virtual void setMouseableArea(const CRect& rect) { mouseableArea = rect; }
    const CRect& getMouseableArea() const { return mouseableArea; }
    virtual void setViewSize(const CRect& rect, bool invalidate = true);
    const CRect& getViewSize() const { return size; }
    int32_t getWidth() const { return size.width(); }
    int32_t getHeight() const { return size.height(); }
    // The view's rectangle in the frame's coordinates.
    CRect getFrameRect() const;
    // A point of the parent's coordinates in the frame's coordinates.
    CPoint localToFrame(const CPoint& point) const;

    virtual void setBackground(CBitmap* background);
    CBitmap* getBackground() const { return pBackground; }

    // The named attribute store: bytes by id.
    bool setAttribute(uint32_t id, int32_t bytes, const void* data);
    int32_t getAttributeSize(uint32_t id) const;
    // Copies the attribute into data (at most bytes); answers false when it is missing or
    // larger than bytes. outSize: the attribute's size.
    bool getAttribute(uint32_t id, int32_t bytes, void* data, int32_t& outSize) const;
    bool removeAttribute(uint32_t id);

    // Whether the view is of that class or derives from it, by class name.
    virtual bool isTypeOf(const char* className) const;
    // A copy of the view, not attached, with a reference count of 1.
    virtual CView* newCopy() const { return new CView(*this); }

protected:
    // Draws the part of bitmap from offset on into rect: transparently while the view's
    // transparency is on, plainly otherwise. A null bitmap draws nothing.
    void drawBitmap(CDrawContext* context, const CBitmap* bitmap, const CRect& rect,
                    const CPoint& offset = {0, 0}) const;

    CRect size;
    CRect mouseableArea;
    CFrame* pParentFrame = nullptr;
    CView* pParentView = nullptr;
    CBitmap* pBackground = nullptr;
    bool bDirty = true;
    bool bMouseEnabled = true;
    bool bTransparencyEnabled = false;

private:
    std::map<uint32_t, std::vector<unsigned char>> attributes_;
};
