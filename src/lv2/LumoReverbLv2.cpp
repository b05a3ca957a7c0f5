#include "lv2/LumoReverbLv2.h"

#include "lv2/ParameterDefinitions.h"
#include "plugin/ReverbParameters.h"

#include <algorithm>
#include <limits>
#include <new>

LumoReverbLv2::LumoReverbLv2(const lv2Ports::Variant& variant, double sampleRate)
    : m_variant(variant), m_nSampleRate(static_cast<int>(sampleRate)), m_bFresh(false)
{
    lv2Bundle::defineParameters(m_table);
    m_taken.fill(std::numeric_limits<float>::quiet_NaN());
    m_roleMap.fill(-1);
    for (uint32_t ch = 0; ch < variant.numChannels(); ++ch)
        m_roleMap[variant.channels[ch].roleSlot] = static_cast<int>(ch);
    if (variant.numChannels() < LumoReverbAlgo::kNumSlots)
    {
        m_pSilence = std::make_unique<float[]>(kEngineBlock);
        m_pDropped = std::make_unique<float[]>(kEngineBlock);
    }
    rebuildEngine();
}

LumoReverbLv2::~LumoReverbLv2() = default;

void LumoReverbLv2::rebuildEngine()
{
    // As the VST 2 module's resume: a new engine, resumed, given the values as they stand and
    // the roles, and every parameter marked for the first block.
    auto engine = std::make_unique<LumoReverbAlgo>(
        static_cast<int>(LumoReverbAlgo::kNumSlots), static_cast<float>(m_nSampleRate),
        static_cast<int>(LumoReverbAlgo::kNumSlots), kEngineBlock);
    m_pEngine = std::move(engine);
    m_pEngine->resume();
    reverbParameters::pushChanged(m_table, *m_pEngine);
    m_pEngine->setRouting(m_roleMap.data());
    m_table.markAllChanged();
    m_bFresh = true;
}

void LumoReverbLv2::connectPort(uint32_t port, void* data)
{
    if (port < lv2Ports::kNumControls)
    {
        m_controls[port] = static_cast<const float*>(data);
        return;
    }
    const uint32_t n = m_variant.numChannels();
    const uint32_t audio = port - lv2Ports::kNumControls;
    if (audio < n)
        m_inputs[audio] = static_cast<const float*>(data);
    else if (audio < 2 * n)
        m_outputs[audio - n] = static_cast<float*>(data);
}

void LumoReverbLv2::activate()
{
    if (m_bFresh)
        return;
    try
    {
        rebuildEngine();
    }
    catch (const std::bad_alloc&)
    {
        // No memory for a new engine: the old one goes on, its tails cleared.
        m_pEngine->resume();
    }
}

void LumoReverbLv2::takeControls()
{
    for (uint32_t i = 0; i < lv2Ports::kNumControls; ++i)
    {
        if (m_controls[i] == nullptr)
            continue;
        const float value = *m_controls[i];
        // A NaN never equals itself and is refused each time: the value stays as it was.
        if (value != m_taken[i])
        {
            m_taken[i] = value;
            reverbParameters::setTypedValue(m_table, static_cast<int>(i), value);
        }
    }
}

void LumoReverbLv2::run(uint32_t sampleCount)
{
    if (sampleCount == 0)
        return;
    for (uint32_t ch = 0; ch < m_variant.numChannels(); ++ch)
        if (m_inputs[ch] == nullptr || m_outputs[ch] == nullptr)
            return;
    takeControls();
    reverbParameters::pushChanged(m_table, *m_pEngine);
    m_bFresh = false;
    for (uint32_t offset = 0; offset < sampleCount; offset += kEngineBlock)
        render(offset, static_cast<int>(std::min<uint32_t>(kEngineBlock, sampleCount - offset)));
}

void LumoReverbLv2::render(uint32_t offset, int count)
{
    // The engine reads every input before it writes an output, so a host may hand the same
    // buffer to an input and an output.
    std::array<float*, LumoReverbAlgo::kNumSlots> in{}, out{};
    for (uint32_t ch = 0; ch < LumoReverbAlgo::kNumSlots; ++ch)
    {
        const bool port = ch < m_variant.numChannels();
        in[ch] = port ? const_cast<float*>(m_inputs[ch]) + offset : m_pSilence.get();
        out[ch] = port ? m_outputs[ch] + offset : m_pDropped.get();
    }
    m_pEngine->process(in.data(), out.data(), count);
}
