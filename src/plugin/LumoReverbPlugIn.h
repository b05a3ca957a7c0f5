#pragma once

#include "plugin/CPluginBasis.h"

#include <array>
#include <cstdint>

// The reverb: six inputs and six outputs with the 5.1 speaker roles, seven parameters, ten
// programs. It names itself to the host, shows and reads its parameters' texts, builds its
// editor and hosts the engine.
class LumoReverbPlugIn : public CPluginBasis
{
public:
    static constexpr int kNumChannels = 6;
    static constexpr int kNumParameters = 7;
    static constexpr int kNumPrograms = 10;
    static constexpr vst2::int32 kUniqueId = vst2::fourCharCode("Zq4k");
    static constexpr vst2::int32 kVersion = 1;

    explicit LumoReverbPlugIn(vst2::audioMasterCallback audioMaster);

    bool getEffectName(char* name) override;
    bool getVendorString(char* text) override;
    void getParameterName(vst2::int32 index, char* text) override;
    void getParameterDisplay(vst2::int32 index, char* text) override;
    bool string2parameter(vst2::int32 index, char* text) override;

    void resume() override;
    void suspend() override;
    void recreateAlgorithm() override;
    void createEditor() override;

protected:
    const char* factoryBankText() const override;
    std::size_t factoryBankLength() const override;

    // Per role slot (L, R, Ls, Rs, C, LFE) the channel that carries the role, or -1.
    std::array<int32_t, kNumChannels> m_roleMap;
};
