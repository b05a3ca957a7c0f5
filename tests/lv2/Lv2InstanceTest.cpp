// What a plug-in instance does with the values and calls a host can give it.

#include "lv2/LumoReverbLv2.h"

#include <gtest/gtest.h>

#include <array>
#include <limits>
#include <random>
#include <vector>

namespace
{

constexpr int kFrames = 4096;
constexpr int kRuns = 8;
constexpr std::array<float, 7> kDefaults = {10.0f, 40.0f, 50.0f, 80.0f, 0.0f, -6.0f, 50.0f};

// The stereo plug-in with its own controls and noise on both inputs.
struct Instance
{
    explicit Instance(std::array<float, 7> values)
        : plugin(lv2Ports::kStereo, 48000.0), controls(values)
    {
        std::mt19937 random(7);
        std::uniform_real_distribution<float> uniform(-0.5f, 0.5f);
        for (auto& c : in)
            for (float& s : c)
                s = uniform(random);
        for (uint32_t i = 0; i < 7; ++i)
            plugin.connectPort(i, &controls[i]);
        plugin.activate();
    }

    // kRuns runs of kFrames; the output of the last one.
    std::vector<float> render()
    {
        for (int r = 0; r < kRuns; ++r)
        {
            for (uint32_t ch = 0; ch < 2; ++ch)
            {
                out[ch].assign(kFrames, 0.0f);
                plugin.connectPort(lv2Ports::kStereo.inputPort(ch), in[ch].data());
                plugin.connectPort(lv2Ports::kStereo.outputPort(ch), out[ch].data());
            }
            plugin.run(kFrames);
        }
        return out[0];
    }

    LumoReverbLv2 plugin;
    std::array<float, 7> controls;
    std::array<std::vector<float>, 2> in{std::vector<float>(kFrames), std::vector<float>(kFrames)};
    std::array<std::vector<float>, 2> out;
};

TEST(Lv2Instance, ControlValuesOutsideTheRangeAreHeldToIt)
{
    std::array<float, 7> beyond = kDefaults, bounds = kDefaults;
    beyond[0] = -5.0f; // PreDelay below 0 ms
    bounds[0] = 0.0f;
    beyond[6] = 1000.0f; // Mix above 100 %
    bounds[6] = 100.0f;
    beyond[4] = 1e30f; // LoDamp far above 12 dB
    bounds[4] = 12.0f;
    Instance a(beyond), b(bounds);
    EXPECT_EQ(a.render(), b.render());
    EXPECT_EQ(a.plugin.table().getRecord(6)->value, 100.0f);
}

TEST(Lv2Instance, ANotANumberLeavesTheValueAsItWas)
{
    Instance steady(kDefaults), spoilt(kDefaults);
    steady.controls[6] = spoilt.controls[6] = 30.0f;
    steady.render();
    spoilt.render();
    spoilt.controls[6] = std::numeric_limits<float>::quiet_NaN();
    spoilt.controls[2] = std::numeric_limits<float>::quiet_NaN();
    const std::vector<float> a = steady.render(), b = spoilt.render();
    EXPECT_EQ(a, b);
    for (float s : b)
        ASSERT_TRUE(std::isfinite(s));
}

// As the VST 2 module's resume: a new engine, so no tail of the old one comes out.
TEST(Lv2Instance, ActivatingAgainDropsTheTails)
{
    Instance used(kDefaults);
    used.render();
    used.plugin.activate();
    for (auto& c : used.in)
        c.assign(kFrames, 0.0f);
    for (float s : used.render())
        ASSERT_EQ(s, 0.0f);
}

TEST(Lv2Instance, RunsOfNoSamplesOrWithoutBuffersChangeNothing)
{
    Instance a(kDefaults), b(kDefaults);
    a.plugin.run(0);
    a.plugin.connectPort(lv2Ports::kStereo.outputPort(1), nullptr);
    a.plugin.run(kFrames); // an output missing: nothing runs
    EXPECT_EQ(a.render(), b.render());
}

} // namespace
