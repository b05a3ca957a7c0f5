/*
 * Works on the plug-in object directly, without loading the module, to reach state that a host
 * cannot read: the speaker role map, the accepted rate and block size, and the marks on changed
 * parameters. Parameters set by the host are marked in the opcode table and pushed to the engine
 * at the next processed block, unless a load is open. The tests set values, process blocks and
 * then read the marks or compare the sound with that of an instance left alone.
 */
#include "EngineTestSupport.h"
#include "params/LumoReverbOpcodes.h"
#include "plugin/LumoReverbPlugIn.h"

#include <cmath>
#include <gtest/gtest.h>
#include <memory>

namespace
{

using speakerRoles::RoleMap;

// Answers the version query, since a host without a version is refused, and replies 0 to the rest.
vst2::intptr quietHost(vst2::AEffect*, vst2::int32 opcode, vst2::int32, vst2::intptr, void*, float)
{
    return opcode == vst2::audioMasterVersion ? vst2::kVstVersion : 0;
}

// Construction and initialize are two steps; each test here takes both before it uses the object.
std::unique_ptr<LumoReverbPlugIn> makePlugIn()
{
    auto p = std::make_unique<LumoReverbPlugIn>(&quietHost);
    p->initialize();
    return p;
}

// Speakers by position (azimuth, elevation, radius) and type.
struct Speaker
{
    // Angles are in radians: the front left speaker at 2.356 stands at 135 degrees and the centre
    // at 90.
    float azimuth, elevation, radius;
    int type;
};
constexpr Speaker kL = {2.3561945f, 0, 1, vst2::kSpeakerL};
constexpr Speaker kR = {0.7853982f, 0, 1, vst2::kSpeakerR};
constexpr Speaker kLs = {-2.3561945f, 0, 1, vst2::kSpeakerLs};
constexpr Speaker kRs = {-0.7853982f, 0, 1, vst2::kSpeakerRs};
constexpr Speaker kC = {1.5707964f, 0, 1, vst2::kSpeakerC};
constexpr Speaker kLfe = {11.5707964f, 10, 0.1f, vst2::kSpeakerLfe};
constexpr Speaker kNowhere = {0, 0, 0, 0};
// The index is the role, in the order left, right, left surround, right surround, centre, LFE; the
// value is the channel that plays it. In the usual host order the centre is channel 2, so entry 4
// holds 2.
constexpr RoleMap kStandard = {0, 1, 4, 5, 2, 3};
// -1 marks a role that no channel plays.
constexpr RoleMap kStereo = {0, 1, -1, -1, -1, -1};

// Position at 0, only the type.
constexpr Speaker typed(Speaker s)
{
    // Dropping the position leaves the type as the one clue to the speaker.
    return {0, 0, 0, s.type};
}

struct ArrangementCase
{
    const char* name;
    std::vector<Speaker> speakers;
    // Indexed by role and not by channel, so it is the inverse of the speaker list above it.
    RoleMap expected;
};

class Arrangements : public ::testing::TestWithParam<ArrangementCase>
{
};

TEST_P(Arrangements, GiveTheRoleMap)
{
    auto p = makePlugIn();
    // Start from a stereo map, so that a kept map shows.
    vst2::VstSpeakerArrangement st{};
    // The types stay 0 here, so this first map comes from the positions alone.
    st.numChannels = 2;
    for (int i = 0; i < 2; ++i)
    {
        const Speaker s = i == 0 ? kL : kR;
        st.speakers[i].azimuth = s.azimuth;
        st.speakers[i].elevation = s.elevation;
        st.speakers[i].radius = s.radius;
    }
    ASSERT_TRUE(p->setSpeakerArrangement(&st, &st));
    ASSERT_EQ(p->roleMap(), kStereo);

    vst2::VstSpeakerArrangement a{};
    a.numChannels = static_cast<int>(GetParam().speakers.size());
    for (std::size_t i = 0; i < GetParam().speakers.size(); ++i)
    {
        const Speaker& s = GetParam().speakers[i];
        a.speakers[i].azimuth = s.azimuth;
        a.speakers[i].elevation = s.elevation;
        a.speakers[i].radius = s.radius;
        a.speakers[i].type = s.type;
    }
    // The call reports success even when no speaker was recognised; the map tells what was made of
    // it.
    EXPECT_TRUE(p->setSpeakerArrangement(&a, &a));
    EXPECT_EQ(p->roleMap(), GetParam().expected);
}

// A speaker with a position is matched by that position, so a left speaker at half the radius
// fills no role. With two left speakers the later one wins, channel 2 in place of 0. Speakers at
// position 0 are matched by type, and those past the sixth are passed over. An arrangement that
// tells nothing leaves the stereo map set beforehand.
INSTANTIATE_TEST_SUITE_P(
    Table, Arrangements,
    ::testing::Values(
        ArrangementCase{"HostOrder51", {kL, kR, kC, kLfe, kLs, kRs}, kStandard},
        ArrangementCase{"SlotOrder51", {kL, kR, kLs, kRs, kC, kLfe}, {0, 1, 2, 3, 4, 5}},
        ArrangementCase{"Stereo", {kL, kR}, kStereo},
        ArrangementCase{
            "LeftAtHalfRadius", {{2.3561945f, 0, 0.5f, 0}, kR}, {-1, 1, -1, -1, -1, -1}},
        ArrangementCase{"LfeWithoutRadius", {kL, {10.0f, 10.0f, 0.0f, 0}}, {0, -1, -1, -1, -1, -1}},
        ArrangementCase{"TwoLeftSpeakers", {kL, kR, kL}, {2, 1, -1, -1, -1, -1}},
        ArrangementCase{"TypesWithoutPositions",
                        {typed(kL), typed(kR), typed(kC), typed(kLfe), typed(kLs), typed(kRs)},
                        kStandard},
        ArrangementCase{"NoPositionNoType", {kNowhere, kNowhere}, kStereo},
        ArrangementCase{"SevenOneIgnoresSpeakersBeyondSix",
                        {typed(kL), typed(kR), typed(kC), typed(kLfe), typed(kLs), typed(kRs),
                         typed(kL), typed(kR)},
                        kStandard},
        ArrangementCase{"NoChannels", {}, kStereo}),
    [](const ::testing::TestParamInfo<ArrangementCase>& info)
    { return std::string(info.param.name); });

TEST(PlugInObject, RoleMapIsStandardFivePointOneUntilAnArrangementArrives)
{
    auto p = makePlugIn();
    EXPECT_EQ(p->roleMap(), kStandard);
    // Null arrangements are accepted but carry no speakers, so the standard map stays.
    EXPECT_TRUE(p->setSpeakerArrangement(nullptr, nullptr));
    EXPECT_EQ(p->roleMap(), kStandard);
}

TEST(PlugInObject, RefusedRatesAndBlockSizesLeaveTheNextEngineAsItWas)
{
    auto p = makePlugIn();
    p->setSampleRate(48000.0f);
    p->setBlockSize(512);
    for (float rate : {0.0f, -44100.0f, NAN, INFINITY, 1e6f})
        p->setSampleRate(rate);
    // The last size is just one above the limit, which pins down where refusal begins.
    for (int size : {0, -5, CPluginBasis::kMaxBlockSize + 1})
        p->setBlockSize(size);
    EXPECT_EQ(p->currentSampleRate(), 48000.0f);
    EXPECT_EQ(p->currentBlockSize(), 512);

    // A longer block raises the size, a call beyond the largest block only up to it.
    p->resume();
    Channels in(6, 70000), out(6, 70000);
    // 600 frames exceed the announced 512, so the stored size grows to fit the call.
    p->processReplacing(in.ptrs(), out.ptrs(), 600);
    EXPECT_EQ(p->currentBlockSize(), 600);
    p->processReplacing(in.ptrs(), out.ptrs(), 70000);
    EXPECT_EQ(p->currentBlockSize(), CPluginBasis::kMaxBlockSize);
}

// An engine that cannot be made (no memory for it) leaves the plug-in without one.
class NoMemoryPlugIn : public LumoReverbPlugIn
{
public:
    using LumoReverbPlugIn::LumoReverbPlugIn;
    // Does nothing, so no engine appears although the resume and the rest of the plug-in run as
    // usual.
    void createAlgorithm(int, int, int) override {}
};

TEST(PlugInObject, WithoutTheMemoryForAnEngineBlocksAreSilent)
{
    NoMemoryPlugIn p(&quietHost);
    p.initialize();
    p.resume();
    Channels in(6, 256), out(6, 256);
    in.noise(32);
    // A value other than zero in the output shows whether silence is really written.
    out.fill(7.0f);
    p.processReplacing(in.ptrs(), out.ptrs(), 256);
    for (int ch = 0; ch < 6; ++ch)
        for (float x : out[ch])
            ASSERT_EQ(x, 0.0f) << "channel " << ch;
}

TEST(PlugInObject, ProgramLoadReachesTheEngineOnlyAfterItCompletes)
{
    auto loading = makePlugIn();
    auto steady = makePlugIn();
    loading->resume();
    steady->resume();
    Channels in(6, 2048), outL(6, 2048), outS(6, 2048);
    in.noise(31);
    // Both instances render the same first 1024 frames, so their engines are in the same state
    // when the load begins.
    loading->processReplacing(in.ptrs(), outL.ptrs(), 1024);
    steady->processReplacing(in.ptrs(), outS.ptrs(), 1024);

    COpcodesBasis& table = *loading->getOpcodes();
    // From here on changes are marked but held back, so that the engine does not play a
    // half-loaded program.
    table.beginLoad();
    loading->setParameter(LumoReverbOpcodes::kMix, 0.0f);
    loading->setParameter(LumoReverbOpcodes::kTime, 1.0f);
    loading->processReplacing(in.at(1024), outL.at(1024), 512);
    steady->processReplacing(in.at(1024), outS.at(1024), 512);
    // The new mix and time would alter these 512 frames at once; equality shows that neither has
    // reached the engine.
    for (int ch = 0; ch < 6; ++ch)
        for (int j = 1024; j < 1536; ++j)
            ASSERT_EQ(outL[ch][j], outS[ch][j]) << "channel " << ch << " frame " << j;
    // The two marks outlast the processed block, ready to be pushed when the load ends.
    EXPECT_EQ(table.getChangedCount(), 2);

    table.endLoad();
    loading->processReplacing(in.at(1536), outL.at(1536), 512);
    steady->processReplacing(in.at(1536), outS.at(1536), 512);
    EXPECT_EQ(table.getChangedCount(), 0);
    // Frame 2000 is 464 frames into the first block after the load, where the dry mix of one
    // instance differs from the other.
    EXPECT_NE(outL[0][2000], outS[0][2000]);
}

TEST(PlugInObject, PushClearsEveryMarkAndKeepsTheCountTrue)
{
    auto p = makePlugIn();
    COpcodesBasis& table = *p->getOpcodes();
    p->resume();
    // A resume marks the whole table, so that the engine gets its full set of values at the next
    // block.
    EXPECT_EQ(table.getChangedCount(), LumoReverbOpcodes::kNumParams); // all pushed again
    Channels in(6, 256), out(6, 256);
    p->processReplacing(in.ptrs(), out.ptrs(), 256);
    EXPECT_EQ(table.getChangedCount(), 0);
    p->setParameter(LumoReverbOpcodes::kSize, 0.3f);
    // A second change to a parameter already marked does not count again: three calls leave a
    // count of 2.
    p->setParameter(LumoReverbOpcodes::kSize, 0.4f);
    p->setParameter(LumoReverbOpcodes::kHiDamp, 0.5f);
    EXPECT_EQ(table.getChangedCount(), 2);
    p->processReplacing(in.ptrs(), out.ptrs(), 256);
    EXPECT_EQ(table.getChangedCount(), 0);
    // Looks at the marks one by one, since a count of 0 alone would not show a mark left behind.
    for (int i = 0; i < LumoReverbOpcodes::kNumParams; ++i)
        EXPECT_FALSE(table.isChanged(i)) << i;
}

} // namespace
