/*
 * Drives the toolkit's frames on a real X server, with a test window in the role of the host's.
 * The tests open a CFrame, send it synthetic clicks and keys over their own connection, and let it
 * react by calling idle() through idleUntil(). Results are read back from the server (pixels,
 * properties, focus, child windows) and from two recorders, Editor for gestures and Listener for
 * value changes. A frame is released with forget() before the fixture closes the parent window.
 */
#include "platform/SystemWindowFactory.h"
#include "toolkit/CBitmap.h"
#include "toolkit/CControlListener.h"
#include "toolkit/CFrame.h"
#include "toolkit/CKnob.h"
#include "toolkit/CTextEdit.h"
#include "toolkit/VSTGUIEditorInterface.h"

#include <gtest/gtest.h>
#include <png.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

// After every C++ header: Xlib's macros (None, Bool, Status) clash with their names.
#include "X11HostWindow.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>

namespace
{

// Keeps the gestures as text in order of arrival, such as "begin 7", so one comparison checks both
// order and index.
class Editor : public VSTGUIEditorInterface
{
public:
    void beginEdit(int32_t index) override { log.push_back("begin " + std::to_string(index)); }
    void endEdit(int32_t index) override { log.push_back("end " + std::to_string(index)); }
    std::vector<std::string> log;
};

class Listener : public CControlListener
{
public:
    void valueChanged(CControl*) override { ++changes; }
    int changes = 0;
};

std::vector<unsigned char> solidPng(int w, int h, uint8_t r, uint8_t g, uint8_t b)
{
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(w);
    image.height = static_cast<png_uint_32>(h);
    image.format = PNG_FORMAT_RGB;
    std::vector<uint8_t> rgb;
    for (int i = 0; i < w * h; ++i)
        rgb.insert(rgb.end(), {r, g, b});
    png_alloc_size_t size = 0;
    // With a null buffer libpng only computes the size needed. The second call writes into the
    // vector and sets size to the bytes used, to which the vector is then cut.
    png_image_write_to_memory(&image, nullptr, &size, 0, rgb.data(), 0, nullptr);
    std::vector<unsigned char> out(size);
    png_image_write_to_memory(&image, out.data(), &size, 0, rgb.data(), 0, nullptr);
    out.resize(size);
    return out;
}

// Frames in a white host window of 300 x 200 pixels.
class X11FrameTest : public ::testing::Test, protected X11HostWindow
{
protected:
    void SetUp() override { openHostWindow(300, 200, true); }
    // Runs even when SetUp failed or skipped; closeHostWindow() returns at once if no display was
    // opened.
    void TearDown() override { closeHostWindow(); }

    CFrame* open()
    {
        auto* frame = new CFrame(CRect(0, 0, 200, 100), reinterpret_cast<void*>(parent), &editor,
                                 platform::systemWindowFactory());
        const auto png = solidPng(200, 100, 20, 200, 40);
        auto* background = new CBitmap(png.data(), png.size());
        frame->setBackground(background);
        background->forget();
        return frame;
    }
    ::Window child(CFrame* frame) const
    {
        return static_cast<::Window>(frame->getPlatformWindow()->systemHandle());
    }
    // Gives the frame idle time until done() holds; fails after a generous deadline.
    bool idleUntil(CFrame* frame, const std::function<bool()>& done)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        // No event loop runs here, so the frame advances through these idle() calls. XSync sends
        // out what the test has queued and waits until the server has handled it, before done()
        // looks.
        while (std::chrono::steady_clock::now() < deadline)
        {
            frame->idle();
            XSync(display, False);
            if (done())
                return true;
        }
        return false;
    }
    // Whether the window shows about (r, g, b) at (x, y), on a visual of any depth.
    bool shows(::Window w, int x, int y, int r, int g, int b)
    {
        XWindowAttributes a;
        if (XGetWindowAttributes(display, w, &a) == 0)
            return false;
        // XGetImage raises a BadMatch error on a window that is not viewable, so callers test
        // viewable() first.
        XImage* image = XGetImage(display, w, x, y, 1, 1, AllPlanes, ZPixmap);
        if (image == nullptr)
            return false;
        const unsigned long p = XGetPixel(image, 0, 0);
        XDestroyImage(image);
        // Scales a channel to eight bits by its mask. With a green mask of 0x07E0, shift is 5 and
        // bits is 6, so a stored 50 becomes 50 << 2 = 200.
        auto channel = [p](unsigned long mask)
        {
            int shift = 0;
            while (((mask >> shift) & 1) == 0)
                ++shift;
            int bits = 0;
            while (((mask >> (shift + bits)) & 1) != 0)
                ++bits;
            return static_cast<int>(((p & mask) >> shift) << (8 - bits));
        };
        // Five-bit channels lose their low three bits, up to 7: red 20 is stored as 2 and comes
        // back as 16, within the tolerance of 8.
        return std::abs(channel(a.visual->red_mask) - r) <= 8 &&
               std::abs(channel(a.visual->green_mask) - g) <= 8 &&
               std::abs(channel(a.visual->blue_mask) - b) <= 8;
    }
    bool viewable(::Window w)
    {
        XWindowAttributes a;
        return XGetWindowAttributes(display, w, &a) != 0 && a.map_state == IsViewable;
    }
    unsigned childCount()
    {
        ::Window root = 0;
        ::Window up = 0;
        ::Window* children = nullptr;
        unsigned n = 0;
        XQueryTree(display, parent, &root, &up, &children, &n);
        if (children != nullptr)
            XFree(children);
        return n;
    }
    // With mask 0 the server sends the event to the client that created the window, whatever it
    // selected; otherwise to clients that selected the mask. Nothing is flushed here, so the event
    // may wait for the XSync in idleUntil().
    void sendKey(::Window w, KeySym sym, long mask)
    {
        XEvent e{};
        e.xkey.type = KeyPress;
        e.xkey.display = display;
        e.xkey.window = w;
        e.xkey.root = DefaultRootWindow(display);
        e.xkey.same_screen = True;
        e.xkey.keycode = XKeysymToKeycode(display, sym);
        XSendEvent(display, w, False, mask, &e);
    }

    Editor editor;
    Listener listener;
};

} // namespace

TEST_F(X11FrameTest, ChildWindowShowsTheBackgroundTakesAClickAndAKeyAndCloses)
{
    CFrame* frame = open();
    ASSERT_TRUE(frame->isOpen());
    auto* knob = new CKnob(CRect(0, 0, 50, 50), &listener, 7, nullptr, nullptr);
    knob->setValue(0.5f);
    frame->addView(knob);
    const ::Window w = child(frame);
    EXPECT_TRUE(idleUntil(frame, [&] { return viewable(w) && shows(w, 150, 80, 20, 200, 40); }));

    Atom type = 0;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    const Atom info = XInternAtom(display, "_XEMBED_INFO", False);
    // Reads two 32-bit items, version and flags. Xlib returns format 32 as an array of long, even
    // where long has 64 bits, hence the cast below.
    ASSERT_EQ(XGetWindowProperty(display, w, info, 0, 2, False, info, &type, &format, &count,
                                 &after, &data),
              Success);
    ASSERT_EQ(count, 2u);
    EXPECT_EQ(reinterpret_cast<long*>(data)[1] & 1, 1); // mapped
    XFree(data);

    sendPointer(w, ButtonPress, 25, 25);
    sendPointer(w, ButtonRelease, 25, 25);
    EXPECT_TRUE(idleUntil(frame, [&] { return editor.log.size() >= 2; }));
    EXPECT_EQ(editor.log, (std::vector<std::string>{"begin 7", "end 7"}));

    sendKey(w, XK_Up, 0); // the frame's keys, as a host passes them on
    // One key step adds 0.1 and one report; neither setValue() nor the click above has added to
    // the count.
    EXPECT_TRUE(idleUntil(frame, [&] { return listener.changes == 1; }));
    EXPECT_NEAR(knob->getValue(), 0.6f, 1e-5f);
    sendPointer(w, ButtonPress, 25, 25, Button5); // the wheel towards the user
    EXPECT_TRUE(idleUntil(frame, [&] { return listener.changes == 2; }));
    EXPECT_NEAR(knob->getValue(), 0.5f, 1e-5f);

    frame->forget();
    XSync(display, False);
    EXPECT_EQ(childCount(), 0u);
}

TEST_F(X11FrameTest, TextFieldHoldsTheKeyboardFocusOnlyWhileOpen)
{
    CFrame* frame = open();
    auto* edit = new CTextEdit(CRect(10, 10, 110, 30), &listener, 2, "old");
    frame->addView(edit);
    const ::Window w = child(frame);
    ASSERT_TRUE(idleUntil(frame, [&] { return viewable(w); }));
    // Puts the focus on the parent first, so that the last check can tell that the field gave it
    // back.
    XSetInputFocus(display, parent, RevertToParent, CurrentTime);
    XSync(display, False);

    sendPointer(w, ButtonPress, 20, 20);
    sendPointer(w, ButtonRelease, 20, 20);
    ::Window focus = 0;
    int revert = 0;
    EXPECT_TRUE(idleUntil(frame,
                          [&]
                          {
                              XGetInputFocus(display, &focus, &revert);
                              return focus == w;
                          }));
    // Delivered only to a window that asks for keys, as ours does while the field is open.
    sendKey(w, XK_a, KeyPressMask);
    // Return closes the field. The text is then "a" and not "olda", so typing replaced the old
    // content, and the whole edit counts as one change.
    sendKey(w, XK_Return, KeyPressMask);
    EXPECT_TRUE(idleUntil(frame, [&] { return !edit->isEditing(); }));
    EXPECT_STREQ(edit->getText(), "a");
    EXPECT_EQ(listener.changes, 1);
    XGetInputFocus(display, &focus, &revert);
    EXPECT_EQ(focus, parent);
    frame->forget();
}

// Each round gives the frame a single idle() and does not wait for it to show, so closing soon
// after opening is covered too.
TEST_F(X11FrameTest, OpeningAndClosingAHundredTimesLeavesNoWindowBehind)
{
    for (int i = 0; i < 100; ++i)
    {
        CFrame* frame = open();
        ASSERT_TRUE(frame->isOpen());
        frame->addView(new CKnob(CRect(0, 0, 40, 40), &listener, i, nullptr, nullptr));
        frame->idle();
        frame->forget();
    }
    XSync(display, False);
    EXPECT_EQ(childCount(), 0u);
}

// Zero and an id that names no window must both give a closed frame, on which idle() and forget()
// can still be called.
TEST_F(X11FrameTest, AParentThatIsNoWindowGivesAFrameWithoutWindow)
{
    for (uintptr_t bogus : {uintptr_t{0}, uintptr_t{0x7ffffff0}})
    {
        auto* frame = new CFrame(CRect(0, 0, 50, 50), reinterpret_cast<void*>(bogus), &editor,
                                 platform::systemWindowFactory());
        EXPECT_FALSE(frame->isOpen());
        frame->idle();
        frame->forget();
    }
}
