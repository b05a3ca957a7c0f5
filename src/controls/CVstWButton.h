#pragma once

#include "toolkit/CControl.h"

#include <memory>

class CFrame;

namespace platform
{
class NativeButton;
} // namespace platform

// A native button of the frame's window (push button, check box or radio button, with a
// tooltip) as a control. The window draws it and reports its clicks as commands, which the
// frame forwards; each click toggles the value between 0 and 1 and notifies the listener
// inside an edit gesture, which the listener and the frame hear. The button is shown while the
// control is in a frame and hidden when it is taken out (the control records its parent as
// every view does, so that the frame's removal reaches it). Thread: the editor's.
class CVstWButton : public CControl
{
public:
    enum Type : int32_t
    {
        kPushButton = 0, // shows the value as its pressed state
        kCheckBox = 1,   // shows the value as its mark; not automatic
        kRadioButton = 2,
        kKickButton = 3, // shows nothing of the value
    };

    // caption: 8-bit text of the ANSI code page; tooltip: UTF-8, empty for none. Without a
    // frame window the control carries its value but shows nothing.
    CVstWButton(const CRect& size, CControlListener* listener, CFrame* frame, int32_t tag,
                const char* caption, int32_t type, const char* tooltip);
    ~CVstWButton() override;

    // The window paints the button.
    void draw(CDrawContext* context) override;
    // Only the view's own mark: value changes never make the frame draw under the button.
    bool isDirty() const override { return CView::isDirty(); }
    bool attached(CView* parent) override;
    bool removed(CView* parent) override;
    bool isTypeOf(const char* className) const override;
    // A native button belongs to the window it was made in: it is not copied.
    CView* newCopy() const override { return nullptr; }
    // A click of this button (identifier = tag) toggles and notifies; another notification
    // of it is consumed without effect; other identifiers are passed on.
    int32_t onWindowCommand(const CWindowCommand& command) override;
    // Shows the value truncated to an integer; no listener is told.
    void setValue(float val) override;

    // height: cell height in pixels; width 0: the face's own proportions.
    virtual void setButtonFont(const char* face, int32_t height, int32_t width);
    virtual void setButtonEnabled(bool enabled);
    // Hides the button while the control stays in its frame (it shows only while in one).
    virtual void setButtonVisible(bool visible);

    platform::NativeButton* getNativeButton() const { return window.get(); }
    bool getShowsState() const { return showsState; }
    bool getShowsCheck() const { return showsCheck; }

private:
    void showValue();

    bool showsState = true;
    bool showsCheck = false;
    std::unique_ptr<platform::NativeButton> window;
};
