// Edit gestures of the module's editor that the window's closing interrupts: a knob dragged, a
// number field being edited, a plot handle dragged, each still held when the host closes the
// editor or the plug-in. Pointer events go to the editor's X11 window: run under xvfb-run.
#include "HostEdits.h"
#include "PluginHost.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <string>
#include <tuple>
#include <vector>

// After every C++ header: Xlib's macros clash with their names.
#include "ModuleHostWindow.h"

namespace
{

constexpr int kMix = 6;

// Where a press starts a gesture on Mix, in editor pixels, and how far up the drag goes.
struct Gesture
{
    const char* name;
    int x, y;
    int up;         // 0: a press alone (the field opens for typing)
    bool automates; // the drag changes the value while held
};
// With pre-delay 0 and mix 0.5 the plot's level handle is at (35, 56) in the plot at (10, 26).
constexpr Gesture kKnob{"MixKnob", 225, 281, 20, true};
constexpr Gesture kField{"MixField", 224, 315, 0, false};
constexpr Gesture kHandle{"LevelHandle", 45, 82, 10, true};

enum class Closing
{
    EditorClosed, // effEditClose
    PlugInClosed, // effClose with the editor open
};

long countOf(const std::vector<PluginHost::Request>& requests, vst2::int32 opcode)
{
    return std::count_if(requests.begin(), requests.end(),
                         [&](const PluginHost::Request& r) { return r.opcode == opcode; });
}

class ModuleGesture : public ::testing::TestWithParam<std::tuple<Gesture, Closing>>,
                      protected ModuleHostWindow
{
protected:
    void SetUp() override
    {
        openModuleHost();
        if (HasFatalFailure() || IsSkipped())
            return;
        host->setParameter(0, 0.0f);
        host->setParameter(kMix, 0.5f);
    }
    void TearDown() override { closeModuleHost(); }

    // Opens the editor and gives it idle time until its window takes pointer events.
    ::Window openEditor()
    {
        EXPECT_EQ(host->dispatch(vst2::effEditOpen, 0, 0, reinterpret_cast<void*>(parent)), 1);
        for (int i = 0; i < 5; ++i)
        {
            host->dispatch(vst2::effEditIdle);
            XSync(display, False);
        }
        host->takeRequests();
        return childWindow();
    }
    // Gives the editor idle time, collecting its edit requests, until done() holds; false
    // after a generous deadline.
    bool idleUntil(const std::function<bool()>& done)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (std::chrono::steady_clock::now() < deadline)
        {
            host->dispatch(vst2::effEditIdle);
            XSync(display, False);
            const std::vector<PluginHost::Request> more = edits(host->takeRequests());
            seen.insert(seen.end(), more.begin(), more.end());
            if (done())
                return true;
        }
        return false;
    }
    // Presses at the gesture's point and drags; true once the host heard it begin (and, for a
    // drag, change the value). A few more idle calls take any move still pending (the window
    // may fold the two into one), so that the drag ends where it was sent.
    bool hold(::Window editor, const Gesture& g)
    {
        seen.clear();
        sendPointer(editor, ButtonPress, g.x, g.y);
        if (g.up != 0)
        {
            sendPointer(editor, MotionNotify, g.x, g.y - g.up / 2);
            sendPointer(editor, MotionNotify, g.x, g.y - g.up);
        }
        int settle = 10;
        return idleUntil(
            [&]
            {
                const bool held = countOf(seen, vst2::audioMasterBeginEdit) == 1 &&
                                  (!g.automates || countOf(seen, vst2::audioMasterAutomate) > 0);
                return held && --settle == 0;
            });
    }
    // The gesture as the host heard it: begun once, automation only of Mix inside it, ended
    // once, nothing after.
    void expectOneWholeGesture(const Gesture& g)
    {
        ASSERT_FALSE(seen.empty());
        EXPECT_EQ(seen.front().opcode, vst2::audioMasterBeginEdit);
        EXPECT_EQ(seen.back().opcode, vst2::audioMasterEndEdit);
        EXPECT_EQ(countOf(seen, vst2::audioMasterBeginEdit), 1);
        EXPECT_EQ(countOf(seen, vst2::audioMasterEndEdit), 1);
        EXPECT_EQ(countOf(seen, vst2::audioMasterAutomate) > 0, g.automates);
        for (const PluginHost::Request& r : seen)
            EXPECT_EQ(r.index, kMix);
    }

    std::vector<PluginHost::Request> seen;
};

TEST_P(ModuleGesture, HeldWhenTheEditorClosesEndsExactlyOnce)
{
    const auto [gesture, closing] = GetParam();
    const ::Window editor = openEditor();
    ASSERT_NE(editor, 0u);
    ASSERT_TRUE(hold(editor, gesture));
    const float held = host->getParameter(kMix);

    if (closing == Closing::PlugInClosed)
    {
        host->close();
        const std::vector<PluginHost::Request> more = edits(host->takeRequests());
        seen.insert(seen.end(), more.begin(), more.end());
        expectOneWholeGesture(gesture);
        return;
    }
    host->dispatch(vst2::effEditClose);
    for (int i = 0; i < 5; ++i)
        host->dispatch(vst2::effEditIdle);
    const std::vector<PluginHost::Request> more = edits(host->takeRequests());
    seen.insert(seen.end(), more.begin(), more.end());
    expectOneWholeGesture(gesture);
    EXPECT_EQ(host->getParameter(kMix), held) << "the closing changed the value";

    // Open again: a new gesture begins, changes and ends as ever. It starts where the first
    // one left off, since a handle stays under the pointer.
    const ::Window again = openEditor();
    ASSERT_NE(again, 0u);
    Gesture next = gesture;
    next.y -= gesture.up;
    ASSERT_TRUE(hold(again, next));
    if (next.up != 0)
    {
        sendPointer(again, ButtonRelease, next.x, next.y - next.up);
        ASSERT_TRUE(idleUntil([&] { return countOf(seen, vst2::audioMasterEndEdit) > 0; }));
    }
    else
    {
        host->dispatch(vst2::effEditClose);
        const std::vector<PluginHost::Request> last = edits(host->takeRequests());
        seen.insert(seen.end(), last.begin(), last.end());
    }
    expectOneWholeGesture(gesture);
}

INSTANTIATE_TEST_SUITE_P(Controls, ModuleGesture,
                         ::testing::Combine(::testing::Values(kKnob, kField, kHandle),
                                            ::testing::Values(Closing::EditorClosed,
                                                              Closing::PlugInClosed)),
                         [](const ::testing::TestParamInfo<ModuleGesture::ParamType>& info)
                         {
                             return std::string(std::get<0>(info.param).name) +
                                    (std::get<1>(info.param) == Closing::EditorClosed ? "EditClose"
                                                                                      : "Close");
                         });

} // namespace
