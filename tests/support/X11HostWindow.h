#pragma once

// A host's side of the X server for the tests of real X11 windows: its own connection and a
// mapped top-level window that parents the frames and editors. Include it after every C++
// header: Xlib's macros (None, Bool, Status) clash with their names.
#include <gtest/gtest.h>

#include <cstdlib>

#include <X11/Xlib.h>

class X11HostWindow
{
protected:
    // Connects and waits until the parent, black or white, is mapped. A display that is named
    // but cannot be opened fails the test; none named skips it. Either way the caller's SetUp
    // stops there (HasFatalFailure() or IsSkipped()).
    void openHostWindow(unsigned int width, unsigned int height, bool white = false)
    {
        display = XOpenDisplay(nullptr);
        if (display == nullptr && std::getenv("DISPLAY") != nullptr)
            FAIL() << "cannot open the X display " << std::getenv("DISPLAY");
        if (display == nullptr)
            GTEST_SKIP() << "no X display (the build runs these under xvfb-run -a)";
        const unsigned long background = white ? WhitePixel(display, DefaultScreen(display)) : 0;
        parent = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, width, height, 0, 0,
                                     background);
        XSelectInput(display, parent, StructureNotifyMask);
        XMapWindow(display, parent);
        XEvent e;
        do
            XNextEvent(display, &e);
        while (e.type != MapNotify);
    }
    void closeHostWindow()
    {
        if (display == nullptr)
            return;
        XDestroyWindow(display, parent);
        XCloseDisplay(display);
        display = nullptr;
        parent = 0;
    }

    // The parent's one child window (the editor's), or 0.
    ::Window childWindow()
    {
        ::Window root = 0;
        ::Window up = 0;
        ::Window* list = nullptr;
        unsigned int count = 0;
        XQueryTree(display, parent, &root, &up, &list, &count);
        const ::Window w = count == 1 ? list[0] : 0;
        if (list != nullptr)
            XFree(list);
        return w;
    }
    // A pointer event (ButtonPress, MotionNotify or ButtonRelease) of a button, the left one
    // unless named, sent to the window as the server delivers one. Motion holds the left button.
    void sendPointer(::Window w, int type, int x, int y, unsigned int button = Button1)
    {
        XEvent e{};
        long mask = PointerMotionMask;
        if (type == MotionNotify)
        {
            e.xmotion.type = MotionNotify;
            e.xmotion.display = display;
            e.xmotion.window = w;
            e.xmotion.root = DefaultRootWindow(display);
            e.xmotion.x = x;
            e.xmotion.y = y;
            e.xmotion.state = Button1Mask;
            e.xmotion.same_screen = True;
        }
        else
        {
            e.xbutton.type = type;
            e.xbutton.display = display;
            e.xbutton.window = w;
            e.xbutton.root = DefaultRootWindow(display);
            e.xbutton.x = x;
            e.xbutton.y = y;
            e.xbutton.button = button;
            e.xbutton.state = type == ButtonRelease ? Button1Mask : 0;
            e.xbutton.same_screen = True;
            mask = type == ButtonPress ? ButtonPressMask : ButtonReleaseMask;
        }
        XSendEvent(display, w, False, mask, &e);
        XFlush(display);
    }

    Display* display = nullptr;
    ::Window parent = 0;
};
