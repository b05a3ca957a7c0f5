#pragma once

#include "toolkit/CViewContainer.h"

#include <memory>
#include <vector>

namespace platform
{
class Window;
class WindowFactory;
} // namespace platform

class CTooltipSupport;
class DrawSession;
class VSTGUIEditorInterface;

// The root view: it lives in a window made as a child of the host's parent window, holds
// the editor's views, draws what is dirty during the editor's idle and routes the window's
// input to its views. Its coordinates are the window's pixels. Thread: the editor's.
class CFrame : public CViewContainer
{
public:
    // systemWindow: the host's parent window (an X11 Window id on Linux, an HWND on Windows);
    // windows: the back end that makes the frame's window in it.
    CFrame(const CRect& size, void* systemWindow, VSTGUIEditorInterface* editor,
           platform::WindowFactory& windows);
    ~CFrame() override;

    // Whether the window could be made; a frame without one holds views but shows nothing.
    bool isOpen() const { return window_ != nullptr; }
    platform::Window* getPlatformWindow() const { return window_.get(); }
    VSTGUIEditorInterface* getEditor() const { return pEditor; }

    // From the editor's idle: delivers the window's pending events, shows due tooltips and
    // draws every dirty view and invalidated area into the window. Never waits.
    void idle();
    // Draws the rectangle now (frame coordinates) and shows it.
    void redrawRect(const CRect& rect);
    // Asks for rect to be drawn at the next idle.
    void invalidRect(const CRect& rect);

    bool setSize(int32_t width, int32_t height);

    // The modal view is drawn over everything and takes all mouse input; a second one is
    // refused while one is set. nullptr clears it (without releasing it).
    bool setModalView(CView* view);
    CView* getModalView() const { return pModalView; }

    // Edit gestures of the controls, passed on to the editor.
    void beginEdit(int32_t index);
    void endEdit(int32_t index);
    // kCircularMode or kLinearMode: the editor's, else the module-wide one.
    int32_t getKnobMode() const;

    // The view keys go to: the one that last took a press.
    void setFocusView(CView* view) { pFocusView = view; }
    CView* getFocusView() const { return pFocusView; }

    // Shares the tooltip support (remember()); nullptr removes it.
    void setTooltipSupport(CTooltipSupport* support);
    CTooltipSupport* getTooltipSupport() const { return pTooltipSupport; }

    // Forwards a child window's command to the direct child views that take mouse input, in
    // the order they were added, until one answers kCommandHandled.
    int32_t onWindowCommand(const CWindowCommand& command) override;

    void drawRect(CDrawContext* context, const CRect& updateRect) override;
    CMouseEventResult onMouseDown(CPoint& where, const int32_t& buttons) override;
    CMouseEventResult onMouseUp(CPoint& where, const int32_t& buttons) override;
    CMouseEventResult onMouseMoved(CPoint& where, const int32_t& buttons) override;
    bool onWheel(const CPoint& where, const float& distance, const int32_t& buttons) override;
    int32_t onKeyDown(CKeyCode& keyCode) override;
    int32_t onKeyUp(CKeyCode& keyCode) override;
    bool isTypeOf(const char* className) const override;
    // Frames are not copied.
    CView* newCopy() const override { return nullptr; }

    // A view inside is leaving the frame: forget every reference to it.
    void viewRemoved(CView* view);
    // The mouse left the window.
    void mouseExited();

private:
    class WindowEvents;

    void updateMouseOver(const CPoint& where, int32_t buttons);
    CView* viewUnder(const CPoint& where) const;

    // Keeps the drawing back end started while the frame lives; gone last.
    std::unique_ptr<DrawSession> drawSession_;
    VSTGUIEditorInterface* pEditor;
    CView* pModalView = nullptr;
    CView* pFocusView = nullptr;
    CView* pMouseOverView = nullptr;
    CTooltipSupport* pTooltipSupport = nullptr;
    std::vector<CRect> invalidRects_;
    std::unique_ptr<WindowEvents> events_;
    std::unique_ptr<platform::Window> window_;
};
