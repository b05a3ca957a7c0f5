#pragma once

#include "platform/Window.h"
#include "platform/win32/Win32Tooltip.h"

#include <windows.h>

namespace platform::win32
{

class Win32Window;

// A native BUTTON child window (push button, check box or radio button, neither automatic)
// with its tooltip and font. It paints itself and reports its clicks to the frame's window as
// WM_COMMAND with BN_CLICKED; the window forwards them. Its child-window identifier is the
// setup's, cut to 16 bits.
class Win32Button : public NativeButton
{
public:
    Win32Button(Win32Window& window, const ButtonSetup& setup);
    ~Win32Button() override;
    Win32Button(const Win32Button&) = delete;
    Win32Button& operator=(const Win32Button&) = delete;

    bool isValid() const { return button_ != nullptr; }
    HWND handle() const { return button_; }

    void setPressed(bool pressed) override;
    void setChecked(bool checked) override;
    void setEnabled(bool enabled) override;
    void setVisible(bool visible) override;
    void setFont(const std::string& face, int32_t height, int32_t width) override;
    bool isPressed() const override;
    bool isChecked() const override;
    bool isEnabled() const override;
    bool isVisible() const override;

    // The window goes first: the child windows, the tooltip and the font go now.
    void release();

private:
    void repaint();

    Win32Window* window_;
    HWND button_ = nullptr;
    Win32Tooltip tooltip_;
    HFONT font_ = nullptr;
};

} // namespace platform::win32
