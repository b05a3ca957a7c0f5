#pragma once

#include <cstdint>

class CControl;

// Hears what the user does with a control.
class CControlListener
{
public:
    virtual ~CControlListener() = default;
    // The control's value changed by the user; read it with getValue().
    virtual void valueChanged(CControl* control) = 0;
    // A press with modifier keys; an answer other than 0 means the listener used it.
    virtual int32_t controlModifierClicked(CControl* /*control*/, int32_t /*buttons*/) { return 0; }
    // An edit gesture begins or ends.
    virtual void controlBeginEdit(CControl* /*control*/) {}
    virtual void controlEndEdit(CControl* /*control*/) {}
};
