#pragma once

#include "editor/CEditorBasis.h"

#include <array>

// The reverb's editor: CEditorBasis with the product's parameter count, the display formats of
// its number fields and the reset button. All seven parameters are changed with
// setParameterAutomated, so hosts record the user's edits. The layout comes from the UI
// description; the descriptions it looks up are found by name, ignoring case.
class LumoReverbEditor : public CEditorBasis
{
public:
    static constexpr int kNumVstParameters = 7;
    // The number fields, in the order of m_nEditTags.
    static constexpr const char* kEditNames[kNumVstParameters] = {
        "EditPreDelay", "EditTime",    "EditSize", "EditHiDamp",
        "EditLoDamp",   "EditDensity", "EditMix"};

    // Knobs of every editor of the module move linearly with the mouse unless the host sets
    // another mode.
    LumoReverbEditor(vst2::AudioEffectX* plugin, COpcodesBasis* table,
                     const UiResourceDescriptor* descriptor);

    // "%.2f ms", "%.2f %" or "%.2f dB" by the field; "%.1f" for any other tag.
    void formatValue(float value, char* text, int tag) override;
    bool createControls() override;
    // The reset button sets every parameter to its default; everything else as the base.
    void valueChanged(CControl* control) override;

    int getResetTag() const { return m_nResetTag; }
    const std::array<int, kNumVstParameters>& getEditTags() const { return m_nEditTags; }

protected:
    std::array<int, kNumVstParameters> m_nEditTags{-1, -1, -1, -1, -1, -1, -1};
    int m_nResetTag = -1;
};
