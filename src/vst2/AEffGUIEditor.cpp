/*
 * Registers the editor with its effect on construction, hands out the address of its own
 * rectangle, and passes edit gestures on to the effect, doing nothing when the effect is null.
 */
#include "vst2/AEffGUIEditor.h"

#include "vst2/AudioEffect.h"

namespace vst2
{

AEffGUIEditor::AEffGUIEditor(AudioEffect* effect_) : AEffEditor(effect_)
{
    if (effect != nullptr)
        effect->setEditor(this);
}

bool AEffGUIEditor::getRect(ERect** r)
{
    *r = &rect;
    return true;
}

void AEffGUIEditor::setParameter(int32, float) {}

void AEffGUIEditor::beginEdit(int32 index)
{
    if (effect != nullptr)
        effect->beginEdit(index);
}

void AEffGUIEditor::endEdit(int32 index)
{
    if (effect != nullptr)
        effect->endEdit(index);
}

} // namespace vst2
