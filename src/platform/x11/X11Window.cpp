/*
 * Makes frames as child windows of a host's X window and translates between X events and the drawn
 * window they derive from. The factory opens a connection, creates and maps the window, and hands
 * both to an X11Window, which closes them in its destructor. Events are handled only inside
 * pumpEvents(), so it has to be called regularly: it passes each one to handle(), which calls the
 * base class's mouse, key and focus methods. Pixels go the other way, from the base's screen()
 * through present() to the server. The connections share one error handler, put in with the first
 * and taken out with the last.
 */
#include "platform/SystemWindowFactory.h"
#include "platform/drawn/DrawnWindow.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <set>

namespace platform::x11
{

namespace
{

// Xlib reports protocol errors to one handler for the whole process. Ours ignores the errors
// of our own connections (a request on a window the host already destroyed must not end the
// host) and passes every other one to the handler that was there before.
std::set<Display*>& ourDisplays()
{
    static std::set<Display*> displays;
    return displays;
}
XErrorHandler gPreviousHandler = nullptr;
// Errors come back some time after the request that caused them. The flag therefore says something
// about earlier requests only after an XSync, as in createWindow().
bool gErrorSeen = false;

int onXError(Display* display, XErrorEvent* event)
{
    if (ourDisplays().count(display) != 0)
    {
        gErrorSeen = true;
        return 0;
    }
    return gPreviousHandler != nullptr ? gPreviousHandler(display, event) : 0;
}

void adoptDisplay(Display* display)
{
    // Only the first connection installs the handler. A second installation would record onXError
    // as its own predecessor, and a foreign error would then call it without end.
    if (ourDisplays().empty())
        gPreviousHandler = XSetErrorHandler(onXError);
    ourDisplays().insert(display);
}

void releaseDisplay(Display* display)
{
    ourDisplays().erase(display);
    if (ourDisplays().empty())
    {
        // Xlib tells the current handler only by replacing it, so the swap is made first and
        // undone if it was wrong.
        XErrorHandler current = XSetErrorHandler(gPreviousHandler);
        // Someone installed a handler after ours: leave theirs in place.
        if (current != onXError)
            XSetErrorHandler(current);
        gPreviousHandler = nullptr;
    }
}

// The state is the one just before the event: a press doesn't include its own button yet, and a
// release still does. handle() corrects for both.
int32_t buttonsFromState(unsigned int state)
{
    int32_t b = 0;
    if (state & Button1Mask)
        b |= kButtonLeft;
    if (state & Button2Mask)
        b |= kButtonMiddle;
    if (state & Button3Mask)
        b |= kButtonRight;
    if (state & ShiftMask)
        b |= kModifierShift;
    if (state & ControlMask)
        b |= kModifierControl;
    // Mod1 is the modifier that Alt is usually mapped to.
    if (state & Mod1Mask)
        b |= kModifierAlt;
    return b;
}

// Answers 0 for buttons beyond the first three, which handle() takes as no button at all.
int32_t buttonBit(unsigned int button)
{
    switch (button)
    {
    case Button1:
        return kButtonLeft;
    case Button2:
        return kButtonMiddle;
    case Button3:
        return kButtonRight;
    default:
        return 0;
    }
}

KeyEvent keyFromX(XKeyEvent& event)
{
    char text[16];
    KeySym sym = NoSymbol;
    // Called for the keysym; the text isn't used. Shift is already worked in, so Shift with the A
    // key gives the keysym of the capital letter.
    XLookupString(&event, text, sizeof text, &sym, nullptr);
    KeyEvent key;
    if (event.state & ShiftMask)
        key.modifier |= kKeyModifierShift;
    if (event.state & Mod1Mask)
        key.modifier |= kKeyModifierAlt;
    if (event.state & ControlMask)
        key.modifier |= kKeyModifierControl;
    switch (sym)
    {
    case XK_BackSpace:
        key.virt = kKeyBack;
        break;
    case XK_Tab:
        key.virt = kKeyTab;
        break;
    case XK_Return:
        key.virt = kKeyReturn;
        break;
    case XK_KP_Enter:
        key.virt = kKeyEnter;
        break;
    case XK_Escape:
        key.virt = kKeyEscape;
        break;
    case XK_space:
        key.virt = kKeySpace;
        key.character = ' ';
        break;
    case XK_End:
        key.virt = kKeyEnd;
        break;
    case XK_Home:
        key.virt = kKeyHome;
        break;
    case XK_Left:
        key.virt = kKeyLeft;
        break;
    case XK_Up:
        key.virt = kKeyUp;
        break;
    case XK_Right:
        key.virt = kKeyRight;
        break;
    case XK_Down:
        key.virt = kKeyDown;
        break;
    case XK_Delete:
        key.virt = kKeyDelete;
        break;
    // The keysym 0xE9 gives U+00E9, and 0x01001E03 gives U+1E03. Keysyms outside both ranges, such
    // as those of the function keys, set neither a character nor a key number here.
    default:
        // Latin-1 keysyms are their code points; 0x01000000 + U is the code point U.
        if (sym >= 0x20 && sym <= 0xff)
            key.character = static_cast<uint32_t>(sym);
        else if ((sym & 0xff000000) == 0x01000000)
            key.character = static_cast<uint32_t>(sym & 0x00ffffff);
        break;
    }
    return key;
}

constexpr long kBaseEvents = ExposureMask | ButtonPressMask | ButtonReleaseMask |
                             PointerMotionMask | LeaveWindowMask | StructureNotifyMask |
                             FocusChangeMask;
// Kept apart because key events a window doesn't select travel up to its parent: while the frame
// doesn't want the keyboard, the host can still get them.
constexpr long kKeyEvents = KeyPressMask | KeyReleaseMask;

// Where a channel's 8 bits go in a pixel of a visual: the mask's lowest bit and its width.
class ChannelPlace
{
public:
    ChannelPlace() = default;
    explicit ChannelPlace(unsigned long mask) : mask_(mask)
    {
        // Without this return the search for the lowest set bit would never end.
        if (mask == 0)
            return;
        // For a 16-bit visual's green mask 0x07E0 this finds shift_ 5, and the next loop finds
        // bits_ 6.
        while (((mask >> shift_) & 1) == 0)
            ++shift_;
        while (((mask >> (shift_ + bits_)) & 1) != 0)
            ++bits_;
    }
    // A channel the visual lacks (mask 0) places nothing.
    unsigned long place(uint32_t value8) const
    {
        // Narrow channels keep the value's top bits: with 6 bits at shift 5, 0xFF becomes 0x3F and
        // lands as 0x07E0. Wider channels move the value up: with 10 bits, 0x80 becomes 0x200.
        const unsigned long scaled = bits_ >= 8 ? value8 << (bits_ - 8) : value8 >> (8 - bits_);
        return (scaled << shift_) & mask_;
    }

private:
    unsigned long mask_ = 0;
    int shift_ = 0;
    int bits_ = 0;
};

// Takes over a connection that has already been adopted and a window that already exists on it,
// and gives up both in the destructor.
class X11Window : public drawn::DrawnWindow
{
public:
    X11Window(Display* display, ::Window window, int32_t width, int32_t height)
        : DrawnWindow(width, height), display_(display), window_(window)
    {
        // The window inherits visual and depth from the host's window, so they are known only by
        // asking the server.
        XWindowAttributes a;
        XGetWindowAttributes(display_, window_, &a);
        visual_ = a.visual;
        depth_ = a.depth;
        red_ = ChannelPlace(visual_->red_mask);
        green_ = ChannelPlace(visual_->green_mask);
        blue_ = ChannelPlace(visual_->blue_mask);
        gc_ = XCreateGC(display_, window_, 0, nullptr);
    }
    ~X11Window() override
    {
        XFreeGC(display_, gc_);
        XDestroyWindow(display_, window_);
        // Waits until the server has dealt with the destruction. If the host had already destroyed
        // the window, the error arrives now, while the display still counts as ours and is
        // ignored.
        XSync(display_, False);
        releaseDisplay(display_);
        XCloseDisplay(display_);
    }

    void pumpEvents() override;
    uint32_t nowMs() const override
    {
        using namespace std::chrono;
        // The steady clock doesn't jump when the system time is set. Cut to 32 bits, the value
        // wraps after about 49.7 days, so compare times by unsigned subtraction.
        return static_cast<uint32_t>(
            duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
    }
    uintptr_t systemHandle() const override { return window_; }
    void resize(int32_t width, int32_t height) override
    {
        DrawnWindow::resize(width, height);
        // Uses the size the base class reports after its own resize, not the arguments, so that
        // the window matches what is drawn.
        XResizeWindow(display_, window_, static_cast<unsigned>(this->width()),
                      static_cast<unsigned>(this->height()));
        // Xlib collects requests in a buffer; without the flush the new size could wait there
        // until a later call.
        XFlush(display_);
    }

protected:
    void present(const IntRect& rect) override;
    void keyboardFocusWanted(bool wanted) override;

private:
    void handle(XEvent& event);

    Display* display_;
    ::Window window_;
    Visual* visual_ = nullptr;
    int depth_ = 0;
    // The visual's channel layout, for screens whose pixels are converted.
    ChannelPlace red_;
    ChannelPlace green_;
    ChannelPlace blue_;
    GC gc_ = nullptr;
    ::Window previousFocus_ = None;
    // Belongs to previousFocus_, where None means there is nothing to give back.
    int previousRevert_ = RevertToParent;
};

// Puts one rectangle of the drawn screen into the window. The rectangle isn't clipped here, so it
// has to lie inside the screen.
void X11Window::present(const IntRect& rect)
{
    const PixelBuffer pixels = screen();
    // Borrows the screen's rows: 32-bit pixels with red, green and blue at bits 16, 8 and 0,
    // as TrueColor visuals of depth 24 and 32 lay them out.
    XImage* image =
        XCreateImage(display_, visual_, static_cast<unsigned>(depth_), ZPixmap, 0,
                     reinterpret_cast<char*>(pixels.data), static_cast<unsigned>(pixels.width),
                     static_cast<unsigned>(pixels.height), 32, pixels.stride);
    if (image == nullptr)
        return;
    // The bytes can go out as they are only if pixel size, channel positions and byte order all
    // agree. A 16-bit visual or an image with the high byte first takes the conversion below.
    const bool native = image->bits_per_pixel == 32 && image->red_mask == 0xff0000 &&
                        image->green_mask == 0xff00 && image->blue_mask == 0xff &&
                        image->byte_order == LSBFirst;
    if (native)
    {
        XPutImage(display_, window_, gc_, image, rect.left, rect.top, rect.left, rect.top,
                  static_cast<unsigned>(rect.width()), static_cast<unsigned>(rect.height()));
        // XDestroyImage frees the data along with the image, but these rows are borrowed, so the
        // pointer is taken out first.
        image->data = nullptr;
        XDestroyImage(image);
        XFlush(display_);
        return;
    }
    image->data = nullptr;
    XDestroyImage(image);

    // Any other visual: convert pixel by pixel into an image of the visual's own layout.
    const auto w = static_cast<unsigned>(rect.width());
    const auto h = static_cast<unsigned>(rect.height());
    // With 0 bytes per line Xlib works out the row length itself, padded to 32 bits: five 16-bit
    // pixels need 10 bytes and get 12. The memory can therefore be allocated only after this call.
    XImage* converted = XCreateImage(display_, visual_, static_cast<unsigned>(depth_), ZPixmap, 0,
                                     nullptr, w, h, 32, 0);
    if (converted == nullptr)
        return;
    // From malloc, because XDestroyImage releases it with the matching free. If it fails, nothing
    // is drawn, but the image is still destroyed.
    converted->data =
        static_cast<char*>(std::malloc(static_cast<std::size_t>(converted->bytes_per_line) * h));
    if (converted->data != nullptr)
    {
        for (unsigned y = 0; y < h; ++y)
        {
            // The stride is in bytes, so the row is found on the byte pointer before the cast to
            // pixels.
            const auto* row = reinterpret_cast<const uint32_t*>(
                pixels.data +
                static_cast<std::size_t>(rect.top + static_cast<int32_t>(y)) * pixels.stride);
            for (unsigned x = 0; x < w; ++x)
            {
                const uint32_t p = row[rect.left + static_cast<int32_t>(x)];
                // XPutPixel takes care of the image's pixel size and byte order; only the channel
                // positions are worked out here. A pixel 0x336699 splits into red 0x33, green 0x66
                // and blue 0x99.
                XPutPixel(converted, static_cast<int>(x), static_cast<int>(y),
                          red_.place((p >> 16) & 0xff) | green_.place((p >> 8) & 0xff) |
                              blue_.place(p & 0xff));
            }
        }
        // The converted image holds just the rectangle, so its source corner is (0, 0), unlike in
        // the direct case.
        XPutImage(display_, window_, gc_, converted, 0, 0, rect.left, rect.top, w, h);
    }
    XDestroyImage(converted);
    XFlush(display_);
}

void X11Window::keyboardFocusWanted(bool wanted)
{
    if (wanted)
    {
        // Has to come before the focus is taken, or the window would remember itself.
        XGetInputFocus(display_, &previousFocus_, &previousRevert_);
        // XSelectInput replaces the whole mask, so the base events are named again. Keys are
        // selected before the focus moves, so the first one isn't missed.
        XSelectInput(display_, window_, kBaseEvents | kKeyEvents);
        XSetInputFocus(display_, window_, RevertToParent, CurrentTime);
    }
    else
    {
        XSelectInput(display_, window_, kBaseEvents);
        ::Window focus = None;
        int revert = 0;
        XGetInputFocus(display_, &focus, &revert);
        // Give the keyboard back to whoever had it, unless it has moved on meanwhile.
        if (focus == window_ && previousFocus_ != None)
            XSetInputFocus(display_, previousFocus_, previousRevert_, CurrentTime);
        // Forgotten after use, so a repeated call with false doesn't move the focus again.
        previousFocus_ = None;
    }
    XFlush(display_);
}

void X11Window::pumpEvents()
{
    // XPending reads what has arrived without waiting for more.
    while (XPending(display_) > 0)
    {
        XEvent event;
        XNextEvent(display_, &event);
        handle(event);
    }
    // Runs on every call, also when no event came, and after the queue is empty, so it follows the
    // latest mouse position.
    checkHover();
}

void X11Window::handle(XEvent& event)
{
    switch (event.type)
    {
    case Expose:
        // Width and height become right and bottom edges: x 10 with width 30 ends at 40. The
        // pixels are taken from the screen as it stands, with no new drawing.
        present({event.xexpose.x, event.xexpose.y, event.xexpose.x + event.xexpose.width,
                 event.xexpose.y + event.xexpose.height});
        break;
    case ButtonPress:
    {
        const XButtonEvent& b = event.xbutton;
        // X reports a wheel notch as a press of button 4 (up) or 5 (down). The matching releases
        // fall away below, where buttonBit() gives 0 for them.
        if (b.button == Button4 || b.button == Button5)
            wheel(b.x, b.y, b.button == Button4 ? 1.0f : -1.0f, buttonsFromState(b.state));
        else if (const int32_t bit = buttonBit(b.button))
            mouseDown(b.x, b.y, buttonsFromState(b.state) | bit);
        break;
    }
    case ButtonRelease:
    {
        const XButtonEvent& b = event.xbutton;
        // All three button bits are cleared and only the released one is put back: if right goes
        // up while left is held, the mask names right alone, plus the modifiers.
        if (const int32_t bit = buttonBit(b.button))
            mouseUp(b.x, b.y,
                    (buttonsFromState(b.state) & ~(kButtonLeft | kButtonMiddle | kButtonRight)) |
                        bit);
        break;
    }
    case MotionNotify:
    {
        // Only the latest position of a burst of moves matters.
        while (XCheckTypedWindowEvent(display_, window_, MotionNotify, &event))
        {
        }
        // Each event found above overwrote the one before, so of ten waiting moves only the tenth
        // is passed on.
        mouseMoved(event.xmotion.x, event.xmotion.y, buttonsFromState(event.xmotion.state));
        break;
    }
    case LeaveNotify:
        // Grabs and ungrabs send this event too, with another mode, although the pointer hasn't
        // moved out.
        if (event.xcrossing.mode == NotifyNormal)
            mouseExited();
        break;
    case KeyPress:
    {
        const KeyEvent key = keyFromX(event.xkey);
        keyDown(key);
        break;
    }
    case KeyRelease:
    {
        const KeyEvent key = keyFromX(event.xkey);
        keyUp(key);
        break;
    }
    case FocusOut:
        // Focus that goes to a child of this window, changes that only concern the pointer's
        // window, and those caused by grabs don't count as a loss.
        if (event.xfocus.mode == NotifyNormal && event.xfocus.detail != NotifyInferior &&
            event.xfocus.detail != NotifyPointer)
            focusLost();
        break;
    default:
        break;
    }
}

class Factory : public WindowFactory
{
public:
    std::unique_ptr<Window> createWindow(void* parent, int32_t width, int32_t height) override
    {
        // The host's pointer argument isn't an address: it carries the window id as its value.
        const auto parentId = static_cast<::Window>(reinterpret_cast<uintptr_t>(parent));
        if (parentId == None)
            return nullptr;
        Display* display = XOpenDisplay(nullptr);
        if (display == nullptr)
            return nullptr;
        // Comes before the first request that can fail, because Xlib's default handler would end
        // the process on a bad parent id.
        adoptDisplay(display);
        gErrorSeen = false;
        XSetWindowAttributes attributes{};
        // No background: exposed areas keep their pixels until we put ours, so nothing
        // flashes.
        attributes.background_pixmap = None;
        attributes.event_mask = kBaseEvents;
        const unsigned w = static_cast<unsigned>(std::max<int32_t>(width, 1));
        const unsigned h = static_cast<unsigned>(std::max<int32_t>(height, 1));
        const ::Window window =
            XCreateWindow(display, parentId, 0, 0, w, h, 0, CopyFromParent, InputOutput,
                          CopyFromParent, CWBackPixmap | CWEventMask, &attributes);
        // XEmbed info: protocol version 0, mapped.
        const Atom info = XInternAtom(display, "_XEMBED_INFO", False);
        // Properties of format 32 are passed as an array of long, even where long has 64 bits.
        const long data[2] = {0, 1};
        XChangeProperty(display, window, info, info, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(data), 2);
        XMapWindow(display, window);
        // XCreateWindow returns an id without waiting for the server. Only after this round trip
        // is it known whether the parent exists.
        XSync(display, False);
        if (gErrorSeen)
        {
            releaseDisplay(display);
            // Closing the connection also removes whatever the server made for it, so the window
            // needs no call of its own.
            XCloseDisplay(display);
            return nullptr;
        }
        return std::make_unique<X11Window>(display, window, width, height);
    }
};

} // namespace

} // namespace platform::x11

namespace platform
{

// Frames on the X server of $DISPLAY, each on a display connection of its own, as children of
// the X11 Window id the host gives as parent; nullptr when there is no display or the parent
// is not a window.
WindowFactory& systemWindowFactory()
{
    // Built on the first call and shared by later ones; it holds no state of its own.
    static x11::Factory factory;
    return factory;
}

} // namespace platform
