#pragma once

#include <cstddef>
#include <string>

namespace platform
{

// Conversions between UTF-8, UTF-16 and the system's ANSI code page, which is Windows-1252
// on Linux. Characters without an equivalent become '?' (the system's default handling).
std::u16string utf8ToUtf16(const std::string& text);
std::string utf16ToUtf8(const std::u16string& text);
std::string utf16ToAnsi(const std::u16string& text);
std::u16string ansiToUtf16(const std::string& text);

// Converts a zero-terminated UTF-8 text in place into the ANSI code page: through UTF-16 of at
// most 256 characters and into at most 256 bytes, and never more than capacity bytes with the
// terminating zero.
void utf8ToAnsiInPlace(char* text, std::size_t capacity);

} // namespace platform
