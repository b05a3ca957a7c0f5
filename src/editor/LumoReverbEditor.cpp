#include "editor/LumoReverbEditor.h"

#include "params/COpcodesBasis.h"
#include "toolkit/CControl.h"
#include "vst2/AudioEffect.h"

#include <charconv>
#include <cstring>

namespace
{

// The unit after each number field's value, in the order of kEditNames.
constexpr const char* kEditUnits[LumoReverbEditor::kNumVstParameters] = {" ms", " %", " %", " dB",
                                                                         " dB", " %", " %"};

// value with two decimals and the unit, written the same whatever the locale.
void writeWithUnit(float value, const char* unit, char* text)
{
    char* const last = text + CEditorBasis::kValueTextSize - 1;
    auto [end, error] = std::to_chars(text, last, value, std::chars_format::fixed, 2);
    if (error != std::errc())
        end = text;
    const std::size_t room = static_cast<std::size_t>(last - end);
    const std::size_t n = strnlen(unit, room);
    std::memcpy(end, unit, n);
    end[n] = '\0';
}

} // namespace

LumoReverbEditor::LumoReverbEditor(vst2::AudioEffectX* plugin, COpcodesBasis* table,
                                   const UiResourceDescriptor* descriptor)
    : CEditorBasis(plugin, table, descriptor)
{
    setKnobMode(kLinearMode);
    m_nVstParameters = kNumVstParameters;
    // The window's native buttons need no set-up of the common controls on this platform.
}

bool LumoReverbEditor::createControls()
{
    for (int i = 0; i < kNumVstParameters; ++i)
        m_nEditTags[static_cast<std::size_t>(i)] = getTagOfName(kEditNames[i]);
    m_nResetTag = getTagOfName("ButtonGlobalReset");
    return CEditorBasis::createControls();
}

void LumoReverbEditor::formatValue(float value, char* text, int tag)
{
    CEditorBasis::formatValue(value, text, tag);
    for (int i = 0; i < kNumVstParameters; ++i)
        if (tag >= 0 && tag == m_nEditTags[static_cast<std::size_t>(i)])
        {
            writeWithUnit(value, kEditUnits[i], text);
            return;
        }
}

void LumoReverbEditor::valueChanged(CControl* control)
{
    if (control == nullptr || effect == nullptr)
        return;
    if (control->getTag() == m_nResetTag && m_nResetTag >= 0)
    {
        for (int i = 0; i < m_nVstParameters; ++i)
            effect->setParameterAutomated(
                i, m_pOpcodes != nullptr ? m_pOpcodes->getDefaultNormalized(i) : 0.0f);
        return;
    }
    CEditorBasis::valueChanged(control);
}
