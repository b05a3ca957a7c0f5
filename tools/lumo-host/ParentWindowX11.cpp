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

ParentWindow::ParentWindow()
{
    const char* name = std::getenv("DISPLAY");
    // XOpenDisplay would read DISPLAY itself; testing it first lets an unset variable and an
    // unreachable server give different reasons.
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
    // Made only once the display is open, so a null m_system means no connection, which the
    // destructor and pump test for.
    m_system = std::make_unique<System>();
    m_system->display = display;
    const Window window =
        XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 800, 600, 0, 0, 0);
    XMapWindow(display, window);
    // Waits until the server has handled the creation and the mapping, so that the window exists
    // there before its id is used over another connection.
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

} // namespace validate
