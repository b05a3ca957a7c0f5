#pragma once

#include "vst2/AEffect.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

// A LumoReverbPlugIn made as the module's entry makes it and reached only through its AEffect,
// as a host reaches it. The checks abort, which libFuzzer reports with the input.
class FuzzedPlugIn
{
public:
    // The run's one plug-in, its parameters and programs set back to their state after set-up
    // (the factory bank, program 1), so that a crash replays from its input alone. Setting one
    // up per input would cost more than the input. The engine's tails ring on from input to
    // input (clearing its lines would cost a fifth of the run): a fault that needs what earlier
    // inputs left there is reported with its input, but may not replay from it alone.
    static FuzzedPlugIn& reset();

    ~FuzzedPlugIn(); // effClose
    FuzzedPlugIn(const FuzzedPlugIn&) = delete;
    FuzzedPlugIn& operator=(const FuzzedPlugIn&) = delete;

    vst2::AEffect& effect() const { return *m_effect; }
    vst2::intptr dispatch(vst2::int32 opcode, vst2::int32 index = 0, vst2::intptr value = 0,
                          void* ptr = nullptr, float opt = 0.0f);

    // The plug-in's chunk, copied: the bank or the current program. A plug-in that gives none
    // is a fault.
    std::vector<unsigned char> chunk(bool isPreset);
    // The size of that chunk, without copying it.
    std::size_t chunkSize(bool isPreset);
    // The bank as the plug-in gave it after set-up.
    const std::vector<unsigned char>& factoryBank() const { return m_factoryBank; }
    // The text the plug-in writes for opcode into a host buffer of exactly limit bytes.
    std::string text(vst2::int32 opcode, vst2::int32 index, std::size_t limit);
    // Every parameter finite and its display, and the program name, within the host
    // conventions (the labels, which no input changes, are checked once at set-up).
    void checkParameters();
    // A few blocks of noise through the engine (built once, at 44.1 kHz): every sample finite.
    void render(int blocks);

private:
    FuzzedPlugIn();
    // The plug-in's own chunk and its size; a plug-in that gives none is a fault.
    const unsigned char* chunkData(bool isPreset, std::size_t& size);

    vst2::AEffect* m_effect = nullptr;
    std::vector<unsigned char> m_factoryBank;
    std::vector<unsigned char> m_bank; // the copy handed to the plug-in
    // Made once: allocations cost a sanitized run more than a short block.
    std::map<std::size_t, std::unique_ptr<char[]>> m_textBuffers;
    std::vector<std::vector<float>> m_in, m_out;
    std::vector<float*> m_inPtr, m_outPtr;
};

// Stops the run with what broke; libFuzzer keeps the input.
[[noreturn]] void fuzzFault(const std::string& what);
