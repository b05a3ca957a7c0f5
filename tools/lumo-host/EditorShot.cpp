// editor-shot: the plug-in's editor in a top-level X11 window, as a host shows it, saved as a
// PNG picture of the window's pixels.
#include "Commands.h"
#include "PluginHost.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <png.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>
#include <unistd.h>
#include <vector>

namespace
{

// Set in the environment of the run under xvfb-run, so that it never starts another.
constexpr const char* kUnderXvfb = "LUMO_EDITOR_SHOT_XVFB";
// Idle calls a host makes at most while the editor's first picture settles.
constexpr int kMaxIdles = 300;
// A host's idle rhythm (about 60 a second).
constexpr auto kIdlePeriod = std::chrono::milliseconds(16);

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
bool capture(Display* display, Window window, int width, int height,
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

bool writePng(const std::string& path, int width, int height, const std::vector<unsigned char>& rgb)
{
    FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr)
        return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
    bool ok = false;
    if (info != nullptr && setjmp(png_jmpbuf(png)) == 0)
    {
        png_init_io(png, file);
        png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height),
                     8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                     PNG_FILTER_TYPE_DEFAULT);
        png_write_info(png, info);
        for (int y = 0; y < height; ++y)
            png_write_row(png, rgb.data() + static_cast<std::size_t>(y) * width * 3);
        png_write_end(png, nullptr);
        ok = true;
    }
    png_destroy_write_struct(&png, &info);
    return std::fclose(file) == 0 && ok;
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

// program: 1-based, 0 for the plug-in's own current program.
int shoot(const std::string& pluginPath, const std::string& outPath, int program)
{
    std::string error;
    std::unique_ptr<PluginHost> host = PluginHost::load(pluginPath, error);
    if (!host)
    {
        std::fprintf(stderr, "lumo-host: %s\n", error.c_str());
        return 1;
    }
    if ((host->effect()->flags & vst2::effFlagsHasEditor) == 0)
    {
        std::fprintf(stderr, "lumo-host: the plug-in has no editor\n");
        return 1;
    }
    if (program > host->effect()->numPrograms)
    {
        std::fprintf(stderr, "lumo-host: the plug-in has %d programs\n",
                     host->effect()->numPrograms);
        return 2;
    }
    if (program > 0)
        host->dispatch(vst2::effSetProgram, 0, program - 1);
    const std::optional<vst2::ERect> rect = host->editorRect();
    if (!rect || rect->right - rect->left <= 0 || rect->bottom - rect->top <= 0)
    {
        std::fprintf(stderr, "lumo-host: the editor has no size\n");
        return 1;
    }
    const int width = rect->right - rect->left;
    const int height = rect->bottom - rect->top;

    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr)
    {
        std::fprintf(stderr, "lumo-host: cannot open the X display\n");
        return 1;
    }
    const Window window =
        XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, static_cast<unsigned>(width),
                            static_cast<unsigned>(height), 0, 0, 0);
    XStoreName(display, window, "LumoReverb");
    XSelectInput(display, window, StructureNotifyMask | ExposureMask);
    XMapWindow(display, window);
    waitUntilShown(display, window);

    int status = 1;
    if (host->dispatch(vst2::effEditOpen, 0, 0, reinterpret_cast<void*>(window)) == 0)
        std::fprintf(stderr, "lumo-host: the editor did not open\n");
    else
    {
        // The picture is taken once the editor's window shows and two idle calls in a row
        // leave its pixels as they are.
        std::vector<unsigned char> previous;
        std::vector<unsigned char> now;
        bool settled = false;
        for (int k = 0; k < kMaxIdles && !settled; ++k)
        {
            host->dispatch(vst2::effEditIdle);
            XSync(display, False);
            while (XPending(display) > 0)
            {
                XEvent event;
                XNextEvent(display, &event);
            }
            if (childShown(display, window) && capture(display, window, width, height, now))
            {
                settled = k >= 2 && now == previous;
                previous.swap(now);
            }
            std::this_thread::sleep_for(kIdlePeriod);
        }
        if (!settled || previous.empty())
            std::fprintf(stderr, "lumo-host: the editor's picture did not settle\n");
        else if (!writePng(outPath, width, height, previous))
            std::fprintf(stderr, "lumo-host: cannot write %s\n", outPath.c_str());
        else
        {
            std::printf("%s: the editor, %d x %d\n", outPath.c_str(), width, height);
            status = 0;
        }
        host->dispatch(vst2::effEditClose);
    }
    XDestroyWindow(display, window);
    XCloseDisplay(display);
    host.reset();
    return status;
}

} // namespace

int runEditorShot(const std::vector<std::string>& args)
{
    int program = 0;
    bool valid = args.size() == 2;
    if (args.size() == 4 && args[2] == "--program")
    {
        char* end = nullptr;
        const long n = std::strtol(args[3].c_str(), &end, 10);
        valid = end != args[3].c_str() && *end == '\0' && n >= 1 && n <= 1000;
        program = static_cast<int>(n);
    }
    if (!valid)
    {
        std::fprintf(stderr, "usage: lumo-host editor-shot PLUGIN.so OUT.png [--program N]\n");
        return 2;
    }
    const char* display = std::getenv("DISPLAY");
    if ((display == nullptr || *display == '\0') && std::getenv(kUnderXvfb) == nullptr)
        return runUnderXvfb(args);
    return shoot(args[0], args[1], program);
}
