#include "PluginFuzzing.h"

#include "plugin/LumoReverbPlugIn.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace
{

constexpr int kFrames = 8; // the block size and the length of every rendered block

vst2::intptr fuzzHost(vst2::AEffect*, vst2::int32 opcode, vst2::int32, vst2::intptr, void*, float)
{
    return opcode == vst2::audioMasterVersion ? vst2::kVstVersion : 0;
}

} // namespace

void fuzzFault(const std::string& what)
{
    std::fprintf(stderr, "plug-in fault: %s\n", what.c_str());
    std::abort();
}

FuzzedPlugIn::FuzzedPlugIn()
{
    auto* plugIn = new LumoReverbPlugIn(&fuzzHost);
    plugIn->initialize();
    m_effect = plugIn->getAeffect();
    dispatch(vst2::effOpen);
    m_factoryBank = chunk(false);
    // Built once: an engine per input would cost many times the input.
    dispatch(vst2::effSetSampleRate, 0, 0, nullptr, 44100.0f);
    dispatch(vst2::effSetBlockSize, 0, kFrames);
    dispatch(vst2::effMainsChanged, 0, 1);
    m_in.assign(m_effect->numInputs, std::vector<float>(kFrames));
    m_out.assign(m_effect->numOutputs, std::vector<float>(kFrames));
    for (auto& c : m_in)
        m_inPtr.push_back(c.data());
    for (auto& c : m_out)
        m_outPtr.push_back(c.data());
    // The labels come from the UI description alone: no input changes them.
    for (int i = 0; i < m_effect->numParams; ++i)
        text(vst2::effGetParamLabel, i, vst2::kVstMaxParamStrLen);
}

FuzzedPlugIn& FuzzedPlugIn::reset()
{
    static FuzzedPlugIn plugIn;
    // Program 1 first: leaving the current program stores into it, and the bank then
    // overwrites every program and loads program 1 again. The bank goes in as a copy, so that
    // the plug-in cannot change the original.
    if (plugIn.dispatch(vst2::effGetProgram) != 0)
        plugIn.dispatch(vst2::effSetProgram, 0, 0);
    plugIn.m_bank = plugIn.m_factoryBank;
    plugIn.dispatch(vst2::effSetChunk, 0, static_cast<vst2::intptr>(plugIn.m_bank.size()),
                    plugIn.m_bank.data());
    return plugIn;
}

FuzzedPlugIn::~FuzzedPlugIn()
{
    dispatch(vst2::effClose);
}

vst2::intptr FuzzedPlugIn::dispatch(vst2::int32 opcode, vst2::int32 index, vst2::intptr value,
                                    void* ptr, float opt)
{
    return m_effect->dispatcher(m_effect, opcode, index, value, ptr, opt);
}

const unsigned char* FuzzedPlugIn::chunkData(bool isPreset, std::size_t& size)
{
    void* data = nullptr;
    const vst2::intptr given = dispatch(vst2::effGetChunk, isPreset ? 1 : 0, 0, &data);
    if (given <= 0 || data == nullptr)
        fuzzFault("effGetChunk gives no chunk");
    size = static_cast<std::size_t>(given);
    return static_cast<const unsigned char*>(data);
}

std::vector<unsigned char> FuzzedPlugIn::chunk(bool isPreset)
{
    std::size_t size = 0;
    const unsigned char* bytes = chunkData(isPreset, size);
    return std::vector<unsigned char>(bytes, bytes + size);
}

std::size_t FuzzedPlugIn::chunkSize(bool isPreset)
{
    std::size_t size = 0;
    chunkData(isPreset, size);
    return size;
}

std::string FuzzedPlugIn::text(vst2::int32 opcode, vst2::int32 index, std::size_t limit)
{
    // A buffer of exactly the conventional size, kept for the run: AddressSanitizer sees any
    // byte beyond it.
    std::unique_ptr<char[]>& buffer = m_textBuffers[limit];
    if (!buffer)
        buffer.reset(new char[limit]);
    std::memset(buffer.get(), 0x5A, limit);
    dispatch(opcode, index, 0, buffer.get());
    if (std::memchr(buffer.get(), '\0', limit) == nullptr)
        fuzzFault("a text without its zero within " + std::to_string(limit) + " bytes");
    return buffer.get();
}

void FuzzedPlugIn::checkParameters()
{
    for (int i = 0; i < m_effect->numParams; ++i)
    {
        const float v = m_effect->getParameter(m_effect, i);
        if (!std::isfinite(v))
            fuzzFault("parameter " + std::to_string(i) + " reads " + std::to_string(v));
        text(vst2::effGetParamDisplay, i, vst2::kVstMaxParamStrLen);
    }
    text(vst2::effGetProgramName, 0, vst2::kVstMaxProgNameLen);
}

void FuzzedPlugIn::render(int blocks)
{
    std::uint32_t noise = 22222;
    for (int b = 0; b < blocks; ++b)
    {
        for (auto& c : m_in)
            for (float& x : c)
            {
                noise = noise * 1664525u + 1013904223u;
                x = static_cast<float>(noise >> 8) / 16777216.0f - 0.5f;
            }
        m_effect->processReplacing(m_effect, m_inPtr.data(), m_outPtr.data(), kFrames);
        for (const auto& c : m_out)
            for (float x : c)
                if (!std::isfinite(x))
                    fuzzFault("a non-finite output sample");
    }
}
