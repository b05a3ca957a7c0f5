// The Windows services of the platform layer, under Wine: resources of the test's own binary
// (it links the module's resource script), code pages, the common controls.
#include "platform/CodePage.h"
#include "platform/CommonControls.h"
#include "platform/Resources.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <cstring>

namespace
{

TEST(Win32Resources, FoundByTypeAndIdOnly)
{
    const platform::Resource description = platform::findResource(platform::kResourceBinary, 2001);
    ASSERT_TRUE(description);
    EXPECT_EQ(description.size % 16, 0u); // whole CAST-256 blocks
    // The pictures have the ids 1001 to 1004 and the binary resource has 2001. The refusals below
    // swap type and id to show that both have to match.
    for (int id = 1001; id <= 1004; ++id)
    {
        const platform::Resource png = platform::findResource(platform::kResourcePng, id);
        ASSERT_TRUE(png) << id;
        // Stops the test before memcmp could read eight bytes from a shorter resource.
        ASSERT_GT(png.size, 8u);
        EXPECT_EQ(std::memcmp(png.data, "\x89PNG\r\n\x1a\n", 8), 0) << id;
    }
    EXPECT_FALSE(platform::findResource(platform::kResourcePng, 2001));
    EXPECT_FALSE(platform::findResource(platform::kResourceBinary, 1001));
    EXPECT_FALSE(platform::findResource(platform::kResourcePng, 1005));
    EXPECT_FALSE(platform::findResource("BITMAP", 1001));
    EXPECT_FALSE(platform::findResource(platform::kResourcePng, -1));
    // Cut to 16 bits this id would be 1001 and would find a picture, so the range has to be
    // checked before the id is narrowed.
    EXPECT_FALSE(platform::findResource(platform::kResourcePng, 0x10000 + 1001));
}

TEST(Win32CodePage, ConvertsBetweenUtf8Utf16AndTheAnsiCodePage)
{
    // The expected bytes hold for this code page only: the euro sign, for instance, is 0x80 there.
    if (GetACP() != 1252)
        GTEST_SKIP() << "the ANSI code page is " << GetACP() << ", not Windows-1252";
    EXPECT_EQ(platform::utf8ToUtf16("\xC2\xB5s"), u"\u00B5s");
    EXPECT_EQ(platform::utf16ToUtf8(u"\u00B5s"), "\xC2\xB5s");
    EXPECT_EQ(platform::utf16ToAnsi(u"\u20AC\u00E9"), "\x80\xE9");
    EXPECT_EQ(platform::ansiToUtf16("\x80\xE9"), u"\u20AC\u00E9");
    EXPECT_EQ(platform::utf16ToAnsi(u"\u4E2D"), "?");      // no equivalent in Windows-1252
    EXPECT_EQ(platform::utf8ToUtf16("a\xFF"), u"a\uFFFD"); // not UTF-8
    EXPECT_EQ(platform::utf8ToUtf16(""), u"");

    char label[8] = "\xC2\xB5s"; // a micro sign and s
    // The two UTF-8 bytes of the micro sign shrink to one, so the text gets shorter within the
    // same buffer.
    platform::utf8ToAnsiInPlace(label, sizeof label);
    EXPECT_STREQ(label, "\xB5s");

    char longText[400];
    // 300 characters fit the 400-byte buffer, so the cut to 255 comes from the function's own
    // limit and not from the size passed in.
    std::memset(longText, 'a', 300);
    longText[300] = '\0';
    platform::utf8ToAnsiInPlace(longText, sizeof longText);
    EXPECT_EQ(std::strlen(longText), 255u); // 256 bytes with the zero
}

TEST(Win32CommonControls, ReportTheirVersionOnceInitialised)
{
    // Comes before the query, because the flags checked below describe controls that have been
    // initialised.
    platform::initCommonControls();
    const platform::CommonControlsVersion v = platform::commonControlsVersion();
    EXPECT_TRUE(v.loaded);
    EXPECT_TRUE(v.reportsVersion);
    EXPECT_FALSE(v.queryFailed);
    EXPECT_GE(v.major, 5u);
    std::printf("common controls version %u.%u\n", v.major, v.minor);
}

} // namespace
