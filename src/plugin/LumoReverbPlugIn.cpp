#include "plugin/LumoReverbPlugIn.h"

#include "params/LumoReverbOpcodes.h"
#include "params/NumberText.h"
#include "plugin/FactoryBank.h"
#include "plugin/VersionStamp.h"

#include <memory>

LumoReverbPlugIn::LumoReverbPlugIn(vst2::audioMasterCallback audioMaster)
    : CPluginBasis(audioMaster, kNumChannels, kNumChannels, kUniqueId, kNumParameters,
                   kNumParameters, kNumPrograms)
{
    m_roleMap.fill(-1);
    setEffectVersion(kVersion);
    checkPluginLibVersion(versions::kPluginLibBuilt, versions::kPluginLibOwn);
}

bool LumoReverbPlugIn::getEffectName(char* name)
{
    vst2::copyHostText(name, "Reverb", vst2::kTextScratchSize);
    return true;
}

bool LumoReverbPlugIn::getVendorString(char* text)
{
    vst2::copyHostText(text, "Morvane International", vst2::kTextScratchSize);
    return true;
}

void LumoReverbPlugIn::getParameterName(vst2::int32 index, char* text)
{
    if (index == LumoReverbOpcodes::kTime)
    {
        vst2::copyHostText(text, "Absorption", vst2::kTextScratchSize);
        return;
    }
    const ParameterRecord* record = m_pOpcodes ? m_pOpcodes->getRecord(index) : nullptr;
    vst2::copyHostText(text, record ? record->name : "", vst2::kTextScratchSize);
}

void LumoReverbPlugIn::getParameterDisplay(vst2::int32 index, char* text)
{
    if (!validParameter(index))
    {
        vst2::copyHostText(text, "", vst2::kTextScratchSize);
        return;
    }
    formatFixed2(m_pOpcodes->peekRealValue(index), text, vst2::kTextScratchSize);
}

bool LumoReverbPlugIn::string2parameter(vst2::int32 index, char* text)
{
    if (text == nullptr)
        return true;
    if (!validParameter(index))
        return false;
    for (char* c = text; *c != '\0'; ++c)
        if (*c == ',')
            *c = '.';
    float value = 0.0f;
    if (!parseLeadingFloat(text, value))
        value = 0.0f;
    const ParameterRecord& record = *m_pOpcodes->getRecord(index);
    if (value > record.max)
        value = record.max;
    else if (value < record.min)
        value = record.min;
    m_pOpcodes->setRealValue(index, value);
    return true;
}

void LumoReverbPlugIn::resume() { recreateAlgorithm(); }

void LumoReverbPlugIn::suspend() {}

void LumoReverbPlugIn::recreateAlgorithm()
{
    if (m_pOpcodes)
        m_pOpcodes->markAllChanged();
}

namespace
{

struct Definition
{
    const char* name;
    const char* label;
    float min;
    float max;
    float step;
    float defaultValue;
};

// The seven parameter definitions, in index order.
constexpr Definition kDefinitions[LumoReverbOpcodes::kNumParams] = {
    {"PreDelay", "ms", 0.0f, 250.0f, 0.1f, 10.0f},
    {"Time", "%", 0.0f, 100.0f, 0.1f, 40.0f},
    {"Size", "%", 0.0f, 100.0f, 0.1f, 50.0f},
    {"Density", "%", 0.0f, 100.0f, 0.1f, 80.0f},
    {"LoDamp", "dB", -18.0f, 12.0f, 0.1f, 0.0f},
    {"HiDamp", "dB", -24.0f, 0.0f, 0.1f, -6.0f},
    {"Mix", "%", 0.0f, 100.0f, 0.1f, 50.0f},
};

} // namespace

void LumoReverbPlugIn::createEditor()
{
    if (!m_pOpcodes)
        m_pOpcodes = std::make_unique<LumoReverbOpcodes>();
    for (int i = 0; i < LumoReverbOpcodes::kNumParams; ++i)
    {
        const Definition& d = kDefinitions[i];
        ParameterRecord record;
        record.index = i;
        ParameterRecord::setText(record.name, d.name);
        ParameterRecord::setText(record.friendlyName, d.name);
        ParameterRecord::setText(record.label, d.label);
        record.min = d.min;
        record.max = d.max;
        record.step = d.step;
        record.defaultValue = d.defaultValue;
        record.value = d.defaultValue;
        record.style = ParameterRecord::kStyleAutomatable;
        m_pOpcodes->defineParameter(record);
    }
    initPrograms();
}

const char* LumoReverbPlugIn::factoryBankText() const { return kFactoryBank; }

std::size_t LumoReverbPlugIn::factoryBankLength() const { return kFactoryBankLength; }
