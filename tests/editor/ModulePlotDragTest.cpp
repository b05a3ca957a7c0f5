// A drag on the module editor's plot in a real X11 window, with pointer events sent to the
// editor's window as the X server would deliver them: run under xvfb-run.
#include "HostEdits.h"
#include "PluginHost.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <string>
#include <vector>

// After every C++ header: Xlib's macros clash with their names.
#include "ModuleHostWindow.h"

#include <X11/Xutil.h>

namespace
{

// Editor pixels: the plot stands at (10, 26); the Mix knob and its field.
constexpr int kPlotLeft = 10;
constexpr int kPlotTop = 26;
struct Area
{
    int x, y, width, height;
};
constexpr Area kMixKnob{201, 257, 49, 49};
constexpr Area kMixField{198, 310, 53, 11};

class ModulePlot : public ::testing::Test, protected ModuleHostWindow
{
protected:
    void SetUp() override { openModuleHost(); }
    void TearDown() override { closeModuleHost(); }

    // Gives the editor a host's idle time until done() holds; false after a generous deadline.
    bool idleUntil(const std::function<bool()>& done)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (std::chrono::steady_clock::now() < deadline)
        {
            host->dispatch(vst2::effEditIdle);
            XSync(display, False);
            if (done())
                return true;
        }
        return false;
    }
    // The pixels of an area of the editor's window, empty when it cannot be read.
    std::vector<unsigned long> pixels(::Window w, const Area& a)
    {
        std::vector<unsigned long> out;
        XImage* image = XGetImage(display, w, a.x, a.y, static_cast<unsigned>(a.width),
                                  static_cast<unsigned>(a.height), AllPlanes, ZPixmap);
        if (image == nullptr)
            return out;
        for (int y = 0; y < a.height; ++y)
            for (int x = 0; x < a.width; ++x)
                out.push_back(XGetPixel(image, x, y));
        XDestroyImage(image);
        return out;
    }
};

} // namespace

TEST_F(ModulePlot, DraggingTheLevelHandleUpRaisesMixAsAnEditGestureAndMovesItsKnobAndField)
{
    // Pre-delay 0 and mix 0.5 put the level handle's centre at (35, 56) in the plot: the block
    // starts 34 pixels right of the bar at 2, and its top lies halfway between 14 and 99.
    host->setParameter(0, 0.0f);
    host->setParameter(6, 0.5f);
    ASSERT_EQ(host->dispatch(vst2::effEditOpen, 0, 0, reinterpret_cast<void*>(parent)), 1);
    const ::Window editor = childWindow();
    ASSERT_NE(editor, 0u);
    std::vector<unsigned long> knob;
    // Once drawn, the knob shows more than one colour.
    ASSERT_TRUE(idleUntil(
        [&]
        {
            knob = pixels(editor, kMixKnob);
            return std::any_of(knob.begin(), knob.end(),
                               [&](unsigned long p) { return p != knob.front(); });
        }));
    // Two idle calls in a row that leave the knob as it is: the first picture has settled.
    ASSERT_TRUE(idleUntil(
        [&]
        {
            const std::vector<unsigned long> now = pixels(editor, kMixKnob);
            const bool same = now == knob;
            knob = now;
            return same;
        }));
    const std::vector<unsigned long> field = pixels(editor, kMixField);
    host->takeRequests();

    const int x = kPlotLeft + 35;
    const int y = kPlotTop + 56;
    sendPointer(editor, ButtonPress, x, y);
    sendPointer(editor, MotionNotify, x, y - 10);
    sendPointer(editor, MotionNotify, x, y - 20);
    sendPointer(editor, ButtonRelease, x, y - 20);
    std::vector<PluginHost::Request> requests;
    ASSERT_TRUE(idleUntil(
        [&]
        {
            const std::vector<PluginHost::Request> more = edits(host->takeRequests());
            requests.insert(requests.end(), more.begin(), more.end());
            return !requests.empty() && requests.back().opcode == vst2::audioMasterEndEdit;
        }));

    // y 36 in the plot: 63 of the 85 pixels of the level's range above its bottom at 99. Mix
    // keeps a tenth of a percent.
    const float dragged = 63.0f / 85.0f;
    EXPECT_NEAR(host->getParameter(6), dragged, 0.001f);
    EXPECT_EQ(host->parameterDisplay(6), "74.10");
    ASSERT_GE(requests.size(), 3u);
    EXPECT_EQ(requests.front().opcode, vst2::audioMasterBeginEdit);
    EXPECT_EQ(requests.front().index, 6);
    EXPECT_EQ(requests.back().index, 6);
    for (std::size_t k = 1; k + 1 < requests.size(); ++k)
    {
        EXPECT_EQ(requests[k].opcode, vst2::audioMasterAutomate) << k;
        EXPECT_EQ(requests[k].index, 6) << k;
    }
    EXPECT_NEAR(requests[requests.size() - 2].opt, dragged, 1e-6f);
    // The knob and its field show the new value.
    EXPECT_TRUE(idleUntil(
        [&] { return pixels(editor, kMixKnob) != knob && pixels(editor, kMixField) != field; }));
    host->dispatch(vst2::effEditClose);
}
