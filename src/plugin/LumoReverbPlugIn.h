#pragma once

#include "engine/LumoReverbAlgo.h"
#include "plugin/CPluginBasis.h"
#include "plugin/SpeakerRoles.h"

#include <LumoVersion.h>

#include <atomic>
#include <cstdint>
#include <memory>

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
    // Hosts compare the version field to decide whether saved state still fits; the chunks stay
    // the same bytes within a major version, so the field is the major version.
    static constexpr vst2::int32 kVersion = kLumoVersionMajor;
    static constexpr int kUiDescriptionId = 2001; // the "BINARY" resource of the UI description

    explicit LumoReverbPlugIn(vst2::audioMasterCallback audioMaster);

    bool getEffectName(char* name) override;
    bool getVendorString(char* text) override;
    void getParameterName(vst2::int32 index, char* text) override;
    void getParameterDisplay(vst2::int32 index, char* text) override;
    bool string2parameter(vst2::int32 index, char* text) override;

    ~LumoReverbPlugIn() override;

    // Host thread: re-creates the engine; the new one starts silent.
    void resume() override;
    // Host thread: the engine's tails are cleared before the next block it processes.
    void suspend() override;
    void recreateAlgorithm() override;
    void createEditor() override;
    // Host thread. Learns the speaker roles of the input arrangement; the engine takes the new
    // map whole at the start of the next block. Keeps the map when there is no arrangement or
    // it names no role. Always accepted.
    bool setSpeakerArrangement(vst2::VstSpeakerArrangement* input,
                               vst2::VstSpeakerArrangement* output) override;

    void doProcess(float** inputs, float** outputs, vst2::int32 sampleFrames) override;
    // Makes m_pAlgo; null when the memory is not there.
    virtual void createAlgorithm(int numIn, int sampleRate, int numOut);
    // Hands every marked parameter to its engine setter, unless a program is being loaded.
    virtual void updateAlgorithmParameters();

    // The role map as it stands (L, R, Ls, Rs, C, LFE), any thread.
    speakerRoles::RoleMap roleMap() const;

protected:
    const char* factoryBankText() const override;
    std::size_t factoryBankLength() const override;
    // Unregisters the editor and deletes it (null: only unregisters).
    void dropEditor(vst2::AEffEditor* gui);

private:
    void routeEngine(uint64_t packedRoles);

    std::unique_ptr<LumoReverbAlgo> m_pAlgo;
    // The speaker roles, packed so that a new map crosses to the audio thread whole; the
    // standard 5.1 map until a host sends an arrangement.
    std::atomic<uint64_t> m_roleMap;
    static_assert(std::atomic<uint64_t>::is_always_lock_free);
    uint64_t m_nEngineRoles; // the map the engine routes by; audio thread or re-creation only
    std::atomic<bool> m_bSuspendPending;
};
