#pragma once

#include "editor/BitmapCache.h"
#include "editor/ControlDescription.h"
#include "editor/EditorPlugIn.h"
#include "editor/UiResourceDescriptor.h"
#include "toolkit/CColor.h"
#include "toolkit/CControlListener.h"
#include "toolkit/CKeyCode.h"
#include "toolkit/CRect.h"
#include "toolkit/VSTGUIEditorInterface.h"
#include "vst2/AEffGUIEditor.h"

#include <array>
#include <atomic>
#include <istream>
#include <memory>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

class CAnimKnob;
class CBitmap;
class CControl;
class CFrame;
class COpcodesBasis;
class CViewContainer;
class XmlParser;

namespace vst2
{
class AudioEffectX;
}

// The reusable editor of the plug-in family. Its layout, its bitmaps and the definitions of the
// plug-in's parameters come from a UI description among the module's resources: the load step
// finds it, deciphers it, reads it and hands the parameter records to the table, the control
// descriptions to itself and the bitmap ids to its cache. While its window is open it holds a
// toolkit frame with one control per description (the control factory, createControl) and
// binds each control to the parameter its description names: user changes go to the plug-in,
// the plug-in's changes move the controls.
//
// A control's tag is the position of its description. Edit gestures reach the plug-in with the
// bound parameter's index (track offset included); gestures of unbound controls reach none.
// The editor talks to its plug-in only through an EditorPlugIn, so the same editor serves the
// VST 2 module and the LV2 UI.
//
// Thread: the editor's, that is the host's UI thread that opens the window and gives it idle
// time (construction and the load step run inside the plug-in's creation). Only
// parameterChanged may be called from any thread.
class CEditorBasis : public vst2::AEffGUIEditor,
                     public VSTGUIEditorInterface,
                     public CControlListener
{
public:
    // What applyDescription hands on, as bits.
    enum LoadFlags
    {
        kLoadBitmaps = 1,    // fill the bitmap cache; the rectangle from the background
        kLoadControls = 2,   // the control descriptions to setControlDescriptions
        kLoadParameters = 4, // the parameter records to the table
        kLoadValues = 8,     // with kLoadParameters: the description's values, not the current
        kLoadReadOnly = 0,
        kLoadAll = 15,
        kLoadWindow = kLoadBitmaps | kLoadControls,
    };

    static constexpr int kMaxContainers = 64; // container numbers 1 .. 63
    // The bytes formatValue and the value converter may write, the terminating zero included.
    static constexpr int kValueTextSize = 256;
    static constexpr int kTooltipDelayMs = 500;

    // The VST 2 editor: registers itself as the effect's editor and talks to it through a
    // Vst2EditorPlugIn. Without a descriptor nothing is ever read.
    // table: the plug-in's parameter table, not owned.
    CEditorBasis(vst2::AudioEffectX* effect, COpcodesBasis* table,
                 const UiResourceDescriptor* descriptor);
    // An editor of any other plug-in interface; plugIn and table are not owned and outlive
    // the editor.
    CEditorBasis(EditorPlugIn& plugIn, COpcodesBasis* table,
                 const UiResourceDescriptor* descriptor);
    ~CEditorBasis() override;

    // The host's window operations. open answers false, and leaves the editor closed, when no
    // window can be made in parent or the description has no background.
    bool open(void* parent) override;
    void close() override;
    // Applies the parameter changes that arrived on other threads, feeds the meters and lets
    // the frame handle its window's events and draw what is dirty.
    void idle() override;
    // The knob mode of every editor of the module.
    bool setKnobMode(vst2::int32 mode) override;
    // The plug-in object takes no keys: not handled.
    virtual bool onKeyDown(CKeyCode& key);
    // To the frame's focused view; answers whether it was used.
    virtual bool onKeyUp(CKeyCode& key);

    // Every change of a parameter, as the plug-in echoes it (value normalised). Any thread: on
    // the editor's own thread the controls follow at once (setParameter); a change from another
    // thread (automation on the audio thread) only marks the parameter, and the next idle moves
    // its controls to the table's value, so controls are never touched while drawn.
    void parameterChanged(vst2::int32 index, float value);
    // Moves every control bound to index (with the track offset) to value.
    void setParameter(vst2::int32 index, float value) override;
    // From the frame: index is the control's tag; the gesture goes to the bound parameter.
    void beginEdit(vst2::int32 index) override;
    void endEdit(vst2::int32 index) override;

    // The load step, right after construction: every description of the descriptor's range
    // read, then the main one applied with kLoadAll; the rectangle from the background bitmap;
    // the bitmap cache emptied again (the window loads it when it opens).
    // Throws std::runtime_error("Resource Not Found") when a description is missing.
    virtual void initEditor();
    // Bytes of a data parameter arrived (program loads); nothing to show here.
    virtual void dataParameterChanged(int index, const void* bytes, int count);
    // Takes a copy of the descriptions; each starts normalised and not a meter.
    virtual void setControlDescriptions(const ControlDescription* descriptions, int count);
    // Takes the control of tag out of the frame without releasing it, and puts it back.
    virtual void hideControl(int tag);
    virtual void showControl(int tag);
    // Finds the "BINARY" resource of that id, deciphers it and applies it with the flags.
    // Throws std::runtime_error("Resource Not Found") when the module has no such resource.
    virtual void loadDescription(int resourceId, int flags);
    // The text a number control of tag shows for value (in the parameter's units): "%.1f".
    // text: kValueTextSize bytes; numbers are written the same whatever the locale.
    virtual void formatValue(float value, char* text, int tag);
    // The text-edit conversion: target (256 bytes) takes source unchanged.
    virtual void convertText(char* target, const char* source);
    // The toolkit's film-strip knob with this editor as listener, the number of frames
    // bitmap height / rectangle height; stored in slot and added to the frame when asked.
    virtual CAnimKnob* createAnimKnob(CControl** slot, const CRect& size, int tag, CBitmap* bitmap,
                                      const CPoint& offset, bool addToFrame);
    // Builds the window's content from the descriptions; false without a frame.
    virtual bool createControls();
    // The control factory: makes the control the description of tag names and leaves it in
    // the tag's slot. Answers whether the description was handled.
    virtual bool createControl(int left, int top, int width, int height, int tag, int parameter,
                               CBitmap* background, CBitmap* handle);
    // Controls of parameters with tracks follow track (0 first).
    virtual void setTrack(int track);
    // CAST-256 decryption of the whole input with the build's key.
    virtual void decipherStream(std::istream& input, std::ostream& output);

    // A control reports a user change: the bound parameter is set in the plug-in.
    void valueChanged(CControl* control) override;

    // The first description whose name equals name ignoring case, or null.
    const ControlDescription* findDescription(const char* name) const;
    // That description's tag, or -1.
    int getTagOfName(const char* name) const;

    int getDescriptionCount() const { return m_nDescriptions; }
    const ControlDescription* getDescriptions() const { return m_pDescriptions.data(); }
    const BitmapCache& getBitmaps() const { return m_bitmaps; }
    int getBackgroundId() const { return m_nBackgroundId; }
    int getVstParameterCount() const { return m_nVstParameters; }
    const UiResourceDescriptor& getDescriptor() const { return m_descriptor; }
    CFrame* getFrame() const { return m_pFrame; }
    // The control of tag while the window is open, or null.
    CControl* getControl(int tag) const;
    int getControlCount() const { return m_nControls; }
    int getTrack() const { return m_nTrack; }
    CControl* getAboutBox() const { return m_pAboutBox; }

protected:
    // Reads the deciphered text with the reader (made at the first reading) and hands on what
    // the flags ask for; while the window is open its controls are made anew. Text the reader
    // rejects shows "Error 21" with the effect's name as caption and changes nothing.
    void applyDescription(std::istream& stream, int flags);
    // The tooltip text of a description, UTF-8 (see the utf8 mark of parameter 0).
    std::string tooltipText(const ControlDescription& description) const;

    // The plug-in the edits go to; null for a VST 2 editor made without an effect.
    EditorPlugIn* m_pPlugIn;
    std::unique_ptr<XmlParser> m_pParser;
    BitmapCache m_bitmaps;
    COpcodesBasis* m_pOpcodes;
    CControl* m_pAboutBox = nullptr;
    int m_nVstParameters = 0; // parameters below it are changed with setParameterAutomated
    int m_nControls = 0;      // descriptions for which a control was made
    int m_nDescriptions = 0;
    int m_nTrack = 0;
    bool m_bControlsCreated = false;
    std::vector<ControlDescription> m_pDescriptions;
    std::vector<CControl*> m_ppControls; // one slot per tag; the frame owns what it holds
    std::array<CViewContainer*, kMaxContainers> m_pContainers{};
    CColor m_fontColor = kWhiteCColor; // text controls without "fgColor"
    CColor m_backColor = kBlackCColor; // text controls without "bgColor"
    int m_nBackgroundId = 0;
    bool m_bTransparent = true;
    bool m_bHasDescriptor;
    UiResourceDescriptor m_descriptor;
    CFrame* m_pFrame = nullptr;

private:
    CEditorBasis(vst2::AudioEffectX* effect, std::unique_ptr<EditorPlugIn> own,
                 EditorPlugIn* plugIn, COpcodesBasis* table,
                 const UiResourceDescriptor* descriptor);
    void setRectFromBackground();
    // The parameter a control's gestures and changes go to, or -1.
    int boundParameter(int tag) const;
    // Releases the open window's controls; the frame stays.
    void releaseControls();
    void applyPendingParameters();
    void clearSlots();
    CColor colorOf(const char* text, const CColor& fallback) const;

    std::unique_ptr<EditorPlugIn> m_pOwnPlugIn; // the VST 2 effect's, made by the editor
    // Parameters changed on another thread than the editor's, applied at the next idle.
    std::unique_ptr<std::atomic<bool>[]> m_pPending;
    int m_nPending = 0;
    std::atomic<bool> m_bAnyPending{false};
    std::atomic<std::thread::id> m_editorThread;
};
