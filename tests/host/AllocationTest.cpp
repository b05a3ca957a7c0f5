/*
 * Checks that rendering and parameter changes leave the allocation count unchanged, first on the
 * engine alone and then through the plug-in object. Each test builds its objects and buffers and
 * renders one block before it takes a first reading of the counter, so that setup is not counted.
 * It then works the code hard and expects the second reading to be equal. Nothing between the two
 * readings may allocate, the test's own code included.
 */
#include "CountingAllocator.h"
#include "EngineTestSupport.h"
#include "engine/LumoReverbAlgo.h"
#include "params/LumoReverbOpcodes.h"
#include "plugin/LumoReverbPlugIn.h"

#include <gtest/gtest.h>

namespace
{

vst2::intptr quietHost(vst2::AEffect*, vst2::int32 opcode, vst2::int32, vst2::intptr, void*, float)
{
    return opcode == vst2::audioMasterVersion ? vst2::kVstVersion : 0;
}

// The engine is made with storage for every length the parameters ask for.
TEST(Allocation, EngineBlocksAndEverySetterAllocateNothing)
{
    LumoReverbAlgo engine(6, 48000.0f, 6, 512);
    const int map[6] = {0, 1, 2, 3, 4, 5};
    engine.setRouting(map);
    engine.setSize(70.0f);
    Channels in(6, 512), out(6, 512);
    in.noise(41);
    engine.process(in.ptrs(), out.ptrs(), 512);

    // The buffers, the noise and a first block all come before this reading.
    const long before = allocationCount();
    for (int b = 0; b <= 200; ++b)
    {
        // Size 0 -> 100 % and PreDelay 0 -> 250 ms while rendering, then jumps between the ends.
        const float f = b < 160 ? static_cast<float>(b) / 159.0f : static_cast<float>(b % 2);
        engine.setSize(100.0f * f);
        engine.setPreDelay(250.0f * f);
        engine.setMix(static_cast<float>(b % 100));
        engine.setTime(static_cast<float>(b % 10) * 0.1f);
        engine.setDensity(static_cast<float>(b % 100));
        engine.setLoDamp(static_cast<float>(b % 24) - 12.0f);
        engine.setHiDamp(static_cast<float>(b % 24) - 24.0f);
        // Blocks 0, 100 and 200 switch to two channels, and blocks 50 and 150 switch back to all
        // six.
        if (b % 50 == 0)
        {
            const int stereo[6] = {0, 1, -1, -1, -1, -1};
            engine.setRouting(b % 100 == 0 ? stereo : map);
        }
        // The remainder is taken before the 1 is added, so lengths stay within 1 to 512 and fit
        // the buffers: b = 14 gives 518 % 512 + 1 = 7.
        engine.process(in.ptrs(), out.ptrs(), 1 + b * 37 % 512);
    }
    engine.suspend();
    engine.resume();
    engine.process(in.ptrs(), out.ptrs(), 512);
    EXPECT_EQ(allocationCount() - before, 0);
}

TEST(Allocation, PlugInBlocksWithAutomationAllocateNothing)
{
    LumoReverbPlugIn plugIn(&quietHost);
    plugIn.initialize();
    plugIn.resume();
    Channels in(6, 1024), out(6, 1024);
    in.noise(42);
    plugIn.processReplacing(in.ptrs(), out.ptrs(), 1024);

    vst2::VstSpeakerArrangement stereo{};
    stereo.numChannels = 2;
    stereo.speakers[0].type = vst2::kSpeakerL;
    stereo.speakers[1].type = vst2::kSpeakerR;
    const long before = allocationCount();
    for (int b = 0; b <= 200; ++b)
    {
        // These values stay between 0 and 0.39, and adding i gives the parameters different values
        // within a block.
        for (int i :
             {LumoReverbOpcodes::kTime, LumoReverbOpcodes::kDensity, LumoReverbOpcodes::kLoDamp,
              LumoReverbOpcodes::kHiDamp, LumoReverbOpcodes::kMix})
            plugIn.setParameter(i, static_cast<float>((b * 7 + i) % 40) / 100.0f);
        // Size and PreDelay sweep their whole ranges, then jump between the ends.
        const float f = b < 160 ? static_cast<float>(b) / 159.0f : static_cast<float>(b % 2);
        plugIn.setParameter(LumoReverbOpcodes::kSize, f);
        plugIn.setParameter(LumoReverbOpcodes::kPreDelay, f);
        if (b == 100)
        {
            // The layout changes halfway through the counted stretch. Rendering goes on after
            // suspend() with no resume() call here, so work put off until the next block is
            // counted too.
            plugIn.setSpeakerArrangement(&stereo, &stereo);
            plugIn.suspend();
        }
        plugIn.processReplacing(in.ptrs(), out.ptrs(), 1 + b * 53 % 1024);
    }
    EXPECT_EQ(allocationCount() - before, 0);
}

TEST(Allocation, BlockLongerThanTheBlockSizeAllocatesNothing)
{
    LumoReverbPlugIn plugIn(&quietHost);
    plugIn.initialize();
    plugIn.setBlockSize(256);
    plugIn.resume();
    Channels in(6, 8192), out(6, 8192);
    in.noise(43);
    plugIn.processReplacing(in.ptrs(), out.ptrs(), 256);

    const long before = allocationCount();
    // 8192 frames are 32 times the announced block size of 256, and the warm-up block stayed
    // within that size.
    plugIn.processReplacing(in.ptrs(), out.ptrs(), 8192);
    EXPECT_EQ(allocationCount() - before, 0);
    EXPECT_TRUE(out.allFinite());
}

} // namespace
