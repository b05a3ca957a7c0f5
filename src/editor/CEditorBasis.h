#pragma once

#include "editor/BitmapCache.h"
#include "editor/ControlDescription.h"
#include "editor/UiResourceDescriptor.h"
#include "vst2/AEffGUIEditor.h"

#include <istream>
#include <memory>
#include <ostream>
#include <vector>

class COpcodesBasis;
class XmlParser;

namespace vst2
{
class AudioEffectX;
}

// The reusable editor of the plug-in family. Its layout, its bitmaps and the definitions of the
// plug-in's parameters come from a UI description among the module's resources: the load step
// finds it, deciphers it, reads it and hands the parameter records to the table, the control
// descriptions to itself and the bitmap ids to its cache.
//
// Thread: the host's UI thread (construction and the load step run inside the plug-in's
// creation).
class CEditorBasis : public vst2::AEffGUIEditor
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

    // Registers itself as the effect's editor. Without a descriptor nothing is ever read.
    // table: the plug-in's parameter table, not owned.
    CEditorBasis(vst2::AudioEffectX* effect, COpcodesBasis* table,
                 const UiResourceDescriptor* descriptor);
    ~CEditorBasis() override;

    // The load step, right after construction: every description of the descriptor's range
    // read, then the main one applied with kLoadAll; the rectangle from the background bitmap;
    // the bitmap cache emptied again (the window loads it when it opens).
    // Throws std::runtime_error("Resource Not Found") when a description is missing.
    virtual void initEditor();
    // Takes a copy of the descriptions; each starts normalised and not a meter.
    virtual void setControlDescriptions(const ControlDescription* descriptions, int count);
    // Finds the "BINARY" resource of that id, deciphers it and applies it with the flags.
    // Throws std::runtime_error("Resource Not Found") when the module has no such resource.
    virtual void loadDescription(int resourceId, int flags);
    // CAST-256 decryption of the whole input with the build's key.
    virtual void decipherStream(std::istream& input, std::ostream& output);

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

protected:
    // Reads the deciphered text with the reader (made at the first reading) and hands on what
    // the flags ask for. Text the reader rejects shows "Error 21" with the effect's name as
    // caption and changes nothing.
    void applyDescription(std::istream& stream, int flags);

    std::unique_ptr<XmlParser> m_pParser;
    BitmapCache m_bitmaps;
    COpcodesBasis* m_pOpcodes;
    int m_nVstParameters = 0; // parameters below it are changed with setParameterAutomated
    int m_nDescriptions = 0;
    std::vector<ControlDescription> m_pDescriptions;
    int m_nBackgroundId = 0;
    bool m_bHasDescriptor;
    UiResourceDescriptor m_descriptor;

private:
    void setRectFromBackground();
};
