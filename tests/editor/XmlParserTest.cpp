/*
 * Feeds short XML texts to an XmlParser and compares the parameters, resources and controls it
 * then holds with values written out by hand. Text goes in through read(), which wraps it in a
 * string stream. Results come back through the reader's getters or through parameterNamed(). No
 * reader is shared between tests, so state carries over only where one test reads twice with the
 * same reader. Order inside a text matters too, because a control finds its parameters and images
 * by name among those already read.
 */
#include "editor/XmlParser.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstring>
#include <sstream>
#include <string>

namespace
{

// One reading of text by the reader.
void read(XmlParser& reader, const std::string& text)
{
    // The stream ends with this function, so the tests see only what the reader has stored by
    // then.
    std::istringstream stream(text);
    // An XmlParseError passes straight through to the test, which the tests of malformed text rely
    // on.
    reader.parseStream(stream);
}

// Searches in list order and returns a pointer into the reader's own list, so it should not be
// kept across another reading. Callers dereference the result without a check and therefore ask
// only for names their XML declares.
const ParameterRecord* parameterNamed(const XmlParser& reader, const char* name)
{
    for (const ParameterRecord& r : reader.getParameters())
        if (std::strcmp(r.name, name) == 0)
            return &r;
    return nullptr;
}

// Gain is declared first but has a style, while Pan has none, so the sorted order is the reverse
// of the declared one. Pan leaves out most attributes to bring the defaults to light.
const char* kParameters = R"(
<parameters>
  <p name="Gain" label="dB" min="-24" max="12" step="0.5" default="-6" style="automatable"/>
  <p name="Pan" friendlyName="Balance" default="0.5"/>
</parameters>
)";

// The elements stand side by side without a common root, which the reader accepts. Back and Strip
// get the automatic ids 1001 and 1002.
const char* kTemplate = R"(
<resources><png name="Back"/><png name="Strip"/></resources>
<template name="Main" background="Back">
  <AnimKnob name="KnobGain" size="10,20,30,40" background="Strip" parameter="Gain"/>
  <display name="Pan" size="1,2,3,4" parameter="Pan" fgColor="1,2,3,4" style="noMouse"/>
</template>
)";

} // namespace

TEST(XmlParser, ReadsParametersWithEveryAttributeAndTheTemplateDefaults)
{
    XmlParser reader;
    read(reader, kParameters);
    // Stops the test here on a wrong count, because the lines below index both records.
    ASSERT_EQ(reader.getParameters().size(), 2u);
    // The unstyled Pan sorts before the automatable Gain.
    const ParameterRecord& pan = reader.getParameters()[0];
    const ParameterRecord& gain = reader.getParameters()[1];
    EXPECT_STREQ(pan.name, "Pan");
    // The index is the place after sorting: Pan is declared second but gets 0.
    EXPECT_EQ(pan.index, 0);
    EXPECT_STREQ(pan.friendlyName, "Balance");
    EXPECT_EQ(pan.style, ParameterRecord::kStyleNone);
    // From here on the XML gives Pan no values, so these come from the reader's default record.
    EXPECT_FLOAT_EQ(pan.min, 0.0f);
    EXPECT_FLOAT_EQ(pan.max, 1.0f);
    EXPECT_FLOAT_EQ(pan.step, 0.1f);
    EXPECT_EQ(pan.size, 4);
    EXPECT_STREQ(pan.encoding, "Ansi");

    EXPECT_STREQ(gain.name, "Gain");
    EXPECT_EQ(gain.index, 1);
    EXPECT_STREQ(gain.friendlyName, "Gain"); // defaults to the name
    EXPECT_STREQ(gain.label, "dB");
    EXPECT_FLOAT_EQ(gain.min, -24.0f);
    EXPECT_FLOAT_EQ(gain.max, 12.0f);
    EXPECT_FLOAT_EQ(gain.step, 0.5f);
    EXPECT_FLOAT_EQ(gain.defaultValue, -6.0f);
    // The current value starts out equal to the declared default.
    EXPECT_FLOAT_EQ(gain.value, -6.0f);
    EXPECT_EQ(gain.style, ParameterRecord::kStyleAutomatable);
}

TEST(XmlParser, SortsParametersByStyleKeepingTheDeclarationOrderWithinAStyle)
{
    XmlParser reader;
    read(reader, R"(<parameters>
        <p name="A" style="automatable"/><p name="B"/><p name="C" style="weird"/>
        <p name="D" style="external"/><p name="E"/><p name="F" style="controlable"/>
        <p name="G" style="automatable"/></parameters>)");
    // Names are one letter long, so the length of the string after appending gives the position:
    // after "BE" the size is 2 and E must have index 1.
    std::string order;
    for (const ParameterRecord& r : reader.getParameters())
    {
        order += r.name;
        EXPECT_EQ(r.index, static_cast<int>(order.size()) - 1);
    }
    // B and E have no style, A and G are automatable, then come F (controlable) and D (external).
    // C has an unknown style and goes last.
    EXPECT_EQ(order, "BEAGFDC");
}

TEST(XmlParser, ParameterDeclaredTwiceKeepsTheFirstPlaceWithTheSecondValues)
{
    XmlParser reader;
    read(reader, R"(<parameters><p name="A" max="5"/><p name="B"/><p name="A" max="7"/>
        </parameters>)");
    // Three declarations give two records, since the second A overwrites the first instead of
    // adding one.
    ASSERT_EQ(reader.getParameters().size(), 2u);
    EXPECT_STREQ(reader.getParameters()[0].name, "A");
    EXPECT_FLOAT_EQ(reader.getParameters()[0].max, 7.0f);
}

TEST(XmlParser, TracksDeclareNumberedCopies)
{
    struct Case
    {
        const char* tracks;
        const char* names;
    };
    // A missing count, 0 and 1 all give the plain name alone. With 3 the first copy keeps the
    // plain name and the suffixes start at 1 on the second.
    for (const Case& c :
         {Case{"", "Gain"}, Case{" nTracks=\"0\"", "Gain"}, Case{" nTracks=\"1\"", "Gain"},
          Case{" nTracks=\"3\"", "Gain Gain1 Gain2"}})
    {
        XmlParser reader;
        read(reader, std::string("<parameters><p name=\"Gain\"") + c.tracks + "/></parameters>");
        std::string names;
        for (const ParameterRecord& r : reader.getParameters())
        {
            if (!names.empty())
                names += ' ';
            names += r.name;
        }
        EXPECT_EQ(names, c.names) << c.tracks;
    }
}

TEST(XmlParser, ResourceIdsAreAutomaticFrom1001AndTheFirstDeclarationStands)
{
    struct Case
    {
        const char* resources;
        std::vector<int> ids;
    };
    // An automatic id is 1001 plus the number of resources already kept. In the second row "a"
    // brings 1005 but still uses up a number, so "b" gets 1002. In the third the repeated "a" is
    // dropped without using one, and -3 is not accepted as an id, so "b" again gets 1002. An
    // unknown element such as "other" is skipped and uses none.
    const Case cases[] = {
        {R"(<png name="a"/><bitmap name="b"/><icon name="c"/>)", {1001, 1002, 1003}},
        {R"(<png name="a" id="1005"/><png name="b"/>)", {1005, 1002}},
        {R"(<png name="a" id="7"/><png name="a" id="9"/><cursor name="b" id="-3"/>)", {7, 1002}},
        {R"(<png name="a"/><other name="b"/><png name="c"/>)", {1001, 1002}},
    };
    for (const Case& c : cases)
    {
        XmlParser reader;
        read(reader, std::string("<resources>") + c.resources + "</resources>");
        std::vector<int> ids;
        for (const ResourceEntry& e : reader.getResources())
            ids.push_back(e.id);
        EXPECT_EQ(ids, c.ids) << c.resources;
    }
    XmlParser reader;
    read(reader, R"(<resources><bitmap name="a" path="a.png"/><cursor name="b"/></resources>)");
    // The type is kept as the element name in upper case.
    EXPECT_EQ(reader.getResources()[0].type, "BITMAP");
    EXPECT_EQ(reader.getResources()[0].path, "a.png");
    EXPECT_EQ(reader.getResources()[1].type, "CURSOR");
}

TEST(XmlParser, ControlsTakeTheirFieldsAndBindTheirParameters)
{
    XmlParser reader;
    // The parameters come first so that both controls find theirs during this one reading.
    read(reader, std::string(kParameters) + kTemplate);
    ASSERT_EQ(reader.getControls().size(), 2u);
    const ControlDescription& knob = reader.getControls()[0];
    EXPECT_STREQ(knob.type, "AnimKnob");
    EXPECT_STREQ(knob.name, "KnobGain");
    // The tag is the control's place in the template, counted from 0.
    EXPECT_EQ(knob.tag, 0);
    EXPECT_EQ(knob.left, 10);
    EXPECT_EQ(knob.top, 20);
    EXPECT_EQ(knob.width, 30);
    EXPECT_EQ(knob.height, 40);
    // Strip is the second resource, hence 1002.
    EXPECT_EQ(knob.background, 1002);
    // From here the fields without an attribute in the XML show their defaults, where -1 stands
    // for none; only the parameter is bound by name.
    EXPECT_EQ(knob.handle, -1);
    EXPECT_EQ(knob.parameter, 1); // Gain sorts after the unstyled Pan
    EXPECT_EQ(knob.groupIndex, -1);
    EXPECT_EQ(knob.container, -1);
    EXPECT_FLOAT_EQ(knob.base, 2.0f);
    EXPECT_EQ(knob.fontsize, -1);
    EXPECT_EQ(knob.normalized, 1);
    EXPECT_EQ(knob.hasToolTip, 0);
    const ControlDescription& pan = reader.getControls()[1];
    EXPECT_EQ(pan.tag, 1);
    EXPECT_EQ(pan.parameter, 0);
    EXPECT_STREQ(pan.fgColor, "1,2,3,4");
    EXPECT_STREQ(pan.style, "noMouse");
    EXPECT_EQ(reader.getBackgroundId(), 1001);
    // The link also runs the other way: the parameter records which control it belongs to.
    EXPECT_EQ(parameterNamed(reader, "Gain")->control, 0);
    EXPECT_EQ(parameterNamed(reader, "Pan")->control, 1);
}

TEST(XmlParser, TemplateBeforeItsParametersBindsOnlyFromTheSecondReading)
{
    XmlParser reader;
    const std::string text = std::string(kTemplate) + kParameters;
    // Warnings go to standard output. A capture has to be fetched before the next one can start.
    testing::internal::CaptureStdout();
    read(reader, text);
    const std::string warnings = testing::internal::GetCapturedStdout();
    EXPECT_EQ(warnings, "\nWarning: Parameter \"Gain\" not found!\n"
                        "\nWarning: Parameter \"Pan\" not found!\n");
    // Both controls exist all the same, only without a parameter.
    for (const ControlDescription& d : reader.getControls())
        EXPECT_EQ(d.parameter, -1);

    testing::internal::CaptureStdout();
    // The parameters of the first reading are still held, so the names are now found although the
    // template again comes first.
    read(reader, text);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(reader.getControls()[0].parameter, 1);
    EXPECT_EQ(reader.getControls()[1].parameter, 0);
}

TEST(XmlParser, ReadingTheSameDescriptionTwiceGivesTheSameResult)
{
    XmlParser reader;
    const std::string text = std::string(kParameters) + kTemplate;
    read(reader, text);
    // A copy, because the second reading fills the reader's own list anew.
    const std::vector<ControlDescription> first = reader.getControls();
    read(reader, text);
    ASSERT_EQ(reader.getControls().size(), first.size());
    // Compares raw bytes, so the bytes behind the end of each text and any padding must agree as
    // well. A record with leftovers from earlier content would fail here.
    for (std::size_t i = 0; i < first.size(); ++i)
        EXPECT_EQ(std::memcmp(&reader.getControls()[i], &first[i], sizeof(ControlDescription)), 0);
    // The counts stay as they were: names read again replace their entries instead of adding to
    // them.
    EXPECT_EQ(reader.getParameters().size(), 2u);
    EXPECT_EQ(reader.getResources().size(), 2u);
    EXPECT_EQ(reader.getTemplates().size(), 1u);
}

TEST(XmlParser, GroupsContainersAndReplacedControls)
{
    XmlParser reader;
    read(reader, R"(<template>
        <radio name="r0" group="g"/><radio name="r1" group="g"/><radio name="x" group="h"/>
        <radio name="r2" group="g"/>
        <container name="c"><knob name="inside"/></container>
        <container name="c2"/>
        <knob name="r1" size="5,5,5,5"/>
        </template>)");
    const std::vector<ControlDescription>& c = reader.getControls();
    // The template has seven children. The later "r1" takes over an existing place and "inside" is
    // nested, so six controls remain.
    ASSERT_EQ(c.size(), 6u);
    // The group index counts within one group: x opens group h at 0 although two radios of g came
    // before it, and r2 is the third of g and gets 2.
    EXPECT_EQ(c[0].groupIndex, 0);
    EXPECT_EQ(c[2].groupIndex, 0);
    EXPECT_EQ(c[3].groupIndex, 2);
    // Only the template's children are controls; containers number themselves from 1.
    EXPECT_STREQ(c[4].name, "c");
    EXPECT_EQ(c[4].container, 1);
    EXPECT_EQ(c[5].container, 2);
    // The second "r1" replaces the first at its place and with its tag.
    EXPECT_STREQ(c[1].type, "knob");
    EXPECT_EQ(c[1].tag, 1);
    // The replacement names no group, and the old membership is not carried over.
    EXPECT_EQ(c[1].groupIndex, -1);
    EXPECT_EQ(c[1].width, 5);

    // Numbering starts again with each reading.
    read(reader, R"(<template><container name="c"/></template>)");
    EXPECT_EQ(reader.getControls()[0].container, 1);
}

TEST(XmlParser, ToolTipEscapesBecomeWindows1252Characters)
{
    struct Case
    {
        const char* value;
        const char* result;
    };
    // A first character and the letter after it become one byte, so the five characters of "Caf/e"
    // turn into four. A pair without a replacement, or a first character at the very end as in
    // "100%", stays as written.
    const Case cases[] = {
        {"Caf/e", "Caf\xE9"},
        {"100%", "100%"},
        {"a\\x", "a\\x"},
        {"one\\ntwo", "one\ntwo"},
        {"%a%o%u%A%O%U%i%I%e%E", "\xE4\xF6\xFC\xC4\xD6\xDC\xEF\xCF\xEB\xCB"},
        {"\\a\\A\\e\\E\\u\\U/a/A/E/o/O/u/U/c/C!e!E",
         "\xE0\xC0\xE8\xC8\xF9\xD9\xE1\xC1\xC9\xF4\xD4\xFB\xDB\xE7\xC7\xEA\xCA"},
        {"//e", "/\xE9"}, // the replacement is not read again as a first character
        {"%%e", "%\xEB"},
    };
    for (const Case& c : cases)
    {
        XmlParser reader;
        // The value is pasted into the attribute as it is, so a case must not contain a double
        // quote, an ampersand or a less-than sign.
        read(reader, std::string("<template><t ToolTip=\"") + c.value + "\"/></template>");
        EXPECT_STREQ(reader.getControls()[0].ToolTip, c.result) << c.value;
        EXPECT_EQ(reader.getControls()[0].hasToolTip, 1);
    }
    XmlParser reader;
    read(reader, R"(<template><t ToolTip=""/></template>)");
    // An empty text counts as having no tooltip.
    EXPECT_EQ(reader.getControls()[0].hasToolTip, 0);
}

TEST(XmlParser, EncodingSettingsReachOnlyTheParametersDeclaredAfterThem)
{
    XmlParser reader;
    read(reader, R"(<parameters><p name="before"/></parameters>
        <encoding format="UTF8" locale="de"/><parameters><p name="after"/></parameters>
        <encoding format="other"/><parameters><p name="later"/></parameters>)");
    // A parameter takes over the encoding settings in force when it is read; later settings do not
    // reach back.
    EXPECT_EQ(parameterNamed(reader, "before")->utf8, 0);
    EXPECT_STREQ(parameterNamed(reader, "before")->encoding, "Ansi");
    EXPECT_EQ(parameterNamed(reader, "after")->utf8, 1);
    EXPECT_STREQ(parameterNamed(reader, "after")->encoding, "de");
    // An unknown format leaves the UTF-8 setting on instead of switching it off.
    EXPECT_EQ(parameterNamed(reader, "later")->utf8, 1);
}

TEST(XmlParser, NumbersReadAsTheCLibraryReadsThemWhateverTheLocale)
{
    // Passing null only asks for the current name. It is copied into a string because a later
    // setlocale call may overwrite the buffer.
    const std::string previous = std::setlocale(LC_NUMERIC, nullptr);
    // The Linux name, then the Windows C runtime's.
    if (std::setlocale(LC_NUMERIC, "de_DE.UTF-8") == nullptr &&
        std::setlocale(LC_NUMERIC, "German_Germany.1252") == nullptr)
        GTEST_SKIP() << "the de_DE.UTF-8 locale is not installed (scripts/deps makes it)";
    XmlParser reader;
    // The values mix leading blanks, signs, exponents, trailing letters, plain words and numbers
    // out of range, all read while the comma is the decimal separator of the C library.
    read(reader, R"(<parameters><p name="a" step="0.1" min=" -2.5e1x" max="junk" size="+12abc"
        nTracks="99999999999"/><p name="b" default="0,5" size="-7" max="nan"/></parameters>
        <template><t size=" 1, 2,-3,4,5" drawMode="3.9" alpha="0.25" base="1e1" fontsize="x"/>
        <t name="n" size="7,8" drawMode="-1e30"/><t name="m" size="9,,1"/></template>)");
    // The locale belongs to the whole process, so it goes back before the checks. The skip above
    // needs no such step, since a failed setlocale changes nothing.
    std::setlocale(LC_NUMERIC, previous.c_str());
    const ParameterRecord& a = *parameterNamed(reader, "a");
    EXPECT_FLOAT_EQ(a.step, 0.1f);
    // Reading skips the blank and stops at the x, which leaves -2.5e1.
    EXPECT_FLOAT_EQ(a.min, -25.0f);
    // Text without a number gives 0, not the default maximum of 1.
    EXPECT_FLOAT_EQ(a.max, 0.0f);
    EXPECT_EQ(a.size, 12);
    // The number does not fit an int and is held at the limit instead of wrapping round.
    EXPECT_EQ(a.nTracks, XmlParser::kMaxTracks);
    const ParameterRecord& b = *parameterNamed(reader, "b");
    EXPECT_FLOAT_EQ(b.defaultValue, 0.0f); // a comma is no decimal separator
    EXPECT_EQ(b.size, -7);
    EXPECT_FLOAT_EQ(b.max, 0.0f);

    const std::vector<ControlDescription>& c = reader.getControls();
    // Blanks before a number are allowed, and the fifth number is ignored.
    EXPECT_EQ((std::vector<int>{c[0].left, c[0].top, c[0].width, c[0].height}),
              (std::vector<int>{1, 2, -3, 4}));
    // Fractions are cut off, not rounded: 3.9 gives 3.
    EXPECT_EQ(c[0].drawMode, 3);
    EXPECT_FLOAT_EQ(c[0].alpha, 0.25f);
    EXPECT_FLOAT_EQ(c[0].base, 10.0f);
    EXPECT_EQ(c[0].fontsize, 0);
    // Numbers missing from "size" leave the rest of the rectangle at 0.
    EXPECT_EQ((std::vector<int>{c[1].left, c[1].top, c[1].width, c[1].height}),
              (std::vector<int>{7, 8, 0, 0}));
    // Too large for an int in the negative direction, so it stops at the smallest one.
    EXPECT_EQ(c[1].drawMode, INT_MIN);
    // The empty place between the commas ends the reading, so the 1 does not reach the width.
    EXPECT_EQ((std::vector<int>{c[2].left, c[2].top, c[2].width}), (std::vector<int>{9, 0, 0}));
}

TEST(XmlParser, TextsLongerThanTheirFieldsAreCutAndTerminated)
{
    // Longer than any of the fields checked below; the 80 letters of the element name exceed the
    // type field as well.
    const std::string long300(300, 'x');
    XmlParser reader;
    read(reader, "<encoding locale=\"" + long300 + "\"/><parameters><p name=\"" + long300 +
                     "\" label=\"" + long300 + "\"/></parameters><template><" +
                     std::string(80, 't') + " name=\"" + long300 + "\" ToolTip=\"" + long300 +
                     "\" fgColor=\"" + long300 + "\" bgColor=\"" + long300 + "\" group=\"" +
                     long300 + "\" style=\"" + long300 + "\" ButtonText=\"" + long300 +
                     "\"/></template>");
    // The length found is one less than the room available, as the terminator takes the last
    // place.
    EXPECT_EQ(std::strlen(reader.getDefaultRecord().encoding), 31u);
    const ParameterRecord& p = reader.getParameters()[0];
    EXPECT_EQ(std::strlen(p.name), 63u);
    // The friendly name falls back to the name and is cut the same way.
    EXPECT_EQ(std::strlen(p.friendlyName), 63u);
    EXPECT_EQ(std::strlen(p.label), 63u);
    const ControlDescription& d = reader.getControls()[0];
    EXPECT_EQ(std::strlen(d.type), 63u);
    EXPECT_EQ(std::strlen(d.name), 63u);
    EXPECT_EQ(std::strlen(d.ToolTip), 254u);
    EXPECT_EQ(std::strlen(d.fgColor), 31u);
    EXPECT_EQ(std::strlen(d.bgColor), 31u);
    EXPECT_EQ(std::strlen(d.group), 63u);
    EXPECT_EQ(std::strlen(d.style), 63u);
    EXPECT_EQ(std::strlen(d.ButtonText), 63u);
}

TEST(XmlParser, NamesThatNameNothingLeaveTheDefaults)
{
    XmlParser reader;
    // Only "a" exists as a resource. The other references are an unknown name or an empty one.
    read(reader, R"(<resources><png name="a"/></resources>
        <template background="nothing"><k background="b" handle="" handleOver="zz"
        backgroundOver="a"/></template>)");
    const ControlDescription& d = reader.getControls()[0];
    EXPECT_EQ(d.background, -1);
    EXPECT_EQ(d.handle, -1);
    EXPECT_EQ(d.handleOver, -1);
    // The one valid name still resolves, so a failed lookup in one attribute does not disturb the
    // others.
    EXPECT_EQ(d.backgroundOver, 1001);
    EXPECT_EQ(reader.getBackgroundId(), -1);
}

TEST(XmlParser, MalformedTextFailsWithExpatsMessageAndLine)
{
    struct Case
    {
        const char* text;
        const char* message;
    };
    const Case cases[] = {
        {"<a>\n<b></a>", "mismatched tag at line 2"},
        {"<a x=\"1\" x=\"2\"/>", "duplicate attribute at line 1"},
        {"\n\n<a<b/>", "not well-formed (invalid token) at line 3"},
        {"</start>", "junk after document element at line 1"},
        {"<?xml version=\"1.0\"?>", "XML or text declaration not at start of entity at line 1"},
    };
    for (const Case& c : cases)
    {
        XmlParser reader;
        // Stays empty if nothing is thrown, and the comparison below then fails.
        std::string error;
        try
        {
            read(reader, c.text);
            read(reader, "<later/>"); // "</start>" is the end, whatever follows is junk
        }
        catch (const XmlParseError& e)
        {
            error = e.what();
        }
        EXPECT_EQ(error, c.message) << c.text;
    }
}

TEST(XmlParser, ElementsReadBeforeAnErrorKeepTheirEffect)
{
    XmlParser reader;
    // The resources element is complete before the mismatched tag on the second line.
    EXPECT_THROW(read(reader, R"(<resources><png name="a"/></resources><oops)"
                              "\n<b></c>"),
                 XmlParseError);
    // Nothing is rolled back: what was read before the error remains in the reader.
    EXPECT_EQ(reader.getResources().size(), 1u);
}
