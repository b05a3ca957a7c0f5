// The validator's parent window for editors on X11.
#include "Validate.h"

#include <X11/Xlib.h>

#include <cstdlib>

namespace validate
{

struct ParentWindow::System
{
    Display* display = nullptr;
};

namespace
{

// A pointer event with the left button to the last child of parent (the editor's window), as
// the X server delivers one; false without a child.
bool sendPointer(Display* display, Window parent, int type, int x, int y)
{
    Window root = 0, up = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    XQueryTree(display, parent, &root, &up, &children, &count);
    const Window editor = count > 0 ? children[count - 1] : 0;
    if (children != nullptr)
        XFree(children);
    if (editor == 0)
        return false;
    XEvent e{};
    long mask = PointerMotionMask;
    if (type == MotionNotify)
    {
        XMotionEvent& m = e.xmotion;
        m.type = MotionNotify;
        m.display = display;
        m.window = editor;
        m.root = root;
        m.x = m.x_root = x;
        m.y = m.y_root = y;
        m.state = Button1Mask;
        m.same_screen = True;
    }
    else
    {
        XButtonEvent& b = e.xbutton;
        b.type = type;
        b.display = display;
        b.window = editor;
        b.root = root;
        b.x = b.x_root = x;
        b.y = b.y_root = y;
        b.state = type == ButtonRelease ? Button1Mask : 0;
        b.button = Button1;
        b.same_screen = True;
        mask = type == ButtonPress ? ButtonPressMask : ButtonReleaseMask;
    }
    XSendEvent(display, editor, False, mask, &e);
    XSync(display, False);
    return true;
}

} // namespace

ParentWindow::ParentWindow()
{
    const char* name = std::getenv("DISPLAY");
    if (name == nullptr || *name == '\0')
    {
        m_reason = "no X server (DISPLAY is not set; run under xvfb-run -a)";
        return;
    }
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr)
    {
        m_reason = std::string("cannot open the X display ") + name;
        return;
    }
    m_system = std::make_unique<System>();
    m_system->display = display;
    const Window window =
        XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 800, 600, 0, 0, 0);
    XMapWindow(display, window);
    XSync(display, False);
    m_window = window;
}

ParentWindow::~ParentWindow()
{
    if (!m_system)
        return;
    Display* display = m_system->display;
    if (m_window != 0)
        XDestroyWindow(display, m_window);
    XCloseDisplay(display);
}

void ParentWindow::pump()
{
    if (!m_system)
        return;
    Display* display = m_system->display;
    while (XPending(display) > 0)
    {
        XEvent event;
        XNextEvent(display, &event);
    }
    XSync(display, False);
}

bool ParentWindow::press(int x, int y)
{
    return m_system && sendPointer(m_system->display, m_window, ButtonPress, x, y);
}

bool ParentWindow::drag(int x, int y)
{
    return m_system && sendPointer(m_system->display, m_window, MotionNotify, x, y);
}

bool ParentWindow::release(int x, int y)
{
    return m_system && sendPointer(m_system->display, m_window, ButtonRelease, x, y);
}

} // namespace validate
