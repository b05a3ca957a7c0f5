#pragma once

#include <cstddef>

// The factory bank: 920 bytes as 1840 upper-case hexadecimal digits, two per byte in byte
// order, kept with its terminating zero.
inline constexpr std::size_t kFactoryBankLength = 1841;
extern const char kFactoryBank[kFactoryBankLength];
