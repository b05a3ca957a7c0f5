#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

// The frame's window as the operating system gives it: a pixel buffer the toolkit draws into,
// input events, and child controls that the window draws and runs itself. Everything here runs
// on the editor's (the host's user-interface) thread and never blocks it.
namespace platform
{

// A rectangle in window pixels: left and top inside, right and bottom outside.
struct IntRect
{
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;

    int32_t width() const { return right - left; }
    int32_t height() const { return bottom - top; }
    bool isEmpty() const { return right <= left || bottom <= top; }
    bool contains(int32_t x, int32_t y) const
    {
        return x >= left && x < right && y >= top && y < bottom;
    }
};

// The pixels the toolkit draws into: 32 bits a pixel, alpha in the top byte, colours
// premultiplied, rows `stride` bytes apart.
struct PixelBuffer
{
    unsigned char* data = nullptr;
    int32_t width = 0;
    int32_t height = 0;
    int32_t stride = 0;
};

// Mouse buttons and modifier keys held during an event (a bit set).
enum Buttons : int32_t
{
    kButtonLeft = 1 << 0,
    kButtonMiddle = 1 << 1,
    kButtonRight = 1 << 2,
    kModifierShift = 1 << 3,
    kModifierControl = 1 << 4,
    kModifierAlt = 1 << 5,
};

// Keys that are not characters, numbered as VST hosts number them.
enum VirtualKey : uint8_t
{
    kKeyNone = 0,
    kKeyBack = 1,
    kKeyTab = 2,
    kKeyReturn = 4,
    kKeyEscape = 6,
    kKeySpace = 7,
    kKeyEnd = 9,
    kKeyHome = 10,
    kKeyLeft = 11,
    kKeyUp = 12,
    kKeyRight = 13,
    kKeyDown = 14,
    kKeyEnter = 19,
    kKeyDelete = 22,
};

// Modifier bits of a key event, numbered as VST hosts number them.
enum KeyModifier : uint8_t
{
    kKeyModifierShift = 1 << 0,
    kKeyModifierAlt = 1 << 1,
    kKeyModifierCommand = 1 << 2,
    kKeyModifierControl = 1 << 3,
};

struct KeyEvent
{
    uint32_t character = 0; // Unicode code point, 0 for a virtual key
    uint8_t virt = kKeyNone;
    uint8_t modifier = 0;
};

// A child control's notification to its window: the control's identifier (16 bits, as child
// window identifiers are) and what happened.
struct Command
{
    int32_t identifier = 0;
    int32_t notification = 0;
};
inline constexpr int32_t kNotificationClicked = 0;

// What the window tells the frame. Coordinates are window pixels.
class WindowListener
{
public:
    virtual ~WindowListener() = default;
    // The content inside rect has to be drawn again (exposure, resize).
    virtual void onRedraw(const IntRect& rect) = 0;
    virtual void onMouseDown(int32_t x, int32_t y, int32_t buttons) = 0;
    virtual void onMouseUp(int32_t x, int32_t y, int32_t buttons) = 0;
    virtual void onMouseMoved(int32_t x, int32_t y, int32_t buttons) = 0;
    virtual void onMouseExited() = 0;
    // distance: steps, positive away from the user.
    virtual void onWheel(int32_t x, int32_t y, float distance, int32_t buttons) = 0;
    // Answers whether the key was used.
    virtual bool onKeyDown(const KeyEvent& key) = 0;
    virtual bool onKeyUp(const KeyEvent& key) = 0;
    virtual void onCommand(const Command& command) = 0;
    // The window's own timer: time for the frame's idle work (tooltips, drawing) between the
    // host's idle calls. Back ends that the host's idle alone drives never call it.
    virtual void onIdle() {}
};

enum class ButtonKind
{
    push,
    checkBox,
    radio,
};

// What a native button is made with.
struct ButtonSetup
{
    ButtonKind kind = ButtonKind::push;
    std::string caption; // UTF-8
    IntRect rect;
    int32_t identifier = 0; // reported in its commands, cut to 16 bits
    std::string tooltip;    // UTF-8; empty for none
};

// A button drawn and run by the window. A click (press and release inside) sends the
// window's listener a Command with kNotificationClicked.
class NativeButton
{
public:
    virtual ~NativeButton() = default;
    virtual void setPressed(bool pressed) = 0;
    virtual void setChecked(bool checked) = 0;
    virtual void setEnabled(bool enabled) = 0;
    virtual void setVisible(bool visible) = 0;
    // height: cell height in pixels; width 0: the face's own proportions.
    virtual void setFont(const std::string& face, int32_t height, int32_t width) = 0;
    virtual bool isPressed() const = 0;
    virtual bool isChecked() const = 0;
    virtual bool isEnabled() const = 0;
    virtual bool isVisible() const = 0;
};

// What a native edit field is opened with.
struct TextEditSetup
{
    IntRect rect;
    std::string text; // UTF-8, shown all selected
    std::string fontFace = "Arial";
    int32_t fontSize = 12;
    uint32_t fontColor = 0xff000000; // 0xAARRGGBB
    uint32_t backColor = 0xffffffff;
    // Called once when the field closes: the typed text, and whether it was accepted (Enter,
    // loss of focus, close()) rather than cancelled (Escape). Destroying the field closes it
    // without a call.
    std::function<void(const std::string& text, bool accepted)> onClose;
};

// A one-line edit field over the content; while one is open the window holds the keyboard
// focus, and it gives it back when the field closes.
class NativeTextEdit
{
public:
    virtual ~NativeTextEdit() = default;
    virtual std::string text() const = 0;
    // Closes the field as a loss of focus does (accepting the text); no-op once closed.
    virtual void close() = 0;
    virtual bool isOpen() const = 0;
};

class Window
{
public:
    virtual ~Window() = default;

    virtual void setListener(WindowListener* listener) = 0;
    virtual int32_t width() const = 0;
    virtual int32_t height() const = 0;
    // The content is lost; the listener is asked to redraw all of it.
    virtual void resize(int32_t width, int32_t height) = 0;

    // Where the frame draws, and the news that it drew rect so that it is shown.
    virtual PixelBuffer content() = 0;
    virtual void contentChanged(const IntRect& rect) = 0;

    // Delivers every pending event to the listener without waiting for any.
    virtual void pumpEvents() = 0;
    // A steady clock in milliseconds for delays (tooltips).
    virtual uint32_t nowMs() const = 0;

    virtual std::unique_ptr<NativeButton> createButton(const ButtonSetup& setup) = 0;
    // Opens the edit field; an open field is closed (accepted) first.
    virtual std::unique_ptr<NativeTextEdit> openTextEdit(TextEditSetup setup) = 0;
    // One tooltip window: shown with its top-left corner at (x, y), UTF-8 text.
    virtual void showTooltip(int32_t x, int32_t y, const std::string& text) = 0;
    virtual void hideTooltip() = 0;
    virtual bool isTooltipShown() const = 0;
    virtual std::string tooltipText() const = 0;

    // The system's id of the window (an X11 Window id, an HWND), 0 without a display.
    virtual uintptr_t systemHandle() const = 0;
};

// Makes the frames' windows; parent is what the host gave the editor (an X11 Window id on
// Linux, an HWND on Windows). Answers nullptr when no window can be made.
class WindowFactory
{
public:
    virtual ~WindowFactory() = default;
    virtual std::unique_ptr<Window> createWindow(void* parent, int32_t width, int32_t height) = 0;
};

// A factory that editors opened from now on hand to their frames in place of the system's
// (systemWindowFactory); nullptr gives the system's back. Tests put the headless factory here.
// Thread: the editor's.
void setWindowFactory(WindowFactory* factory);
WindowFactory* windowFactory();

} // namespace platform
