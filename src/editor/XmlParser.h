#pragma once

#include "editor/ControlDescription.h"
#include "editor/expatpp.h"
#include "params/ParameterRecord.h"

#include <istream>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <vector>

// A bitmap the description declares. The editor loads every id as a PNG resource of the
// module, whatever the type; path and type are kept for the record only.
struct ResourceEntry
{
    std::string name;
    std::string path;
    std::string type; // "BITMAP", "PNG", "CURSOR" or "ICON", after the declaring element
    int id = -1;
};

// A template: its name and the name of the resource that is the editor's background.
struct TemplateEntry
{
    std::string name;
    std::string background;
};

// Text that expat rejects: expat's error string, " at line " and the line number.
class XmlParseError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// The UI description reader. It turns the elements of a description into parameter records,
// resource entries, templates and control descriptions.
//
// The description is a fragment inside an implicit root element "start" that stays open for the
// reader's whole life, so every reading continues the same document: parameters, resources,
// templates and the "encoding" settings persist across readings, the control list starts empty
// each time. Element, attribute and value names are matched exactly.
//
// Thread: the editor's (the host's UI thread). One reader belongs to one editor.
class XmlParser : public expatpp
{
public:
    static constexpr int kPieceSize = 512;         // bytes fed to expat at a time
    static constexpr int kFirstAutomaticId = 1001; // id of the first resource declared without one
    // Copies made of one parameter for its tracks; a larger "nTracks" is cut to this.
    static constexpr int kMaxTracks = 64;

    XmlParser();
    ~XmlParser() override;

    // One reading: empties the control list, then feeds the stream in pieces of kPieceSize
    // bytes, each cut at its first zero byte, until a piece comes out shorter. Throws
    // XmlParseError when expat rejects the text; what was read before keeps its effect.
    void parseStream(std::istream& stream);

    // In declaration order; after the end of a "parameters" element sorted by style (stable)
    // and numbered by position.
    const std::vector<ParameterRecord>& getParameters() const { return m_parameters; }
    const std::vector<ResourceEntry>& getResources() const { return m_resources; }
    const std::vector<TemplateEntry>& getTemplates() const { return m_templates; }
    // The controls of the last reading; each tag is the description's position.
    const std::vector<ControlDescription>& getControls() const { return m_controls; }
    // The id of the resource that the last template "background" names, -1 when none does.
    int getBackgroundId() const;
    // The record each parameter declaration starts from, with the last "encoding" settings.
    const ParameterRecord& getDefaultRecord() const { return m_defaultRecord; }

protected:
    void startElement(const char* name, const char** attributes) override;
    void endElement(const char* name) override;

private:
    void feed(const char* bytes, int count, bool isFinal);
    void readEncoding(const char** attributes);
    void declareParameter(const char** attributes);
    void storeParameter(const ParameterRecord& record);
    void declareResource(const char* element, const char** attributes);
    void declareTemplate(const char** attributes);
    void declareControl(const char* element, const char** attributes);
    void sortParameters();
    int findParameter(const char* name) const;  // position in m_parameters, or -1
    int findResourceId(const char* name) const; // id, or -1

    std::vector<std::string> m_elementStack; // open elements, innermost last
    ParameterRecord m_defaultRecord;
    std::vector<ParameterRecord> m_parameters;
    std::unordered_map<std::string, int> m_parameterPositions; // name -> position
    std::vector<ResourceEntry> m_resources;
    std::vector<TemplateEntry> m_templates;
    std::vector<ControlDescription> m_controls;
    std::string m_currentBackground;
    int m_nCurrentContainer = -1;
    int m_nContainerCount = 0;
};
