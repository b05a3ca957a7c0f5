#pragma once

#include <cstddef>

// Numbers as text, the same whatever locale the host process has set.

// Writes v with two digits after the point ("%.2f" in the C locale) into text, cut to capacity
// - 1 characters and ending with a zero byte. A non-finite v is written as "nan", "inf" or
// "-inf". Answers the length written.
std::size_t formatFixed2(float v, char* text, std::size_t capacity);

// Reads a decimal number from the start of text as "%f" does in the C locale: leading white
// space, an optional sign, digits with a point and an exponent, "inf" or "infinity". Answers
// false when no number can be read; "nan" counts as no number, since no parameter can hold it.
bool parseLeadingFloat(const char* text, float& value);
