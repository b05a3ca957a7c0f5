#include "editor/LumoReverbEditor.h"

LumoReverbEditor::LumoReverbEditor(vst2::AudioEffectX* plugin, COpcodesBasis* table,
                                   const UiResourceDescriptor* descriptor)
    : CEditorBasis(plugin, table, descriptor)
{
    m_nVstParameters = kNumVstParameters;
}
