#pragma once

#include "engine/LumoReverbAlgo.h"
#include "lv2/Lv2Ports.h"
#include "params/LumoReverbOpcodes.h"

#include <array>
#include <cstdint>
#include <memory>

// One instance of a plug-in of the bundle: the parameter table, defined as the VST 2 module
// defines it, and the engine with six channels. The 5.1 plug-in hands its ports to the engine as
// they are; the stereo one feeds the engine's other four inputs silence and drops their
// outputs, as the VST 2 module renders with a stereo speaker arrangement.
//
// A control port's value reaches the table as a value typed into the VST 2 module does (held to
// the range, not quantised), so the same settings give the same samples.
//
// Threads, as LV2 states them: the constructor, activate and the destructor in the
// instantiation class (never during run); connectPort and run on the audio thread. run takes no
// lock, does no I/O and never allocates: the engine, made in the constructor, holds every length
// the parameters' ranges ask for. Hence lv2:hardRTCapable.
class LumoReverbLv2
{
public:
    // Engine block: a run call up to this long is one engine chunk; longer calls are rendered
    // in pieces of it.
    static constexpr int kEngineBlock = 8192;

    // Throws std::bad_alloc when the engine cannot be made.
    LumoReverbLv2(const lv2Ports::Variant& variant, double sampleRate);
    LumoReverbLv2(const LumoReverbLv2&) = delete;
    LumoReverbLv2& operator=(const LumoReverbLv2&) = delete;
    ~LumoReverbLv2();

    void connectPort(uint32_t port, void* data);
    // A fresh engine, as the VST 2 module's resume makes one, unless the current one has not
    // processed yet; without the memory for it, the current one with its tails cleared.
    void activate();
    void run(uint32_t sampleCount);

    const COpcodesBasis& table() const { return m_table; }

private:
    void rebuildEngine();
    void takeControls();
    void render(uint32_t offset, int count);

    const lv2Ports::Variant& m_variant;
    int m_nSampleRate; // whole Hz, as the engine takes it
    LumoReverbOpcodes m_table;
    std::unique_ptr<LumoReverbAlgo> m_pEngine;
    std::array<int, LumoReverbAlgo::kNumSlots> m_roleMap;
    bool m_bFresh; // the engine has not processed since it was made

    std::array<const float*, lv2Ports::kNumControls> m_controls{};
    std::array<float, lv2Ports::kNumControls> m_taken; // last port values taken, NaN at first
    std::array<const float*, LumoReverbAlgo::kNumSlots> m_inputs{};
    std::array<float*, LumoReverbAlgo::kNumSlots> m_outputs{};
    // The stereo plug-in's silent inputs and dropped outputs, kEngineBlock samples each.
    std::unique_ptr<float[]> m_pSilence;
    std::unique_ptr<float[]> m_pDropped;
};
