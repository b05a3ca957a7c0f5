#pragma once

#include "editor/EditorPlugIn.h"
#include "editor/LumoReverbEditor.h"
#include "params/LumoReverbOpcodes.h"

#include <lv2/ui/ui.h>

#include <cstdint>
#include <memory>

// The reverb's LV2 UI: the VST 2 module's editor, window, controls and plot, in the host's
// parent window. It reaches the DSP only through the host: every edit is a write_function of
// the parameter's control port (port i is parameter i, its value in the parameter's units),
// every gesture a ui:touch when the host offers one, and every change of a port comes back as
// a port_event. The UI keeps its own parameter table, defined from the same UI description as
// the module's, which holds the values the host last told it of, taken as the DSP takes them.
//
// Thread: every call on the host's UI thread, which also gives the idle time.
class LumoReverbUi : public EditorPlugIn
{
public:
    // What the host gave the UI at instantiation.
    struct HostCalls
    {
        LV2UI_Write_Function write = nullptr;
        LV2UI_Controller controller = nullptr;
        const LV2UI_Touch* touch = nullptr;   // null: the host follows no gestures
        const LV2UI_Resize* resize = nullptr; // null: the host takes the size from the window
    };

    explicit LumoReverbUi(const HostCalls& host);
    ~LumoReverbUi() override;
    LumoReverbUi(const LumoReverbUi&) = delete;
    LumoReverbUi& operator=(const LumoReverbUi&) = delete;

    // Reads the UI description (the parameters' definitions and the layout) and opens the
    // editor's window in parent (an X11 Window id). False when either fails.
    bool open(void* parent);
    // The editor's own X11 window, the UI's widget; 0 before open.
    uintptr_t widget() const;
    // A port's value changed (format 0: one float). Other ports and formats are ignored, and
    // so is a value the UI already holds.
    void portEvent(uint32_t port, uint32_t size, uint32_t format, const void* buffer);
    // The host's idle time: the window's events and drawing. Answers 0 (the UI stays).
    int idle();

    void automateParameter(int index, float value) override;
    void setParameter(int index, float value) override;
    void beginEdit(int index) override;
    void endEdit(int index) override;
    bool getName(char* name, std::size_t size) override;

private:
    bool isParameter(int index) const;
    void touch(int index, bool grabbed);

    HostCalls m_host;
    LumoReverbOpcodes m_table;
    std::unique_ptr<LumoReverbEditor> m_pEditor;
};
