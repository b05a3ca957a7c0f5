/*
 * Rewrites a caller's buffer by way of separate string copies, so the source is fully read before
 * it is overwritten.
 */
#include "platform/CodePage.h"

#include <cstring>

namespace platform
{

void utf8ToAnsiInPlace(char* text, std::size_t capacity)
{
    if (text == nullptr || capacity == 0)
        return;
    constexpr std::size_t kMaxUnits = 256;
    std::u16string wide = utf8ToUtf16(std::string(text, strnlen(text, capacity)));
    if (wide.size() > kMaxUnits)
        wide.resize(kMaxUnits);
    std::string ansi = utf16ToAnsi(wide);
    // One byte is kept for the zero: capacity 10 leaves 9 bytes of text, capacity 1000 leaves 255.
    const std::size_t limit = (capacity < kMaxUnits ? capacity : kMaxUnits) - 1;
    if (ansi.size() > limit)
        ansi.resize(limit);
    std::memcpy(text, ansi.c_str(), ansi.size() + 1);
}

} // namespace platform
