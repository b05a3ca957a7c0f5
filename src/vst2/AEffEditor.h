#pragma once

#include "vst2/AEffect.h"

namespace vst2
{

class AudioEffect;

// A plug-in's editor as the host sees it: its rectangle, opened in and closed from a parent
// window, idle time from the host's UI thread. Every operation runs on the host's UI thread.
class AEffEditor
{
public:
    explicit AEffEditor(AudioEffect* effect = nullptr) : effect(effect) {}
    AEffEditor(const AEffEditor&) = delete;
    AEffEditor& operator=(const AEffEditor&) = delete;
    virtual ~AEffEditor() = default;

    // Stores a pointer to the editor's own rectangle; false when there is none.
    virtual bool getRect(ERect** rect)
    {
        *rect = nullptr;
        return false;
    }
    // parent: the host's window (an X11 Window id on Linux).
    virtual bool open(void* parent)
    {
        systemWindow = parent;
        return false;
    }
    virtual void close() { systemWindow = nullptr; }
    virtual bool isOpen() const { return systemWindow != nullptr; }
    virtual void idle() {}
    virtual bool setKnobMode(int32 /*mode*/) { return false; }
    // A mouse-wheel turn that the host routes to the editor; true when it was used.
    virtual bool onWheel(float /*distance*/) { return false; }

    AudioEffect* getEffect() const { return effect; }

protected:
    AudioEffect* effect;
    void* systemWindow = nullptr;
};

} // namespace vst2
