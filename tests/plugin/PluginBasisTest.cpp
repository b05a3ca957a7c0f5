/*
 * Checks the plug-in base class and the version checks without a real host or editor. SmallPlugIn
 * supplies a table of three parameters, while recordingHost() answers as the host and notes its
 * requests in g_requests, a global because the callback is a plain function. The PluginBasis
 * fixture gives each of its tests a new plug-in and an empty list. The version tests catch the
 * messages shown to the user through a sink.
 */
#include "platform/Messages.h"
#include "plugin/CPluginBasis.h"
#include "plugin/VersionStamp.h"

#include <cstring>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace
{

// What the plug-in asked of the host.
struct HostRequest
{
    vst2::int32 opcode;
    vst2::int32 index;
    float opt;
};
std::vector<HostRequest> g_requests;

vst2::intptr recordingHost(vst2::AEffect*, vst2::int32 opcode, vst2::int32 index, vst2::intptr,
                           void*, float opt)
{
    g_requests.push_back({opcode, index, opt});
    return opcode == vst2::audioMasterVersion ? vst2::kVstVersion : 0;
}

// A plug-in of the family with a coarse parameter, a data parameter of eight bytes and a fine
// parameter, two programs and no factory bank.
class SmallPlugIn : public CPluginBasis
{
public:
    SmallPlugIn() : CPluginBasis(&recordingHost, 2, 2, vst2::fourCharCode("Test"), 3, 3, 2)
    {
        // Called here because virtual calls made in the base constructor would not yet reach the
        // overrides below.
        initialize();
    }

    void createEditor() override
    {
        m_pOpcodes = std::make_unique<COpcodesBasis>(3);
        // Range divided by step gives the step count: 1 / 0.25 = 4 here, against 100 / 0.1 = 1000
        // for the fine parameter.
        m_pOpcodes->defineParameter(record(0, 0.0f, 1.0f, 0.25f, 4)); // four steps
        m_pOpcodes->defineParameter(record(1, 0.0f, 1.0f, 0.1f, 8));
        ParameterRecord fine = record(2, 0.0f, 100.0f, 0.1f, 4);
        ParameterRecord::setText(fine.label, "\xC2\xB5s"); // a micro sign and s, in UTF-8
        m_pOpcodes->defineParameter(fine);
        initPrograms();
    }
    void recreateAlgorithm() override {}

private:
    static ParameterRecord record(int index, float min, float max, float step, int size)
    {
        ParameterRecord r;
        r.index = index;
        r.min = min;
        r.max = max;
        r.step = step;
        r.size = size;
        return r;
    }
    const char* factoryBankText() const override { return ""; }
    std::size_t factoryBankLength() const override { return 1; }
};

class PluginBasis : public ::testing::Test
{
protected:
    // plugIn is built before SetUp runs, so this also drops what its construction asked of the
    // host.
    void SetUp() override { g_requests.clear(); }
    SmallPlugIn plugIn;
};

TEST_F(PluginBasis, RecordHoldsValuesDataAndNameInBigEndianOrder)
{
    EXPECT_EQ(plugIn.getProgramSize(), 4 + 8 + 4 + 64);
    const unsigned char data[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    plugIn.getOpcodes()->setData(1, data);
    plugIn.setParameter(0, 1.0f);

    void* chunk = nullptr;
    ASSERT_EQ(plugIn.getChunk(&chunk, true), 80);
    const auto* bytes = static_cast<const unsigned char*>(chunk);
    // 1.0f is 0x3F800000, stored high byte first. The data parameter is turned within each
    // four-byte word, so 1 2 3 4 becomes 4 3 2 1. The third value is 0, and the program name
    // follows at byte 16.
    const unsigned char expected[16] = {0x3F, 0x80, 0, 0, 4, 3, 2, 1, 8, 7, 6, 5, 0, 0, 0, 0};
    EXPECT_EQ(std::memcmp(bytes, expected, 16), 0);
    EXPECT_STREQ(reinterpret_cast<const char*>(bytes + 16), "Init 1");
}

TEST_F(PluginBasis, PresetChunkRestoresDataParameters)
{
    const unsigned char data[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    plugIn.getOpcodes()->setData(1, data);
    void* chunk = nullptr;
    const int size = plugIn.getChunk(&chunk, true);
    std::vector<unsigned char> saved(static_cast<unsigned char*>(chunk),
                                     static_cast<unsigned char*>(chunk) + size);
    // Zeros replace the data, so a match at the end can come only from setChunk(). The words
    // turned on saving are turned back on loading.
    const unsigned char other[8] = {};
    plugIn.getOpcodes()->setData(1, other);

    plugIn.setChunk(saved.data(), size, true);
    unsigned char back[8] = {};
    plugIn.getOpcodes()->peekData(1, back);
    EXPECT_EQ(std::memcmp(back, data, 8), 0);
}

TEST_F(PluginBasis, WithoutAFactoryBankProgramsKeepTheirInitNames)
{
    char name[256];
    for (int p = 0; p < 2; ++p)
    {
        plugIn.getProgramNameOf(name, p);
        EXPECT_EQ(std::string(name), "Init " + std::to_string(p + 1));
    }
}

TEST_F(PluginBasis, CoarseParameterSendsTheOldValueBeforeTheNewOne)
{
    plugIn.setParameter(0, 0.5f);
    plugIn.setParameter(2, 0.5f);
    g_requests.clear();
    plugIn.setParameterAutomated(0, 0.8f); // four steps: below five
    plugIn.setParameterAutomated(2, 0.123f);
    // With fewer than five steps the old 0.5 goes out before 0.8; the fine parameter sends only
    // its new value, which makes three.
    ASSERT_EQ(g_requests.size(), 3u);
    EXPECT_EQ(g_requests[0].opcode, vst2::audioMasterAutomate);
    EXPECT_EQ(g_requests[0].index, 0);
    EXPECT_FLOAT_EQ(g_requests[0].opt, 0.5f);
    EXPECT_FLOAT_EQ(g_requests[1].opt, 0.8f); // unquantised, as the editor sent it
    EXPECT_EQ(g_requests[2].index, 2);
    EXPECT_FLOAT_EQ(g_requests[2].opt, 0.123f);
    // 0.8 / 0.25 = 3.2, which goes to step 3, and 3 x 0.25 = 0.75.
    EXPECT_FLOAT_EQ(plugIn.getParameter(0), 0.75f); // the table holds the step
    EXPECT_NEAR(plugIn.getParameter(2), 0.123f, 1e-6f);
}

TEST_F(PluginBasis, LabelReachesTheHostInItsAnsiCodePage)
{
    char label[vst2::kTextScratchSize];
    plugIn.getParameterLabel(2, label);
    // The two UTF-8 bytes C2 B5 become the single byte B5. The escape ends at s, which is no hex
    // digit.
    EXPECT_STREQ(label, "\xB5s");
}

TEST_F(PluginBasis, SwapBytesArrayTurnsWholeWordsOnly)
{
    unsigned char bytes[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    // Six is no multiple of four, so nothing is turned, not even the first whole word.
    plugIn.swapBytesArray(bytes, 6);
    EXPECT_EQ(bytes[0], 1);
    plugIn.swapBytesArray(bytes, 8);
    const unsigned char expected[8] = {4, 3, 2, 1, 8, 7, 6, 5};
    EXPECT_EQ(std::memcmp(bytes, expected, 8), 0);
    uint32_t word = 0x11223344;
    plugIn.swapBytes(word);
    EXPECT_EQ(word, 0x44332211u);
}

// createEditor() above builds only the parameter table, so no editor is there to take the wheel
// message.
TEST_F(PluginBasis, WheelReachesNoEditorAndAnswersZero)
{
    EXPECT_EQ(plugIn.vendorSpecific(vst2::fourCharCode("stCA"), vst2::fourCharCode("Whee"), nullptr,
                                    1.0f),
              0);
}

struct StampCase
{
    VersionStamp stamp;
    bool accepted;
};

class VersionCheck : public ::testing::TestWithParam<StampCase>
{
};

TEST_P(VersionCheck, StandardLibStampMustLieInTheAcceptedRange)
{
    std::vector<std::string> shown;
    platform::setMessageSink([&](const std::string& caption, const std::string& text)
                             { shown.push_back(caption + ": " + text); });
    const VersionStamp oldest{{2007, 10, 15, 0}};
    const VersionStamp newest{{2008, 1, 1, 3}};
    const bool accepted = checkStandardLibVersion(GetParam().stamp, oldest, newest);
    // The sink refers to the local list, so it must be removed before the list goes out of scope.
    platform::setMessageSink({});
    EXPECT_EQ(accepted, GetParam().accepted);
    if (accepted)
        EXPECT_TRUE(shown.empty());
    else
        EXPECT_EQ(shown, std::vector<std::string>{"StandardLib: Please check version: " +
                                                  GetParam().stamp.text()});
}

// Both ends of the range are accepted. Fields count from left to right: {2007, 12, 1, 9} passes
// although 9 exceeds the newest stamp's 3, and {2007, 10, 14, 99} fails on its day.
INSTANTIATE_TEST_SUITE_P(Table, VersionCheck,
                         ::testing::Values(StampCase{{{2007, 10, 15, 0}}, true},
                                           StampCase{{{2007, 12, 1, 9}}, true},
                                           StampCase{{{2008, 1, 1, 3}}, true},
                                           StampCase{{{2008, 1, 1, 4}}, false},
                                           StampCase{{{2007, 10, 14, 99}}, false},
                                           StampCase{{{2006, 12, 31, 0}}, false}));

TEST(VersionCheck, PluginLibStampMustBeEqual)
{
    std::vector<std::string> shown;
    platform::setMessageSink([&](const std::string& caption, const std::string& text)
                             { shown.push_back(caption + ": " + text); });
    EXPECT_TRUE(checkPluginLibVersion({{2003, 4, 30, 0}}, {{2003, 4, 30, 0}}));
    EXPECT_FALSE(checkPluginLibVersion({{2003, 4, 30, 1}}, {{2003, 4, 30, 0}}));
    platform::setMessageSink({});
    // Only the unequal pair leaves a message, and it names the first argument, the one ending in
    // 1.
    EXPECT_EQ(shown, std::vector<std::string>{"PluginLib: Please use version: 2003. 4. 30. 1"});
}

} // namespace
