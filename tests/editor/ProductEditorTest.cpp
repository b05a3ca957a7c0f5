// The product's editor in a headless window, driven as a user and a host drive it.
#include "controls/CAboutBox.h"
#include "controls/CNumberEdit.h"
#include "controls/CVstWButton.h"
#include "editor/LumoReverbEditor.h"
#include "params/COpcodesBasis.h"
#include "platform/Window.h"
#include "platform/headless/HeadlessWindow.h"
#include "plugin/LumoReverbPlugIn.h"
#include "toolkit/CAnimKnob.h"
#include "toolkit/CFrame.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace
{

// An edit request as the host received it. Equality includes opt, so a begin or end matches only
// if it came with 0.
struct Request
{
    vst2::int32 opcode;
    vst2::int32 index;
    float opt;
    bool operator==(const Request&) const = default;
};

// Global because the host callback is a plain function and has no fixture to write to. SetUp
// empties it for each test.
std::vector<Request> gRequests;

// Keeps only the begin, automate and end requests, in order of arrival. Anything else the plug-in
// asks goes unrecorded, so the tests can check exact counts and sequences.
std::intptr_t recordingHost(vst2::AEffect*, vst2::int32 opcode, vst2::int32 index, std::intptr_t,
                            void*, float opt)
{
    if (opcode == vst2::audioMasterVersion)
        return 2400;
    if (opcode == vst2::audioMasterAutomate || opcode == vst2::audioMasterBeginEdit ||
        opcode == vst2::audioMasterEndEdit)
        gRequests.push_back({opcode, index, opt});
    return 0;
}

// What a control shows: its value and, for text fields, its text.
struct Shown
{
    int tag;
    float value;
    std::string text;
    CRect size;
    bool operator==(const Shown&) const = default;
};

// Runs the whole plug-in with its editor open in a headless window. Tests act through the
// AEffect's function pointers as a host does, or through the window's mouse and keys as a user
// does, and then look at the controls, the parameters and gRequests. The editor pointer is
// borrowed from the plug-in and must not be used after plugin.reset().
class ProductEditor : public ::testing::Test
{
protected:
    void SetUp() override
    {
        gRequests.clear();
        // Has to come before effEditOpen, so that the editor's window is made by the headless
        // factory and window() can cast to its type.
        platform::setWindowFactory(&factory);
        plugin = std::make_unique<LumoReverbPlugIn>(&recordingHost);
        plugin->initialize();
        editor = dynamic_cast<LumoReverbEditor*>(plugin->getEditor());
        ASSERT_NE(editor, nullptr);
        // The editor refuses to open without a parent, so the address of a plain int serves as the
        // parent window.
        ASSERT_EQ(dispatch(vst2::effEditOpen, &parent), 1);
        editor->idle();
        // Drops whatever was recorded during start-up, opening and the first idle call, so a test
        // sees only what it causes.
        gRequests.clear();
    }
    void TearDown() override
    {
        // The plug-in goes first, while the factory its window came from is still installed. The
        // factory is a member of the fixture, so the global pointer to it is cleared before the
        // fixture dies. The knob mode is global too and is put back for tests that follow.
        plugin.reset();
        platform::setWindowFactory(nullptr);
        VSTGUIEditorInterface::setModuleKnobMode(kCircularMode);
    }

    // Takes the arguments in a handier order than the effect's dispatcher, with ptr before value
    // and index, since most calls here need only those.
    std::intptr_t dispatch(vst2::int32 opcode, void* ptr = nullptr, std::intptr_t value = 0,
                           vst2::int32 index = 0, float opt = 0.0f)
    {
        vst2::AEffect* e = plugin->getAeffect();
        return e->dispatcher(e, opcode, index, value, ptr, opt);
    }
    void hostSets(int index, float value)
    {
        vst2::AEffect* e = plugin->getAeffect();
        e->setParameter(e, index, value);
    }
    // Valid only while the editor is open: getFrame() is null after effEditClose.
    platform::headless::HeadlessWindow& window()
    {
        return static_cast<platform::headless::HeadlessWindow&>(
            *editor->getFrame()->getPlatformWindow());
    }
    CControl* control(const char* name) { return editor->getControl(editor->getTagOfName(name)); }
    // Gives an empty string when the control is missing or is not a text field, so a wrong name
    // shows up as a failed comparison and not as a crash.
    std::string text(const char* name)
    {
        auto* edit = dynamic_cast<CTextEdit*>(control(name));
        return edit != nullptr ? edit->getText() : std::string();
    }
    void click(int32_t x, int32_t y, int32_t buttons = platform::kButtonLeft)
    {
        window().mouseDown(x, y, buttons);
        window().mouseUp(x, y, buttons);
    }
    // Sends the characters and then Return, which finishes the entry. The field must have been
    // opened with click() first.
    void type(const std::string& keys)
    {
        for (const char c : keys)
        {
            // Through unsigned char, so that a character above 127 does not become negative.
            platform::KeyEvent k;
            k.character = static_cast<unsigned char>(c);
            window().keyDown(k);
        }
        platform::KeyEvent enter;
        enter.virt = platform::kKeyReturn;
        window().keyDown(enter);
    }
    // A snapshot of the controls in tag order, skipping tags without a control. Two snapshots are
    // equal only if tags, values, texts and rectangles all agree.
    std::vector<Shown> everything()
    {
        std::vector<Shown> all;
        for (int t = 0; t < editor->getDescriptionCount(); ++t)
            if (CControl* c = editor->getControl(t))
            {
                auto* edit = dynamic_cast<CTextEdit*>(c);
                all.push_back(
                    {c->getTag(), c->getValue(), edit ? edit->getText() : "", c->getViewSize()});
            }
        return all;
    }
    float realValue(int i) { return plugin->getOpcodes()->peekRealValue(i); }

    platform::headless::HeadlessWindowFactory factory;
    int parent = 0;
    std::unique_ptr<LumoReverbPlugIn> plugin;
    LumoReverbEditor* editor = nullptr;
};

// This array and kFields are indexed by parameter number, so entry i of each belongs to parameter
// i.
const char* const kKnobs[] = {"KnobPreDelay", "KnobTime",   "KnobSize", "KnobDensity",
                              "KnobLoDamp",   "KnobHiDamp", "KnobMix"};
const char* const kFields[] = {"EditPreDelay", "EditTime",   "EditSize", "EditDensity",
                               "EditLoDamp",   "EditHiDamp", "EditMix"};

} // namespace

TEST_F(ProductEditor, EveryControlOfTheDescriptionStandsAtItsRectangleWithItsTag)
{
    struct Expected
    {
        const char* name;
        const char* kind;
        // Left, top, right, bottom: {29, 170, 78, 219} is 49 by 49 pixels, the size of one frame
        // of the knob's strip.
        CRect size;
    };
    const Expected expected[] = {
        {"KnobPreDelay", "CAnimKnob", {29, 170, 78, 219}},
        {"EditPreDelay", "CNumberEdit", {26, 223, 79, 234}},
        {"KnobTime", "CAnimKnob", {115, 170, 164, 219}},
        {"EditTime", "CNumberEdit", {112, 223, 165, 234}},
        {"KnobSize", "CAnimKnob", {201, 170, 250, 219}},
        {"EditSize", "CNumberEdit", {198, 223, 251, 234}},
        {"KnobDensity", "CAnimKnob", {287, 170, 336, 219}},
        {"EditDensity", "CNumberEdit", {284, 223, 337, 234}},
        {"KnobLoDamp", "CAnimKnob", {29, 257, 78, 306}},
        {"EditLoDamp", "CNumberEdit", {26, 310, 79, 321}},
        {"KnobHiDamp", "CAnimKnob", {115, 257, 164, 306}},
        {"EditHiDamp", "CNumberEdit", {112, 310, 165, 321}},
        {"KnobMix", "CAnimKnob", {201, 257, 250, 306}},
        {"EditMix", "CNumberEdit", {198, 310, 251, 321}},
        {"ButtonGlobalReset", "CVstWButton", {281, 271, 341, 291}},
        {"AboutBox", "CSplashScreen", {10, 4, 140, 22}},
    };
    for (const Expected& e : expected)
    {
        const int tag = editor->getTagOfName(e.name);
        CControl* c = editor->getControl(tag);
        ASSERT_NE(c, nullptr) << e.name;
        EXPECT_TRUE(c->isTypeOf(e.kind)) << e.name;
        EXPECT_EQ(c->getViewSize(), e.size) << e.name;
        // The about box is found under the tag of its name but itself carries -1; the others carry
        // the tag they are found under.
        EXPECT_EQ(c->getTag(), std::strcmp(e.name, "AboutBox") == 0 ? -1 : tag) << e.name;
        EXPECT_TRUE(editor->getFrame()->isChild(c)) << e.name;
    }
    CControl* plot = control("ReverbPlot"); // the editor makes the plot itself
    EXPECT_TRUE(plot != nullptr && plot->isTypeOf("CPlotEdit"));
    EXPECT_EQ(editor->getAboutBox(), control("AboutBox"));
    auto* strip = static_cast<CAnimKnob*>(control("KnobMix"));
    EXPECT_EQ(strip->getNumSubPixmaps(), 91);
    EXPECT_EQ(editor->getControlCount(), editor->getDescriptionCount() - 1);
    EXPECT_EQ(editor->getFrame()->getWidth(), 365);
    EXPECT_EQ(editor->getFrame()->getHeight(), 341);
}

TEST_F(ProductEditor, EveryControlExplainsItselfInItsTooltip)
{
    char tip[512] = {};
    int32_t size = 0;
    ASSERT_TRUE(
        control("KnobPreDelay")->getAttribute(kCViewTooltipAttribute, sizeof tip, tip, size));
    EXPECT_STREQ(tip, "Pre-delay\nTime before the reverberation starts, 0 to 250 ms");
    EXPECT_EQ(size, static_cast<int32_t>(std::strlen(tip) + 1));
    for (int t = 0; t < editor->getDescriptionCount(); ++t)
    {
        if (CControl* c = editor->getControl(t))
        {
            // The size counts the terminating zero, so 1 would be an empty text.
            EXPECT_GT(c->getAttributeSize(kCViewTooltipAttribute), 1) << t;
        }
    }
    // Resting on a knob for the tooltip delay shows its text.
    window().mouseMoved(50, 190, 0);
    // The headless window's clock is moved by hand, so the delay passes without waiting; the idle
    // call then gives the editor its chance to show the text.
    window().advanceTime(CEditorBasis::kTooltipDelayMs + 1);
    dispatch(vst2::effEditIdle);
    // rfind with position 0 looks only at the start, so this asks whether the text begins with
    // "Pre-delay".
    EXPECT_EQ(window().tooltipText().rfind("Pre-delay", 0), 0u) << window().tooltipText();
    // The reset button's tooltip is the native button's own.
    window().mouseMoved(300, 280, 0);
    window().advanceTime(5000);
    // Only the window's own events are run here, with no effEditIdle, as the native button's
    // tooltip does not depend on the editor's idle time.
    window().pumpEvents();
    EXPECT_EQ(window().tooltipText(), "Sets every parameter to its default");
}

TEST_F(ProductEditor, AKnobDragReachesTheHostAsAGestureOfItsParameter)
{
    const float before = plugin->getParameter(1);
    // Presses at the middle of the Time knob and moves up twice by 10 pixels. At a tenth of the
    // range for 20 pixels, the full range takes 200.
    window().mouseDown(139, 194, platform::kButtonLeft);
    window().mouseMoved(139, 184, platform::kButtonLeft);
    window().mouseMoved(139, 174, platform::kButtonLeft);
    window().mouseUp(139, 174, platform::kButtonLeft);
    // A begin, one change for each of the two moves, and an end.
    ASSERT_GE(gRequests.size(), 4u);
    EXPECT_EQ(gRequests.front(), (Request{vst2::audioMasterBeginEdit, 1, 0.0f}));
    EXPECT_EQ(gRequests.back(), (Request{vst2::audioMasterEndEdit, 1, 0.0f}));
    for (std::size_t k = 1; k + 1 < gRequests.size(); ++k)
    {
        EXPECT_EQ(gRequests[k].opcode, vst2::audioMasterAutomate);
        EXPECT_EQ(gRequests[k].index, 1);
    }
    // Linear travel: 20 pixels up is a tenth of the range.
    EXPECT_NEAR(plugin->getParameter(1), before + 0.1f, 0.002f);
    // The entry before the closing end request is the last change, which must be the value the
    // knob was left at.
    EXPECT_FLOAT_EQ(gRequests[gRequests.size() - 2].opt, control("KnobTime")->getValue());
    // Time runs from 0 to 100 %, so a tenth of the range reads 10.00 % because the drag began at
    // 0.
    EXPECT_STREQ(text("EditTime").c_str(), "10.00 %");
}

TEST_F(ProductEditor, ANumberTypedIntoAFieldSetsItsParameterAndShowsInTheFieldsFormat)
{
    click(50, 228);
    ASSERT_TRUE(window().isTextEditOpen());
    // A comma is accepted as the decimal sign, whatever sign the field shows.
    type("12,5");
    EXPECT_FLOAT_EQ(realValue(0), 12.5f);
    EXPECT_EQ(text("EditPreDelay"), "12.50 ms");
    // Normalized over 0 to 250 ms: 12.5 / 250 = 0.05.
    EXPECT_NEAR(control("KnobPreDelay")->getValue(), 0.05f, 1e-6f);
    // Exactly three: typing a number is one complete gesture with a single change, however many
    // keys it took.
    ASSERT_EQ(gRequests.size(), 3u);
    EXPECT_EQ(gRequests[0], (Request{vst2::audioMasterBeginEdit, 0, 0.0f}));
    EXPECT_EQ(gRequests[1].opcode, vst2::audioMasterAutomate);
    EXPECT_NEAR(gRequests[1].opt, 0.05f, 1e-6f);
    EXPECT_EQ(gRequests[2], (Request{vst2::audioMasterEndEdit, 0, 0.0f}));
    click(130, 315); // high damping, -24..0 dB
    type("-3");
    EXPECT_EQ(text("EditHiDamp"), "-3.00 dB");
    click(220, 315);
    type("250");
    EXPECT_EQ(text("EditMix"), "100.00 %"); // clamped to the range
}

TEST_F(ProductEditor, TheFieldsFormatsDoNotDependOnTheProcessLocale)
{
    struct Case
    {
        const char* field;
        float value;
        const char* shown;
    };
    // Values are in the parameter's own unit, not normalized. Fields show two decimals and the
    // unit, knobs and the plot one decimal without it. 25.25 is exact in binary and lies halfway
    // between 25.2 and 25.3; it has to come out as 25.2.
    const Case cases[] = {
        {"EditPreDelay", 12.5f, "12.50 ms"}, {"EditMix", 50.0f, "50.00 %"},
        {"EditHiDamp", -3.0f, "-3.00 dB"},   {"EditLoDamp", 12.0f, "12.00 dB"},
        {"EditTime", 40.0f, "40.00 %"},      {"EditSize", 0.0f, "0.00 %"},
        {"EditDensity", 99.99f, "99.99 %"},  {"KnobMix", 25.25f, "25.2"},
        {"ReverbPlot", 1.0f, "1.0"},
    };
    // Copied into a string because later setlocale calls may overwrite the text the returned
    // pointer refers to.
    const std::string saved = std::setlocale(LC_NUMERIC, nullptr);
    for (const char* locale : {"C", "de_DE.utf8"})
    {
        // A null result means the system lacks this locale; the case is then skipped and not
        // failed.
        if (std::setlocale(LC_NUMERIC, locale) == nullptr)
            continue;
        for (const Case& c : cases)
        {
            char shown[CEditorBasis::kValueTextSize];
            editor->formatValue(c.value, shown, editor->getTagOfName(c.field));
            EXPECT_STREQ(shown, c.shown) << c.field << " " << locale;
        }
        // Typing has to be as independent of the locale as showing: "7,5" is read as 7.5 under
        // both.
        click(50, 228);
        type("7,5");
        EXPECT_EQ(text("EditPreDelay"), "7.50 ms") << locale;
    }
    // The locale belongs to the whole process. The checks above are EXPECTs, which do not leave
    // the test, so this line is reached even when one fails.
    std::setlocale(LC_NUMERIC, saved.c_str());
    char huge[CEditorBasis::kValueTextSize];
    // Written out, the number has 39 digits before the point. The text must still end within the
    // buffer.
    editor->formatValue(3.0e38f, huge, editor->getTagOfName("EditPreDelay"));
    EXPECT_LT(std::strlen(huge), sizeof huge);
}

TEST_F(ProductEditor, TheResetButtonSetsAllSevenParametersToTheirDefaults)
{
    // None of the seven defaults is 0.9 when normalized, so each parameter really has to move.
    for (int i = 0; i < 7; ++i)
        hostSets(i, 0.9f);
    gRequests.clear();
    click(300, 280);
    const COpcodesBasis& table = *plugin->getOpcodes();
    std::vector<Request> automated;
    for (int i = 0; i < 7; ++i)
    {
        // Builds the exact sequence expected: one change for each parameter, in index order, with
        // no begin or end among them.
        automated.push_back({vst2::audioMasterAutomate, i, table.getDefaultNormalized(i)});
        EXPECT_FLOAT_EQ(realValue(i), table.getRecord(i)->defaultValue) << i;
    }
    EXPECT_EQ(gRequests, automated); // a gesture of no parameter reaches no host
    EXPECT_EQ(text("EditPreDelay"), "10.00 ms");
    EXPECT_NEAR(control("KnobMix")->getValue(), 0.5f, 1e-6f);
}

TEST_F(ProductEditor, TheHostsChangesAndProgramChangesMoveTheControls)
{
    hostSets(0, 0.5f);
    EXPECT_FLOAT_EQ(control("KnobPreDelay")->getValue(), 0.5f);
    // Half of the 0 to 250 ms range.
    EXPECT_EQ(text("EditPreDelay"), "125.00 ms");
    for (int program : {6, 8, 0})
    {
        dispatch(vst2::effSetProgram, nullptr, program);
        for (int i = 0; i < 7; ++i)
        {
            EXPECT_FLOAT_EQ(control(kKnobs[i])->getValue(), plugin->getParameter(i)) << i;
            char expected[CEditorBasis::kValueTextSize];
            // The expected text comes from the editor's own formatter, so this checks which value
            // the field shows; the format itself is tested above.
            editor->formatValue(realValue(i), expected, editor->getTagOfName(kFields[i]));
            EXPECT_EQ(text(kFields[i]), expected) << i;
        }
    }
    // Changes that come from the host must not be sent back to it as edits.
    EXPECT_TRUE(gRequests.empty());
}

TEST_F(ProductEditor, OpeningAgainGivesTheSameControlsTagsAndValues)
{
    hostSets(2, 0.25f);
    const std::vector<Shown> before = everything();
    ASSERT_EQ(before.size(), 17u);
    dispatch(vst2::effEditClose);
    // Closing takes the frame and the controls away while the editor object stays, so the calls
    // that follow must manage without them.
    EXPECT_EQ(editor->getFrame(), nullptr);
    EXPECT_EQ(editor->getControl(0), nullptr);
    EXPECT_FALSE(editor->isOpen());
    // The same 0.25 as before, so that the snapshot taken after reopening can equal the first one.
    hostSets(2, 0.25f); // while closed: nothing to move
    dispatch(vst2::effEditIdle);
    vst2::ERect* rect = nullptr;
    // A host may ask for the size with the editor closed.
    dispatch(vst2::effEditGetRect, &rect);
    ASSERT_NE(rect, nullptr);
    EXPECT_EQ(rect->right, 365);
    EXPECT_EQ(rect->bottom, 341);
    ASSERT_EQ(dispatch(vst2::effEditOpen, &parent), 1);
    // Compared without an idle call in between: the controls must hold their values as soon as
    // opening returns.
    EXPECT_EQ(everything(), before);
    ASSERT_EQ(dispatch(vst2::effEditOpen, &parent), 1); // open twice: the first closes
    EXPECT_EQ(everything(), before);
}

TEST_F(ProductEditor, ChangesFromAnotherThreadReachTheControlsAtTheNextIdle)
{
    std::thread automation([this] { hostSets(6, 0.1f); });
    // Joined before anything is read, so the checks do not race with the thread.
    automation.join();
    // The parameter changes at once; only the controls wait for the idle call on the editor's own
    // thread.
    EXPECT_FLOAT_EQ(plugin->getParameter(6), 0.1f);
    EXPECT_NE(control("KnobMix")->getValue(), 0.1f); // not touched from there
    dispatch(vst2::effEditIdle);
    EXPECT_FLOAT_EQ(control("KnobMix")->getValue(), 0.1f);
    EXPECT_EQ(text("EditMix"), "10.00 %");
}

TEST_F(ProductEditor, TheAboutBoxCoversTheEditorUntilTheNextClick)
{
    // Inside the about box's rectangle, {10, 4, 140, 22}.
    click(50, 10);
    CFrame* frame = editor->getFrame();
    auto* about = static_cast<CAboutBox*>(editor->getAboutBox());
    EXPECT_EQ(frame->getModalView(), about->getSplashView());
    auto* reset = static_cast<CVstWButton*>(control("ButtonGlobalReset"));
    EXPECT_FALSE(reset->getNativeButton()->isVisible()); // makes way for the about screen
    // The point lies on the reset button. No request may follow, as the click only dismisses the
    // about screen.
    click(300, 280);
    EXPECT_TRUE(gRequests.empty());
    EXPECT_EQ(frame->getModalView(), nullptr);
    EXPECT_TRUE(reset->getNativeButton()->isVisible());
    click(50, 10);
    click(139, 194); // on a knob: the about screen takes it
    EXPECT_EQ(frame->getModalView(), nullptr);
    EXPECT_TRUE(gRequests.empty());
    // The right button opens nothing, neither on a knob nor on the about box itself.
    click(139, 194, platform::kButtonRight);
    click(50, 10, platform::kButtonRight);
    EXPECT_EQ(frame->getModalView(), nullptr);
}

TEST_F(ProductEditor, TheHostsWheelAndKeysAreLeftToTheHost)
{
    const vst2::int32 wheel = vst2::fourCharCode("stCA");
    const vst2::intptr whee = vst2::fourCharCode("Whee");
    // A result of 0 tells the host that the wheel message was not handled, so the host can use it
    // itself.
    EXPECT_EQ(dispatch(vst2::effVendorSpecific, nullptr, whee, wheel, 1.0f), 0);
    CKeyCode key{'a', 0, 0};
    EXPECT_FALSE(editor->onKeyDown(key));
    // The editor opened by SetUp put the knobs in linear mode, on which the drag test's pixel
    // count rests.
    EXPECT_EQ(VSTGUIEditorInterface::moduleKnobMode(), kLinearMode);
}
