#include "platform/win32/WindowClass.h"

#include "platform/win32/ModuleInstance.h"

#include <cwchar>

namespace platform::win32
{

namespace
{

int gUsers = 0;
// Named after the module's instance, so that two copies of the module in one process (two
// folders of plug-ins) each have a class of their own.
wchar_t gName[64] = {};

} // namespace

const wchar_t* WindowClass::acquire(WNDPROC procedure)
{
    if (gUsers == 0)
    {
        const HINSTANCE instance = moduleInstance();
        std::swprintf(gName, sizeof gName / sizeof gName[0], L"LumoReverbFrame%p",
                      static_cast<void*>(instance));
        WNDCLASSEXW wc{};
        wc.cbSize = sizeof wc;
        wc.lpfnWndProc = procedure;
        wc.hInstance = instance;
        wc.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
        // No background brush: the frame paints every pixel, so nothing flashes.
        wc.lpszClassName = gName;
        if (RegisterClassExW(&wc) == 0)
            return nullptr;
    }
    ++gUsers;
    return gName;
}

void WindowClass::release()
{
    if (gUsers == 0)
        return;
    if (--gUsers == 0)
        UnregisterClassW(gName, moduleInstance());
}

int WindowClass::users()
{
    return gUsers;
}

} // namespace platform::win32
