#pragma once

#include "platform/Window.h"

#include <windows.h>

namespace platform::win32
{

class Win32Window;

// A native EDIT child window over the content, opened with its text all selected and the
// keyboard focus, which goes back to where it was when the field closes. Enter and the loss
// of the focus accept the text, Escape cancels; closing tells the owner's callback last,
// since the owner may destroy the field from inside it.
class Win32TextEdit : public NativeTextEdit
{
public:
    Win32TextEdit(Win32Window& window, TextEditSetup setup);
    ~Win32TextEdit() override { finish(false, false); }
    Win32TextEdit(const Win32TextEdit&) = delete;
    Win32TextEdit& operator=(const Win32TextEdit&) = delete;

    std::string text() const override;
    void close() override { finish(true, true); }
    bool isOpen() const override { return edit_ != nullptr; }

    HWND handle() const { return edit_; }
    // Closes the field; notify: tell the owner's callback.
    void finish(bool accepted, bool notify);
    // The colours of the field, for the window's WM_CTLCOLOREDIT.
    LRESULT paintColors(HDC dc) const;

private:
    static LRESULT CALLBACK procedure(HWND edit, UINT message, WPARAM wParam, LPARAM lParam);

    Win32Window* window_;
    TextEditSetup setup_;
    HWND edit_ = nullptr;
    WNDPROC editProcedure_ = nullptr;
    HWND previousFocus_ = nullptr;
    HFONT font_ = nullptr;
    HBRUSH back_ = nullptr;
};

} // namespace platform::win32
