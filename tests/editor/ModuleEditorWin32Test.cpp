// The module's editor in a host's top-level Win32 window, driven with the messages Windows
// sends it: run under Wine with a display.
#include "HostEdits.h"
#include "PluginHost.h"
#include "TopWindowWin32.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace
{

// Editor pixels: the Mix knob and its number field.
constexpr POINT kMixKnobCentre{225, 281};
constexpr POINT kMixField{225, 316};

// The thread's top-level windows: tooltips have no parent, so a leaked one shows here.
int threadWindows()
{
    int count = 0;
    EnumThreadWindows(
        GetCurrentThreadId(),
        [](HWND, LPARAM p) -> BOOL
        {
            ++*reinterpret_cast<int*>(p);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&count));
    return count;
}

LPARAM at(POINT p)
{
    return MAKELPARAM(p.x, p.y);
}

class ModuleEditorWin32 : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Wine without an X display makes no windows.
        if (parent.handle() == nullptr && std::getenv("DISPLAY") == nullptr)
            GTEST_SKIP() << "no display (DISPLAY is not set; run under xvfb-run -a)";
        ASSERT_NE(parent.handle(), nullptr);
        std::string error;
        host = PluginHost::load(LUMO_MODULE_PATH, error);
        ASSERT_TRUE(host) << error;
    }
    void TearDown() override
    {
        host.reset();
        TopWindow::pump();
    }

    HWND editor() const { return GetWindow(parent.handle(), GW_CHILD); }
    void idle()
    {
        host->dispatch(vst2::effEditIdle);
        TopWindow::pump();
    }
    // Gives the editor a host's idle time until done() holds; false after a generous deadline.
    bool idleUntil(const std::function<bool()>& done)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (std::chrono::steady_clock::now() < deadline)
        {
            idle();
            if (done())
                return true;
            Sleep(5);
        }
        return false;
    }
    // The host's window shows the editor's pixel at (x, y) as other than black.
    bool drawnAt(int x, int y)
    {
        const HDC dc = GetDC(parent.handle());
        const COLORREF c = GetPixel(dc, x, y);
        ReleaseDC(parent.handle(), dc);
        return c != CLR_INVALID && c != RGB(0, 0, 0);
    }
    void openAndDraw()
    {
        ASSERT_EQ(host->dispatch(vst2::effEditOpen, 0, 0, parent.handle()), 1);
        ASSERT_NE(editor(), nullptr);
        ASSERT_TRUE(idleUntil([&] { return drawnAt(180, 330); }));
    }
    std::vector<PluginHost::Request> editsUntilEnd()
    {
        std::vector<PluginHost::Request> requests;
        idleUntil(
            [&]
            {
                const std::vector<PluginHost::Request> more = edits(host->takeRequests());
                requests.insert(requests.end(), more.begin(), more.end());
                return !requests.empty() && requests.back().opcode == vst2::audioMasterEndEdit;
            });
        return requests;
    }

    TopWindow parent{400, 400};
    std::unique_ptr<PluginHost> host;
};

// One edit gesture of parameter: begin, automation of it, end.
void expectGesture(const std::vector<PluginHost::Request>& requests, int parameter)
{
    ASSERT_GE(requests.size(), 3u);
    EXPECT_EQ(requests.front().opcode, vst2::audioMasterBeginEdit);
    EXPECT_EQ(requests.front().index, parameter);
    EXPECT_EQ(requests.back().opcode, vst2::audioMasterEndEdit);
    EXPECT_EQ(requests.back().index, parameter);
    for (std::size_t k = 1; k + 1 < requests.size(); ++k)
    {
        EXPECT_EQ(requests[k].opcode, vst2::audioMasterAutomate) << k;
        EXPECT_EQ(requests[k].index, parameter) << k;
    }
}

} // namespace

TEST_F(ModuleEditorWin32, OpensAndClosesAHundredTimesAndLeavesNothingBehind)
{
    const int windowsBefore = threadWindows();
    openAndDraw();
    wchar_t className[64] = {};
    GetClassNameW(editor(), className, 64);
    const auto instance = reinterpret_cast<HINSTANCE>(GetWindowLongPtrW(editor(), GWLP_HINSTANCE));
    host->dispatch(vst2::effEditClose);
    TopWindow::pump();
    // The counts after one window: the first one may start what lives on (fonts, GDI+).
    const DWORD gdiObjects = GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS);
    const DWORD userObjects = GetGuiResources(GetCurrentProcess(), GR_USEROBJECTS);

    for (int k = 0; k < 100; ++k)
    {
        ASSERT_EQ(host->dispatch(vst2::effEditOpen, 0, 0, parent.handle()), 1) << k;
        for (int i = 0; i < k % 4 + 1; ++i)
            idle();
        host->dispatch(vst2::effEditClose);
        TopWindow::pump();
        ASSERT_EQ(editor(), nullptr) << k;
    }
    EXPECT_EQ(threadWindows(), windowsBefore) << "a tooltip or other window left behind";
    WNDCLASSEXW info{};
    info.cbSize = sizeof info;
    EXPECT_FALSE(GetClassInfoExW(instance, className, &info)) << "the window class stays";
    EXPECT_EQ(GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS), gdiObjects);
    EXPECT_EQ(GetGuiResources(GetCurrentProcess(), GR_USEROBJECTS), userObjects);
}

TEST_F(ModuleEditorWin32, AKnobDragATypedValueAndResetReachTheHost)
{
    host->setParameter(6, 0.5f);
    openAndDraw();
    host->takeRequests();

    // Linear dragging: 20 pixels up of the 200 that cover the range.
    const HWND w = editor();
    SendMessageW(w, WM_LBUTTONDOWN, MK_LBUTTON, at(kMixKnobCentre));
    EXPECT_EQ(GetCapture(), w);
    SendMessageW(w, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(kMixKnobCentre.x, kMixKnobCentre.y - 10));
    SendMessageW(w, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(kMixKnobCentre.x, kMixKnobCentre.y - 20));
    SendMessageW(w, WM_LBUTTONUP, 0, MAKELPARAM(kMixKnobCentre.x, kMixKnobCentre.y - 20));
    EXPECT_NE(GetCapture(), w);
    std::vector<PluginHost::Request> requests = editsUntilEnd();
    expectGesture(requests, 6);
    EXPECT_NEAR(host->getParameter(6), 0.6f, 1e-6f);

    // A click on the Mix field opens the native edit field with the keyboard focus.
    SendMessageW(w, WM_LBUTTONDOWN, MK_LBUTTON, at(kMixField));
    SendMessageW(w, WM_LBUTTONUP, 0, at(kMixField));
    const HWND field = FindWindowExW(w, nullptr, L"EDIT", nullptr);
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(GetFocus(), field);
    SetWindowTextW(field, L"25,5");
    SendMessageW(field, WM_KEYDOWN, VK_RETURN, 0);
    requests = editsUntilEnd();
    expectGesture(requests, 6);
    EXPECT_EQ(FindWindowExW(w, nullptr, L"EDIT", nullptr), nullptr);
    EXPECT_EQ(host->parameterDisplay(6), "25.50");

    // The Reset button, a native one, sets every parameter to its default: automation only.
    const HWND reset = FindWindowExW(w, nullptr, L"BUTTON", L"Reset");
    ASSERT_NE(reset, nullptr);
    host->setParameter(0, 1.0f);
    SendMessageW(reset, BM_CLICK, 0, 0);
    TopWindow::pump();
    requests = edits(host->takeRequests());
    ASSERT_EQ(requests.size(), 7u);
    for (int i = 0; i < 7; ++i)
    {
        EXPECT_EQ(requests[static_cast<std::size_t>(i)].opcode, vst2::audioMasterAutomate);
        EXPECT_EQ(requests[static_cast<std::size_t>(i)].index, i);
        EXPECT_FLOAT_EQ(host->getParameter(i), requests[static_cast<std::size_t>(i)].opt);
    }
    EXPECT_NE(host->getParameter(0), 1.0f);
    EXPECT_NE(GetFocus(), reset);
    host->dispatch(vst2::effEditClose);
}

TEST_F(ModuleEditorWin32, AParentThatIsNoWindowOpensNoEditor)
{
    EXPECT_EQ(host->dispatch(vst2::effEditOpen, 0, 0, nullptr), 0);
    host->dispatch(vst2::effEditIdle);
    host->dispatch(vst2::effEditClose);
    EXPECT_EQ(editor(), nullptr);
}
