// editor-shot on X11: the editor in a top-level X11 window, its picture read back from the
// X server.
#include "EditorWindow.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>
#include <unistd.h>

namespace editor_shot
{

namespace
{

// Set in the environment of the run under xvfb-run, so that it never starts another.
constexpr const char* kUnderXvfb = "LUMO_EDITOR_SHOT_XVFB";

// Runs this very command again under a virtual X server; answers its exit status.
int runUnderXvfb(const std::vector<std::string>& args)
{
    char self[4096];
    const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    if (n <= 0)
    {
        std::fprintf(stderr, "lumo-host: cannot find its own executable\n");
        return 1;
    }
    self[n] = '\0';
    setenv(kUnderXvfb, "1", 1);
    // A first server number of its own, so that runs started together do not pick the same.
    const std::string first = std::to_string(200 + getpid() % 600);
    std::vector<std::string> command = {
        "xvfb-run", "-a", "-n", first, "-s", "-screen 0 1024x768x24", self, "editor-shot"};
    command.insert(command.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& a : command)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    std::fflush(nullptr);
    execvp("xvfb-run", argv.data());
    std::fprintf(stderr, "lumo-host: no X display, and xvfb-run cannot be started\n");
    return 1;
}

// RGB rows of the window as the X server shows it.
bool readWindow(Display* display, Window window, int width, int height,
                std::vector<unsigned char>& rgb)
{
    XImage* image = XGetImage(display, window, 0, 0, static_cast<unsigned>(width),
                              static_cast<unsigned>(height), AllPlanes, ZPixmap);
    if (image == nullptr)
        return false;
    rgb.resize(static_cast<std::size_t>(width) * height * 3);
    const auto channel = [](unsigned long pixel, unsigned long mask)
    {
        if (mask == 0)
            return static_cast<unsigned char>(0);
        int shift = 0;
        while (((mask >> shift) & 1) == 0)
            ++shift;
        const unsigned long max = mask >> shift;
        return static_cast<unsigned char>(((pixel & mask) >> shift) * 255 / max);
    };
    std::size_t k = 0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
        {
            const unsigned long p = XGetPixel(image, x, y);
            rgb[k++] = channel(p, image->red_mask);
            rgb[k++] = channel(p, image->green_mask);
            rgb[k++] = channel(p, image->blue_mask);
        }
    XDestroyImage(image);
    return true;
}

// Waits for the window to be mapped and exposed, as a host does before it opens an editor.
void waitUntilShown(Display* display, Window window)
{
    bool mapped = false;
    bool exposed = false;
    while (!mapped || !exposed)
    {
        XEvent event;
        XWindowEvent(display, window, StructureNotifyMask | ExposureMask, &event);
        mapped = mapped || event.type == MapNotify;
        exposed = exposed || event.type == Expose;
    }
}

// Whether the plug-in's window inside parent is mapped.
bool childShown(Display* display, Window parent)
{
    Window root = 0;
    Window up = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    if (XQueryTree(display, parent, &root, &up, &children, &count) == 0)
        return false;
    bool shown = false;
    for (unsigned int i = 0; i < count; ++i)
    {
        XWindowAttributes a;
        if (XGetWindowAttributes(display, children[i], &a) != 0 && a.map_state == IsViewable)
            shown = true;
    }
    if (children != nullptr)
        XFree(children);
    return shown;
}

} // namespace

std::optional<int> runElsewhere(const std::vector<std::string>& args)
{
    const char* display = std::getenv("DISPLAY");
    if ((display == nullptr || *display == '\0') && std::getenv(kUnderXvfb) == nullptr)
        return runUnderXvfb(args);
    return std::nullopt;
}

bool capture(PluginHost& host, int width, int height, std::vector<unsigned char>& rgb,
             std::string& error)
{
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr)
    {
        error = "cannot open the X display";
        return false;
    }
    const Window window =
        XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, static_cast<unsigned>(width),
                            static_cast<unsigned>(height), 0, 0, 0);
    XStoreName(display, window, "LumoReverb");
    XSelectInput(display, window, StructureNotifyMask | ExposureMask);
    XMapWindow(display, window);
    waitUntilShown(display, window);

    bool settled = false;
    if (host.dispatch(vst2::effEditOpen, 0, 0, reinterpret_cast<void*>(window)) == 0)
        error = "the editor did not open";
    else
    {
        settled = settle(
            host,
            [&](std::vector<unsigned char>& now)
            {
                XSync(display, False);
                while (XPending(display) > 0)
                {
                    XEvent event;
                    XNextEvent(display, &event);
                }
                const bool shown =
                    childShown(display, window) && readWindow(display, window, width, height, now);
                std::this_thread::sleep_for(std::chrono::milliseconds(kIdlePeriodMs));
                return shown;
            },
            rgb);
        if (!settled)
            error = "the editor's picture did not settle";
        host.dispatch(vst2::effEditClose);
    }
    XDestroyWindow(display, window);
    XCloseDisplay(display);
    return settled;
}

} // namespace editor_shot
