#pragma once

#include <windows.h>

#include <string>

namespace platform::win32
{

// The window class of the frames' windows, registered with the module's instance while at
// least one window of it exists and unregistered when the last one goes, so that a host that
// unloads the module leaves no class behind. Thread: the editor's.
class WindowClass
{
public:
    // Registers the class for the first window; answers its name, nullptr on failure.
    static const wchar_t* acquire(WNDPROC procedure);
    static void release();
    // Windows of the class that exist now.
    static int users();
};

} // namespace platform::win32
