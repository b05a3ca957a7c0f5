#pragma once

#include "platform/Window.h"

namespace platform::x11
{

// Makes frame windows on the X server of $DISPLAY, each on a display connection of its own,
// as children of the X11 Window id the host gives as parent. Answers nullptr when there is
// no display or the parent is not a window.
WindowFactory& windowFactory();

} // namespace platform::x11
