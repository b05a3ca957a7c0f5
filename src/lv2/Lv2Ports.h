#pragma once

#include "engine/LumoReverbAlgo.h"

#include <cstdint>
#include <span>

// The ports of the bundle's plug-ins, shared by the plug-ins and the generator of their
// descriptions. Port i below kNumControls is parameter i, in its own units; the audio inputs
// follow, then the audio outputs, each in the order of the variant's channels.
namespace lv2Ports
{

constexpr uint32_t kNumControls = 7;

// One audio channel: its port symbols' stem, the name hosts show, its designation in the
// port-groups vocabulary and the role slot of the engine it carries.
struct Channel
{
    const char* symbol;
    const char* name;
    const char* designation;
    int roleSlot;
};

// L, R, C, LFE, Ls, Rs: the usual order of 5.1 files and tracks.
inline constexpr Channel kSurroundChannels[] = {
    {"l", "L", "left", LumoReverbAlgo::kSlotL},
    {"r", "R", "right", LumoReverbAlgo::kSlotR},
    {"c", "C", "center", LumoReverbAlgo::kSlotC},
    {"lfe", "LFE", "lowFrequencyEffects", LumoReverbAlgo::kSlotLfe},
    {"ls", "Ls", "rearLeft", LumoReverbAlgo::kSlotLs},
    {"rs", "Rs", "rearRight", LumoReverbAlgo::kSlotRs},
};
inline constexpr Channel kStereoChannels[] = {
    {"l", "L", "left", LumoReverbAlgo::kSlotL},
    {"r", "R", "right", LumoReverbAlgo::kSlotR},
};

// One plug-in of the bundle.
struct Variant
{
    const char* uri;
    const char* name;     // the name hosts list
    const char* ttlFile;  // its description in the bundle
    const char* group;    // the port-groups class of its audio groups
    const char* presetId; // stem of its presets' URIs
    std::span<const Channel> channels;

    uint32_t numChannels() const { return static_cast<uint32_t>(channels.size()); }
    uint32_t inputPort(uint32_t channel) const { return kNumControls + channel; }
    uint32_t outputPort(uint32_t channel) const { return kNumControls + numChannels() + channel; }
    uint32_t numPorts() const { return kNumControls + 2 * numChannels(); }
};

inline constexpr Variant kSurround{"urn:lumoreverb:surround", "LumoReverb 5.1", "surround.ttl",
                                   "FivePointOneGroup",       "surround",       kSurroundChannels};
inline constexpr Variant kStereo{
    "urn:lumoreverb:stereo", "LumoReverb Stereo", "stereo.ttl", "StereoGroup", "stereo",
    kStereoChannels};
inline constexpr const Variant* kVariants[] = {&kSurround, &kStereo};

// The binary of the plug-ins inside the bundle.
inline constexpr const char* kBinary = "LumoReverb_dsp.so";

} // namespace lv2Ports
