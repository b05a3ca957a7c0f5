#pragma once

#include "platform/Window.h"

namespace platform
{

// The window back end of the system the module is built for: frames as children of the
// host's parent window (an X11 Window id on Linux, an HWND on Windows). Each display back end
// defines it and the build links exactly one (lumo_platform_system). Thread: the editor's.
WindowFactory& systemWindowFactory();

} // namespace platform
