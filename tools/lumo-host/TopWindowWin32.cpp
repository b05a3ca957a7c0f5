#include "TopWindowWin32.h"

namespace
{

constexpr const wchar_t* kClassName = L"LumoHostEditorWindow";
// No caption: without a window manager, Wine waits two seconds for one to withdraw a destroyed
// captioned window.
constexpr DWORD kStyle = WS_POPUP | WS_CLIPCHILDREN;

} // namespace

TopWindow::TopWindow(int clientWidth, int clientHeight)
{
    const HINSTANCE instance = GetModuleHandleW(nullptr);
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = DefWindowProcW;
    wc.hInstance = instance;
    wc.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
    wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
    wc.lpszClassName = kClassName;
    // A second window finds the class registered already.
    RegisterClassExW(&wc);
    RECT outer{0, 0, clientWidth, clientHeight};
    AdjustWindowRectEx(&outer, kStyle, FALSE, 0);
    m_window = CreateWindowExW(0, kClassName, L"LumoReverb", kStyle, 0, 0, outer.right - outer.left,
                               outer.bottom - outer.top, nullptr, nullptr, instance, nullptr);
    if (m_window == nullptr)
        return;
    // Not activated: without a window manager, Wine waits two seconds for the focus to leave a
    // destroyed active window.
    ShowWindow(m_window, SW_SHOWNOACTIVATE);
    UpdateWindow(m_window);
    pump();
}

TopWindow::~TopWindow()
{
    if (m_window != nullptr)
        DestroyWindow(m_window);
    pump();
}

void TopWindow::pump()
{
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE))
    {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}
