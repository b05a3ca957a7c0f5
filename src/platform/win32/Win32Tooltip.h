#pragma once

#include <windows.h>

#include <string>

namespace platform::win32
{

// A tooltip window of the common controls with one tool. The tool record is registered with
// the size the loaded library's version asks for; when that size is 0 or the registration
// fails, the tooltip window is destroyed again and the tooltip shows nothing.
class Win32Tooltip
{
public:
    // A tooltip that the controls show by themselves while the pointer rests on tool (text:
    // UTF-8, at most 512 UTF-16 units are kept by the caller).
    static Win32Tooltip forTool(HWND tool, const std::string& text);
    // A tooltip of owner that shows where and when it is told (track()).
    static Win32Tooltip tracking(HWND owner);

    Win32Tooltip() = default;
    ~Win32Tooltip();
    Win32Tooltip(Win32Tooltip&& other) noexcept;
    Win32Tooltip& operator=(Win32Tooltip&& other) noexcept;
    Win32Tooltip(const Win32Tooltip&) = delete;
    Win32Tooltip& operator=(const Win32Tooltip&) = delete;

    bool isValid() const { return window_ != nullptr; }
    HWND handle() const { return window_; }
    // Shows text (UTF-8, lines split at line feeds) with its top-left corner at the screen
    // point (x, y).
    void track(int32_t x, int32_t y, const std::string& text);
    void hide();

private:
    Win32Tooltip(HWND window, HWND tool, UINT_PTR id) : window_(window), tool_(tool), id_(id) {}
    static Win32Tooltip make(HWND owner, HWND tool, UINT flags, const std::wstring& text);

    HWND window_ = nullptr;
    HWND tool_ = nullptr;
    UINT_PTR id_ = 0;
};

} // namespace platform::win32
