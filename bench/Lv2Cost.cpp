#include "lv2/LumoReverbLv2.h"

#include <cstdio>
#include <cstring>
#include <random>
#include <valgrind/callgrind.h>
#include <vector>

// The LV2 plug-ins' run for callgrind (bench/lv2-cost): the 5.1 or the stereo plug-in
// ("surround" or "stereo") at 48 kHz in blocks of 512, with the engine figures' medium room,
// past the setters' crossfades. Only the run calls are collected (--collect-atstart=no); prints
// the frames processed.
int main(int argc, char** argv)
{
    constexpr int kBlock = 512, kWarm = 20, kBlocks = 400;
    const bool stereo = argc > 1 && std::strcmp(argv[1], "stereo") == 0;
    const lv2Ports::Variant& variant = stereo ? lv2Ports::kStereo : lv2Ports::kSurround;
    LumoReverbLv2 plugin(variant, 48000.0);
    float controls[lv2Ports::kNumControls] = {10.0f, 40.0f, 50.0f, 80.0f, 3.0f, -6.0f, 50.0f};
    for (uint32_t i = 0; i < lv2Ports::kNumControls; ++i)
        plugin.connectPort(i, &controls[i]);
    std::mt19937 rng(1);
    std::uniform_real_distribution<float> d(-0.5f, 0.5f);
    const uint32_t channels = variant.numChannels();
    std::vector<std::vector<float>> in(channels, std::vector<float>(kBlock)), out(in);
    for (uint32_t ch = 0; ch < channels; ++ch)
    {
        for (float& s : in[ch])
            s = d(rng);
        plugin.connectPort(variant.inputPort(ch), in[ch].data());
        plugin.connectPort(variant.outputPort(ch), out[ch].data());
    }
    plugin.activate();
    for (int b = 0; b < kWarm; ++b)
        plugin.run(kBlock);
    CALLGRIND_TOGGLE_COLLECT;
    for (int b = 0; b < kBlocks; ++b)
        plugin.run(kBlock);
    CALLGRIND_TOGGLE_COLLECT;
    std::printf("frames %d\n", kBlocks * kBlock);
    return out[0][0] == 12345.0f; // keeps the output alive
}
