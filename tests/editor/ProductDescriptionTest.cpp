/*
 * Checks the user-interface description embedded in the module, both as a bare XmlParser reads it
 * and as the parameter table of a whole plug-in. moduleDescription() finds binary resource 2001,
 * deciphers it in memory and returns the plain text with its padding. The Product fixture parses
 * that text afresh for each of its tests. The ProductModule tests instead start a LumoReverbPlugIn
 * or compare the deciphered text with the source XML at LUMO_UI_XML. Expected names, ranges and
 * sizes are written out in the tests, so a change to the description has to be made here too.
 */
#include "editor/AsciiCase.h"
#include "editor/UiCipher.h"
#include "editor/XmlParser.h"
#include "platform/Resources.h"
#include "plugin/LumoReverbPlugIn.h"
#include "toolkit/CBitmap.h"
#include "vst2/AEffEditor.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

namespace
{

// The smallest host a plug-in can be built on: it answers the version query and returns 0 to every
// other request.
std::intptr_t silentHost(vst2::AEffect*, vst2::int32 opcode, vst2::int32, std::intptr_t, void*,
                         float)
{
    return opcode == vst2::audioMasterVersion ? 2400 : 0;
}

// The module's description resource, deciphered.
std::string moduleDescription()
{
    const platform::Resource r = platform::findResource(platform::kResourceBinary, 2001);
    // The enciphered bytes may hold zeros, so the string is built from pointer and size, not as a
    // C string.
    std::istringstream in(std::string(reinterpret_cast<const char*>(r.data), r.size));
    std::ostringstream out;
    uicipher::decipher(in, out, uicipher::buildKey());
    return out.str();
}

class Product : public ::testing::Test
{
protected:
    void SetUp() override
    {
        std::istringstream text(moduleDescription());
        reader.parseStream(text);
    }

    const ControlDescription* find(const char* name) const
    {
        for (const ControlDescription& d : reader.getControls())
            if (equalsIgnoringCase(d.name, name))
                return &d;
        return nullptr;
    }

    XmlParser reader;
};

} // namespace

TEST(ProductModule, DefinesTheSevenParametersFromItsEncipheredDescription)
{
    struct Expected
    {
        const char* name;
        const char* label;
        float min, max, step, defaultValue;
    };
    const Expected expected[] = {
        {"PreDelay", "ms", 0, 250, 0.1f, 10}, {"Time", "%", 0, 100, 0.1f, 40},
        {"Size", "%", 0, 100, 0.1f, 50},      {"Density", "%", 0, 100, 0.1f, 80},
        {"LoDamp", "dB", -18, 12, 0.1f, 0},   {"HiDamp", "dB", -24, 0, 0.1f, -6},
        {"Mix", "%", 0, 100, 0.1f, 50},
    };
    LumoReverbPlugIn plugIn(&silentHost);
    plugIn.initialize();
    // Compared whole, so a flag gained fails as well as one lost.
    EXPECT_EQ(plugIn.getAeffect()->flags, 0x31);
    vst2::ERect* rect = nullptr;
    ASSERT_TRUE(plugIn.getEditor()->getRect(&rect));
    EXPECT_EQ(rect->right - rect->left, 365);
    EXPECT_EQ(rect->bottom - rect->top, 341);
    EXPECT_FALSE(plugIn.getEditor()->open(nullptr)); // no parent window, no editor window

    const COpcodesBasis& table = *plugIn.getOpcodes();
    // Has to stop the test on failure: the loop dereferences getRecord(0) to getRecord(6).
    ASSERT_EQ(table.getNumParams(), 7);
    for (int i = 0; i < 7; ++i)
    {
        // Compared by position as well as by name, because the position is the number by which the
        // host addresses the parameter.
        const ParameterRecord& r = *table.getRecord(i);
        const Expected& e = expected[i];
        EXPECT_STREQ(r.name, e.name);
        EXPECT_STREQ(r.label, e.label) << e.name;
        EXPECT_EQ(r.index, i);
        EXPECT_EQ(r.min, e.min) << e.name;
        EXPECT_EQ(r.max, e.max) << e.name;
        EXPECT_EQ(r.step, e.step) << e.name;
        EXPECT_EQ(r.defaultValue, e.defaultValue) << e.name;
        EXPECT_EQ(r.style, ParameterRecord::kStyleAutomatable) << e.name;
        EXPECT_EQ(r.size, 4) << e.name;
        EXPECT_EQ(r.nTracks, 0) << e.name;
    }
}

TEST_F(Product, HoldsEveryControlTheReverbEditorLooksUp)
{
    struct Needed
    {
        const char* name;
        const char* type;
        // A knob and its field carry the same parameter index; -1 marks a control that belongs to
        // no parameter.
        int parameter;
    };
    const Needed needed[] = {
        {"KnobPreDelay", "AnimKnob", 0},
        {"KnobTime", "AnimKnob", 1},
        {"KnobSize", "AnimKnob", 2},
        {"KnobDensity", "AnimKnob", 3},
        {"KnobLoDamp", "AnimKnob", 4},
        {"KnobHiDamp", "AnimKnob", 5},
        {"KnobMix", "AnimKnob", 6},
        {"EditPreDelay", "edit", 0},
        {"EditTime", "edit", 1},
        {"EditSize", "edit", 2},
        {"EditDensity", "edit", 3},
        {"EditLoDamp", "edit", 4},
        {"EditHiDamp", "edit", 5},
        {"EditMix", "edit", 6},
        {"ButtonGlobalReset", "WinKickButton", -1},
        {"AboutBox", "AboutBox", -1},
        {"ReverbPlot", "User", -1},
    };
    for (const Needed& n : needed)
    {
        const ControlDescription* d = find(n.name);
        ASSERT_NE(d, nullptr) << n.name;
        // find() ignores the case of the name, but the type has to match to the letter.
        EXPECT_STREQ(d->type, n.type) << n.name;
        EXPECT_EQ(d->parameter, n.parameter) << n.name;
        EXPECT_EQ(d->hasToolTip, 1) << n.name;
        // Inside the editor.
        EXPECT_GE(d->left, 0) << n.name;
        EXPECT_GE(d->top, 0) << n.name;
        // left + width is one past the last pixel, so it may equal the editor's width.
        EXPECT_LE(d->left + d->width, 365) << n.name;
        EXPECT_LE(d->top + d->height, 341) << n.name;
    }
    EXPECT_STREQ(reader.getControls().back().name, "ReverbPlot");
    EXPECT_EQ(find("KnobMix")->background, 1002);
    EXPECT_EQ(find("AboutBox")->background, 1004);
    EXPECT_EQ(reader.getBackgroundId(), 1001);
    EXPECT_EQ(reader.getDefaultRecord().utf8, 0); // texts are ANSI, as the escapes give
}

TEST_F(Product, ToolTipsAreAsciiTextWithLineBreaksOnly)
{
    // A byte above '~' fails whether char is signed or not: it is then either negative, so below
    // the space, or too large.
    for (const ControlDescription& d : reader.getControls())
        for (const char* c = d.ToolTip; *c != '\0'; ++c)
            EXPECT_TRUE(*c == '\n' || (*c >= ' ' && *c <= '~')) << d.name << ": " << d.ToolTip;
}

TEST_F(Product, EveryDeclaredBitmapIsInTheModuleWithItsSize)
{
    struct Size
    {
        int id, width, height;
    };
    for (const Size s :
         {Size{1001, 365, 341}, Size{1002, 49, 4459}, Size{1003, 42, 12}, Size{1004, 365, 341}})
    {
        CBitmap bitmap(s.id);
        ASSERT_TRUE(bitmap.isLoaded()) << s.id;
        EXPECT_EQ(bitmap.getWidth(), s.width) << s.id;
        EXPECT_EQ(bitmap.getHeight(), s.height) << s.id;
    }
    // The knob's picture is a strip of square frames: 4459 / 49 = 91 with no remainder.
    EXPECT_EQ(CBitmap(1002).getHeight() / 49, 91);
    ASSERT_EQ(reader.getResources().size(), 4u);
    // The sizes above start from known ids; this loop starts from the description, so an entry
    // naming an id the module lacks is caught.
    for (const ResourceEntry& e : reader.getResources())
        EXPECT_TRUE(platform::findResource(platform::kResourcePng, e.id)) << e.name;
}

TEST(ProductModule, ItsResourceIsUiXmlEncipheredAndPaddedWithZeros)
{
    // Binary mode keeps line ends as they are, since lengths and bytes are compared below.
    std::ifstream file(LUMO_UI_XML, std::ios::binary);
    std::ostringstream source;
    source << file.rdbuf();
    const std::string text = source.str();
    ASSERT_FALSE(text.empty());
    const std::string deciphered = moduleDescription();
    // Rounds up to a multiple of 16: 33 bytes give (33 + 15) / 16 * 16 = 48, and 32 stay 32.
    ASSERT_EQ(deciphered.size(), (text.size() + 15) / 16 * 16);
    EXPECT_EQ(deciphered.substr(0, text.size()), text);
    // With a text that is already a multiple of 16 there is no padding, and the search gives npos
    // as well.
    EXPECT_EQ(deciphered.find_first_not_of('\0', text.size()), std::string::npos);
    // The stored resource must differ from the XML in its first 16 bytes, which shows that it is
    // not kept as plain text.
    EXPECT_NE(
        std::memcmp(platform::findResource(platform::kResourceBinary, 2001).data, text.data(), 16),
        0);
}
