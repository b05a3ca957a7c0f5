#include "params/NumberText.h"

#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstring>

std::size_t formatFixed2(float v, char* text, std::size_t capacity)
{
    if (text == nullptr || capacity == 0)
        return 0;
    // Room for the largest float with two decimals: 39 digits, sign, point, two digits.
    char buffer[64];
    const auto [end, error] =
        std::to_chars(buffer, buffer + sizeof(buffer), v, std::chars_format::fixed, 2);
    std::size_t n = error == std::errc() ? static_cast<std::size_t>(end - buffer) : 0;
    if (n > capacity - 1)
        n = capacity - 1;
    std::memcpy(text, buffer, n);
    text[n] = '\0';
    return n;
}

namespace
{

// A decimal number too far out for a double: true when it is tiny (rounds to 0), false when
// it is huge (becomes infinity). [begin, end) is the number's text without its sign.
bool isTinyOutOfRange(const char* begin, const char* end)
{
    for (const char* q = begin; q != end; ++q)
        if (*q == 'e' || *q == 'E')
            return q + 1 != end && q[1] == '-';
    // No exponent: only a long run of zeros after the point can underflow.
    for (const char* q = begin; q != end && *q != '.'; ++q)
        if (*q != '0')
            return false;
    return true;
}

} // namespace

bool parseLeadingFloat(const char* text, float& value)
{
    if (text == nullptr)
        return false;
    const char* p = text;
    while (*p == ' ' || (*p >= '\t' && *p <= '\r'))
        ++p;
    bool negative = false;
    if (*p == '+' || *p == '-')
    {
        negative = *p == '-';
        ++p;
    }
    // The sign is read here: from_chars would take a second '-' and never a '+'.
    if (*p == '-' || *p == '+')
        return false;
    double magnitude = 0.0;
    const char* last = p + std::strlen(p);
    const auto [end, error] = std::from_chars(p, last, magnitude, std::chars_format::general);
    if (end == p || std::isnan(magnitude))
        return false;
    if (error == std::errc::result_out_of_range)
        magnitude = isTinyOutOfRange(p, end) ? 0.0 : HUGE_VAL;
    // Beyond the float range is infinity, as strtof answers; the cast alone would be undefined.
    const float v = magnitude > FLT_MAX ? INFINITY : static_cast<float>(magnitude);
    value = negative ? -v : v;
    return true;
}
