// The plug-ins' run allocates nothing: unchanged controls, new values of every parameter (Size
// and PreDelay over their whole ranges), runs of any length.

#include "CountingAllocator.h"
#include "lv2/LumoReverbLv2.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

namespace
{

TEST(Lv2Allocation, RunsWithEveryParameterChangeAllocateNothing)
{
    constexpr int kMaxRun = 9000; // beyond the engine block: rendered in two pieces
    for (const lv2Ports::Variant* variant : lv2Ports::kVariants)
    {
        SCOPED_TRACE(variant->uri);
        LumoReverbLv2 plugin(*variant, 48000.0);
        float controls[7] = {10.0f, 40.0f, 50.0f, 80.0f, 0.0f, -6.0f, 50.0f};
        for (uint32_t i = 0; i < 7; ++i)
            plugin.connectPort(i, &controls[i]);
        std::vector<std::vector<float>> buffers(variant->numChannels(),
                                                std::vector<float>(kMaxRun, 0.25f));
        for (uint32_t ch = 0; ch < variant->numChannels(); ++ch)
        {
            plugin.connectPort(variant->inputPort(ch), buffers[ch].data());
            plugin.connectPort(variant->outputPort(ch), buffers[ch].data());
        }
        plugin.activate();
        plugin.run(512); // the first run hands every value to the engine, Size included

        const long before = allocationCount();
        for (int r = 0; r <= 200; ++r)
        {
            // Size 0 -> 100 % and PreDelay 0 -> 250 ms, then jumps between the ends.
            const float f = r < 160 ? static_cast<float>(r) / 159.0f : static_cast<float>(r % 2);
            controls[0] = 250.0f * f;
            controls[2] = 100.0f * f;
            controls[1] = static_cast<float>(r % 101);
            controls[3] = static_cast<float>(r * 7 % 101);
            controls[4] = static_cast<float>(r % 31) - 18.0f;
            controls[5] =
                r % 10 == 0 ? std::numeric_limits<float>::quiet_NaN() : -static_cast<float>(r % 25);
            controls[6] = static_cast<float>(r * 3 % 101);
            plugin.run(0);
            plugin.run(static_cast<uint32_t>(1 + r * 997 % kMaxRun));
        }
        EXPECT_EQ(allocationCount() - before, 0);
    }
}

} // namespace
