#pragma once

#include <cstddef>

// The plug-in as its editor sees it: the one way the editor changes parameters and reports the
// user's edit gestures. The VST 2 module implements it over its plug-in object
// (Vst2EditorPlugIn); the LV2 UI over the host's calls, which carry the edits to its DSP.
//
// The other way round, the plug-in tells the editor of every change with
// CEditorBasis::parameterChanged (any thread). The editor reads definitions and current values
// from the parameter table it was made with: the plug-in's own in the VST 2 module, the UI's
// copy in the LV2 UI.
//
// Thread: every call below comes from the editor's thread (the host's UI thread, the one that
// opens the window and gives it idle time), never from the audio thread, and may call back
// into CEditorBasis::parameterChanged before it returns.
class EditorPlugIn
{
public:
    virtual ~EditorPlugIn() = default;

    // Editor's thread. A user's edit of parameter index to value (normalised 0..1), recorded
    // by the host as automation of that parameter.
    virtual void automateParameter(int index, float value) = 0;
    // Editor's thread. A change that the host does not record as automation: the editor's way
    // for parameters from its VST parameter count on. value as for automateParameter.
    virtual void setParameter(int index, float value) = 0;
    // Editor's thread. The user's edit gesture of parameter index begins or ends; the
    // automation of the edit comes in between.
    virtual void beginEdit(int index) = 0;
    virtual void endEdit(int index) = 0;
    // Editor's thread. The plug-in's name, for the caption of the editor's messages; false
    // when it has none. name: size bytes, the terminating zero included.
    virtual bool getName(char* name, std::size_t size) = 0;
};
