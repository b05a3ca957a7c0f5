#include "platform/SystemMessage.h"

#include "platform/CodePage.h"

#include <windows.h>

namespace platform
{

void showSystemMessage(const std::string& caption, const std::string& text)
{
    const std::u16string c = utf8ToUtf16(caption);
    const std::u16string t = utf8ToUtf16(text);
    // No owner window: the message stands on top of the host's windows with the error icon.
    MessageBoxW(nullptr, reinterpret_cast<const wchar_t*>(t.c_str()),
                reinterpret_cast<const wchar_t*>(c.c_str()), MB_OK | MB_ICONERROR | MB_TOPMOST);
}

} // namespace platform
