#pragma once

#include "platform/Window.h"
#include "platform/win32/Win32Tooltip.h"

#include <windows.h>

#include <vector>

namespace platform::win32
{

class Win32Button;
class Win32TextEdit;

// The frame's window: a child of the host's HWND of our own window class. The frame draws
// into a 32-bit top-down DIB section (premultiplied, blue in the lowest byte, as the toolkit
// lays out pixels), which WM_PAINT copies to the screen; mouse, wheel and key messages become
// the listener's events, with the mouse captured while a button is held; native BUTTON and
// EDIT children and a tracking tooltip serve the toolkit. The host's message loop delivers
// our messages; a timer gives the frame idle time between the host's idle calls.
// Thread: the editor's (the thread that made the window).
class Win32Window : public Window
{
public:
    // nullptr when parent is no window or no window can be made.
    static std::unique_ptr<Win32Window> create(HWND parent, int32_t width, int32_t height);
    ~Win32Window() override;
    Win32Window(const Win32Window&) = delete;
    Win32Window& operator=(const Win32Window&) = delete;

    void setListener(WindowListener* listener) override { listener_ = listener; }
    int32_t width() const override { return width_; }
    int32_t height() const override { return height_; }
    void resize(int32_t width, int32_t height) override;
    PixelBuffer content() override;
    void contentChanged(const IntRect& rect) override;
    // The host's message loop delivers our messages; nothing waits here.
    void pumpEvents() override {}
    uint32_t nowMs() const override { return GetTickCount(); }
    std::unique_ptr<NativeButton> createButton(const ButtonSetup& setup) override;
    std::unique_ptr<NativeTextEdit> openTextEdit(TextEditSetup setup) override;
    void showTooltip(int32_t x, int32_t y, const std::string& text) override;
    void hideTooltip() override;
    bool isTooltipShown() const override { return tooltipShown_; }
    std::string tooltipText() const override { return tooltipShown_ ? tooltipText_ : ""; }
    uintptr_t systemHandle() const override { return reinterpret_cast<uintptr_t>(window_); }

    HWND handle() const { return window_; }
    bool isTextEditOpen() const { return field_ != nullptr; }

    // A child that goes before the window tells it.
    void buttonGone(Win32Button* button);
    void fieldGone(Win32TextEdit* field);

private:
    Win32Window() = default;
    static LRESULT CALLBACK procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT handle(UINT message, WPARAM wParam, LPARAM lParam);
    bool makeContent(int32_t width, int32_t height);
    void freeContent();
    void paint();
    void mouseDown(int32_t bit, WPARAM wParam, LPARAM lParam);
    void mouseUp(int32_t bit, WPARAM wParam, LPARAM lParam);
    void command(WPARAM wParam, LPARAM lParam);
    // A WM_CHAR: answers whether the listener used it.
    bool character(WPARAM wParam);
    void releaseChildren();

    HWND window_ = nullptr;
    bool classAcquired_ = false;
    int32_t width_ = 0;
    int32_t height_ = 0;
    WindowListener* listener_ = nullptr;
    HDC memory_ = nullptr;
    HBITMAP bitmap_ = nullptr;
    HGDIOBJ previousBitmap_ = nullptr;
    unsigned char* pixels_ = nullptr;
    std::vector<Win32Button*> buttons_;
    Win32TextEdit* field_ = nullptr;
    Win32Tooltip tooltip_;
    bool tooltipShown_ = false;
    std::string tooltipText_;
    bool trackingLeave_ = false;
    wchar_t highSurrogate_ = 0;
};

} // namespace platform::win32
