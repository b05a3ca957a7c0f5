#include "editor/LumoReverbEditor.h"

#include "controls/CPlotEdit.h"
#include "params/COpcodesBasis.h"
#include "params/NumberText.h"
#include "platform/CommonControls.h"
#include "toolkit/CControl.h"
#include "toolkit/CFrame.h"

#include <cstring>

namespace
{

// The unit after each number field's value, in the order of kEditNames.
constexpr const char* kEditUnits[LumoReverbEditor::kNumVstParameters] = {" ms", " %", " %", " dB",
                                                                         " dB", " %", " %"};

// value with two decimals and the unit, written the same whatever the locale.
void writeWithUnit(float value, const char* unit, char* text)
{
    char* const end =
        text + formatFixed2(value, text, static_cast<std::size_t>(CEditorBasis::kValueTextSize));
    const std::size_t room =
        static_cast<std::size_t>(text + CEditorBasis::kValueTextSize - 1 - end);
    const std::size_t n = strnlen(unit, room);
    std::memcpy(end, unit, n);
    end[n] = '\0';
}

} // namespace

LumoReverbEditor::LumoReverbEditor(vst2::AudioEffectX* plugin, COpcodesBasis* table,
                                   const UiResourceDescriptor* descriptor)
    : CEditorBasis(plugin, table, descriptor)
{
    setUp();
}

LumoReverbEditor::LumoReverbEditor(EditorPlugIn& plugIn, COpcodesBasis* table,
                                   const UiResourceDescriptor* descriptor)
    : CEditorBasis(plugIn, table, descriptor)
{
    setUp();
}

void LumoReverbEditor::setUp()
{
    setKnobMode(kLinearMode);
    m_nVstParameters = kNumVstParameters;
    // The native buttons and their tooltips.
    platform::initCommonControls();
}

bool LumoReverbEditor::createControls()
{
    // The previous window's plot went with its frame.
    m_pPlot = nullptr;
    const ControlDescription* plot = findDescription("ReverbPlot");
    m_nPlotTag = plot != nullptr ? plot->tag : -1;
    if (m_pFrame != nullptr && plot != nullptr)
        createPlot(*plot);
    for (int i = 0; i < kNumVstParameters; ++i)
        m_nEditTags[static_cast<std::size_t>(i)] = getTagOfName(kEditNames[i]);
    m_nResetTag = getTagOfName("ButtonGlobalReset");
    if (m_pPlot != nullptr && m_nPlotTag >= 0 && m_nPlotTag < m_nDescriptions)
        m_ppControls[static_cast<std::size_t>(m_nPlotTag)] = m_pPlot;
    // Also sends every parameter through setParameter, which positions the plot.
    return CEditorBasis::createControls();
}

void LumoReverbEditor::createPlot(const ControlDescription& d)
{
    const CRect size(d.left, d.top, d.left + d.width, d.top + d.height);
    m_pPlot = new CPlotEdit(size, this, m_nPlotTag, m_bitmaps.get(kPlotBitmapId),
                            CCurve::kDrawTraceA | CCurve::kDrawTraceB);
    m_pFrame->addView(m_pPlot);
    // Pixel ranges as shares of the plot's size, truncated: the direct bar at the left, the
    // gap of the pre-delay after it, the tail reaching at most 65 % of the width further.
    const int w = size.getWidth();
    const int h = size.getHeight();
    const auto share = [](double fraction, int pixels)
    { return static_cast<int32_t>(fraction * pixels); };
    m_pPlot->setDirectTimeRange(2, share(0.1, w));
    m_pPlot->setDirectLevelRange(14, share(0.8, h));
    m_pPlot->setDelayTimeRange(share(0.1, w), share(0.2, w));
    m_pPlot->setReverbLevelRange(14, share(0.8, h));
    m_pPlot->setDecayTimeRange(share(0.2, w), share(0.65, w));
    // The direct sound stands still at full level; the rest waits for the parameters.
    m_pPlot->setDirectTime(0.0f);
    m_pPlot->setDirectLevel(1.0f);
    m_pPlot->setDelayTime(0.1f);
    m_pPlot->setReverbLevel(1.0f);
    m_pPlot->showDirectLevelHandle(false);
    m_pPlot->showDirectTimeHandle(false);
    m_pPlot->setHandleTags(getTagOfName("KnobPreDelay"), getTagOfName("KnobMix"),
                           getTagOfName("KnobTime"));
}

void LumoReverbEditor::setParameter(vst2::int32 index, float value)
{
    if (m_bControlsCreated && m_pOpcodes != nullptr && m_pPlot != nullptr)
    {
        if (index == kPreDelayParameter)
            m_pPlot->setDelayTime(value);
        else if (index == kAbsorptionParameter)
            m_pPlot->setDecayTime(1.0f - value);
        else if (index == kMixParameter)
            m_pPlot->setReverbLevel(value);
    }
    CEditorBasis::setParameter(index, value);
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
    if (control == nullptr || m_pPlugIn == nullptr)
        return;
    if (control->getTag() == m_nResetTag && m_nResetTag >= 0)
    {
        for (int i = 0; i < m_nVstParameters; ++i)
            m_pPlugIn->automateParameter(
                i, m_pOpcodes != nullptr ? m_pOpcodes->getDefaultNormalized(i) : 0.0f);
        return;
    }
    if (control == m_pPlot && m_bControlsCreated)
    {
        // A drag marks only the value it changed. The echo of each change clears the mark
        // and moves the plot's other parts.
        if (m_pPlot->isChanged(CPlotEdit::kDelayTime))
            m_pPlugIn->automateParameter(kPreDelayParameter,
                                         m_pPlot->getPlotValue(CPlotEdit::kDelayTime));
        if (m_pPlot->isChanged(CPlotEdit::kReverbLevel))
            m_pPlugIn->automateParameter(kMixParameter,
                                         m_pPlot->getPlotValue(CPlotEdit::kReverbLevel));
        if (m_pPlot->isChanged(CPlotEdit::kDecayTime))
            m_pPlugIn->automateParameter(kAbsorptionParameter,
                                         1.0f - m_pPlot->getPlotValue(CPlotEdit::kDecayTime));
    }
    CEditorBasis::valueChanged(control);
}
