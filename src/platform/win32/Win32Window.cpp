/*
 * Shows a frame inside the host's window from a DIB section that the frame itself writes to.
 * Drawing goes content(), then contentChanged(), then WM_PAINT, where paint() copies the touched
 * part from the memory DC. Messages enter at procedure(), which finds the object in the window's
 * user data, and handle() turns them into listener calls. buttons_ and field_ are bare pointers to
 * children the caller owns, so a child has to report its end through buttonGone() or fieldGone().
 * The host may destroy the window before the object goes; window_ is then null and the methods
 * that need a window return early.
 */
#include "platform/win32/Win32Window.h"

#include "platform/win32/ModuleInstance.h"
#include "platform/win32/Win32Button.h"
#include "platform/win32/Win32TextEdit.h"
#include "platform/win32/WindowClass.h"

#include <windowsx.h>

#include <algorithm>

namespace platform::win32
{

namespace
{

// Timer ids count per window, so this one can't clash with a timer the host sets on its own
// windows.
constexpr UINT_PTR kIdleTimer = 1;
// The frame's idle rhythm when the host gives none, in milliseconds.
constexpr UINT kIdlePeriodMs = 50;

// The modifier keys a mouse message names; Alt, which it does not name, from the keyboard.
int32_t modifiers(WPARAM keys)
{
    int32_t b = 0;
    if (keys & MK_SHIFT)
        b |= kModifierShift;
    if (keys & MK_CONTROL)
        b |= kModifierControl;
    // The high bit of GetKeyState's SHORT is set while the key is down, so a held key reads as
    // negative; the low bit is only the toggle state.
    if (GetKeyState(VK_MENU) < 0)
        b |= kModifierAlt;
    return b;
}

// The buttons a mouse message says are held, and the modifier keys.
int32_t buttonsHeld(WPARAM keys)
{
    int32_t b = modifiers(keys);
    if (keys & MK_LBUTTON)
        b |= kButtonLeft;
    if (keys & MK_MBUTTON)
        b |= kButtonMiddle;
    if (keys & MK_RBUTTON)
        b |= kButtonRight;
    return b;
}

// Key messages carry no modifier state, so all three keys are asked of the keyboard. The bits are
// the kKeyModifier ones of key events, not the kModifier ones of mouse events.
uint8_t keyModifiers()
{
    uint8_t m = 0;
    if (GetKeyState(VK_SHIFT) < 0)
        m |= kKeyModifierShift;
    if (GetKeyState(VK_MENU) < 0)
        m |= kKeyModifierAlt;
    if (GetKeyState(VK_CONTROL) < 0)
        m |= kKeyModifierControl;
    return m;
}

// The toolkit's number of a key that is no character; kKeyNone for the others. Space is a
// character and comes with WM_CHAR.
uint8_t virtualKey(WPARAM key, LPARAM flags)
{
    switch (key)
    {
    case VK_BACK:
        return kKeyBack;
    case VK_TAB:
        return kKeyTab;
    case VK_RETURN:
        // The keypad's Enter is Return with the extended-key bit.
        return (flags & (1 << 24)) != 0 ? kKeyEnter : kKeyReturn;
    case VK_ESCAPE:
        return kKeyEscape;
    case VK_END:
        return kKeyEnd;
    case VK_HOME:
        return kKeyHome;
    case VK_LEFT:
        return kKeyLeft;
    case VK_UP:
        return kKeyUp;
    case VK_RIGHT:
        return kKeyRight;
    case VK_DOWN:
        return kKeyDown;
    case VK_DELETE:
        return kKeyDelete;
    default:
        return kKeyNone;
    }
}

} // namespace

// Acquires in a fixed order: class, content, window, timer. A failure simply returns, and the
// destructor of self gives back what was made up to then.
std::unique_ptr<Win32Window> Win32Window::create(HWND parent, int32_t width, int32_t height)
{
    if (parent == nullptr || IsWindow(parent) == FALSE)
        return nullptr;
    std::unique_ptr<Win32Window> self(new Win32Window());
    const wchar_t* windowClass = WindowClass::acquire(&procedure);
    if (windowClass == nullptr)
        return nullptr;
    self->classAcquired_ = true;
    // Sizes are raised to at least 1, since a bitmap without width or height can't be made: 0 by
    // -5 becomes 1 by 1. The content comes before the window, so a paint during creation already
    // has pixels to copy.
    if (!self->makeContent(std::max<int32_t>(width, 1), std::max<int32_t>(height, 1)))
        return nullptr;
    // WM_NCCREATE hands the object to the window, so that every message finds it.
    CreateWindowExW(0, windowClass, L"", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | WS_CLIPSIBLINGS,
                    0, 0, self->width_, self->height_, parent, nullptr, moduleInstance(),
                    self.get());
    // The result of CreateWindowExW isn't needed: procedure() sets window_ at WM_NCCREATE, and
    // WM_NCDESTROY clears it again.
    if (self->window_ == nullptr)
        return nullptr;
    SetTimer(self->window_, kIdleTimer, kIdlePeriodMs, nullptr);
    return self;
}

Win32Window::~Win32Window()
{
    // DestroyWindow takes child windows along, so the child objects are told before it runs.
    releaseChildren();
    if (window_ != nullptr)
    {
        KillTimer(window_, kIdleTimer);
        // The object is going: the destruction's messages find none.
        SetWindowLongPtrW(window_, GWLP_USERDATA, 0);
        DestroyWindow(window_);
    }
    freeContent();
    // A class can't be unregistered while a window of it exists, so the count goes down only after
    // DestroyWindow. The flag keeps an object whose acquire() failed from lowering the count of
    // others.
    if (classAcquired_)
        WindowClass::release();
}

void Win32Window::releaseChildren()
{
    if (field_ != nullptr)
        field_->finish(false, false);
    // The loop walks buttons_ itself, so release() has to leave the list alone: an erase through
    // buttonGone() would invalidate the iterator.
    for (Win32Button* b : buttons_)
        b->release();
    buttons_.clear();
    tooltip_ = Win32Tooltip();
    tooltipShown_ = false;
}

// The new section is complete before the old one goes, so a failure leaves the old bitmap, pixels
// and size in use. After a success, pointers taken earlier from content() are dead, because their
// section is deleted.
bool Win32Window::makeContent(int32_t width, int32_t height)
{
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    // Negative: rows top down, as the toolkit draws them.
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    // At 32 bits a pixel, rows need no padding: 101 pixels take exactly 404 bytes, the width_ * 4
    // that content() gives as stride.
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    const HBITMAP bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (bitmap == nullptr)
        return false;
    // The DC is made once and kept; later sizes only swap the bitmap in it.
    if (memory_ == nullptr)
        memory_ = CreateCompatibleDC(nullptr);
    if (memory_ == nullptr)
    {
        DeleteObject(bitmap);
        return false;
    }
    // A bitmap can't be deleted while a DC holds it, so selecting the new one first sets the old
    // one free. On the first call the DC hands out its own initial bitmap instead, which is kept
    // for freeContent().
    const HGDIOBJ previous = SelectObject(memory_, bitmap);
    if (bitmap_ != nullptr)
        DeleteObject(bitmap_);
    else
        previousBitmap_ = previous;
    bitmap_ = bitmap;
    pixels_ = static_cast<unsigned char*>(bits);
    width_ = width;
    height_ = height;
    return true;
}

void Win32Window::freeContent()
{
    if (memory_ != nullptr)
    {
        // With the DC's initial bitmap back in place, bitmap_ is no longer selected and can be
        // deleted.
        if (previousBitmap_ != nullptr)
            SelectObject(memory_, previousBitmap_);
        DeleteDC(memory_);
    }
    if (bitmap_ != nullptr)
        DeleteObject(bitmap_);
    memory_ = nullptr;
    bitmap_ = nullptr;
    pixels_ = nullptr;
}

void Win32Window::resize(int32_t width, int32_t height)
{
    if (!makeContent(std::max<int32_t>(width, 1), std::max<int32_t>(height, 1)))
        return;
    if (window_ != nullptr)
        SetWindowPos(window_, nullptr, 0, 0, width_, height_,
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    // Nothing of the old picture is carried into the new section, so the listener has to draw the
    // whole area again.
    if (listener_ != nullptr)
        listener_->onRedraw({0, 0, width_, height_});
}

PixelBuffer Win32Window::content()
{
    // GDI may still be writing into the section; the frame draws into it directly.
    GdiFlush();
    // A view of the section, not a copy: it holds until the next successful resize().
    return {pixels_, width_, height_, width_ * 4};
}

void Win32Window::contentChanged(const IntRect& rect)
{
    // Without a window an invalidation would name every window of the desktop.
    if (window_ == nullptr)
        return;
    const RECT r{rect.left, rect.top, rect.right, rect.bottom};
    InvalidateRect(window_, &r, FALSE);
    // Sends WM_PAINT at once instead of waiting for an empty message queue, so the change is on
    // its way to the screen before this returns.
    UpdateWindow(window_);
}

std::unique_ptr<NativeButton> Win32Window::createButton(const ButtonSetup& setup)
{
    if (window_ == nullptr)
        return nullptr;
    auto button = std::make_unique<Win32Button>(*this, setup);
    if (!button->isValid())
        return nullptr;
    // command() passes on notifications only from buttons in this list, and the list doesn't keep
    // the object alive.
    buttons_.push_back(button.get());
    return button;
}

void Win32Window::buttonGone(Win32Button* button)
{
    // A button that isn't in the list changes nothing here.
    buttons_.erase(std::remove(buttons_.begin(), buttons_.end(), button), buttons_.end());
}

std::unique_ptr<NativeTextEdit> Win32Window::openTextEdit(TextEditSetup setup)
{
    if (field_ != nullptr)
        field_->finish(true, true);
    if (window_ == nullptr)
        return nullptr;
    auto field = std::make_unique<Win32TextEdit>(*this, std::move(setup));
    if (!field->isOpen())
        return nullptr;
    field_ = field.get();
    return field;
}

void Win32Window::fieldGone(Win32TextEdit* field)
{
    // The one place that clears field_. The comparison protects a newer field when an older one
    // reports its end late.
    if (field_ == field)
        field_ = nullptr;
}

void Win32Window::showTooltip(int32_t x, int32_t y, const std::string& text)
{
    if (window_ == nullptr)
        return;
    // Made on first use and then reused. After releaseChildren() or a failed creation it is
    // invalid, and the next call tries again.
    if (!tooltip_.isValid())
        tooltip_ = Win32Tooltip::tracking(window_);
    // The point is relative to the content, while track() wants screen coordinates: with the
    // client area's corner at (300, 200), (10, 5) becomes (310, 205).
    POINT p{x, y};
    ClientToScreen(window_, &p);
    tooltip_.track(p.x, p.y, text);
    tooltipShown_ = true;
    tooltipText_ = text;
}

void Win32Window::hideTooltip()
{
    tooltip_.hide();
    tooltipShown_ = false;
}

void Win32Window::paint()
{
    PAINTSTRUCT ps;
    // BeginPaint also validates the update region; without it WM_PAINT would keep coming.
    const HDC dc = BeginPaint(window_, &ps);
    if (dc != nullptr)
    {
        const RECT& r = ps.rcPaint;
        BitBlt(dc, r.left, r.top, r.right - r.left, r.bottom - r.top, memory_, r.left, r.top,
               SRCCOPY);
    }
    EndPaint(window_, &ps);
}

void Win32Window::mouseDown(int32_t bit, WPARAM wParam, LPARAM lParam)
{
    // A press on the content takes an open number field's text, as a click elsewhere does.
    if (field_ != nullptr)
        field_->finish(true, true);
    // Held, the mouse stays ours when it leaves the window during a drag.
    if (GetCapture() != window_)
        SetCapture(window_);
    // The GET_ macros keep the sign. A captured mouse can be left of or above the window, and
    // LOWORD would turn -3 into 65533.
    if (listener_ != nullptr)
        listener_->onMouseDown(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam),
                               buttonsHeld(wParam) | bit);
}

void Win32Window::mouseUp(int32_t bit, WPARAM wParam, LPARAM lParam)
{
    // The message names the buttons still down, without the released one. If left and right are
    // held and left goes up, the capture stays until right goes up too.
    if ((wParam & (MK_LBUTTON | MK_MBUTTON | MK_RBUTTON)) == 0 && GetCapture() == window_)
        ReleaseCapture();
    if (listener_ != nullptr)
        listener_->onMouseUp(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam), modifiers(wParam) | bit);
}

void Win32Window::command(WPARAM wParam, LPARAM lParam)
{
    const auto child = reinterpret_cast<HWND>(lParam);
    // Other children, such as an edit field, send WM_COMMAND as well; only the buttons made here
    // get through.
    const bool ours = std::any_of(buttons_.begin(), buttons_.end(),
                                  [child](const Win32Button* b) { return b->handle() == child; });
    if (!ours)
        return;
    // A clicked button lets the keyboard go, so that keys go on reaching the host.
    if (HIWORD(wParam) == BN_CLICKED && GetFocus() == child)
        SetFocus(nullptr);
    if (listener_ != nullptr)
        listener_->onCommand({LOWORD(wParam), HIWORD(wParam)});
}

bool Win32Window::character(WPARAM wParam)
{
    if (listener_ == nullptr)
        return false;
    KeyEvent key;
    key.modifier = keyModifiers();
    const auto unit = static_cast<wchar_t>(wParam);
    // A character beyond 16 bits comes as two messages, one for each half of its pair.
    if (unit >= 0xd800 && unit < 0xdc00)
    {
        // Half a character makes no event yet. It is answered as used, so that DefWindowProcW
        // doesn't get it.
        highSurrogate_ = unit;
        return true;
    }
    if (unit >= 0xdc00 && unit < 0xe000)
    {
        if (highSurrogate_ == 0)
            return false;
        // For the pair D83D DE00: 0x3D shifted by 10 is 0xF400, plus 0x200 is 0xF600, plus 0x10000
        // is U+1F600.
        key.character = 0x10000 + ((static_cast<uint32_t>(highSurrogate_) - 0xd800) << 10) +
                        (static_cast<uint32_t>(unit) - 0xdc00);
    }
    else if (unit >= 0x20 && unit != 0x7f)
        key.character = unit;
    else
        // Control characters: their keys came as virtual keys.
        return false;
    // Also drops a first half that was followed by an ordinary character instead of its second
    // half.
    highSurrogate_ = 0;
    if (key.character == ' ')
        key.virt = kKeySpace;
    return listener_->onKeyDown(key);
}

// A return ends the message here; a break leads to DefWindowProcW below, so keys the listener
// doesn't use get the default handling.
LRESULT Win32Window::handle(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message)
    {
    case WM_PAINT:
        paint();
        return 0;
    case WM_ERASEBKGND:
        // The content covers every pixel.
        return 1;
    case WM_TIMER:
        if (wParam == kIdleTimer && listener_ != nullptr)
            listener_->onIdle();
        return 0;
    case WM_LBUTTONDOWN:
        mouseDown(kButtonLeft, wParam, lParam);
        return 0;
    case WM_MBUTTONDOWN:
        mouseDown(kButtonMiddle, wParam, lParam);
        return 0;
    case WM_RBUTTONDOWN:
        mouseDown(kButtonRight, wParam, lParam);
        return 0;
    case WM_LBUTTONUP:
        mouseUp(kButtonLeft, wParam, lParam);
        return 0;
    case WM_MBUTTONUP:
        mouseUp(kButtonMiddle, wParam, lParam);
        return 0;
    case WM_RBUTTONUP:
        mouseUp(kButtonRight, wParam, lParam);
        return 0;
    case WM_MOUSEMOVE:
        if (!trackingLeave_)
        {
            // A request for WM_MOUSELEAVE serves once, so the flag is cleared when that message
            // comes and the next move asks again. A failed request leaves it false and is repeated
            // at the next move.
            TRACKMOUSEEVENT track{sizeof(TRACKMOUSEEVENT), TME_LEAVE, window_, 0};
            trackingLeave_ = TrackMouseEvent(&track) != FALSE;
        }
        if (listener_ != nullptr)
            listener_->onMouseMoved(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam),
                                    buttonsHeld(wParam));
        return 0;
    case WM_MOUSELEAVE:
        trackingLeave_ = false;
        if (listener_ != nullptr)
            listener_->onMouseExited();
        return 0;
    case WM_MOUSEWHEEL:
        if (listener_ != nullptr)
        {
            // The wheel's position is the screen's.
            POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
            ScreenToClient(window_, &p);
            // One notch is 120, so 120 gives 1, -240 gives -2, and a finer wheel's 60 gives 0.5.
            const float steps = static_cast<float>(GET_WHEEL_DELTA_WPARAM(wParam)) /
                                static_cast<float>(WHEEL_DELTA);
            listener_->onWheel(p.x, p.y, steps, buttonsHeld(GET_KEYSTATE_WPARAM(wParam)));
        }
        return 0;
    case WM_KEYDOWN:
    case WM_KEYUP:
        if (const uint8_t virt = virtualKey(wParam, lParam); virt != kKeyNone && listener_)
        {
            const KeyEvent key{0, virt, keyModifiers()};
            const bool used =
                message == WM_KEYDOWN ? listener_->onKeyDown(key) : listener_->onKeyUp(key);
            if (used)
                return 0;
        }
        break;
    case WM_CHAR:
        if (character(wParam))
            return 0;
        break;
    case WM_COMMAND:
        command(wParam, lParam);
        return 0;
    case WM_CTLCOLOREDIT:
        // The answer to this message is the brush for the edit's background, so it goes back
        // unchanged.
        if (field_ != nullptr && reinterpret_cast<HWND>(lParam) == field_->handle())
            return field_->paintColors(reinterpret_cast<HDC>(wParam));
        break;
    case WM_DESTROY:
        // The host destroys its window with ours inside before closing the editor: the
        // children go now, while their windows still exist. An open field takes its text, as
        // on the loss of the focus that usually comes first.
        if (field_ != nullptr)
            field_->finish(true, true);
        releaseChildren();
        break;
    case WM_NCDESTROY:
    {
        // From here on the object has no window, so the destructor won't destroy it a second time.
        // The copy serves the default handling of this last message.
        const HWND window = window_;
        window_ = nullptr;
        return DefWindowProcW(window, message, wParam, lParam);
    }
    default:
        break;
    }
    return DefWindowProcW(window_, message, wParam, lParam);
}

LRESULT CALLBACK Win32Window::procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_NCCREATE)
    {
        auto* self =
            static_cast<Win32Window*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
        self->window_ = window;
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
    }
    // Null for messages that come before WM_NCCREATE and for those after the destructor has
    // cleared it.
    auto* self = reinterpret_cast<Win32Window*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (self == nullptr)
        return DefWindowProcW(window, message, wParam, lParam);
    return self->handle(message, wParam, lParam);
}

} // namespace platform::win32
