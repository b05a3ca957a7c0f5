/*
 * Runs a one-line edit field by replacing the control's window procedure and leading each way of
 * closing into finish(). The constructor creates the control, sets its font and colours, installs
 * the procedure and takes the focus last. Enter, Escape, focus loss, close() and the destructor
 * then end in finish(), where the first call wins because it empties edit_. A pointer in the
 * control's user data leads from a message back to its object.
 */
#include "platform/win32/Win32TextEdit.h"

#include "platform/win32/ModuleInstance.h"
#include "platform/win32/WideText.h"
#include "platform/win32/Win32Window.h"

#include <utility>

namespace platform::win32
{

namespace
{

// COLORREF keeps red in the low byte, so the channels swap places and alpha is dropped: 0xFF102030
// becomes 0x00302010.
COLORREF colorRef(uint32_t argb)
{
    return RGB((argb >> 16) & 0xff, (argb >> 8) & 0xff, argb & 0xff);
}

std::wstring windowText(HWND window)
{
    const int length = GetWindowTextLengthW(window);
    // The extra unit holds the terminator that GetWindowTextW writes, and the resize drops it
    // again: "abc" needs a buffer of 4 and ends with length 3.
    std::wstring text(static_cast<std::size_t>(length > 0 ? length : 0) + 1, L'\0');
    const int read = GetWindowTextW(window, text.data(), static_cast<int>(text.size()));
    text.resize(static_cast<std::size_t>(read > 0 ? read : 0));
    return text;
}

} // namespace

Win32TextEdit::Win32TextEdit(Win32Window& window, TextEditSetup setup)
    : window_(&window), setup_(std::move(setup))
{
    const IntRect& r = setup_.rect;
    edit_ = CreateWindowExW(
        0, L"EDIT", toWide(setup_.text).c_str(), WS_CHILD | WS_VISIBLE | ES_LEFT | ES_AUTOHSCROLL,
        r.left, r.top, r.width(), r.height(), window.handle(), nullptr, moduleInstance(), nullptr);
    if (edit_ == nullptr)
        return;
    // The toolkit's font size is the em height in pixels: a negative logical height.
    font_ = CreateFontW(-setup_.fontSize, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                        0, 0, 0, 0, toWide(setup_.fontFace).c_str());
    if (font_ != nullptr)
        SendMessageW(edit_, WM_SETFONT, reinterpret_cast<WPARAM>(font_), FALSE);
    back_ = CreateSolidBrush(colorRef(setup_.backColor));
    // Must be stored before the procedure is swapped in, since the procedure dereferences it on
    // every message.
    SetWindowLongPtrW(edit_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    editProcedure_ = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(edit_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&procedure)));
    SendMessageW(edit_, EM_SETSEL, 0, -1);
    previousFocus_ = SetFocus(edit_);
}

std::string Win32TextEdit::text() const
{
    return edit_ != nullptr ? fromWide(windowText(edit_)) : std::string();
}

// The returned brush still belongs to the field; finish() deletes it after the control is
// destroyed.
LRESULT Win32TextEdit::paintColors(HDC dc) const
{
    SetTextColor(dc, colorRef(setup_.fontColor));
    SetBkColor(dc, colorRef(setup_.backColor));
    return reinterpret_cast<LRESULT>(back_);
}

void Win32TextEdit::finish(bool accepted, bool notify)
{
    if (edit_ == nullptr)
        return;
    // With edit_ emptied first, a nested call, such as one caused by a focus change, returns at
    // once.
    const HWND edit = std::exchange(edit_, nullptr);
    const std::string text = fromWide(windowText(edit));
    if (window_ != nullptr)
        window_->fieldGone(this);
    window_ = nullptr;
    // Our procedure lets go first: the messages of the destruction (the loss of the focus
    // among them) go to the control's own.
    SetWindowLongPtrW(edit, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(editProcedure_));
    // The focus is handed back only while the field still holds it; if the user moved to another
    // window, that one keeps it. The earlier holder may have been destroyed meanwhile, hence
    // IsWindow.
    if (GetFocus() == edit)
        SetFocus(previousFocus_ != nullptr && IsWindow(previousFocus_) ? previousFocus_ : nullptr);
    DestroyWindow(edit);
    if (font_ != nullptr)
        DeleteObject(font_);
    font_ = nullptr;
    if (back_ != nullptr)
        DeleteObject(back_);
    back_ = nullptr;
    // Moved to a local because the callback may destroy this object and setup_ with it.
    auto onClose = std::move(setup_.onClose);
    if (notify && onClose)
        onClose(text, accepted);
}

LRESULT CALLBACK Win32TextEdit::procedure(HWND edit, UINT message, WPARAM wParam, LPARAM lParam)
{
    auto* self = reinterpret_cast<Win32TextEdit*>(GetWindowLongPtrW(edit, GWLP_USERDATA));
    const WNDPROC original = self->editProcedure_;
    switch (message)
    {
    case WM_GETDLGCODE:
        // Enter and Escape are the field's, not a dialog's.
        return DLGC_WANTALLKEYS | CallWindowProcW(original, edit, message, wParam, lParam);
    case WM_KEYDOWN:
        if (wParam == VK_RETURN || wParam == VK_ESCAPE)
        {
            // The field and its owner may be gone after this: nothing of self is touched.
            self->finish(wParam == VK_RETURN, true);
            return 0;
        }
        break;
    case WM_CHAR:
        // Their characters would only beep.
        if (wParam == L'\r' || wParam == 0x1b)
            return 0;
        break;
    case WM_KILLFOCUS:
    {
        // The control handles the loss while it still exists. finish() then destroys it, and after
        // that just the local result is used.
        const LRESULT result = CallWindowProcW(original, edit, message, wParam, lParam);
        self->finish(true, true);
        return result;
    }
    default:
        break;
    }
    return CallWindowProcW(original, edit, message, wParam, lParam);
}

} // namespace platform::win32
