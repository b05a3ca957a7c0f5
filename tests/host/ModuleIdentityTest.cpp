/*
 * Checks what a host can read from the module and type into it: the entry point, the effect's
 * fixed properties, the names, units and displays of the parameters, and the answers to bad
 * indices, null pointers and extreme values. The tests write a value through a dispatch or a
 * setter and read it back as text or as a normalized number, which exercises parsing, clamping and
 * rounding together. A chunk taken before and after serves as proof that a refused call changed
 * nothing.
 */
#include "ModuleFixture.h"

#include <clocale>
#include <cmath>
#include <cstring>

namespace
{

// A version of 0 from the host callback makes the entry point return null, while 2400 gets an
// effect.
TEST(ModuleEntry, AnswersNullToAHostWithoutVersion)
{
    EXPECT_TRUE(PluginHost::entryAnswersNull(LUMO_MODULE_PATH, 0));
    EXPECT_FALSE(PluginHost::entryAnswersNull(LUMO_MODULE_PATH, 2400));
}

TEST_F(ModuleTest, NamesItselfAsAHostExpects)
{
    const vst2::AEffect& e = *host->effect();
    EXPECT_EQ(e.magic, vst2::kEffectMagic);
    // The editor flag is masked out, so the test passes with or without an editor; a further flag
    // beyond these two fails it.
    EXPECT_EQ(e.flags & ~vst2::effFlagsHasEditor,
              vst2::effFlagsCanReplacing | vst2::effFlagsProgramChunks);
    EXPECT_EQ(e.numPrograms, 10);
    EXPECT_EQ(e.numParams, 7);
    EXPECT_EQ(e.numInputs, 6);
    EXPECT_EQ(e.numOutputs, 6);
    EXPECT_EQ(e.initialDelay, 0);
    EXPECT_EQ(e.uniqueID, vst2::fourCharCode("Zq4k"));
    EXPECT_EQ(e.version, 1);
    EXPECT_EQ(host->text(vst2::effGetEffectName), "Reverb");
    EXPECT_EQ(host->text(vst2::effGetVendorString), "Morvane International");
    EXPECT_EQ(host->dispatch(vst2::effGetPlugCategory), vst2::kPlugCategEffect);
    EXPECT_EQ(host->dispatch(vst2::effGetVstVersion), 2400);
    // With no buffer to fill, the opcode is still answered with 1.
    EXPECT_EQ(host->dispatch(vst2::effGetVendorString, 0, 0, nullptr), 1);
}

TEST_F(ModuleTest, SevenAutomatableParametersWithNamesAndUnits)
{
    // Both lists are in parameter order; the same index picks the name and its unit.
    const char* names[] = {"PreDelay", "Absorption", "Size", "Density", "LoDamp", "HiDamp", "Mix"};
    const char* labels[] = {"ms", "%", "%", "%", "dB", "dB", "%"};
    for (int i = 0; i < 7; ++i)
    {
        EXPECT_EQ(host->parameterName(i), names[i]);
        EXPECT_EQ(host->parameterLabel(i), labels[i]);
        EXPECT_EQ(host->dispatch(vst2::effCanBeAutomated, i), 1);
    }
}

struct TypedCase
{
    // Typed text and expected display belong to this parameter, so they are in its own units and
    // not in 0 to 1.
    int index;
    const char* typed;
    const char* display;
};

class ModuleTyping : public ModuleTest, public ::testing::WithParamInterface<TypedCase>
{
};

TEST_P(ModuleTyping, TypedValueIsStoredInItsUnitsAndShownWithTwoDecimals)
{
    const TypedCase c = GetParam();
    char text[64];
    // The text is copied into a writable buffer because the plug-in may change it in place, as it
    // does with a decimal comma. The buffer limits a case to 63 characters.
    std::strcpy(text, c.typed);
    EXPECT_EQ(host->dispatch(vst2::effString2Parameter, c.index, 0, text), 1);
    EXPECT_EQ(host->parameterDisplay(c.index), c.display);
}

// Text goes through parsing, then clamping, then rounding for display. "7.126" shows as 7.13,
// "1000" stops at 100 and "-99" at -24. Text without a usable number, such as "ms" or "nan", gives
// 0.00, whereas "inf" counts as a number and lands on the maximum.
INSTANTIATE_TEST_SUITE_P(
    Table, ModuleTyping,
    ::testing::Values(TypedCase{0, "7.126", "7.13"}, // not quantised
                      TypedCase{4, "-3", "-3.00"}, TypedCase{0, "250", "250.00"},
                      TypedCase{0, "12,5", "12.50"}, TypedCase{0, "ms", "0.00"}, // no number
                      TypedCase{6, "1000", "100.00"},                            // clamped to max
                      TypedCase{5, "-99", "-24.00"},                             // clamped to min
                      TypedCase{4, "nan", "0.00"}, TypedCase{2, "inf", "100.00"},
                      TypedCase{2, "  +40 %", "40.00"}));

TEST_F(ModuleTest, TypedCommaBecomesAPointInTheHostsBuffer)
{
    char text[8] = "12,5";
    host->dispatch(vst2::effString2Parameter, 0, 0, text);
    EXPECT_STREQ(text, "12.5");
    // The first parameter runs from 0 to 250 ms, so 12.5 ms is stored as 0.05.
    EXPECT_NEAR(host->getParameter(0), 12.5f / 250.0f, 1e-6f);
    EXPECT_EQ(host->dispatch(vst2::effString2Parameter, 0, 0, nullptr), 1);
}

TEST_F(ModuleTest, TextsIgnoreTheHostsLocale)
{
    // Copied into a string at once, because a later setlocale call may overwrite the text behind
    // the returned pointer.
    const std::string previous = std::setlocale(LC_ALL, nullptr);
    // The Linux name, then the Windows C runtime's.
    if (std::setlocale(LC_ALL, "de_DE.UTF-8") == nullptr &&
        std::setlocale(LC_ALL, "German_Germany.1252") == nullptr)
        GTEST_SKIP() << "the de_DE.UTF-8 locale is not installed (scripts/deps makes it)";
    // In a German locale the C library expects a decimal comma, so a parser that followed the
    // locale would stop at the point and read 7.
    char typed[] = "7.126";
    host->dispatch(vst2::effString2Parameter, 0, 0, typed);
    const std::string shown = host->parameterDisplay(0);
    char comma[] = "12,5";
    host->dispatch(vst2::effString2Parameter, 3, 0, comma);
    const std::string density = host->parameterDisplay(3);
    // The locale belongs to the whole process; it is put back before the checks, so that the tests
    // that follow run in the old one.
    std::setlocale(LC_ALL, previous.c_str());
    EXPECT_EQ(shown, "7.13");
    EXPECT_EQ(density, "12.50");
}

TEST_F(ModuleTest, ALongTypedTextIsReadWithoutOverrun)
{
    // A thousand digits exceed a host's usual text length by far, and the value overflows a float,
    // so both the copy and the conversion are put to the test.
    std::string typed = "42" + std::string(998, '5');
    host->dispatch(vst2::effString2Parameter, 6, 0, typed.data());
    EXPECT_EQ(host->parameterDisplay(6), "100.00"); // 4.2e999 clamps to the top
    // A thousand commas hold no digit, so the result is 0 as for other text without a number.
    std::string digits(1000, ',');
    host->dispatch(vst2::effString2Parameter, 6, 0, digits.data());
    EXPECT_EQ(host->parameterDisplay(6), "0.00");
}

TEST_F(ModuleTest, TwoInstancesInOneProcessAreIndependent)
{
    std::string error;
    auto other = PluginHost::load(LUMO_MODULE_PATH, error);
    ASSERT_TRUE(other) << error;
    // Changes both a live value and the current program on one instance; the other must keep its
    // first program and its own mix.
    host->setParameter(6, 0.0f);
    host->dispatch(vst2::effSetProgram, 0, 6);
    EXPECT_EQ(other->programName(), "small room");
    EXPECT_FLOAT_EQ(other->getParameter(6), 0.66f);
}

TEST_F(ModuleTest, ValueBetweenStepsIsStoredAndShownQuantised)
{
    host->setParameter(0, 0.123456f); // 30.864 ms between the 0.1 ms steps
    EXPECT_EQ(host->parameterDisplay(0), "30.90");
    // 30.864 ms rounds to step 309, which is 30.9 ms or 0.1236 of the range. The stored value is
    // rounded too, not just the text.
    EXPECT_FLOAT_EQ(host->getParameter(0), 309.0f * 0.1f / 250.0f);
}

TEST_F(ModuleTest, OutsideIndicesChangeNothing)
{
    // The bank covers the ten programs, so a stray write to one of them shows in the comparison at
    // the end.
    const std::vector<unsigned char> before = host->chunk(false);
    for (int i : {-1, 7, 1000})
    {
        host->setParameter(i, 0.5f);
        EXPECT_EQ(host->getParameter(i), 0.0f);
        EXPECT_EQ(host->parameterName(i), "");
        EXPECT_EQ(host->parameterDisplay(i), "");
        EXPECT_EQ(host->parameterLabel(i), "");
        char text[8] = "50";
        EXPECT_EQ(host->dispatch(vst2::effString2Parameter, i, 0, text), 0);
        // 7 is outside the parameters but is a valid program, so 10 is sent in its place; the
        // current program must remain 0.
        host->dispatch(vst2::effSetProgram, 0, i == 7 ? 10 : i);
    }
    EXPECT_EQ(host->dispatch(vst2::effGetProgram), 0);
    EXPECT_EQ(host->chunk(false), before);
}

TEST_F(ModuleTest, NullPointersFromTheHostAreHarmless)
{
    for (vst2::int32 op :
         {vst2::effGetParamName, vst2::effGetParamDisplay, vst2::effGetParamLabel,
          vst2::effGetProgramName, vst2::effSetProgramName, vst2::effGetChunk,
          vst2::effGetEffectName, vst2::effEditGetRect, vst2::effGetSpeakerArrangement,
          vst2::effSetSpeakerArrangement, vst2::effString2Parameter})
        host->dispatch(op, 0, 0, nullptr);
    // 920 is the right size for a bank, so the size check would let it through and the null
    // pointer itself has to be caught.
    host->dispatch(vst2::effSetChunk, 0, 920, nullptr);
    EXPECT_EQ(host->programName(), "small room");
}

TEST_F(ModuleTest, ValuesOutsideZeroToOneAreHeldToTheRangeAndNaNIsIgnored)
{
    struct Case
    {
        float sent;
        float held;
    };
    for (const Case c : {Case{INFINITY, 1.0f}, Case{-INFINITY, 0.0f}, Case{1e30f, 1.0f},
                         Case{-1e30f, 0.0f}, Case{1.5f, 1.0f}})
        for (int i = 0; i < 7; ++i)
        {
            host->setParameter(i, c.sent);
            EXPECT_EQ(host->getParameter(i), c.held) << c.sent;
        }
    host->setParameter(6, 0.5f);
    // NaN compares false with both ends of the range, so plain clamping would not stop it; the
    // value set just before has to survive.
    host->setParameter(6, NAN);
    EXPECT_FLOAT_EQ(host->getParameter(6), 0.5f);
}

} // namespace
