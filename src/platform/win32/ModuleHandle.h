#pragma once

#include <windows.h>

namespace platform
{

// The handle of the binary this code is linked into (the plug-in DLL inside a host, the
// executable in a test), not the process's, which is the host's. Thread: any.
HMODULE moduleHandle();

} // namespace platform
