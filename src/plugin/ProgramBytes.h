#pragma once

#include <cstddef>
#include <cstdint>

// The byte forms of programs and banks: big-endian 32-bit words and hexadecimal text.
namespace programBytes
{

uint32_t bigEndianWord(const unsigned char* bytes);
void putBigEndianWord(unsigned char* bytes, uint32_t word);
// Decodes byteCount bytes from 2 x byteCount hexadecimal digits, first pair first; a character
// that is no digit counts as 0.
void decodeHex(const char* text, std::size_t byteCount, unsigned char* bytes);

} // namespace programBytes
