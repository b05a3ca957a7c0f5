/*
 * Keeps one knob mode for the whole module, which moduleKnobMode hands to the interface's default.
 */
#include "toolkit/VSTGUIEditorInterface.h"

namespace
{
int32_t gKnobMode = kCircularMode;
}

void VSTGUIEditorInterface::setModuleKnobMode(int32_t mode)
{
    gKnobMode = mode;
}

int32_t VSTGUIEditorInterface::moduleKnobMode()
{
    return gKnobMode;
}
