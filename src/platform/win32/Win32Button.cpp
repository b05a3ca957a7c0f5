/*
 * Wraps a native BUTTON control and keeps no copy of its state: the setters send messages to the
 * control and the getters ask it back. Both check for a null handle first, which covers a failed
 * creation as well as a released button. Teardown can start from either side: the destructor tells
 * the window, while release() drops the window pointer so that a later destructor does not call
 * back.
 */
#include "platform/win32/Win32Button.h"

#include "platform/win32/ModuleInstance.h"
#include "platform/win32/WideText.h"
#include "platform/win32/Win32Window.h"

namespace platform::win32
{

namespace
{

DWORD styleOf(ButtonKind kind)
{
    switch (kind)
    {
    case ButtonKind::checkBox:
        // With the non-automatic styles a click leaves the mark alone; setChecked() changes it.
        return BS_CHECKBOX;
    case ButtonKind::radio:
        return BS_RADIOBUTTON;
    case ButtonKind::push:
        break;
    }
    return BS_PUSHBUTTON;
}

} // namespace

Win32Button::Win32Button(Win32Window& window, const ButtonSetup& setup) : window_(&window)
{
    const IntRect& r = setup.rect;
    // For a child window the menu argument carries the control identifier, here cut to 16 bits:
    // 0x12345 becomes 0x2345.
    button_ = CreateWindowExW(
        0, L"BUTTON", toWide(setup.caption).c_str(), WS_CHILD | WS_VISIBLE | styleOf(setup.kind),
        r.left, r.top, r.width(), r.height(), window.handle(),
        reinterpret_cast<HMENU>(static_cast<UINT_PTR>(setup.identifier & 0xffff)), moduleInstance(),
        nullptr);
    if (button_ != nullptr && !setup.tooltip.empty())
        tooltip_ = Win32Tooltip::forTool(button_, setup.tooltip);
}

Win32Button::~Win32Button()
{
    if (window_ != nullptr)
        window_->buttonGone(this);
    release();
}

// A second call finds null handles and does nothing, so the destructor may follow it. The tooltip
// goes before the button it is attached to, the font after the button that draws with it.
void Win32Button::release()
{
    window_ = nullptr;
    tooltip_ = Win32Tooltip();
    if (button_ != nullptr)
        DestroyWindow(button_);
    button_ = nullptr;
    if (font_ != nullptr)
        DeleteObject(font_);
    font_ = nullptr;
}

void Win32Button::repaint()
{
    InvalidateRect(button_, nullptr, TRUE);
    // Paints before returning instead of waiting for the message loop to become idle.
    UpdateWindow(button_);
}

void Win32Button::setPressed(bool pressed)
{
    if (button_ == nullptr)
        return;
    SendMessageW(button_, BM_SETSTATE, pressed ? TRUE : FALSE, 0);
    repaint();
}

void Win32Button::setChecked(bool checked)
{
    if (button_ == nullptr)
        return;
    SendMessageW(button_, BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
    repaint();
}

void Win32Button::setEnabled(bool enabled)
{
    if (button_ != nullptr)
        EnableWindow(button_, enabled ? TRUE : FALSE);
}

void Win32Button::setVisible(bool visible)
{
    if (button_ != nullptr)
        ShowWindow(button_, visible ? SW_SHOW : SW_HIDE);
}

void Win32Button::setFont(const std::string& face, int32_t height, int32_t width)
{
    if (button_ == nullptr)
        return;
    // A logical font: a positive height is the cell height, width 0 the face's own.
    const HFONT font = CreateFontW(height, width, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE,
                                   DEFAULT_CHARSET, 0, 0, 0, 0, toWide(face).c_str());
    if (font == nullptr)
        return;
    // The control does not copy the font, so it must switch to the new one before the old handle
    // is deleted.
    SendMessageW(button_, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
    if (font_ != nullptr)
        DeleteObject(font_);
    font_ = font;
}

bool Win32Button::isPressed() const
{
    // The answer combines several state flags, so the pushed bit is tested alone.
    return button_ != nullptr && (SendMessageW(button_, BM_GETSTATE, 0, 0) & BST_PUSHED) != 0;
}

bool Win32Button::isChecked() const
{
    return button_ != nullptr && SendMessageW(button_, BM_GETCHECK, 0, 0) == BST_CHECKED;
}

bool Win32Button::isEnabled() const
{
    return button_ != nullptr && IsWindowEnabled(button_) != FALSE;
}

bool Win32Button::isVisible() const
{
    // The button's own mark, whether or not the host shows the window it is in.
    return button_ != nullptr && (GetWindowLongPtrW(button_, GWL_STYLE) & WS_VISIBLE) != 0;
}

} // namespace platform::win32
