#include "lv2/LumoReverbUi.h"

#include "editor/UiResourceDescriptor.h"
#include "platform/Window.h"
#include "plugin/LumoReverbPlugIn.h"
#include "toolkit/CFrame.h"

#include <algorithm>
#include <cmath>
#include <exception>

LumoReverbUi::LumoReverbUi(const HostCalls& host, uint32_t firstControlPort)
    : m_host(host), m_nFirstControlPort(firstControlPort)
{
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
    return index >= 0 && index < m_table.getNumParams() && m_table.getRecord(index) != nullptr;
}

void LumoReverbUi::portEvent(uint32_t port, uint32_t size, uint32_t format, const void* buffer)
{
    if (format != 0 || size != sizeof(float) || buffer == nullptr || port < m_nFirstControlPort)
        return;
    const int index = static_cast<int>(port - m_nFirstControlPort);
    if (!isParameter(index))
        return;
    const float value = *static_cast<const float*>(buffer);
    // A host's NaN is ignored; anything else is held to the range, as the DSP holds it.
    if (std::isnan(value) || value == m_table.peekRealValue(index))
        return;
    apply(index, m_table.toNormalized(index, value));
}

int LumoReverbUi::idle()
{
    m_pEditor->idle();
    return 0;
}

void LumoReverbUi::apply(int index, float value)
{
    m_table.setNormalized(index, std::clamp(value, 0.0f, 1.0f));
    m_pEditor->parameterChanged(index, m_table.peekNormalized(index));
}

void LumoReverbUi::automateParameter(int index, float value)
{
    if (!isParameter(index) || std::isnan(value))
        return;
    apply(index, value);
    const float real = m_table.peekRealValue(index);
    if (m_host.write != nullptr)
        m_host.write(m_host.controller, m_nFirstControlPort + static_cast<uint32_t>(index),
                     sizeof real, 0, &real);
}

void LumoReverbUi::setParameter(int index, float value)
{
    // Every parameter of the reverb is a control port, which hosts record alike.
    automateParameter(index, value);
}

void LumoReverbUi::touch(int index, bool grabbed)
{
    if (isParameter(index) && m_host.touch != nullptr)
        m_host.touch->touch(m_host.touch->handle,
                            m_nFirstControlPort + static_cast<uint32_t>(index), grabbed);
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
