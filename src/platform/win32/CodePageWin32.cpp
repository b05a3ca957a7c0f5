/*
 * Converts between UTF-16 and byte strings in UTF-8 or the system's ANSI code page. The public
 * functions just pick the code page; two local helpers do the work by calling the system twice,
 * first to measure and then to fill. Empty input and a failed measurement both give an empty
 * string, so a caller cannot tell them apart from the result.
 */
#include "platform/CodePage.h"

#include <windows.h>

namespace platform
{
namespace
{
// Flags 0: the system's default handling (U+FFFD for bytes that are not UTF-8, the code page's
// default character for characters it lacks).
std::u16string toUtf16(UINT codePage, const std::string& text)
{
    if (text.empty())
        return std::u16string();
    // A null output of size 0 asks for the length alone, and the explicit input length keeps a
    // terminator out of the count. The three UTF-8 bytes of U+20AC give n = 1.
    const int n =
        MultiByteToWideChar(codePage, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    if (n <= 0)
        return std::u16string();
    std::u16string out(static_cast<std::size_t>(n), u'\0');
    MultiByteToWideChar(codePage, 0, text.data(), static_cast<int>(text.size()),
                        reinterpret_cast<wchar_t*>(out.data()), n);
    return out;
}

std::string fromUtf16(UINT codePage, const std::u16string& text)
{
    if (text.empty())
        return std::string();
    const wchar_t* wide = reinterpret_cast<const wchar_t*>(text.data());
    const int n = WideCharToMultiByte(codePage, 0, wide, static_cast<int>(text.size()), nullptr, 0,
                                      nullptr, nullptr);
    if (n <= 0)
        return std::string();
    std::string out(static_cast<std::size_t>(n), '\0');
    WideCharToMultiByte(codePage, 0, wide, static_cast<int>(text.size()), out.data(), n, nullptr,
                        nullptr);
    return out;
}
} // namespace

// The pointer casts in both helpers rely on this equal unit size.
static_assert(sizeof(wchar_t) == sizeof(char16_t), "UTF-16 units are the system's wide chars");

std::u16string utf8ToUtf16(const std::string& text)
{
    return toUtf16(CP_UTF8, text);
}

std::string utf16ToUtf8(const std::u16string& text)
{
    return fromUtf16(CP_UTF8, text);
}

std::string utf16ToAnsi(const std::u16string& text)
{
    return fromUtf16(CP_ACP, text);
}

std::u16string ansiToUtf16(const std::string& text)
{
    return toUtf16(CP_ACP, text);
}

} // namespace platform
