/*
 * Checks the conversion between floats and text in both directions. One value table runs through
 * formatFixed2 and another through parseLeadingFloat, so a new case is one more row. Separate
 * tests cover what the tables cannot express: a buffer that is too short, and a process locale
 * that writes a decimal comma. That last test changes state shared by the whole process and has to
 * put it back.
 */
#include "params/NumberText.h"

#include <clocale>
#include <cmath>
#include <gtest/gtest.h>
#include <string>

namespace
{

struct FormatCase
{
    float value;
    const char* text;
};

class NumberTextFormat : public ::testing::TestWithParam<FormatCase>
{
};

TEST_P(NumberTextFormat, WritesTwoDecimals)
{
    char text[64];
    formatFixed2(GetParam().value, text, sizeof(text));
    EXPECT_STREQ(text, GetParam().text);
}

// The sign of a negative value survives rounding to zero, so -0.004 gives "-0.00". 1e20f prints
// the exact value of the nearest float, 24 characters, which still fits the 64-byte buffer.
INSTANTIATE_TEST_SUITE_P(Table, NumberTextFormat,
                         ::testing::Values(FormatCase{7.126f, "7.13"}, FormatCase{-3.0f, "-3.00"},
                                           FormatCase{250.0f, "250.00"}, FormatCase{0.0f, "0.00"},
                                           FormatCase{-0.004f, "-0.00"},
                                           FormatCase{INFINITY, "inf"},
                                           FormatCase{1e20f, "100000002004087734272.00"}));

TEST(NumberText, FormatCutsToTheCapacity)
{
    char text[4] = {'x', 'x', 'x', 'x'};
    // The returned length leaves out the terminating zero: "250.00" is cut to three characters so
    // that the zero fits in the fourth byte.
    EXPECT_EQ(formatFixed2(250.0f, text, sizeof(text)), 3u);
    EXPECT_STREQ(text, "250");
}

struct ParseCase
{
    const char* text;
    bool readable;
    float value;
};

class NumberTextParse : public ::testing::TestWithParam<ParseCase>
{
};

TEST_P(NumberTextParse, ReadsTheLeadingNumber)
{
    const ParseCase c = GetParam();
    // No row holds -123, so finding it afterwards proves that a failed parse left the output
    // untouched.
    float value = -123.0f;
    EXPECT_EQ(parseLeadingFloat(c.text, value), c.readable) << c.text;
    if (c.readable)
        EXPECT_FLOAT_EQ(value, c.value) << c.text;
    else
        EXPECT_EQ(value, -123.0f) << c.text;
}

// Reading stops at the first character that cannot continue the number, so "12,5" gives 12.
// Overflow becomes an infinity and underflow zero, and both count as readable, while "nan" and
// doubled signs are refused.
INSTANTIATE_TEST_SUITE_P(
    Table, NumberTextParse,
    ::testing::Values(ParseCase{"12.5", true, 12.5f}, ParseCase{"  -3", true, -3.0f},
                      ParseCase{"+7.25 ms", true, 7.25f}, ParseCase{"1e2", true, 100.0f},
                      ParseCase{".5", true, 0.5f}, ParseCase{"12,5", true, 12.0f},
                      ParseCase{"inf", true, INFINITY}, ParseCase{"-1e400", true, -INFINITY},
                      ParseCase{"1e-400", true, 0.0f}, ParseCase{"1e39", true, INFINITY},
                      ParseCase{"abc", false, 0}, ParseCase{"", false, 0},
                      ParseCase{"nan", false, 0}, ParseCase{"+-1", false, 0},
                      ParseCase{"--1", false, 0}, ParseCase{"-", false, 0}));

TEST(NumberText, ReadsAndWritesAPointUnderAGermanLocale)
{
    // Copied into a string because a later setlocale call may overwrite the text its result points
    // to.
    const std::string previous = std::setlocale(LC_NUMERIC, nullptr);
    // The Linux name, then the Windows C runtime's.
    if (std::setlocale(LC_NUMERIC, "de_DE.UTF-8") == nullptr &&
        std::setlocale(LC_NUMERIC, "German_Germany.1252") == nullptr)
        GTEST_SKIP() << "the de_DE.UTF-8 locale is not installed (scripts/deps makes it)";
    float value = 0.0f;
    // EXPECT rather than ASSERT, so that a failure still reaches the line that restores the
    // locale.
    EXPECT_TRUE(parseLeadingFloat("0.1", value));
    EXPECT_FLOAT_EQ(value, 0.1f);
    char text[16];
    formatFixed2(12.5f, text, sizeof(text));
    EXPECT_STREQ(text, "12.50");
    std::setlocale(LC_NUMERIC, previous.c_str());
}

} // namespace
