#include "platform/SystemMessage.h"

#include "platform/win32/WideText.h"

#include <windows.h>

namespace platform
{

void showSystemMessage(const std::string& caption, const std::string& text)
{
    // No owner window: the message stands on top of the host's windows with the error icon.
    MessageBoxW(nullptr, win32::toWide(text).c_str(), win32::toWide(caption).c_str(),
                MB_OK | MB_ICONERROR | MB_TOPMOST);
}

} // namespace platform
