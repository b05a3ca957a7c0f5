#pragma once

#include "engine/LumoReverbAlgo.h"

#include <memory>
#include <random>
#include <vector>

// The engine as the cost figures measure it: six channels in slot order (all three tanks run),
// 48 kHz, blocks of 512, a medium room with the shelves at work, past the setters' crossfades.
struct EngineSetup
{
    static constexpr int kBlock = 512;
    static constexpr int kChannels = 6;
    static constexpr float kRate = 48000.0f;

    EngineSetup()
        : engine(std::make_unique<LumoReverbAlgo>(kChannels, kRate, kChannels, kBlock)),
          in(kChannels, std::vector<float>(kBlock)), out(in)
    {
        const int slotOrder[kChannels] = {0, 1, 2, 3, 4, 5};
        engine->setRouting(slotOrder);
        engine->setPreDelay(10.0f);
        engine->setTime(0.4f);
        engine->setSize(50.0f);
        engine->setHiDamp(-6.0f);
        engine->setLoDamp(3.0f);
        engine->setDensity(80.0f);
        engine->setMix(50.0f);
        std::mt19937 rng(1);
        std::uniform_real_distribution<float> d(-0.5f, 0.5f);
        for (int ch = 0; ch < kChannels; ++ch)
        {
            for (float& s : in[ch])
                s = d(rng);
            inPtrs.push_back(in[ch].data());
            outPtrs.push_back(out[ch].data());
        }
        for (int warm = 0; warm < 20; ++warm)
            block();
    }

    void block() { engine->process(inPtrs.data(), outPtrs.data(), kBlock); }

    std::unique_ptr<LumoReverbAlgo> engine;
    std::vector<std::vector<float>> in, out;
    std::vector<float*> inPtrs, outPtrs;
};
