#pragma once

#include <windows.h>

namespace platform::win32
{

// The instance handle of the module this code is linked into (the plug-in's DLL, not the
// host's executable), which owns our window class and our child windows. Thread: any.
HINSTANCE moduleInstance();

} // namespace platform::win32
