// wine_crash_probe main|windowProcedure: writes through a null pointer in main or inside a
// window procedure. Exits with 0 only when the crash did not end the program.
#include <windows.h>

#include <cstdio>
#include <cstring>

namespace
{
volatile int* gNowhere = nullptr;

void crash()
{
    *gNowhere = 1;
}

LRESULT CALLBACK crashingProcedure(HWND window, UINT message, WPARAM w, LPARAM l)
{
    if (message == WM_APP)
        crash();
    return DefWindowProcW(window, message, w, l);
}
} // namespace

int main(int argc, char** argv)
{
    if (argc != 2)
        return 2;
    if (std::strcmp(argv[1], "main") == 0)
    {
        crash();
    }
    else if (std::strcmp(argv[1], "windowProcedure") == 0)
    {
        WNDCLASSW wc = {};
        wc.lpfnWndProc = crashingProcedure;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.lpszClassName = L"LumoCrashProbe";
        if (RegisterClassW(&wc) == 0)
            return 3;
        HWND window = CreateWindowW(L"LumoCrashProbe", L"", 0, 0, 0, 1, 1, HWND_MESSAGE, nullptr,
                                    wc.hInstance, nullptr);
        if (window == nullptr)
            return 4;
        SendMessageW(window, WM_APP, 0, 0);
        DestroyWindow(window);
    }
    else
    {
        return 2;
    }
    std::puts("the crash was swallowed");
    return 0;
}
