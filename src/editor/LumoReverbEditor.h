#pragma once

#include "editor/CEditorBasis.h"

#include <array>

class CPlotEdit;

// The reverb's editor: CEditorBasis with the product's parameter count, the impulse-response
// plot, the display formats of its number fields and the reset button. All seven parameters
// are changed with setParameterAutomated, so hosts record the user's edits. The layout comes
// from the UI description; the descriptions it looks up are found by name, ignoring case.
//
// The plot stands over "ReverbPlot" and shows pre-delay (parameter 0), absorption (1, shown
// inverted as the tail's length) and mix (6). Its handles' edit gestures carry the tags of
// "KnobPreDelay", "KnobTime" and "KnobMix", so they reach the host as gestures of those knobs'
// parameters. Without a "ReverbPlot" the editor opens without the plot.
//
// Thread: the editor's, as CEditorBasis; the plot is only touched there.
class LumoReverbEditor : public CEditorBasis
{
public:
    static constexpr int kNumVstParameters = 7;
    // The number fields, in the order of m_nEditTags.
    static constexpr const char* kEditNames[kNumVstParameters] = {
        "EditPreDelay", "EditTime",    "EditSize", "EditHiDamp",
        "EditLoDamp",   "EditDensity", "EditMix"};
    // The parameters the plot shows.
    static constexpr int kPreDelayParameter = 0;
    static constexpr int kAbsorptionParameter = 1;
    static constexpr int kMixParameter = 6;
    // The plot draws over this bitmap, the editor's background.
    static constexpr int kPlotBitmapId = 1001;

    // Knobs of every editor of the module move linearly with the mouse unless the host sets
    // another mode.
    LumoReverbEditor(vst2::AudioEffectX* plugin, COpcodesBasis* table,
                     const UiResourceDescriptor* descriptor);
    // The same editor for another plug-in interface (the LV2 UI).
    LumoReverbEditor(EditorPlugIn& plugIn, COpcodesBasis* table,
                     const UiResourceDescriptor* descriptor);

    // Feeds the plot, then moves the bound controls as the base does.
    void setParameter(vst2::int32 index, float value) override;
    // "%.2f ms", "%.2f %" or "%.2f dB" by the field; "%.1f" for any other tag.
    void formatValue(float value, char* text, int tag) override;
    // The plot first, in its description's slot, then the controls of the description.
    bool createControls() override;
    // The reset button sets every parameter to its default; a drag on the plot sets the
    // parameter of the dragged handle; everything else as the base.
    void valueChanged(CControl* control) override;

    int getResetTag() const { return m_nResetTag; }
    int getPlotTag() const { return m_nPlotTag; }
    const std::array<int, kNumVstParameters>& getEditTags() const { return m_nEditTags; }
    // The plot while the window is open, or null.
    CPlotEdit* getPlot() const { return m_bControlsCreated ? m_pPlot : nullptr; }

protected:
    int m_nPlotTag = -1;
    std::array<int, kNumVstParameters> m_nEditTags{-1, -1, -1, -1, -1, -1, -1};
    int m_nResetTag = -1;
    // Owned by the frame; valid while the controls exist (m_bControlsCreated).
    CPlotEdit* m_pPlot = nullptr;

private:
    void setUp();
    void createPlot(const ControlDescription& description);
};
