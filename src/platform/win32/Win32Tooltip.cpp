/*
 * Owns a native tooltip window that serves a single tool. make() builds both kinds: forTool()
 * gives one that watches the tool's mouse messages by itself, while tracking() gives one that
 * stays hidden until track() places and shows it and hide() takes it away. Ownership of the window
 * moves with the object; an empty tooltip has a null window, and track() and hide() then do
 * nothing.
 */
#include "platform/win32/Win32Tooltip.h"

#include "platform/CommonControls.h"
#include "platform/win32/ModuleInstance.h"
#include "platform/win32/WideText.h"

#include <commctrl.h>

#include <utility>

namespace platform::win32
{

namespace
{

// Wide enough for every tooltip of the editor; a line feed breaks a line only once a width
// is set.
constexpr LPARAM kMaxTipWidth = 600;

// The control finds a tool by hwnd and uId together, so later records must repeat the pair used
// when the tool was added.
TTTOOLINFOW toolRecord(HWND tool, UINT_PTR id, UINT flags, int32_t size)
{
    TTTOOLINFOW ti{};
    ti.cbSize = static_cast<UINT>(size);
    ti.uFlags = flags;
    ti.hwnd = tool;
    ti.uId = id;
    ti.hinst = moduleInstance();
    return ti;
}

} // namespace

Win32Tooltip Win32Tooltip::make(HWND owner, HWND tool, UINT flags, const std::wstring& text)
{
    const int32_t size = tooltipRecordSize(commonControlsVersion());
    static_assert(sizeof(TTTOOLINFOW) == 72, "the version-6 record");
    // The structure has 72 bytes, so a larger size would claim memory beyond it; such a size, or
    // one of 0 or less, gives an empty tooltip.
    if (size <= 0 || size > static_cast<int32_t>(sizeof(TTTOOLINFOW)))
        return {};
    const HWND window = CreateWindowExW(
        0, TOOLTIPS_CLASSW, L"", WS_POPUP | TTS_NOPREFIX | TTS_ALWAYSTIP, CW_USEDEFAULT,
        CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, owner, nullptr, moduleInstance(), nullptr);
    if (window == nullptr)
        return {};
    TTTOOLINFOW ti = toolRecord(tool, 0, flags, size);
    GetClientRect(tool, &ti.rect);
    // lpszText takes a writable pointer, so the constant text is copied first.
    std::wstring copy = text;
    ti.lpszText = copy.data();
    if (SendMessageW(window, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&ti)) == FALSE)
    {
        // No object owns the window yet, so it has to be destroyed by hand here.
        DestroyWindow(window);
        return {};
    }
    SendMessageW(window, TTM_SETMAXTIPWIDTH, 0, kMaxTipWidth);
    return Win32Tooltip(window, tool, 0);
}

Win32Tooltip Win32Tooltip::forTool(HWND tool, const std::string& text)
{
    // The tool's area is its client area, so the tooltip shows wherever the pointer rests on
    // the button, whatever its size.
    return make(nullptr, tool, TTF_SUBCLASS, toWide(text));
}

Win32Tooltip Win32Tooltip::tracking(HWND owner)
{
    return make(owner, owner, TTF_TRACK | TTF_ABSOLUTE, L"");
}

Win32Tooltip::~Win32Tooltip()
{
    if (window_ != nullptr)
        DestroyWindow(window_);
}

// Nulling the source's window keeps its destructor from destroying the one now held here.
Win32Tooltip::Win32Tooltip(Win32Tooltip&& other) noexcept
    : window_(std::exchange(other.window_, nullptr)), tool_(other.tool_), id_(other.id_)
{
}

Win32Tooltip& Win32Tooltip::operator=(Win32Tooltip&& other) noexcept
{
    // Without this test a self-assignment would destroy the very window it is meant to keep.
    if (this != &other)
    {
        if (window_ != nullptr)
            DestroyWindow(window_);
        window_ = std::exchange(other.window_, nullptr);
        tool_ = other.tool_;
        id_ = other.id_;
    }
    return *this;
}

void Win32Tooltip::track(int32_t x, int32_t y, const std::string& text)
{
    if (window_ == nullptr)
        return;
    const int32_t size = tooltipRecordSize(commonControlsVersion());
    TTTOOLINFOW ti = toolRecord(tool_, id_, TTF_TRACK | TTF_ABSOLUTE, size);
    std::wstring wide = toWide(text);
    ti.lpszText = wide.data();
    // Text and position go in before the activation, so the tip does not appear with old content
    // or at an old place.
    SendMessageW(window_, TTM_UPDATETIPTEXTW, 0, reinterpret_cast<LPARAM>(&ti));
    // TTF_ABSOLUTE puts the tip exactly at these screen coordinates. Each is cut to 16 bits, so x
    // = -5 travels as 0xFFFB.
    SendMessageW(window_, TTM_TRACKPOSITION, 0, MAKELPARAM(x, y));
    SendMessageW(window_, TTM_TRACKACTIVATE, TRUE, reinterpret_cast<LPARAM>(&ti));
}

void Win32Tooltip::hide()
{
    if (window_ == nullptr)
        return;
    const int32_t size = tooltipRecordSize(commonControlsVersion());
    // Size, tool and id are enough to name the tip to hide; no text is needed.
    TTTOOLINFOW ti = toolRecord(tool_, id_, TTF_TRACK | TTF_ABSOLUTE, size);
    SendMessageW(window_, TTM_TRACKACTIVATE, FALSE, reinterpret_cast<LPARAM>(&ti));
}

} // namespace platform::win32
