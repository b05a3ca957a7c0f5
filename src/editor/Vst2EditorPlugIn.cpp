/*
 * Passes the editor's edits and gestures on to the VST 2 effect object as they come, and copies
 * the effect's name into the caller's buffer, cut to fit.
 */
#include "editor/Vst2EditorPlugIn.h"

#include "vst2/AudioEffectX.h"

#include <cstring>

void Vst2EditorPlugIn::automateParameter(int index, float value)
{
    m_effect.setParameterAutomated(index, value);
}

void Vst2EditorPlugIn::setParameter(int index, float value)
{
    m_effect.setParameter(index, value);
}

void Vst2EditorPlugIn::beginEdit(int index)
{
    m_effect.beginEdit(index);
}

void Vst2EditorPlugIn::endEdit(int index)
{
    m_effect.endEdit(index);
}

bool Vst2EditorPlugIn::getName(char* name, std::size_t size)
{
    // With no room even for the terminating zero, size - 1 below would wrap around to a huge
    // count.
    if (size == 0)
        return false;
    // The interface's names fit its scratch text.
    char text[vst2::kTextScratchSize] = {};
    if (!m_effect.getEffectName(text))
        return false;
    const std::size_t n = strnlen(text, size - 1);
    std::memcpy(name, text, n);
    name[n] = '\0';
    return true;
}
