#pragma once

#include "editor/CEditorBasis.h"

// The reverb's editor: CEditorBasis with the product's parameter count. All seven parameters
// are changed with setParameterAutomated, so hosts record the user's edits.
class LumoReverbEditor : public CEditorBasis
{
public:
    static constexpr int kNumVstParameters = 7;

    LumoReverbEditor(vst2::AudioEffectX* plugin, COpcodesBasis* table,
                     const UiResourceDescriptor* descriptor);
};
