#pragma once

#include "vst2/AEffEditor.h"

namespace vst2
{

// An editor with a graphical window: it keeps the rectangle the host reads, hears the
// plug-in's parameter changes and reports the user's edit gestures to the host.
class AEffGUIEditor : public AEffEditor
{
public:
    explicit AEffGUIEditor(AudioEffect* effect);

    bool getRect(ERect** rect) override;

    // A parameter changed in the plug-in (host automation, program change, the editor itself).
    // index: the parameter; value: normalised below the plug-in's VST parameter count.
    virtual void setParameter(int32 index, float value);
    virtual void setSampleRate(float /*rate*/) {}

    // An edit gesture of the user begins or ends on parameter index.
    virtual void beginEdit(int32 index);
    virtual void endEdit(int32 index);

protected:
    ERect rect{0, 0, 0, 0};
};

} // namespace vst2
