#pragma once

#include <array>
#include <cstddef>
#include <istream>
#include <ostream>

// The framing of the enciphered UI description: CAST-256 (RFC 2612) on 16-byte blocks, each
// block by itself (no chaining), the last short block padded with zero bytes. The output is
// therefore always a whole number of blocks.
namespace uicipher
{

inline constexpr std::size_t kBlockSize = 16;
using Key = std::array<unsigned char, 16>; // 128 bits, its bytes in order

// The key the build was configured with (the LUMO_UI_KEY setting).
const Key& buildKey();

// Reads the whole input and writes it block by block. Both stop after the first block of
// fewer than 16 bytes (padded) or when the input is exhausted.
void encipher(std::istream& input, std::ostream& output, const Key& key);
void decipher(std::istream& input, std::ostream& output, const Key& key);

} // namespace uicipher
