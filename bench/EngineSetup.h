#pragma once

#include "engine/LumoReverbAlgo.h"

#include <memory>
#include <random>
#include <vector>

// The engine as the cost figures measure it: six channels at 48 kHz with a block size of 512,
// a medium room with the shelves at work, past the setters' crossfades. The layout is the
// standard 5.1 one in slot order (all three tanks run) or stereo (the front tank only); the
// input is seeded noise on every channel or silence; the host's blocks are `block` frames.
struct EngineSetup
{
    static constexpr int kMaxBlock = 512;
    static constexpr int kChannels = 6;
    static constexpr float kRate = 48000.0f;

    EngineSetup(int hostBlock, bool stereo, bool noise)
        : frames(hostBlock),
          engine(std::make_unique<LumoReverbAlgo>(kChannels, kRate, kChannels, kMaxBlock)),
          in(kChannels, std::vector<float>(kMaxBlock)), out(in)
    {
        const int slotOrder[kChannels] = {0, 1, 2, 3, 4, 5};
        const int front[kChannels] = {0, 1, -1, -1, -1, -1};
        engine->setRouting(stereo ? front : slotOrder);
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
            if (noise)
                for (float& s : in[ch])
                    s = d(rng);
            inPtrs.push_back(in[ch].data());
            outPtrs.push_back(out[ch].data());
        }
        // Past the crossfades (1024 samples) and the mix ramp.
        for (int warm = 0; warm < 40 * kMaxBlock; warm += frames)
            block();
    }

    // One host block; the input repeats every kMaxBlock frames.
    void block()
    {
        float* inAt[kChannels];
        float* outAt[kChannels];
        for (int ch = 0; ch < kChannels; ++ch)
        {
            inAt[ch] = inPtrs[ch] + m_nOffset;
            outAt[ch] = outPtrs[ch] + m_nOffset;
        }
        engine->process(inAt, outAt, frames);
        processed += frames;
        m_nOffset = (m_nOffset + frames) % (kMaxBlock - frames + 1);
    }

    int frames;
    std::unique_ptr<LumoReverbAlgo> engine;
    std::vector<std::vector<float>> in, out;
    std::vector<float*> inPtrs, outPtrs;
    long processed = 0; // frames, warm-up included

private:
    int m_nOffset = 0;
};
