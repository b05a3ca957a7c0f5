#pragma once

#include "editor/EditorPlugIn.h"

namespace vst2
{
class AudioEffectX;
}

// The VST 2 plug-in object behind its editor: edits go to setParameterAutomated (the host hears
// audioMasterAutomate) or setParameter, gestures to audioMasterBeginEdit and
// audioMasterEndEdit. The plug-in object echoes each change to the editor.
//
// Thread: the editor's, as EditorPlugIn.
class Vst2EditorPlugIn : public EditorPlugIn
{
public:
    // effect: not owned; it outlives the editor that holds this.
    explicit Vst2EditorPlugIn(vst2::AudioEffectX& effect) : m_effect(effect) {}

    void automateParameter(int index, float value) override;
    void setParameter(int index, float value) override;
    void beginEdit(int index) override;
    void endEdit(int index) override;
    bool getName(char* name, std::size_t size) override;

private:
    vst2::AudioEffectX& m_effect;
};
