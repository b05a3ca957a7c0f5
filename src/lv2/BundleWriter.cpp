/*
 * Turns a parameter table and a set of factory programs into the Turtle descriptions of an LV2
 * bundle and into C++ source that defines the same parameters. factoryPresets decodes a hex bank
 * into presets, and the constructor checks them and the table's units, so the writers can use both
 * without testing again. The writers change no state and each takes its own stream, so they may
 * run in any order. Their outputs refer to one another by preset URI, port symbol and port index,
 * which therefore have to be formed alike in each. Floats go through decimal for Turtle and
 * hexFloat for C++, strings through turtleString and cString.
 */
#include "lv2/BundleWriter.h"

#include "plugin/ProgramBytes.h"
#include "plugin/ReverbParameters.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

namespace
{

// Bytes of the name field that ends each program record in the bank, after the parameter words.
constexpr int kProgramNameSize = 64;

// A Turtle decimal that reads back as the same float: the shortest fixed form that does, and
// always with a point.
std::string decimal(float v)
{
    // The largest finite float has 39 integer digits; with a sign, the point and the 12 decimals
    // of the fallback below that makes 53 characters, so 64 hold it.
    char text[64];
    auto [end, ec] = std::to_chars(text, text + sizeof text, v, std::chars_format::fixed);
    // to_chars writes no terminating zero, so the string is built from the end pointer.
    std::string s(text, end);
    // Hosts read through double: keep more digits when that path would round elsewhere.
    if (static_cast<float>(std::strtod(s.c_str(), nullptr)) != v)
    {
        auto [end9, ec9] = std::to_chars(text, text + sizeof text, v, std::chars_format::fixed, 12);
        s.assign(text, end9);
    }
    // The shortest fixed form of a whole number has no point: 20 comes out as "20", which Turtle
    // reads as an integer. The suffix makes it the decimal "20.0".
    if (s.find('.') == std::string::npos)
        s += ".0";
    return s;
}

// A C++ float literal of exactly v.
std::string hexFloat(float v)
{
    char text[64];
    // to_chars writes hex digits without the 0x prefix and would put a minus sign ahead of them.
    // Formatting the magnitude lets the next line place the sign before the prefix: -0.5 gives
    // "1p-1" here and "-0x1p-1f" in the end. signbit, unlike a comparison with zero, also keeps
    // the sign of -0.0.
    auto [end, ec] = std::to_chars(text, text + sizeof text, std::fabs(v), std::chars_format::hex);
    return std::string(std::signbit(v) ? "-0x" : "0x") + std::string(text, end) + "f";
}

// A C++ string literal of the bytes of text: every byte outside printable ASCII, and the quote
// and the backslash, as an octal escape.
std::string cString(const char* text)
{
    std::string s = "\"";
    // Read as unsigned, so that a UTF-8 byte from 0x80 up is a positive number and prints as its
    // own three octal digits, not as a sign-extended int.
    for (const unsigned char* c = reinterpret_cast<const unsigned char*>(text); *c; ++c)
    {
        if (*c == '"' || *c == '\\' || *c < 0x20 || *c >= 0x7f)
        {
            char esc[8];
            // Padded to three digits, the most an octal escape can take, so a digit that follows
            // in the text is not drawn into it: a line feed and then "1" becomes \0121, still two
            // characters. A hex escape has no such limit.
            std::snprintf(esc, sizeof esc, "\\%03o", *c);
            s += esc;
        }
        else
        {
            s += static_cast<char>(*c);
        }
    }
    return s + "\"";
}

// A Turtle string of UTF-8 text; a line break becomes its escape.
std::string turtleString(const std::string& text)
{
    std::string s = "\"";
    for (char c : text)
    {
        // The backslash goes in front and the character itself follows below, so a"b becomes a\"b.
        // Bytes of multi-byte UTF-8 characters match neither test and pass unchanged.
        if (c == '"' || c == '\\')
            s += '\\';
        if (c == '\n')
            s += "\\n";
        else
            s += c;
    }
    return s + "\"";
}

// The LV2 unit for a parameter's label, matched exactly and with case, or null for any other
// label. The constructor refuses a table with such a label, so writeControlPort can stream the
// result directly; a new label needs its entry here first.
const char* unitFor(const char* label)
{
    if (std::strcmp(label, "ms") == 0)
        return "units:ms";
    if (std::strcmp(label, "%") == 0)
        return "units:pc";
    if (std::strcmp(label, "dB") == 0)
        return "units:db";
    return nullptr;
}

// The ui prefix is left out because the manifest declares it only when it describes a UI;
// writePlugin adds it itself. The last line's double break separates the prefixes from the first
// subject.
const char* const kPrefixes = "@prefix doap: <http://usefulinc.com/ns/doap#> .\n"
                              "@prefix foaf: <http://xmlns.com/foaf/0.1/> .\n"
                              "@prefix lv2: <http://lv2plug.in/ns/lv2core#> .\n"
                              "@prefix pg: <http://lv2plug.in/ns/ext/port-groups#> .\n"
                              "@prefix pprops: <http://lv2plug.in/ns/ext/port-props#> .\n"
                              "@prefix pset: <http://lv2plug.in/ns/ext/presets#> .\n"
                              "@prefix rdfs: <http://www.w3.org/2000/01/rdf-schema#> .\n"
                              "@prefix units: <http://lv2plug.in/ns/extensions/units#> .\n\n";

} // namespace

// Keeps a reference to the table, which must outlive the writer, and takes the presets over. All
// checks happen here, before anything is written, so a bad definition leaves no half-written
// description behind.
BundleWriter::BundleWriter(const COpcodesBasis& table, std::vector<FactoryPreset> presets)
    : m_table(table), m_presets(std::move(presets))
{
    for (uint32_t i = 0; i < lv2Ports::kNumControls; ++i)
    {
        const ParameterRecord* record = m_table.getRecord(static_cast<int>(i));
        if (record == nullptr || unitFor(record->label) == nullptr)
            throw std::runtime_error("parameter " + std::to_string(i) +
                                     " has no definition with an LV2 unit");
        // A value outside the range would be held to it on the port: another sound.
        for (const FactoryPreset& p : m_presets)
            if (!(p.values[i] >= record->min && p.values[i] <= record->max))
                throw std::runtime_error("program \"" + p.name + "\" holds " + record->name +
                                         " outside its range");
    }
}

// A record is one big-endian float per control, in table order, followed by the name field. Throws
// std::runtime_error when the text does not divide into whole records.
std::vector<FactoryPreset> BundleWriter::factoryPresets(const COpcodesBasis& table,
                                                        const char* bankText, std::size_t length)
{
    const std::size_t recordSize = 4 * lv2Ports::kNumControls + kProgramNameSize;
    // Two hex characters make a byte, and one character of length is left out of the count. A
    // length of 0 wraps around here, but the test below rejects it before the result is used.
    const std::size_t bankBytes = (length - 1) / 2;
    if (length == 0 || bankBytes % recordSize != 0)
        throw std::runtime_error("the factory bank is not a whole number of programs");
    std::vector<unsigned char> bank(bankBytes);
    programBytes::decodeHex(bankText, bankBytes, bank.data());
    std::vector<FactoryPreset> presets;
    for (std::size_t offset = 0; offset < bankBytes; offset += recordSize)
    {
        const unsigned char* record = bank.data() + offset;
        FactoryPreset preset;
        for (uint32_t k = 0; k < lv2Ports::kNumControls; ++k)
        {
            // As the module's setParameter takes a program's 0..1 value: held to 0..1 and
            // quantised to the steps.
            const float x = std::bit_cast<float>(programBytes::bigEndianWord(record + 4 * k));
            preset.values[k] = table.fromNormalized(static_cast<int>(k), std::clamp(x, 0.0f, 1.0f));
        }
        const char* name = reinterpret_cast<const char*>(record + 4 * lv2Ports::kNumControls);
        // A name that fills its whole field has no terminating zero; strnlen then stops at the
        // field's end instead of running into the next record.
        preset.name.assign(name, strnlen(name, kProgramNameSize));
        presets.push_back(preset);
    }
    return presets;
}

// Numbers programs from 1, so program 0 ends in ":preset:1". The manifest and the presets both
// take their URIs from here, which is what lets a host match an entry to its data.
std::string BundleWriter::presetUri(const lv2Ports::Variant& variant, int program)
{
    return std::string(variant.uri) + ":preset:" + std::to_string(program + 1);
}

// uiBinary is streamed whenever uiUri is given, so the two must be passed together although both
// default to null.
void BundleWriter::writeManifest(std::ostream& out, const char* uiUri, const char* uiBinary) const
{
    if (uiUri != nullptr)
        out << "@prefix ui: <http://lv2plug.in/ns/extensions/ui#> .\n";
    out << kPrefixes;
    if (uiUri != nullptr)
        out << "<" << uiUri << ">\n    a ui:X11UI ;\n    ui:binary <" << uiBinary << "> ;\n"
            << "    lv2:requiredFeature ui:parent , ui:idleInterface ;\n"
            << "    lv2:optionalFeature ui:touch , ui:resize , ui:noUserResize ;\n"
            << "    lv2:extensionData ui:idleInterface .\n\n";
    for (const lv2Ports::Variant* v : lv2Ports::kVariants)
    {
        out << "<" << v->uri << ">\n    a lv2:Plugin ;\n    lv2:binary <" << lv2Ports::kBinary
            << "> ;\n    rdfs:seeAlso <" << v->ttlFile << "> .\n\n";
        // Every program is listed once per variant, since a preset names the one plug-in it
        // applies to. The output of writePresets has to be stored under the file name given here.
        for (std::size_t p = 0; p < m_presets.size(); ++p)
            out << "<" << presetUri(*v, static_cast<int>(p))
                << ">\n    a pset:Preset ;\n    lv2:appliesTo <" << v->uri
                << "> ;\n    rdfs:seeAlso <presets.ttl> .\n\n";
    }
}

// Writes only the properties between the brackets; writePlugin opens and closes them. The index is
// the table's own, which LumoReverbLv2::connectPort relies on when it files a control port under
// its number.
void BundleWriter::writeControlPort(std::ostream& out, int index) const
{
    const ParameterRecord& r = *m_table.getRecord(index);
    out << "        a lv2:InputPort , lv2:ControlPort ;\n"
        << "        lv2:index " << index << " ;\n"
        << "        lv2:symbol " << turtleString(r.name) << " ;\n"
        << "        lv2:name " << turtleString(reverbParameters::hostName(m_table, index)) << " ;\n"
        << "        lv2:default " << decimal(r.defaultValue) << " ;\n"
        << "        lv2:minimum " << decimal(r.min) << " ;\n"
        << "        lv2:maximum " << decimal(r.max) << " ;\n";
    // stepCount counts the intervals and rangeSteps the positions, both ends included: 100
    // intervals give 101. A count of 0 writes no property.
    if (r.stepCount > 0.0f)
        out << "        pprops:rangeSteps " << std::lround(r.stepCount) + 1 << " ;\n";
    out << "        units:unit " << unitFor(r.label) << "\n";
}

// Ports come as controls, then inputs, then outputs, the order in which LumoReverbLv2::connectPort
// takes port numbers apart.
void BundleWriter::writePlugin(std::ostream& out, const lv2Ports::Variant& variant,
                               const char* uiUri) const
{
    const std::string uri = variant.uri;
    out << "@prefix ui: <http://lv2plug.in/ns/extensions/ui#> .\n" << kPrefixes;
    out << "<" << uri << "#in>\n    a pg:" << variant.group << " , pg:InputGroup ;\n"
        << "    lv2:symbol \"in\" ;\n    rdfs:label \"In\" .\n\n";
    out << "<" << uri << "#out>\n    a pg:" << variant.group << " , pg:OutputGroup ;\n"
        << "    lv2:symbol \"out\" ;\n    rdfs:label \"Out\" ;\n    pg:source <" << uri
        << "#in> .\n\n";
    out << "<" << uri << ">\n    a lv2:Plugin , lv2:ReverbPlugin , doap:Project ;\n"
        << "    doap:name " << turtleString(variant.name) << " ;\n"
        << "    doap:maintainer [ foaf:name \"Morvane International\" ] ;\n"
        << "    lv2:minorVersion 1 ;\n    lv2:microVersion 0 ;\n"
        << "    lv2:optionalFeature lv2:hardRTCapable ;\n"
        << "    pg:mainInput <" << uri << "#in> ;\n"
        << "    pg:mainOutput <" << uri << "#out> ;\n";
    if (uiUri != nullptr)
        out << "    ui:ui <" << uiUri << "> ;\n";
    out << "    lv2:port [\n";
    for (uint32_t i = 0; i < lv2Ports::kNumControls; ++i)
    {
        writeControlPort(out, static_cast<int>(i));
        // Written after the last control as well, because the audio ports continue the same list;
        // the final audio port closes it.
        out << "    ] , [\n";
    }
    const uint32_t n = variant.numChannels();
    // One pass over both directions: with two channels, k = 0 and 1 are the inputs, 2 and 3 the
    // outputs of channels 0 and 1. k - n is evaluated only for outputs, so the unsigned difference
    // cannot wrap.
    for (uint32_t k = 0; k < 2 * n; ++k)
    {
        const bool input = k < n;
        const lv2Ports::Channel& ch = variant.channels[k % n];
        out << "        a lv2:AudioPort , " << (input ? "lv2:InputPort" : "lv2:OutputPort")
            << " ;\n"
            << "        lv2:index " << (input ? variant.inputPort(k) : variant.outputPort(k - n))
            << " ;\n"
            << "        lv2:symbol \"" << (input ? "in_" : "out_") << ch.symbol << "\" ;\n"
            << "        lv2:name \"" << (input ? "In " : "Out ") << ch.name << "\" ;\n"
            << "        pg:group <" << uri << (input ? "#in" : "#out") << "> ;\n"
            << "        lv2:designation pg:" << ch.designation << "\n"
            << (k + 1 < 2 * n ? "    ] , [\n" : "    ] .\n");
    }
}

// A preset names its ports by symbol, so the names here must be the ones writeControlPort gives
// out. Values are in the parameter's own units, already held within its range by the constructor.
void BundleWriter::writePresets(std::ostream& out) const
{
    out << kPrefixes;
    for (const lv2Ports::Variant* v : lv2Ports::kVariants)
    {
        for (std::size_t p = 0; p < m_presets.size(); ++p)
        {
            const FactoryPreset& preset = m_presets[p];
            out << "<" << presetUri(*v, static_cast<int>(p)) << ">\n    a pset:Preset ;\n"
                << "    lv2:appliesTo <" << v->uri << "> ;\n"
                << "    rdfs:label " << turtleString(preset.name) << " ;\n    lv2:port ";
            for (uint32_t i = 0; i < lv2Ports::kNumControls; ++i)
                out << "[\n        lv2:symbol "
                    << turtleString(m_table.getRecord(static_cast<int>(i))->name)
                    << " ;\n        pset:value " << decimal(preset.values[i]) << "\n    ]"
                    << (i + 1 < lv2Ports::kNumControls ? " , " : " .\n\n");
        }
    }
}

// Covers the whole table, not just the first kNumControls entries. Each record gets a block of its
// own, so the generated function can reuse the name r, and the hex literals carry the floats over
// bit for bit. A field that is not listed, such as stepCount, is not assigned by the generated
// code.
void BundleWriter::writeParameterSource(std::ostream& out) const
{
    out << "// Generated by lumo-lv2-ttl from the UI description; edit resources/ui.xml instead.\n"
        << "#include \"lv2/ParameterDefinitions.h\"\n\n"
        << "void lv2Bundle::defineParameters(COpcodesBasis& table)\n{\n";
    for (int i = 0; i < m_table.getNumParams(); ++i)
    {
        const ParameterRecord& r = *m_table.getRecord(i);
        out << "    {\n        ParameterRecord r;\n"
            << "        r.index = " << r.index << ";\n"
            << "        r.value = " << hexFloat(r.value) << ";\n"
            << "        r.min = " << hexFloat(r.min) << ";\n"
            << "        r.max = " << hexFloat(r.max) << ";\n"
            << "        r.step = " << hexFloat(r.step) << ";\n"
            << "        ParameterRecord::setText(r.name, " << cString(r.name) << ");\n"
            << "        ParameterRecord::setText(r.friendlyName, " << cString(r.friendlyName)
            << ");\n"
            << "        ParameterRecord::setText(r.label, " << cString(r.label) << ");\n"
            << "        r.style = " << r.style << ";\n"
            << "        r.tracked = " << r.tracked << ";\n"
            << "        r.size = " << r.size << ";\n"
            << "        r.nTracks = " << r.nTracks << ";\n"
            << "        r.defaultValue = " << hexFloat(r.defaultValue) << ";\n"
            << "        ParameterRecord::setText(r.encoding, " << cString(r.encoding) << ");\n"
            << "        r.utf8 = " << r.utf8 << ";\n"
            << "        table.defineParameter(r);\n    }\n";
    }
    out << "}\n";
}
