// The LV2 UI as a host shows it: the bundle's UI binary opened through its descriptor in a
// parent window of a real X server (run under xvfb-run), with the host's write_function, touch
// and resize recorded, idle time through ui:idleInterface and X pointer events sent to the UI's
// window as the server delivers them.
#include "lv2/Lv2Ports.h"
#include "lv2/Lv2Ui.h"

#include <lv2/ui/ui.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <dlfcn.h>
#include <functional>
#include <png.h>
#include <string>
#include <vector>

// After every C++ header: Xlib's macros clash with their names.
#include "X11HostWindow.h"

#include <X11/Xutil.h>

namespace
{

// Parameters, and UI pixels of the Mix knob, its field and the plot.
constexpr int kPreDelay = 0;
constexpr int kMix = 6;
constexpr int kParameters = 7;
struct Area
{
    int x, y, width, height;
};
constexpr Area kMixKnob{201, 257, 49, 49};
constexpr Area kMixField{198, 310, 53, 11};
constexpr Area kPlot{10, 26, 345, 124};
constexpr Area kWhole{0, 0, 365, 341};

// What the UI asked of its host, in order.
struct HostCall
{
    enum Kind
    {
        write,
        touchOn,
        touchOff,
        resize,
    } kind;
    uint32_t port = 0;
    float value = 0.0f;
    uint32_t size = 0;
    uint32_t format = 0;
};

struct RecordingHost
{
    std::vector<HostCall> calls;

    static void write(LV2UI_Controller controller, uint32_t port, uint32_t size, uint32_t format,
                      const void* buffer)
    {
        HostCall c{HostCall::write, port, 0.0f, size, format};
        if (size == sizeof(float) && format == 0)
            c.value = *static_cast<const float*>(buffer);
        static_cast<RecordingHost*>(controller)->calls.push_back(c);
    }
    static void touch(LV2UI_Feature_Handle handle, uint32_t port, bool grabbed)
    {
        static_cast<RecordingHost*>(handle)->calls.push_back(
            {grabbed ? HostCall::touchOn : HostCall::touchOff, port});
    }
    static int resize(LV2UI_Feature_Handle handle, int width, int height)
    {
        static_cast<RecordingHost*>(handle)->calls.push_back({HostCall::resize, 0, 0.0f,
                                                              static_cast<uint32_t>(width),
                                                              static_cast<uint32_t>(height)});
        return 0;
    }
};

std::vector<unsigned char> backgroundRgb()
{
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    std::vector<unsigned char> rgb;
    if (!png_image_begin_read_from_file(&image, LUMO_BACKGROUND_PNG))
        return rgb;
    image.format = PNG_FORMAT_RGB;
    rgb.resize(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr))
        rgb.clear();
    return rgb;
}

// Writes 0xRRGGBB pixels as a PNG file, for a look at what the UI showed.
void writePng(const char* path, const std::vector<unsigned long>& pixels, int width, int height)
{
    std::vector<unsigned char> rgb;
    for (unsigned long p : pixels)
        for (int shift : {16, 8, 0})
            rgb.push_back(static_cast<unsigned char>(p >> shift));
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = PNG_FORMAT_RGB;
    png_image_write_to_file(&image, path, 0, rgb.data(), 0, nullptr);
}

class Lv2Ui : public ::testing::Test, protected X11HostWindow
{
protected:
    void SetUp() override
    {
        openHostWindow(400, 400);
        if (HasFatalFailure() || IsSkipped())
            return;
        library = dlopen(LUMO_UI_BINARY, RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(library, nullptr) << dlerror();
        const auto entry =
            reinterpret_cast<LV2UI_DescriptorFunction>(dlsym(library, "lv2ui_descriptor"));
        ASSERT_NE(entry, nullptr);
        descriptor = entry(0);
        ASSERT_NE(descriptor, nullptr);
        EXPECT_EQ(entry(1), nullptr);
        EXPECT_STREQ(descriptor->URI, lv2Ui::kUri);
        ASSERT_NE(descriptor->extension_data, nullptr);
        idle = static_cast<const LV2UI_Idle_Interface*>(
            descriptor->extension_data(LV2_UI__idleInterface));
        ASSERT_NE(idle, nullptr);
    }
    void TearDown() override
    {
        if (handle != nullptr)
            descriptor->cleanup(handle);
        // The library stays loaded, as it asks to (its drawing libraries keep process state).
        closeHostWindow();
    }

    // Instantiates the UI for the 5.1 plug-in with parent, touch and resize; false on failure.
    bool instantiate(bool withTouch = true)
    {
        parentFeature = {LV2_UI__parent, reinterpret_cast<void*>(parent)};
        touchFeature = {LV2_UI__touch, &touchData};
        resizeFeature = {LV2_UI__resize, &resizeData};
        std::vector<const LV2_Feature*> features{&parentFeature, &resizeFeature};
        if (withTouch)
            features.push_back(&touchFeature);
        features.push_back(nullptr);
        handle = descriptor->instantiate(descriptor, lv2Ports::kSurround.uri, "/nowhere",
                                         RecordingHost::write, &host, &widget, features.data());
        return handle != nullptr && widget != nullptr;
    }
    ::Window window() const { return static_cast<::Window>(reinterpret_cast<uintptr_t>(widget)); }
    void portEvent(int parameter, float value)
    {
        descriptor->port_event(handle, static_cast<uint32_t>(parameter), sizeof value, 0, &value);
    }

    // Gives the UI idle time until done() holds; false after a generous deadline.
    bool idleUntil(const std::function<bool()>& done)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (std::chrono::steady_clock::now() < deadline)
        {
            EXPECT_EQ(idle->idle(handle), 0);
            XSync(display, False);
            if (done())
                return true;
        }
        return false;
    }
    // 0xRRGGBB pixels of an area of the UI's window, empty when it cannot be read.
    std::vector<unsigned long> pixels(const Area& a)
    {
        std::vector<unsigned long> out;
        XImage* image = XGetImage(display, window(), a.x, a.y, static_cast<unsigned>(a.width),
                                  static_cast<unsigned>(a.height), AllPlanes, ZPixmap);
        if (image == nullptr)
            return out;
        for (int y = 0; y < a.height; ++y)
            for (int x = 0; x < a.width; ++x)
                out.push_back(XGetPixel(image, x, y) & 0xffffff);
        XDestroyImage(image);
        return out;
    }
    static bool varied(const std::vector<unsigned long>& p)
    {
        for (unsigned long q : p)
            if (q != p.front())
                return true;
        return false;
    }
    // Idle until the knob shows more than one colour and two idle calls leave it as it is.
    void waitUntilDrawn()
    {
        std::vector<unsigned long> knob;
        ASSERT_TRUE(idleUntil(
            [&]
            {
                const std::vector<unsigned long> now = pixels(kMixKnob);
                const bool settled = varied(now) && now == knob;
                knob = now;
                return settled;
            }));
    }
    // A pointer event with the left button, sent to the UI's window.
    void send(int type, int x, int y) { sendPointer(window(), type, x, y); }
    std::vector<::Window> childrenOfParent()
    {
        ::Window root = 0;
        ::Window up = 0;
        ::Window* list = nullptr;
        unsigned int count = 0;
        XQueryTree(display, parent, &root, &up, &list, &count);
        std::vector<::Window> out(list, list + count);
        if (list != nullptr)
            XFree(list);
        return out;
    }
    std::vector<HostCall> takeCalls()
    {
        std::vector<HostCall> out;
        out.swap(host.calls);
        return out;
    }
    // Idles, appending the UI's calls to calls, until done holds; false when it never does.
    bool collectCallsUntil(std::vector<HostCall>& calls, const std::function<bool()>& done)
    {
        return idleUntil(
            [&]
            {
                const std::vector<HostCall> more = takeCalls();
                calls.insert(calls.end(), more.begin(), more.end());
                return done();
            });
    }

    void* library = nullptr;
    const LV2UI_Descriptor* descriptor = nullptr;
    const LV2UI_Idle_Interface* idle = nullptr;
    RecordingHost host;
    LV2UI_Touch touchData{&host, RecordingHost::touch};
    LV2UI_Resize resizeData{&host, RecordingHost::resize};
    LV2_Feature parentFeature{};
    LV2_Feature touchFeature{};
    LV2_Feature resizeFeature{};
    LV2UI_Handle handle = nullptr;
    LV2UI_Widget widget = nullptr;
};

} // namespace

TEST_F(Lv2Ui, DrawsTheEditorInTheParentWindowTellsTheHostItsSizeAndLeavesNoWindowBehind)
{
    ASSERT_TRUE(instantiate());
    const std::vector<HostCall> calls = takeCalls();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].kind, HostCall::resize);
    EXPECT_EQ(calls[0].size, 365u);
    EXPECT_EQ(calls[0].format, 341u);
    ASSERT_EQ(childrenOfParent(), std::vector<::Window>{window()});
    waitUntilDrawn();

    // Compared as the editor-shot picture is: the background where no control is, the knobs,
    // field, button and plot over it.
    const std::vector<unsigned long> shown = pixels(kWhole);
    writePng("lv2-ui.png", shown, kWhole.width, kWhole.height);
    const std::vector<unsigned char> background = backgroundRgb();
    ASSERT_EQ(shown.size(), 365u * 341u);
    ASSERT_EQ(background.size(), 365u * 341u * 3u);
    const auto at = [&](const std::vector<unsigned long>& p, int x, int y)
    { return p[static_cast<std::size_t>(y) * 365 + static_cast<std::size_t>(x)]; };
    const auto back = [&](int x, int y)
    {
        const unsigned char* q = &background[(static_cast<std::size_t>(y) * 365 + x) * 3];
        return static_cast<unsigned long>(q[0]) << 16 | q[1] << 8 | q[2];
    };
    EXPECT_EQ(at(shown, 180, 330), back(180, 330));
    EXPECT_EQ(at(shown, 5, 90), back(5, 90));
    for (const auto& [x, y] :
         {std::pair{225, 281}, std::pair{300, 281}, std::pair{52, 232}, std::pair{100, 120}})
        EXPECT_NE(at(shown, x, y), back(x, y)) << x << "," << y;
    // Nothing of the drawing reached the DSP.
    EXPECT_TRUE(takeCalls().empty());

    descriptor->cleanup(handle);
    handle = nullptr;
    XSync(display, False);
    EXPECT_TRUE(childrenOfParent().empty());
}

TEST_F(Lv2Ui, AKnobDragIsWritesOfItsPortInsideATouchGesture)
{
    ASSERT_TRUE(instantiate());
    waitUntilDrawn();
    takeCalls();

    // Linear knobs: 200 pixels cover the range, up increases; Mix starts at 50 %.
    const int x = kMixKnob.x + 24;
    const int y = kMixKnob.y + 24;
    send(ButtonPress, x, y);
    send(MotionNotify, x, y - 20);
    send(MotionNotify, x, y - 40);
    send(ButtonRelease, x, y - 40);
    std::vector<HostCall> calls;
    ASSERT_TRUE(collectCallsUntil(
        calls, [&] { return !calls.empty() && calls.back().kind == HostCall::touchOff; }));
    const uint32_t port = kMix;
    ASSERT_GE(calls.size(), 3u);
    EXPECT_EQ(calls.front().kind, HostCall::touchOn);
    EXPECT_EQ(calls.front().port, port);
    EXPECT_EQ(calls.back().port, port);
    float last = 50.0f;
    for (std::size_t k = 1; k + 1 < calls.size(); ++k)
    {
        EXPECT_EQ(calls[k].kind, HostCall::write) << k;
        EXPECT_EQ(calls[k].port, port) << k;
        EXPECT_EQ(calls[k].size, sizeof(float)) << k;
        EXPECT_EQ(calls[k].format, 0u) << k;
        EXPECT_GT(calls[k].value, last) << k;
        last = calls[k].value;
    }
    // 40 pixels of 200 are a fifth of the range: 70 % in the parameter's units.
    EXPECT_NEAR(last, 70.0f, 0.05f);
}

TEST_F(Lv2Ui, WithoutTouchADragStillWritesItsPort)
{
    ASSERT_TRUE(instantiate(false));
    waitUntilDrawn();
    takeCalls();
    const int x = kMixKnob.x + 24;
    const int y = kMixKnob.y + 24;
    send(ButtonPress, x, y);
    send(MotionNotify, x, y - 20);
    send(ButtonRelease, x, y - 20);
    std::vector<HostCall> calls;
    ASSERT_TRUE(collectCallsUntil(
        calls, [&] { return !calls.empty() && std::abs(calls.back().value - 60.0f) < 0.05f; }));
    for (const HostCall& c : calls)
    {
        EXPECT_EQ(c.kind, HostCall::write);
        EXPECT_EQ(c.port, static_cast<uint32_t>(kMix));
    }
}

TEST_F(Lv2Ui, APortEventMovesTheKnobItsFieldAndThePlotAndIsNotWrittenBack)
{
    ASSERT_TRUE(instantiate());
    waitUntilDrawn();
    const std::vector<unsigned long> knob = pixels(kMixKnob);
    const std::vector<unsigned long> field = pixels(kMixField);
    const std::vector<unsigned long> plot = pixels(kPlot);
    takeCalls();

    portEvent(kMix, 100.0f);
    EXPECT_TRUE(idleUntil([&] { return pixels(kMixKnob) != knob && pixels(kMixField) != field; }));
    const std::vector<unsigned long> mixed = pixels(kPlot);
    EXPECT_NE(mixed, plot);
    // The pre-delay moves the plot's block, not the Mix knob.
    const std::vector<unsigned long> knobAtFull = pixels(kMixKnob);
    portEvent(kPreDelay, 200.0f);
    EXPECT_TRUE(idleUntil([&] { return pixels(kPlot) != mixed; }));
    EXPECT_EQ(pixels(kMixKnob), knobAtFull);

    // What cannot be a value of a parameter's port changes nothing: a NaN, a port that is no
    // parameter's (the first audio input), a value of another size or format; and a value
    // above the range is held to it, where Mix already is.
    const std::vector<unsigned long> now = pixels(kWhole);
    const float nan = std::nanf("");
    const float zero = 0.0f;
    const double wide = 0.0;
    const float above = 150.0f;
    descriptor->port_event(handle, kMix, sizeof nan, 0, &nan);
    descriptor->port_event(handle, kParameters, sizeof zero, 0, &zero);
    descriptor->port_event(handle, kMix, sizeof wide, 0, &wide);
    descriptor->port_event(handle, kMix, sizeof zero, 1, &zero);
    descriptor->port_event(handle, kMix, sizeof above, 0, &above);
    for (int k = 0; k < 5; ++k)
        idle->idle(handle);
    XSync(display, False);
    EXPECT_EQ(pixels(kWhole), now);
    EXPECT_TRUE(takeCalls().empty());
}

TEST_F(Lv2Ui, TheResetButtonWritesEveryPortsDefault)
{
    ASSERT_TRUE(instantiate());
    portEvent(kPreDelay, 200.0f);
    portEvent(kMix, 100.0f);
    waitUntilDrawn();
    takeCalls();
    send(ButtonPress, 310, 280);
    send(ButtonRelease, 310, 280);
    std::vector<HostCall> calls;
    ASSERT_TRUE(collectCallsUntil(
        calls, [&] { return calls.size() >= static_cast<std::size_t>(kParameters); }));
    // The defaults of the UI description, in the parameters' units.
    const float defaults[kParameters] = {10.0f, 40.0f, 50.0f, 80.0f, 0.0f, -6.0f, 50.0f};
    ASSERT_EQ(calls.size(), static_cast<std::size_t>(kParameters));
    for (int i = 0; i < kParameters; ++i)
    {
        EXPECT_EQ(calls[i].kind, HostCall::write) << i;
        EXPECT_EQ(calls[i].port, static_cast<uint32_t>(i));
        EXPECT_NEAR(calls[i].value, defaults[i], 1e-4f) << i;
    }
}

TEST_F(Lv2Ui, AParentDestroyedBeforeTheUiIsCleanedUpIsNoFault)
{
    ASSERT_TRUE(instantiate());
    waitUntilDrawn();
    // Hosts that close their window first take the UI's window with it.
    XDestroyWindow(display, parent);
    XSync(display, False);
    for (int k = 0; k < 5; ++k)
        EXPECT_EQ(idle->idle(handle), 0);
    descriptor->cleanup(handle);
    handle = nullptr;
    // A window for the fixture to close.
    parent = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 10, 10, 0, 0, 0);
}

TEST_F(Lv2Ui, BothPlugInsGetTheUiAndAHostWithoutParentOrAnUnknownPlugInNone)
{
    LV2UI_Widget none = nullptr;
    const LV2_Feature* noFeatures[] = {nullptr};
    EXPECT_EQ(descriptor->instantiate(descriptor, lv2Ports::kSurround.uri, "/nowhere",
                                      RecordingHost::write, &host, &none, noFeatures),
              nullptr);
    parentFeature = {LV2_UI__parent, reinterpret_cast<void*>(parent)};
    const LV2_Feature* withParent[] = {&parentFeature, nullptr};
    EXPECT_EQ(descriptor->instantiate(descriptor, "urn:someone:else", "/nowhere",
                                      RecordingHost::write, &host, &none, withParent),
              nullptr);
    EXPECT_EQ(none, nullptr);
    // The stereo plug-in has the same parameter ports and the same UI.
    handle = descriptor->instantiate(descriptor, lv2Ports::kStereo.uri, "/nowhere",
                                     RecordingHost::write, &host, &none, withParent);
    EXPECT_NE(handle, nullptr);
    EXPECT_NE(none, nullptr);
}
