#pragma once

#include <cstdint>

// Knob modes: how a press-and-drag turns a knob.
enum CKnobMode : int32_t
{
    kCircularMode = 0,
    kRelativCircularMode = 1,
    kLinearMode = 2,
};

// What the frame needs of the editor that made it. The product editor implements it beside
// its VST editor base; its beginEdit and endEdit then reach the host.
class VSTGUIEditorInterface
{
public:
    virtual ~VSTGUIEditorInterface() = default;

    // An edit gesture begins or ends; index: the control's tag.
    virtual void beginEdit(int32_t index) = 0;
    virtual void endEdit(int32_t index) = 0;
    // The knob mode the frames of this editor use; the module-wide mode by default.
    virtual int32_t getKnobMode() const { return moduleKnobMode(); }

    // The knob mode of every editor of the module (kCircularMode at load). Thread: the
    // editor's.
    static void setModuleKnobMode(int32_t mode);
    static int32_t moduleKnobMode();
};
