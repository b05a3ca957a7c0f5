/*
 * Checks that CNumberEdit keeps its value in parameter units while setValue, getValue and the
 * listener deal in the normalised range 0 to 1. Numbers reach the field through setValue, through
 * setText or through keys typed into the window's text field, and are clamped to the minimum and
 * maximum. The text shown comes from a converter function if one is set. ProbeEdit exposes the
 * stored units, so both sides of the conversion can be compared.
 */
#include "ToolkitFixture.h"

#include "controls/CNumberEdit.h"

#include <cstring>
#include <string>

using toolkit_test::HeadlessFrameTest;

namespace
{

// The field with its value in parameter units open to the tests.
class ProbeEdit : public CNumberEdit
{
public:
    ProbeEdit(float min, float max, CControlListener* listener = nullptr)
        : CNumberEdit(CRect(10, 10, 70, 24), listener, 5)
    {
        setMin(min);
        setMax(max);
    }
    float units() const { return value; }
};

// Has the two-argument converter form; withData has the three-argument form with a user pointer,
// and the signature selects the setStringConvert overload.
void plain(float value, char* text)
{
    std::snprintf(text, 256, "plain %g", static_cast<double>(value));
}

void withData(float, char* text, void*)
{
    std::strcpy(text, "with data");
}

// Writes 20 characters, five more than the field keeps.
void tooLong(float, char* text)
{
    std::strcpy(text, "0123456789abcdefghij");
}

} // namespace

TEST(NumberEdit, SetValueStoresUnitsClampedToTheRange)
{
    ProbeEdit edit(0.0f, 200.0f);
    const std::pair<float, float> cases[] = {
        {0.5f, 100.0f}, {1.5f, 200.0f}, {-0.5f, 0.0f}, {0.0625f, 12.5f}};
    for (const auto& [x, u] : cases)
    {
        edit.setValue(x);
        EXPECT_FLOAT_EQ(edit.units(), u) << x;
    }
}

TEST(NumberEdit, TypedTextIsReadAsANumberWithPointOrCommaAndClamped)
{
    struct Case
    {
        float min, max;
        const char* typed;
        float units, normalised;
        const char* textAfter;
    };
    // A comma becomes a point, then the leading number is read and the rest ignored, so "1,5,7"
    // gives 1.5 and 1.5 / 200 = 0.0075. Text without a leading number counts as 0 and is then
    // clamped, which yields 10 in the range 10 to 20. The text itself keeps what was typed: "250"
    // stays although the value stops at 200.
    const Case cases[] = {
        {0, 200, "12,5", 12.5f, 0.0625f, "12.5"},
        {0, 200, "250", 200.0f, 1.0f, "250"},
        {0, 200, "-3", 0.0f, 0.0f, "-3"},
        {0, 200, "letters", 0.0f, 0.0f, "letters"},
        {0, 200, " 7 ms", 7.0f, 0.035f, " 7 ms"},
        {0, 200, "1e3", 200.0f, 1.0f, "1e3"},
        {0, 200, "ms7", 0.0f, 0.0f, "ms7"},
        {0, 200, "nan", 0.0f, 0.0f, "nan"}, // unreadable, as the host's text entry has it
        {0, 200, "1,5,7", 1.5f, 0.0075f, "1.5.7"},
        {10, 20, "letters", 10.0f, 0.0f, "letters"},
        {10, 20, "15", 15.0f, 0.5f, "15"},
    };
    for (const Case& c : cases)
    {
        ProbeEdit edit(c.min, c.max);
        edit.setText(c.typed);
        EXPECT_NEAR(edit.getValue(), c.normalised, 1e-6f) << c.typed;
        EXPECT_FLOAT_EQ(edit.units(), c.units) << c.typed;
        EXPECT_STREQ(edit.getText(), c.textAfter);
    }
}

TEST(NumberEdit, TextComesFromThePlainConverterFirstAndKeepsFifteenCharacters)
{
    ProbeEdit edit(0.0f, 200.0f);
    edit.setValue(0.5f);
    EXPECT_STREQ(edit.getText(), "100.00"); // no converter: as drawn, "%2.2f"
    int data = 0;
    edit.setStringConvert(&withData, &data);
    edit.setValue(0.25f);
    EXPECT_STREQ(edit.getText(), "with data");
    // The converter with data is still set here, so this shows that the plain one wins. The value
    // repeats 0.25, which means the text must follow the converter even when the number stays the
    // same.
    edit.setStringConvert(&plain);
    edit.setValue(0.25f);
    EXPECT_STREQ(edit.getText(), "plain 50");
    edit.setStringConvert(&tooLong);
    edit.setValue(0.5f);
    EXPECT_STREQ(edit.getText(), "0123456789abcde");
    EXPECT_TRUE(edit.isTypeOf("CNumberEdit"));
    EXPECT_TRUE(edit.isTypeOf("CTextEdit"));
    EXPECT_TRUE(edit.isTypeOf("CParamDisplay"));
}

TEST_F(HeadlessFrameTest, NumberEditTakesATypedNumberThroughTheWindowsField)
{
    auto* edit = new ProbeEdit(0.0f, 200.0f, &listener);
    frame->addView(edit);
    edit->setValue(0.5f);
    frame->idle();
    press(20, 15);
    release(20, 15);
    // Stops here if the press opened no field, as the keys below would have nowhere to go.
    ASSERT_TRUE(window().isTextEditOpen());
    for (const char c : std::string("12,5"))
        key(0, static_cast<uint32_t>(c));
    key(VKEY_RETURN);
    EXPECT_FALSE(window().isTextEditOpen());
    EXPECT_EQ(listener.changes, 1);
    // The listener hears the normalised value, 12.5 / 200 = 0.0625. The earlier 100 is gone, so
    // the typed text replaced the old content instead of extending it.
    EXPECT_FLOAT_EQ(listener.lastValue, 0.0625f);
    EXPECT_FLOAT_EQ(edit->units(), 12.5f);
    EXPECT_EQ(editor.log, (std::vector<std::string>{"begin 5", "editor begin 5", "changed 5",
                                                    "editor end 5", "end 5"}));
}
