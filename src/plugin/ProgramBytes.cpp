/*
 * Converts between bytes and numbers by shifts and arithmetic, so the result does not depend on
 * the machine's byte order or alignment. No function checks a length: a word needs four bytes and
 * each decoded byte two digits.
 */
#include "plugin/ProgramBytes.h"

namespace programBytes
{

namespace
{

int hexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return 0;
}

} // namespace

uint32_t bigEndianWord(const unsigned char* bytes)
{
    return (uint32_t(bytes[0]) << 24) | (uint32_t(bytes[1]) << 16) | (uint32_t(bytes[2]) << 8) |
           uint32_t(bytes[3]);
}

void putBigEndianWord(unsigned char* bytes, uint32_t word)
{
    bytes[0] = static_cast<unsigned char>(word >> 24);
    bytes[1] = static_cast<unsigned char>(word >> 16);
    bytes[2] = static_cast<unsigned char>(word >> 8);
    bytes[3] = static_cast<unsigned char>(word);
}

void decodeHex(const char* text, std::size_t byteCount, unsigned char* bytes)
{
    // The digits "1F" give 1 * 16 + 15 = 31.
    for (std::size_t b = 0; b < byteCount; ++b)
        bytes[b] =
            static_cast<unsigned char>(hexDigit(text[2 * b]) * 16 + hexDigit(text[2 * b + 1]));
}

} // namespace programBytes
