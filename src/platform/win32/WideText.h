#pragma once

#include "platform/CodePage.h"

#include <string>

// Texts for the wide-character Windows API, whose wchar_t is a UTF-16 unit.
namespace platform::win32
{

inline std::wstring toWide(const std::string& utf8)
{
    const std::u16string units = utf8ToUtf16(utf8);
    return std::wstring(units.begin(), units.end());
}

inline std::string fromWide(const std::wstring& wide)
{
    return utf16ToUtf8(std::u16string(wide.begin(), wide.end()));
}

} // namespace platform::win32
