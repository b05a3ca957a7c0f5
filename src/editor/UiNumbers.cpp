#include "editor/UiNumbers.h"

#include "params/NumberText.h"

#include <climits>

namespace
{

bool isBlank(char c)
{
    return c == ' ' || (c >= '\t' && c <= '\r');
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Reads one integer at text (blanks, sign, digits). Answers false when no digit follows;
// otherwise stores the saturated value and the position after the last digit.
bool readIntegerAt(const char* text, int& value, const char*& end)
{
    const char* p = text;
    while (isBlank(*p))
        ++p;
    bool negative = false;
    if (*p == '+' || *p == '-')
    {
        negative = *p == '-';
        ++p;
    }
    if (!isDigit(*p))
        return false;
    // Accumulated as a negative number, whose range reaches INT_MIN.
    long long v = 0;
    for (; isDigit(*p); ++p)
        if (v > LLONG_MIN / 20)
            v = v * 10 - (*p - '0');
    if (!negative)
        v = -v;
    value = v > INT_MAX ? INT_MAX : v < INT_MIN ? INT_MIN : static_cast<int>(v);
    end = p;
    return true;
}

} // namespace

int readInteger(const char* text)
{
    int value = 0;
    const char* end = nullptr;
    return text != nullptr && readIntegerAt(text, value, end) ? value : 0;
}

float readReal(const char* text)
{
    float value = 0.0f;
    return parseLeadingFloat(text, value) ? value : 0.0f;
}

int readFourIntegers(const char* text, int (&values)[4])
{
    if (text == nullptr)
        return 0;
    const char* p = text;
    int count = 0;
    while (count < 4)
    {
        if (count > 0)
        {
            if (*p != ',')
                break;
            ++p;
        }
        if (!readIntegerAt(p, values[count], p))
            break;
        ++count;
    }
    return count;
}
