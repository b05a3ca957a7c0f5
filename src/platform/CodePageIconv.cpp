/*
 * Converts text between encodings with iconv, opening a descriptor for each call. The four public
 * functions differ only in the encodings, the size of a source unit and the replacement they hand
 * to convert, which loops until the source is used up. The replacement is appended as raw bytes,
 * so it has to be in the target encoding already.
 */
#include "platform/CodePage.h"

#include <cerrno>
#include <iconv.h>
#include <vector>

namespace platform
{
namespace
{
constexpr const char* kAnsi = "WINDOWS-1252";
// Naming the byte order keeps iconv from writing a byte order mark; the casts to and from char16_t
// rely on a little-endian host.
constexpr const char* kUtf16 = "UTF-16LE";
constexpr const char* kUtf8 = "UTF-8";

// Converts bytes between two encodings. A sequence that cannot be converted is replaced by the
// target's '?' and skipped in the source, as the system's default handling does.
std::string convert(const char* to, const char* from, const char* data, std::size_t size,
                    std::size_t sourceUnit, const char* replacement, std::size_t replacementSize)
{
    iconv_t cd = iconv_open(to, from);
    if (cd == reinterpret_cast<iconv_t>(-1))
        return std::string();
    std::string out;
    std::vector<char> buffer(4 * size + 16);
    char* in = const_cast<char*>(data);
    std::size_t inLeft = size;
    while (inLeft > 0)
    {
        char* o = buffer.data();
        std::size_t oLeft = buffer.size();
        // iconv moves in and inLeft past what it converted, even when it then fails, so the output
        // is kept before the result is looked at.
        const std::size_t r = iconv(cd, &in, &inLeft, &o, &oLeft);
        out.append(buffer.data(), buffer.size() - oLeft);
        if (r != static_cast<std::size_t>(-1))
            break;
        // A full buffer is no error: the next round goes on from in with the buffer empty again.
        if (errno == E2BIG)
            continue;
        // EILSEQ or EINVAL: one unit of the source has no equivalent.
        out.append(replacement, replacementSize);
        // Skipping one unit guarantees progress. A surrogate pair without an equivalent is skipped
        // in two halves and so gives two replacements.
        const std::size_t skip = inLeft < sourceUnit ? inLeft : sourceUnit;
        in += skip;
        inLeft -= skip;
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
    }
    iconv_close(cd);
    return out;
}

constexpr char kQuestion16[2] = {'?', 0};
} // namespace

std::u16string utf8ToUtf16(const std::string& text)
{
    const std::string bytes =
        convert(kUtf16, kUtf8, text.data(), text.size(), 1, "\xFD\xFF", 2); // U+FFFD
    return std::u16string(reinterpret_cast<const char16_t*>(bytes.data()), bytes.size() / 2);
}

std::string utf16ToUtf8(const std::u16string& text)
{
    return convert(kUtf8, kUtf16, reinterpret_cast<const char*>(text.data()), text.size() * 2, 2,
                   "\xEF\xBF\xBD", 3);
}

std::string utf16ToAnsi(const std::u16string& text)
{
    return convert(kAnsi, kUtf16, reinterpret_cast<const char*>(text.data()), text.size() * 2, 2,
                   "?", 1);
}

std::u16string ansiToUtf16(const std::string& text)
{
    const std::string bytes = convert(kUtf16, kAnsi, text.data(), text.size(), 1, kQuestion16, 2);
    return std::u16string(reinterpret_cast<const char16_t*>(bytes.data()), bytes.size() / 2);
}

} // namespace platform
