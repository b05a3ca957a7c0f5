// The Win32 window back end in a real top-level window: run under Wine with a display.
#include "platform/SystemWindowFactory.h"
#include "platform/win32/ModuleInstance.h"
#include "platform/win32/WindowClass.h"

#include <gtest/gtest.h>

#include <commctrl.h>
#include <windows.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace
{

// Logs the button and modifier bits as well, because the tests check how Windows message flags are
// translated. Idle calls are only counted: they come from a timer at times no test can predict,
// and would upset comparisons of the log.
class RecordingListener : public platform::WindowListener
{
public:
    void onRedraw(const platform::IntRect&) override {}
    void onMouseDown(int32_t x, int32_t y, int32_t b) override
    {
        log.push_back(at("down", x, y, b));
    }
    void onMouseUp(int32_t x, int32_t y, int32_t b) override { log.push_back(at("up", x, y, b)); }
    void onMouseMoved(int32_t x, int32_t y, int32_t b) override
    {
        log.push_back(at("move", x, y, b));
    }
    void onMouseExited() override { log.push_back("exit"); }
    void onWheel(int32_t x, int32_t y, float distance, int32_t b) override
    {
        // The distance comes last and with six decimals, as std::to_string writes it, so two
        // notches read "2.000000".
        log.push_back(at("wheel", x, y, b) + " " + std::to_string(distance));
    }
    bool onKeyDown(const platform::KeyEvent& key) override
    {
        log.push_back("key " + std::to_string(key.character) + " " + std::to_string(key.virt));
        return true;
    }
    bool onKeyUp(const platform::KeyEvent& key) override
    {
        log.push_back("key up " + std::to_string(key.virt));
        return true;
    }
    void onCommand(const platform::Command& c) override
    {
        log.push_back("command " + std::to_string(c.identifier) + " " +
                      std::to_string(c.notification));
    }
    void onIdle() override { ++idles; }

    std::vector<std::string> log;
    int idles = 0;

private:
    static std::string at(const char* what, int32_t x, int32_t y, int32_t b)
    {
        return std::string(what) + " " + std::to_string(x) + "," + std::to_string(y) + " " +
               std::to_string(b);
    }
};

// Handles what is waiting and returns once the queue is empty. It does not wait for later
// messages, so a test that needs a timer has to call it repeatedly.
void pump()
{
    MSG m;
    while (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE))
    {
        TranslateMessage(&m);
        DispatchMessageW(&m);
    }
}

// The thread's top-level windows of a class (tooltips have no parent).
std::vector<HWND> threadWindows(const wchar_t* className)
{
    // EnumThreadWindows takes a plain function pointer, so the lambda can capture nothing. The
    // name and the result list travel to it through the LPARAM instead.
    struct Search
    {
        const wchar_t* name;
        std::vector<HWND> found;
    } search{className, {}};
    EnumThreadWindows(
        GetCurrentThreadId(),
        [](HWND w, LPARAM p) -> BOOL
        {
            auto* s = reinterpret_cast<Search*>(p);
            wchar_t name[64] = {};
            GetClassNameW(w, name, 64);
            // Window class names are not case-sensitive, so the comparison ignores case too.
            if (lstrcmpiW(name, s->name) == 0)
                s->found.push_back(w);
            // FALSE would end the enumeration at the first window.
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// A host's top-level window of 400 x 300 pixels with the frame's window of 200 x 100 in it,
// away from the pointer. Shown without activation: Wine waits two seconds for the focus to
// leave a destroyed active window when there is no window manager.
class Win32WindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Runs once for the whole process. InitCommonControls returns nothing, so the comma
        // supplies a value to initialise the static with.
        static const bool controls = [] { return InitCommonControls(), true; }();
        (void)controls;
        // STATIC is a system class and needs no registration. A bare popup has no border or
        // caption, so its client area is the full 400 x 300.
        parent = CreateWindowExW(0, L"STATIC", L"host", WS_POPUP, 200, 200, 400, 300, nullptr,
                                 nullptr, GetModuleHandleW(nullptr), nullptr);
        // Wine without an X display makes no windows.
        if (parent == nullptr && std::getenv("DISPLAY") == nullptr)
            GTEST_SKIP() << "no display (DISPLAY is not set; run under xvfb-run -a)";
        ASSERT_NE(parent, nullptr);
        ShowWindow(parent, SW_SHOWNOACTIVATE);
        window = platform::systemWindowFactory().createWindow(parent, 200, 100);
        ASSERT_TRUE(window);
        window->setListener(&listener);
        child = reinterpret_cast<HWND>(window->systemHandle());
        // Deals with the messages left over from creation before the test sends its own.
        pump();
    }
    // Also runs after a skip or a failed SetUp, so either window may be missing. The frame's
    // window goes first, while its parent still exists.
    void TearDown() override
    {
        window.reset();
        if (parent != nullptr)
            DestroyWindow(parent);
        pump();
    }
    // The buttons share one rectangle and caption and differ in kind, identifier and tooltip. The
    // caller owns the result, and destroying it removes the control.
    std::unique_ptr<platform::NativeButton> button(platform::ButtonKind kind, int32_t id,
                                                   const char* tooltip = "")
    {
        platform::ButtonSetup s;
        s.kind = kind;
        s.caption = "Reset";
        s.rect = {10, 10, 70, 30};
        s.identifier = id;
        s.tooltip = tooltip;
        return window->createButton(s);
    }
    // Sends straight to the frame's window, so the message has been handled on return. The
    // coordinates are packed as 16-bit halves, which keeps negative values such as -5 intact.
    void send(UINT message, WPARAM wParam, int x, int y)
    {
        SendMessageW(child, message, wParam, MAKELPARAM(x, y));
    }

    HWND parent = nullptr;
    HWND child = nullptr;
    RecordingListener listener;
    // Declared last and therefore destroyed first, while the listener it points to still exists.
    std::unique_ptr<platform::Window> window;
};

} // namespace

TEST_F(Win32WindowTest, AChildOfTheHostsWindowOfOurOwnClassThatLivesAsLongAsItsWindows)
{
    EXPECT_EQ(GetParent(child), parent);
    EXPECT_TRUE(GetWindowLongPtrW(child, GWL_STYLE) & WS_CHILD);
    RECT r;
    GetClientRect(child, &r);
    EXPECT_EQ(r.right, 200);
    EXPECT_EQ(r.bottom, 100);
    wchar_t name[64] = {};
    GetClassNameW(child, name, 64);
    WNDCLASSEXW info{};
    info.cbSize = sizeof info;
    // The class is looked up under the module's own instance, which is where the back end
    // registers it.
    EXPECT_TRUE(GetClassInfoExW(platform::win32::moduleInstance(), name, &info));

    auto second = platform::systemWindowFactory().createWindow(parent, 50, 50);
    ASSERT_TRUE(second);
    // The class counts its windows. Closing one of two has to leave it registered, and closing the
    // last has to unregister it, as the following checks show.
    EXPECT_EQ(platform::win32::WindowClass::users(), 2);
    window.reset();
    EXPECT_TRUE(GetClassInfoExW(platform::win32::moduleInstance(), name, &info));
    second.reset();
    EXPECT_EQ(platform::win32::WindowClass::users(), 0);
    EXPECT_FALSE(GetClassInfoExW(platform::win32::moduleInstance(), name, &info));
}

TEST_F(Win32WindowTest, NoWindowForAParentThatIsNoWindow)
{
    EXPECT_FALSE(platform::systemWindowFactory().createWindow(nullptr, 10, 10));
    // The handle is not null but belongs to no window, so a null check alone would not be enough.
    EXPECT_FALSE(
        platform::systemWindowFactory().createWindow(reinterpret_cast<void*>(0x7ff0), 10, 10));
}

TEST_F(Win32WindowTest, PaintingShowsTheContentTheFrameDrew)
{
    const platform::PixelBuffer pixels = window->content();
    ASSERT_NE(pixels.data, nullptr);
    // Stride is in bytes: 200 pixels of 4 bytes each.
    ASSERT_EQ(pixels.stride, 800);
    // Two halves of different colour reveal swapped channels as well as a shifted picture. Pixels
    // are 0xAARRGGBB, so 0xff2040c0 has to be read back as RGB(0x20, 0x40, 0xc0).
    for (int y = 0; y < pixels.height; ++y)
        for (int x = 0; x < pixels.width; ++x)
            reinterpret_cast<uint32_t*>(pixels.data + y * pixels.stride)[x] =
                x < 100 ? 0xff2040c0u : 0xff10e030u;
    // Only marks the area. The paint message arrives while pumping, so the pixels are read after
    // that.
    window->contentChanged({0, 0, 200, 100});
    pump();
    // Reads the window itself and not the buffer, which shows that the content really got there.
    const HDC dc = GetDC(child);
    EXPECT_EQ(GetPixel(dc, 50, 50), RGB(0x20, 0x40, 0xc0));
    EXPECT_EQ(GetPixel(dc, 150, 50), RGB(0x10, 0xe0, 0x30));
    ReleaseDC(child, dc);
}

TEST_F(Win32WindowTest, ButtonClicksReachTheListenerAsCommandsOfTheirIdentifier)
{
    auto seven = button(platform::ButtonKind::push, 7);
    // Identifiers are 16 bits.
    auto nine = button(platform::ButtonKind::checkBox, 0x10009);
    ASSERT_TRUE(seven && nine);
    // Finding the controls by 7 and 9 shows that the identifier was cut before it became the
    // control's id: 0x10009 becomes 9.
    const HWND sevenWindow = GetDlgItem(child, 7);
    const HWND nineWindow = GetDlgItem(child, 9);
    ASSERT_NE(sevenWindow, nullptr);
    ASSERT_NE(nineWindow, nullptr);
    // BM_CLICK makes the button act out a press and release and notify its parent with BN_CLICKED.
    // That code is 0, hence "command 7 0".
    SendMessageW(sevenWindow, BM_CLICK, 0, 0);
    SendMessageW(nineWindow, BM_CLICK, 0, 0);
    // Another notification of a button is passed on with its code; a command of a window that
    // is none of our buttons is not.
    SendMessageW(child, WM_COMMAND, MAKEWPARAM(7, BN_DOUBLECLICKED),
                 reinterpret_cast<LPARAM>(sevenWindow));
    // The id matches a real button but the window handle does not, so the back end has to
    // recognise its buttons by handle. This message leaves no entry in the log.
    SendMessageW(child, WM_COMMAND, MAKEWPARAM(7, BN_CLICKED), reinterpret_cast<LPARAM>(parent));
    pump();
    EXPECT_EQ(listener.log,
              (std::vector<std::string>{"command 7 0", "command 9 0",
                                        "command 7 " + std::to_string(BN_DOUBLECLICKED)}));
    // The clicked button keeps no keyboard focus.
    EXPECT_NE(GetFocus(), nineWindow);
}

TEST_F(Win32WindowTest, ButtonsAreNativeControlsThatShowTheirState)
{
    struct Case
    {
        platform::ButtonKind kind;
        LONG_PTR style;
    };
    // These are the plain check box and radio styles, not the automatic ones, so a click does not
    // change the mark. It changes when setChecked is called.
    for (const Case& c : {Case{platform::ButtonKind::push, BS_PUSHBUTTON},
                          Case{platform::ButtonKind::checkBox, BS_CHECKBOX},
                          Case{platform::ButtonKind::radio, BS_RADIOBUTTON}})
    {
        auto b = button(c.kind, 3);
        ASSERT_TRUE(b);
        const HWND w = GetDlgItem(child, 3);
        wchar_t name[16] = {};
        GetClassNameW(w, name, 16);
        EXPECT_EQ(lstrcmpiW(name, L"BUTTON"), 0);
        EXPECT_EQ(GetWindowLongPtrW(w, GWL_STYLE) & BS_TYPEMASK, c.style);
        wchar_t caption[16] = {};
        GetWindowTextW(w, caption, 16);
        EXPECT_STREQ(caption, L"Reset");
        RECT r;
        GetWindowRect(w, &r);
        // GetWindowRect answers in screen coordinates. The rectangle is converted as two points to
        // compare it with the one given at creation.
        MapWindowPoints(nullptr, child, reinterpret_cast<POINT*>(&r), 2);
        EXPECT_EQ(r.left, 10);
        EXPECT_EQ(r.bottom, 30);

        if (c.kind == platform::ButtonKind::push)
        {
            b->setPressed(true);
            EXPECT_TRUE(b->isPressed());
            // Asks the control itself as well as the wrapper, so a wrapper that merely remembered
            // the value would fail.
            EXPECT_TRUE(SendMessageW(w, BM_GETSTATE, 0, 0) & BST_PUSHED);
            b->setPressed(false);
            EXPECT_FALSE(b->isPressed());
        }
        else
        {
            b->setChecked(true);
            EXPECT_EQ(SendMessageW(w, BM_GETCHECK, 0, 0), BST_CHECKED);
            EXPECT_TRUE(b->isChecked());
        }
        b->setEnabled(false);
        EXPECT_FALSE(IsWindowEnabled(w));
        b->setVisible(false);
        EXPECT_FALSE(b->isVisible());
        b->setVisible(true);
        EXPECT_TRUE(b->isVisible());

        b->setFont("Tahoma", 13, 0);
        const auto font = reinterpret_cast<HFONT>(SendMessageW(w, WM_GETFONT, 0, 0));
        ASSERT_NE(font, nullptr);
        LOGFONTW lf{};
        GetObjectW(font, sizeof lf, &lf);
        EXPECT_STREQ(lf.lfFaceName, L"Tahoma");
        // A positive height in LOGFONT is the height of the character cell; a negative one would
        // mean the characters without their internal leading.
        EXPECT_EQ(lf.lfHeight, 13);
        EXPECT_EQ(lf.lfWeight, FW_NORMAL);
        // Destroying the button has to free id 3, which the next round uses for another kind.
        b.reset();
        EXPECT_EQ(GetDlgItem(child, 3), nullptr);
    }
}

TEST_F(Win32WindowTest, AButtonsTooltipIsOneToolThatGoesWithTheButton)
{
    // Counted before the button exists, so the checks hold whatever tooltip windows are already
    // there.
    const std::size_t before = threadWindows(TOOLTIPS_CLASSW).size();
    auto b = button(platform::ButtonKind::push, 4, "Sets every parameter\nto its default");
    ASSERT_TRUE(b);
    const std::vector<HWND> tips = threadWindows(TOOLTIPS_CLASSW);
    ASSERT_EQ(tips.size(), before + 1);
    HWND tip = nullptr;
    // Picks the tooltip window with exactly one tool. None is found if the button registered no
    // tool or more than one.
    for (HWND t : tips)
        if (SendMessageW(t, TTM_GETTOOLCOUNT, 0, 0) == 1)
            tip = t;
    ASSERT_NE(tip, nullptr);
    wchar_t text[80] = {};
    TTTOOLINFOW ti{};
    // This size leaves out the struct's last member and is accepted by older common controls too.
    ti.cbSize = TTTOOLINFOW_V2_SIZE;
    // A tool is identified by window and id together. Both have to match the values it was
    // registered with, or no text comes back.
    ti.hwnd = GetDlgItem(child, 4);
    ti.uId = 0;
    ti.lpszText = text;
    // The 80 is the room in the text buffer, counted in characters.
    SendMessageW(tip, TTM_GETTEXTW, 80, reinterpret_cast<LPARAM>(&ti));
    EXPECT_STREQ(text, L"Sets every parameter\nto its default");
    b.reset();
    EXPECT_EQ(threadWindows(TOOLTIPS_CLASSW).size(), before);
}

TEST_F(Win32WindowTest, TheFramesTooltipShowsWhereItIsToldAndTheTimerGivesIdleTime)
{
    // The frame's own tooltip appears as one more window after showTooltip, so the count is taken
    // before it.
    const std::size_t before = threadWindows(TOOLTIPS_CLASSW).size();
    window->showTooltip(30, 40, "Pre-delay\nTime before the reverberation starts");
    EXPECT_TRUE(window->isTooltipShown());
    EXPECT_EQ(window->tooltipText(), "Pre-delay\nTime before the reverberation starts");
    std::vector<HWND> tips = threadWindows(TOOLTIPS_CLASSW);
    ASSERT_EQ(tips.size(), before + 1);
    HWND tip = nullptr;
    // A popup made with a child as parent is owned by the child's top-level window.
    for (HWND t : tips)
        if (GetWindow(t, GW_OWNER) == parent)
            tip = t;
    ASSERT_NE(tip, nullptr);
    EXPECT_TRUE(IsWindowVisible(tip));
    RECT r;
    GetWindowRect(tip, &r);
    // showTooltip takes client coordinates, while the tooltip's rectangle is in screen
    // coordinates.
    POINT p{30, 40};
    ClientToScreen(child, &p);
    // The controls may draw the tip's border a pixel outside the point.
    EXPECT_NEAR(r.left, p.x, 2);
    EXPECT_NEAR(r.top, p.y, 2);
    window->hideTooltip();
    EXPECT_FALSE(window->isTooltipShown());
    EXPECT_FALSE(IsWindowVisible(tip));

    // The frame's idle time between the host's idle calls.
    const DWORD start = GetTickCount();
    // Waits for two idle calls, since one could come from something other than a repeating timer,
    // and gives up after five seconds. The unsigned subtraction stays right even if the tick count
    // wraps around.
    while (listener.idles < 2 && GetTickCount() - start < 5000)
    {
        // Timer messages are delivered only while the queue is being read.
        pump();
        Sleep(10);
    }
    EXPECT_GE(listener.idles, 2);
    window.reset();
    // The frame's tooltip was hidden but still existed. It has to go when the window does.
    EXPECT_EQ(threadWindows(TOOLTIPS_CLASSW).size(), before);
}

TEST_F(Win32WindowTest, APressCapturesTheMouseUntilTheLastButtonIsReleased)
{
    // The flags of a press already include the button just pressed, here along with Shift.
    send(WM_LBUTTONDOWN, MK_LBUTTON | MK_SHIFT, 100, 50);
    EXPECT_EQ(GetCapture(), child);
    // Held, the pointer is followed outside the window.
    send(WM_MOUSEMOVE, MK_LBUTTON, -5, 140);
    send(WM_RBUTTONDOWN, MK_LBUTTON | MK_RBUTTON, -5, 140);
    // The flags of a release no longer include the released button, so the back end has to add it
    // from the message. The log shows that button alone, not the right button still held.
    send(WM_LBUTTONUP, MK_RBUTTON, -5, 140);
    // The right button is still down, so the capture has to stay.
    EXPECT_EQ(GetCapture(), child);
    send(WM_RBUTTONUP, MK_CONTROL, -5, 140);
    EXPECT_NE(GetCapture(), child);
    using namespace platform;
    const auto s = [](int32_t b) { return std::to_string(b); };
    EXPECT_EQ(listener.log, (std::vector<std::string>{
                                "down 100,50 " + s(kButtonLeft | kModifierShift),
                                "move -5,140 " + s(kButtonLeft),
                                "down -5,140 " + s(kButtonLeft | kButtonRight),
                                "up -5,140 " + s(kButtonLeft),
                                "up -5,140 " + s(kButtonRight | kModifierControl),
                            }));
}

TEST_F(Win32WindowTest, TheWheelAndKeysBecomeTheToolkitsEvents)
{
    // Unlike the other mouse messages, a wheel message carries screen coordinates. The log expects
    // them converted back to 30,40.
    POINT p{30, 40};
    ClientToScreen(child, &p);
    // One notch is WHEEL_DELTA, so twice that amount is reported as 2.
    SendMessageW(child, WM_MOUSEWHEEL, MAKEWPARAM(0, 2 * WHEEL_DELTA), MAKELPARAM(p.x, p.y));
    // The distance is a signed number in the high word. The cast keeps its 16 bits, and the back
    // end has to read them as signed to arrive at -1.
    SendMessageW(child, WM_MOUSEWHEEL, MAKEWPARAM(MK_SHIFT, static_cast<WORD>(-WHEEL_DELTA)),
                 MAKELPARAM(p.x, p.y));
    SendMessageW(child, WM_KEYDOWN, VK_LEFT, 0);
    SendMessageW(child, WM_KEYUP, VK_LEFT, 0);
    // Bit 24 marks an extended key. It is the only difference between the keypad's Enter and
    // Return, which share one virtual key code.
    SendMessageW(child, WM_KEYDOWN, VK_RETURN, 1 << 24); // the keypad's Enter
    // A character message gives the character and no virtual key. Space is the exception and
    // carries both.
    SendMessageW(child, WM_CHAR, L'a', 0);
    SendMessageW(child, WM_CHAR, L' ', 0);
    // The first half alone must produce no event. Together they give 0x10000 + (0x3d << 10) +
    // 0x200 = 0x1F600, which is 128512 in the log.
    SendMessageW(child, WM_CHAR, 0xd83d, 0); // U+1F600 as its two halves
    SendMessageW(child, WM_CHAR, 0xde00, 0);
    using namespace platform;
    EXPECT_EQ(listener.log, (std::vector<std::string>{
                                "wheel 30,40 0 2.000000",
                                "wheel 30,40 " + std::to_string(kModifierShift) + " -1.000000",
                                "key 0 " + std::to_string(kKeyLeft),
                                "key up " + std::to_string(kKeyLeft),
                                "key 0 " + std::to_string(kKeyEnter),
                                "key 97 0",
                                "key 32 " + std::to_string(kKeySpace),
                                "key 128512 0",
                            }));
}

TEST_F(Win32WindowTest, ANumberFieldHasTheFocusUntilItCloses)
{
    // The ways a field can close. Only Escape rejects the text; Enter, a press on the content and
    // a loss of focus accept it.
    enum class How
    {
        enter,
        escape,
        pressOnTheContent,
        focusElsewhere
    };
    struct Case
    {
        How how;
        bool accepted;
    };
    for (const Case& c : {Case{How::enter, true}, Case{How::escape, false},
                          Case{How::pressOnTheContent, true}, Case{How::focusElsewhere, true}})
    {
        // Gives the focus a known starting place, so that the last check can tell whether it went
        // back there.
        SetFocus(parent);
        listener.log.clear();
        int calls = 0;
        std::string closedWith;
        // Starts as the opposite of what is expected, so the check passes only if the callback set
        // it.
        bool accepted = !c.accepted;
        platform::TextEditSetup setup;
        setup.rect = {20, 40, 120, 60};
        setup.text = "12.50 ms";
        setup.onClose = [&](const std::string& text, bool ok)
        {
            ++calls;
            closedWith = text;
            accepted = ok;
        };
        std::unique_ptr<platform::NativeTextEdit> field = window->openTextEdit(setup);
        ASSERT_TRUE(field);
        // The field takes the focus when it opens, which is how the test gets hold of its native
        // control.
        const HWND edit = GetFocus();
        ASSERT_NE(edit, nullptr);
        EXPECT_EQ(GetParent(edit), child);
        // The starting values differ from the expected ones. The selection has to run from 0 to 8,
        // the whole length of "12.50 ms".
        DWORD from = 1;
        DWORD to = 0;
        SendMessageW(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&from),
                     reinterpret_cast<LPARAM>(&to));
        EXPECT_EQ(from, 0u);
        EXPECT_EQ(to, 8u);
        // Typing replaces the selection.
        SendMessageW(edit, WM_CHAR, L'7', 0);
        SendMessageW(edit, WM_CHAR, L',', 0);
        SendMessageW(edit, WM_CHAR, L'5', 0);
        EXPECT_EQ(field->text(), "7,5");
        switch (c.how)
        {
        case How::enter:
            SendMessageW(edit, WM_KEYDOWN, VK_RETURN, 0);
            break;
        case How::escape:
            SendMessageW(edit, WM_KEYDOWN, VK_ESCAPE, 0);
            break;
        case How::pressOnTheContent:
            // Sent to the frame's window directly, so no system focus change precedes it. The back
            // end has to close the field itself and then pass the press on.
            send(WM_LBUTTONDOWN, MK_LBUTTON, 150, 80);
            send(WM_LBUTTONUP, 0, 150, 80);
            break;
        case How::focusElsewhere:
            SetFocus(parent);
            break;
        }
        pump();
        // Destroying the control also takes the focus from it, which must not report a second
        // closing.
        EXPECT_EQ(calls, 1) << static_cast<int>(c.how);
        EXPECT_EQ(closedWith, "7,5");
        EXPECT_EQ(accepted, c.accepted);
        EXPECT_FALSE(field->isOpen());
        EXPECT_FALSE(IsWindow(edit));
        if (c.how == How::pressOnTheContent)
            EXPECT_EQ(listener.log.front(), "down 150,80 1") << "the press goes on to the frame";
        else
            EXPECT_EQ(GetFocus(), parent) << "the focus goes back";
    }
}

TEST_F(Win32WindowTest, AFieldOrButtonLetGoAfterTheHostDestroyedItsWindowIsHarmless)
{
    // Has a tooltip so that the count below can show what becomes of it when the host destroys the
    // windows.
    auto b = button(platform::ButtonKind::push, 5, "tip");
    platform::TextEditSetup setup;
    setup.rect = {20, 40, 120, 60};
    int calls = 0;
    bool accepted = false;
    setup.onClose = [&](const std::string&, bool ok)
    {
        ++calls;
        accepted = ok;
    };
    auto field = window->openTextEdit(setup);
    // Counted with the button's tooltip already present.
    const std::size_t tipsBefore = threadWindows(TOOLTIPS_CLASSW).size();
    // Destroys the child windows too, while the objects that wrap them are still held by the test.
    DestroyWindow(parent);
    // Keeps TearDown from destroying the same window again.
    parent = nullptr;
    pump();
    EXPECT_FALSE(IsWindow(child));
    // One tooltip window fewer, although the button object it belongs to still exists.
    EXPECT_EQ(threadWindows(TOOLTIPS_CLASSW).size(), tipsBefore - 1);
    // The field closes once and takes its text, as on a loss of the focus (which may come first).
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(accepted);
    EXPECT_FALSE(field->isOpen());
    // What the frame still does until it closes goes nowhere.
    b->setPressed(true);
    window->contentChanged({0, 0, 10, 10});
    window->showTooltip(1, 1, "x");
    EXPECT_FALSE(window->createButton(platform::ButtonSetup{}));
    // Let go in the order a closing frame might use: controls first, then the window. At the end
    // the class must have no users left, even though the host destroyed the window.
    b.reset();
    field.reset();
    window.reset();
    EXPECT_EQ(platform::win32::WindowClass::users(), 0);
}
