#include "lv2/LumoReverbUi.h"

#include "editor/UiResourceDescriptor.h"
#include "lv2/Lv2Ports.h"
#include "platform/Window.h"
#include "plugin/LumoReverbPlugIn.h"
#include "plugin/ReverbParameters.h"
#include "toolkit/CFrame.h"

#include <algorithm>
#include <cmath>
#include <exception>

LumoReverbUi::LumoReverbUi(const HostCalls& host) : m_host(host)
{
    // The same description resource as the VST 2 module's editor reads.
    const UiResourceDescriptor descriptor{LumoReverbPlugIn::kUiDescriptionId,
                                          LumoReverbPlugIn::kUiDescriptionId,
                                          LumoReverbPlugIn::kUiDescriptionId, "ui.bin"};
    m_pEditor = std::make_unique<LumoReverbEditor>(*this, &m_table, &descriptor);
}

LumoReverbUi::~LumoReverbUi()
{
    // The editor talks to this object until it is gone.
    m_pEditor.reset();
}

bool LumoReverbUi::open(void* parent)
{
    try
    {
        m_pEditor->initEditor();
    }
    catch (const std::exception&)
    {
        return false;
    }
    if (!m_pEditor->open(parent))
        return false;
    vst2::ERect* rect = nullptr;
    if (m_host.resize != nullptr && m_pEditor->getRect(&rect))
        m_host.resize->ui_resize(m_host.resize->handle, rect->right - rect->left,
                                 rect->bottom - rect->top);
    return true;
}

uintptr_t LumoReverbUi::widget() const
{
    const CFrame* frame = m_pEditor->getFrame();
    return frame != nullptr && frame->getPlatformWindow() != nullptr
               ? frame->getPlatformWindow()->systemHandle()
               : 0;
}

bool LumoReverbUi::isParameter(int index) const
{
    return index >= 0 && index < static_cast<int>(lv2Ports::kNumControls) &&
           m_table.getRecord(index) != nullptr;
}

void LumoReverbUi::portEvent(uint32_t port, uint32_t size, uint32_t format, const void* buffer)
{
    const int index = static_cast<int>(port);
    if (format != 0 || size != sizeof(float) || buffer == nullptr || !isParameter(index))
        return;
    const float value = *static_cast<const float*>(buffer);
    // The host's echo of an edit changes nothing. Any other value is taken as the DSP takes
    // it: a NaN ignored, anything else held to the range.
    if (value == m_table.peekRealValue(index) ||
        !reverbParameters::setTypedValue(m_table, index, value))
        return;
    m_pEditor->parameterChanged(index, m_table.peekNormalized(index));
}

int LumoReverbUi::idle()
{
    m_pEditor->idle();
    return 0;
}

void LumoReverbUi::automateParameter(int index, float value)
{
    if (!isParameter(index) || std::isnan(value))
        return;
    // As the VST 2 module takes an edit: held to 0..1 and quantised to the steps. The DSP
    // gets the value in the parameter's units and the editor the value as it now stands.
    m_table.setNormalized(index, std::clamp(value, 0.0f, 1.0f));
    const float real = m_table.peekRealValue(index);
    if (m_host.write != nullptr)
        m_host.write(m_host.controller, static_cast<uint32_t>(index), sizeof real, 0, &real);
    m_pEditor->parameterChanged(index, m_table.peekNormalized(index));
}

void LumoReverbUi::setParameter(int index, float value)
{
    // Every parameter of the reverb is a control port, which hosts record alike.
    automateParameter(index, value);
}

void LumoReverbUi::touch(int index, bool grabbed)
{
    if (isParameter(index) && m_host.touch != nullptr)
        m_host.touch->touch(m_host.touch->handle, static_cast<uint32_t>(index), grabbed);
}

void LumoReverbUi::beginEdit(int index)
{
    touch(index, true);
}

void LumoReverbUi::endEdit(int index)
{
    touch(index, false);
}

bool LumoReverbUi::getName(char*, std::size_t)
{
    // The UI has no name of its own; the host shows the plug-in's.
    return false;
}
