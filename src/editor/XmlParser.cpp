/*
 * Turns the XML text of UI descriptions into tables of parameters, resources, templates and
 * controls. parseStream feeds the text in pieces; startElement keeps a stack of open elements and
 * picks the declaring method by an element's own name and its parent's. Controls refer to
 * parameters and resources by name, and these names are resolved as soon as the control is read,
 * so both must be declared earlier in the text. Parameters get their final order and index when
 * their enclosing element ends. Parameters, resources and templates stay from one stream to the
 * next, while controls start afresh.
 */
#include "editor/XmlParser.h"

#include "editor/UiNumbers.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstring>

namespace
{

// The tooltip escapes: a pair of characters and the Windows-1252 byte that replaces it.
struct Escape
{
    char first;
    char second;
    // Unsigned because values such as 0xE8 do not fit a signed char, and the braces of the table
    // below refuse a narrowing constant.
    unsigned char result;
};

// No pair stands here twice, so at most one entry matches at a position and the order of the
// entries does not matter.
constexpr Escape kEscapes[] = {
    {'\\', 'n', 0x0A}, {'\\', 'e', 0xE8}, {'\\', 'E', 0xC8}, {'/', 'e', 0xE9}, {'/', 'E', 0xC9},
    {'!', 'e', 0xEA},  {'!', 'E', 0xCA},  {'%', 'e', 0xEB},  {'%', 'E', 0xCB}, {'\\', 'a', 0xE0},
    {'\\', 'A', 0xC0}, {'/', 'a', 0xE1},  {'/', 'A', 0xC1},  {'%', 'a', 0xE4}, {'%', 'A', 0xC4},
    {'/', 'o', 0xF4},  {'/', 'O', 0xD4},  {'%', 'o', 0xF6},  {'%', 'O', 0xD6}, {'\\', 'u', 0xF9},
    {'\\', 'U', 0xD9}, {'/', 'u', 0xFB},  {'/', 'U', 0xDB},  {'%', 'u', 0xFC}, {'%', 'U', 0xDC},
    {'%', 'i', 0xEF},  {'%', 'I', 0xCF},  {'/', 'c', 0xE7},  {'/', 'C', 0xC7},
};

// Replaces each escape pair, left to right; the replacement is not read again as the first
// character of a pair.
void replaceEscapes(char* text)
{
    std::size_t length = std::strlen(text);
    // Written as i + 1 < length, not i < length - 1, which would wrap around for an empty text.
    for (std::size_t i = 0; i + 1 < length; ++i)
    {
        for (const Escape& e : kEscapes)
        {
            if (text[i] == e.first && text[i + 1] == e.second)
            {
                text[i] = static_cast<char>(e.result);
                // Closes the gap of one character. For a backslash and n between a and b, length
                // is 4 and i is 1, so 2 bytes move: b and the zero.
                std::memmove(text + i + 1, text + i + 2, length - i - 1); // with the zero
                --length;
                // Without leaving the table here, the later entries would be compared with the
                // byte just written.
                break;
            }
        }
    }
}

bool equals(const char* a, const char* b)
{
    return std::strcmp(a, b) == 0;
}

// The comparison is exact, case included, and an unknown word gives kStyleOther. The result also
// decides the parameter's place, since sortParameters orders by it.
int readStyle(const char* value)
{
    if (equals(value, "automatable"))
        return ParameterRecord::kStyleAutomatable;
    if (equals(value, "controlable"))
        return ParameterRecord::kStyleControlable;
    if (equals(value, "external"))
        return ParameterRecord::kStyleExternal;
    return ParameterRecord::kStyleOther;
}

// A real truncated toward zero, kept inside the int range.
int truncateReal(float v)
{
    // Converting a float outside the int range is undefined, hence the two limits. The negated
    // comparison also sends NaN here.
    if (!(v > static_cast<float>(INT_MIN)))
        return INT_MIN;
    // INT_MAX becomes 2147483648 as a float, one more than an int holds, so a value equal to the
    // limit must be caught as well.
    if (!(v < static_cast<float>(INT_MAX)))
        return INT_MAX;
    return static_cast<int>(v);
}

// The resource type for an element name, or null for any other name; startElement uses the null to
// pass over elements that declare no resource.
const char* resourceType(const char* element)
{
    if (equals(element, "bitmap"))
        return "BITMAP";
    if (equals(element, "png"))
        return "PNG";
    if (equals(element, "cursor"))
        return "CURSOR";
    if (equals(element, "icon"))
        return "ICON";
    return nullptr;
}

const char kRootStart[] = "<start>";
const char kRootEnd[] = "</start>";

} // namespace

// Opens an artificial root element that stays open for the reader's whole life. XML allows a
// single root, so this is what lets several descriptions be read one after another, each as
// content of the same document.
XmlParser::XmlParser()
{
    feed(kRootStart, static_cast<int>(sizeof(kRootStart) - 1), false);
}

XmlParser::~XmlParser()
{
    // The root ends with the reader; whatever the text left open is of no interest any more.
    try
    {
        // Calls parse instead of feed, so that a syntax error is just an ignored result. The catch
        // holds back anything the handlers throw, because an exception leaving a destructor would
        // end the program.
        parse(kRootEnd, static_cast<int>(sizeof(kRootEnd) - 1), true);
    }
    catch (...)
    {
    }
}

void XmlParser::feed(const char* bytes, int count, bool isFinal)
{
    if (!parse(bytes, count, isFinal))
        throw XmlParseError(errorText());
}

void XmlParser::parseStream(std::istream& stream)
{
    // Tags are positions in m_controls, so they restart at 0 with each stream, and container
    // numbers restart with them.
    m_controls.clear();
    m_nContainerCount = 0;
    char piece[kPieceSize];
    for (;;)
    {
        stream.read(piece, kPieceSize);
        const auto read = static_cast<std::size_t>(stream.gcount());
        // Zero bytes pad the enciphered description to whole blocks: the text ends at the first.
        const void* zero = std::memchr(piece, 0, read);
        const std::size_t length =
            zero != nullptr ? static_cast<std::size_t>(static_cast<const char*>(zero) - piece)
                            : read;
        // Never marked as final: the root is still open, and another stream may follow.
        feed(piece, static_cast<int>(length), false);
        // A short piece means that the stream ended or a zero byte was met. Text that fills its
        // last piece exactly takes one more pass, which reads nothing and feeds 0 bytes.
        if (length < static_cast<std::size_t>(kPieceSize))
            break;
    }
}

// The name is looked up at the time of the call, so the resource may be declared after the
// template. Gives -1 when no background was named or no resource has that name.
int XmlParser::getBackgroundId() const
{
    return m_currentBackground.empty() ? -1 : findResourceId(m_currentBackground.c_str());
}

void XmlParser::startElement(const char* name, const char** attributes)
{
    // Pushed before the parent is looked up, so the parent is the second element from the top.
    // endElement takes the name off again.
    m_elementStack.emplace_back(name);
    const char* parent =
        m_elementStack.size() >= 2 ? m_elementStack[m_elementStack.size() - 2].c_str() : "";

    if (equals(name, "encoding"))
        readEncoding(attributes);
    // The parent alone decides here: an element of whatever name directly inside "parameters"
    // declares a parameter.
    if (equals(parent, "parameters"))
        declareParameter(attributes);
    if (equals(parent, "resources") && resourceType(name) != nullptr)
        declareResource(name, attributes);
    if (equals(name, "template"))
        declareTemplate(attributes);
    // Only direct children of a template become controls. Elements inside a container therefore
    // need a template of their own around them, and that inner template is not itself a control
    // unless its parent is a template too.
    if (equals(parent, "template"))
        declareControl(name, attributes);
}

void XmlParser::endElement(const char* name)
{
    if (equals(name, "parameters"))
        sortParameters();
    // Controls declared from here on belong to no container until the next one starts;
    // m_nContainerCount goes on, so a number is not given twice within a stream.
    if (equals(name, "container"))
        m_nCurrentContainer = -1;
    if (!m_elementStack.empty())
        m_elementStack.pop_back();
}

// Changes the record that declareParameter copies as its starting point, so it affects only
// parameters declared afterwards, those of later streams included.
void XmlParser::readEncoding(const char** attributes)
{
    for (const char** a = attributes; a[0] != nullptr; a += 2)
    {
        if (equals(a[0], "format") && equals(a[1], "UTF8"))
            m_defaultRecord.utf8 = 1;
        else if (equals(a[0], "locale"))
            ParameterRecord::setText(m_defaultRecord.encoding, a[1]);
    }
}

void XmlParser::declareParameter(const char** attributes)
{
    ParameterRecord r = m_defaultRecord;
    for (const char** a = attributes; a[0] != nullptr; a += 2)
    {
        const char* key = a[0];
        const char* value = a[1];
        if (equals(key, "name"))
            ParameterRecord::setText(r.name, value);
        else if (equals(key, "friendlyName"))
            ParameterRecord::setText(r.friendlyName, value);
        else if (equals(key, "label"))
            ParameterRecord::setText(r.label, value);
        else if (equals(key, "min"))
            r.min = readReal(value);
        else if (equals(key, "max"))
            r.max = readReal(value);
        else if (equals(key, "step"))
            r.step = readReal(value);
        else if (equals(key, "default"))
            r.value = r.defaultValue = readReal(value);
        else if (equals(key, "size"))
            r.size = readInteger(value);
        else if (equals(key, "nTracks"))
            r.nTracks = std::min(readInteger(value), kMaxTracks);
        else if (equals(key, "style"))
            r.style = readStyle(value);
    }
    // Done after the loop because the attributes may come in any order, and the name may not be
    // known when the others are read.
    if (r.friendlyName[0] == '\0')
        ParameterRecord::setText(r.friendlyName, r.name);
    storeParameter(r);

    // Track i is a copy named after the parameter and i: Gain, Gain1, Gain2 ...
    const ParameterRecord first = r;
    // Counts of 1 or less, negative ones included, make no copies; kMaxTracks bounds the number
    // from above.
    for (int i = 1; i < first.nTracks; ++i)
    {
        // Built from first.name because r.name changes in each pass: continuing from r.name would
        // make Gain12 after Gain1, not Gain2.
        ParameterRecord::setText(r.name, (first.name + std::to_string(i)).c_str());
        storeParameter(r);
    }
}

// A name declared again overwrites its record in place, so no other position moves. The new record
// carries the default index and control until sortParameters and a bound control set them.
void XmlParser::storeParameter(const ParameterRecord& record)
{
    const int position = findParameter(record.name);
    if (position >= 0)
    {
        m_parameters[static_cast<std::size_t>(position)] = record;
        return;
    }
    // The size is taken before push_back, when it is still the position the new record will get.
    m_parameterPositions.emplace(record.name, static_cast<int>(m_parameters.size()));
    m_parameters.push_back(record);
}

void XmlParser::sortParameters()
{
    // Stable, so records of equal style keep their order of declaration: styles 1, 0, 1 put the
    // second record first, then the first and the third. Tracks declared together share a style
    // and thus stay side by side, which declareControl relies on.
    std::stable_sort(m_parameters.begin(), m_parameters.end(),
                     [](const ParameterRecord& a, const ParameterRecord& b)
                     { return a.style < b.style; });
    // Sorting moved the records, so every stored position is out of date and the map is built
    // anew. From here a record's index equals its position.
    m_parameterPositions.clear();
    for (std::size_t i = 0; i < m_parameters.size(); ++i)
    {
        m_parameters[i].index = static_cast<int>(i);
        m_parameterPositions.emplace(m_parameters[i].name, static_cast<int>(i));
    }
}

int XmlParser::findParameter(const char* name) const
{
    const auto found = m_parameterPositions.find(name);
    return found != m_parameterPositions.end() ? found->second : -1;
}

void XmlParser::declareResource(const char* element, const char** attributes)
{
    ResourceEntry entry;
    for (const char** a = attributes; a[0] != nullptr; a += 2)
    {
        if (equals(a[0], "name"))
            entry.name = a[1];
        else if (equals(a[0], "path"))
            entry.path = a[1];
        else if (equals(a[0], "id"))
            entry.id = readInteger(a[1]);
    }
    for (const ResourceEntry& e : m_resources)
        if (e.name == entry.name)
            return; // the first declaration stands
    // Counts all resources stored so far, also those with ids of their own: the third one gets
    // kFirstAutomaticId + 2 even if the first two brought theirs.
    if (entry.id < 0)
        entry.id = kFirstAutomaticId + static_cast<int>(m_resources.size());
    entry.type = resourceType(element);
    m_resources.push_back(std::move(entry));
}

int XmlParser::findResourceId(const char* name) const
{
    for (const ResourceEntry& e : m_resources)
        if (e.name == name)
            return e.id;
    return -1;
}

void XmlParser::declareTemplate(const char** attributes)
{
    TemplateEntry entry;
    for (const char** a = attributes; a[0] != nullptr; a += 2)
    {
        if (equals(a[0], "name"))
            entry.name = a[1];
        else if (equals(a[0], "background"))
        {
            entry.background = a[1];
            // The latest background named by any template wins; a template without the attribute
            // leaves the earlier one in force.
            m_currentBackground = entry.background;
        }
    }
    for (TemplateEntry& t : m_templates)
    {
        if (t.name == entry.name)
        {
            t.background = entry.background;
            return;
        }
    }
    m_templates.push_back(std::move(entry));
}

void XmlParser::declareControl(const char* element, const char** attributes)
{
    // Numbered before the description is filled in, so the container's own description already
    // carries its number. The first in a stream gets 1.
    if (equals(element, "container"))
        m_nCurrentContainer = ++m_nContainerCount;

    ControlDescription d;
    d.container = m_nCurrentContainer;
    ParameterRecord::setText(d.type, element);
    // The position this control will have if its name is new; a known name takes the older tag
    // further down. Either way a control's tag equals its place in m_controls.
    d.tag = static_cast<int>(m_controls.size());
    int bound = -1; // position of the bound parameter record
    for (const char** a = attributes; a[0] != nullptr; a += 2)
    {
        const char* key = a[0];
        const char* value = a[1];
        if (equals(key, "name"))
            ParameterRecord::setText(d.name, value);
        else if (equals(key, "size"))
        {
            // Starts from the defaults because readFourIntegers leaves unread entries alone:
            // "10,20" sets left and top and keeps width and height.
            int rect[4] = {d.left, d.top, d.width, d.height};
            readFourIntegers(value, rect);
            d.left = rect[0];
            d.top = rect[1];
            d.width = rect[2];
            d.height = rect[3];
        }
        else if (equals(key, "background") && value[0] != '\0')
            d.background = findResourceId(value);
        else if (equals(key, "handle") && value[0] != '\0')
            d.handle = findResourceId(value);
        else if (equals(key, "handleOver") && value[0] != '\0')
            d.handleOver = findResourceId(value);
        else if (equals(key, "backgroundOver") && value[0] != '\0')
            d.backgroundOver = findResourceId(value);
        else if (equals(key, "parameter"))
        {
            bound = findParameter(value);
            if (bound >= 0)
                d.parameter = m_parameters[static_cast<std::size_t>(bound)].index;
            else
                std::printf("\nWarning: Parameter \"%s\" not found!\n", value);
        }
        else if (equals(key, "group") && value[0] != '\0')
        {
            ParameterRecord::setText(d.group, value);
            // The number of controls already declared with this group, so its members count from 0
            // and the third gets 2.
            d.groupIndex = static_cast<int>(std::count_if(m_controls.begin(), m_controls.end(),
                                                          [&](const ControlDescription& c)
                                                          { return equals(c.group, d.group); }));
        }
        else if (equals(key, "style"))
            ParameterRecord::setText(d.style, value);
        else if (equals(key, "fgColor"))
            ParameterRecord::setText(d.fgColor, value);
        else if (equals(key, "bgColor"))
            ParameterRecord::setText(d.bgColor, value);
        else if (equals(key, "ButtonText"))
            ParameterRecord::setText(d.ButtonText, value);
        else if (equals(key, "ToolTip"))
        {
            ParameterRecord::setText(d.ToolTip, value);
            if (value[0] != '\0')
            {
                // Works in place on the stored copy, which is possible because each replacement
                // shortens the text.
                replaceEscapes(d.ToolTip);
                d.hasToolTip = 1;
            }
        }
        else if (equals(key, "base"))
            d.base = readReal(value);
        else if (equals(key, "fontsize"))
            d.fontsize = readInteger(value);
        else if (equals(key, "drawMode"))
            d.drawMode = truncateReal(readReal(value));
        else if (equals(key, "alpha"))
            d.alpha = readReal(value);
    }

    auto same = std::find_if(m_controls.begin(), m_controls.end(),
                             [&](const ControlDescription& c) { return equals(c.name, d.name); });
    if (same != m_controls.end())
    {
        // The tag must be taken over before the assignment, which overwrites the old description
        // whole.
        d.tag = same->tag;
        *same = d;
    }
    else
    {
        m_controls.push_back(d);
    }

    // The bound record, and the copies of its tracks after it, know their control by its final
    // tag (a description that replaces an earlier one takes that one's tag).
    if (bound >= 0)
    {
        // nTracks may be 0 or negative, yet the bound record itself must be marked. With 3 tracks
        // and bound at 4, positions 4, 5 and 6 get the tag, fewer if the table ends sooner.
        const int tracks = std::max(1, m_parameters[static_cast<std::size_t>(bound)].nTracks);
        const int last = std::min(bound + tracks, static_cast<int>(m_parameters.size()));
        for (int p = bound; p < last; ++p)
            m_parameters[static_cast<std::size_t>(p)].control = d.tag;
    }
}
