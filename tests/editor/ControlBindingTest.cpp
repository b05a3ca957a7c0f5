// The control factory and the binding of controls to parameters, with small descriptions of
// the tests' own over the module's bitmaps.
#include "controls/CAnimLogKnob.h"
#include "controls/CNumberEdit.h"
#include "controls/CVstWButton.h"
#include "editor/CEditorBasis.h"
#include "params/COpcodesBasis.h"
#include "platform/Messages.h"
#include "platform/headless/HeadlessWindow.h"
#include "toolkit/CFrame.h"
#include "toolkit/CKnob.h"
#include "toolkit/CParamDisplay.h"
#include "toolkit/CSlider.h"
#include "toolkit/CVuMeter.h"
#include "vst2/AudioEffectX.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace
{

// Global because the host callback is a plain function with no pointer to the fixture. The fixture
// empties it for each test.
std::vector<std::string> gHost;

// Logs just the start and end of edits, with the parameter index it was given, and answers 0 to
// every opcode.
std::intptr_t recordingHost(vst2::AEffect*, vst2::int32 opcode, vst2::int32 index, std::intptr_t,
                            void*, float)
{
    if (opcode == vst2::audioMasterBeginEdit)
        gHost.push_back("begin " + std::to_string(index));
    if (opcode == vst2::audioMasterEndEdit)
        gHost.push_back("end " + std::to_string(index));
    return 0;
}

// Bitmaps of the module: 1001 is 365 x 341, 1002 the 49 x 4459 strip of 91 frames, 1003 is
// 42 x 12.
const char* const kDescription = R"(
<parameters>
  <p name="Level" min="0" max="100" step="0" default="25" style="automatable"/>
  <p name="Mode" min="0" max="2" step="1" default="0" style="automatable"/>
  <p name="Gain" min="0" max="1" step="0" default="0.5" nTracks="2" style="automatable"/>
  <p name="Watch" min="0" max="1" step="0" default="0" style="automatable"/>
  <p name="Peak" min="0" max="1" step="0" default="0" style="controlable"/>
</parameters>
<resources>
  <png name="Back" id="1001"/><png name="Strip" id="1002"/><png name="Plate" id="1003"/>
</resources>
<template name="T" background="Back">
  <knob name="LevelKnob" size="10,20,-1,-1" background="Plate" parameter="Level"/>
  <display name="LevelShow" size="60,20,40,12" parameter="Level"/>
  <WinRadioButton name="R0" size="10,40,60,16" parameter="Mode" group="modes" ButtonText="0"/>
  <WinRadioButton name="R1" size="10,56,60,16" parameter="Mode" group="modes" ButtonText="1"/>
  <WinRadioButton name="R2" size="10,72,60,16" parameter="Mode" group="modes" ButtonText="2"/>
  <KNOB name="GainKnob" size="100,60,40,40" parameter="Gain" style="NOMOUSE"/>
  <MeterLED name="PeakMeter" size="200,20,42,12" background="Plate" handle="Plate" parameter="Peak"/>
  <MeterLED name="WatchMeter" size="200,40,42,12" background="Plate" handle="Plate" parameter="Watch"/>
  <edit name="LevelEdit" size="10,100,50,14" parameter="Level" bgColor="SystemColorBack"/>
  <display name="Plain" size="60,100,40,12" fgColor="1,2,3,4" bgColor="5,6,7"/>
  <knobs name="Typo" size="0,0,10,10"/>
  <AnimKnob_Log name="LogStrip" size="150,150,49,49" background="Strip" parameter="Level" base="0"/>
  <HSlider name="Slide" size="10,200,100,20" handle="Plate"/>
  <AboutBox name="NoPicture" size="0,0,5,5"/>
  <MeterLED name="Bare" size="0,0,5,5"/>
  <User name="Mine" size="0,0,5,5" parameter="Level"/>
  <container name="Box" size="250,250,100,80"/>
  <knob_log name="LastKnob" size="300,20,30,30" parameter="Level" base="10" ToolTip="Caf/e"/>
</template>
)";

// An effect that keeps its parameters in the shared table. A change from a control arrives at
// setParameterAutomated, goes on to setParameter, into the table and back to the editor, which
// updates the bound controls.
class BindingEffect : public vst2::AudioEffectX
{
public:
    // One program and six parameters: Level is 0, Mode 1, Gain 2 and 3 for its two tracks, Watch 4
    // and Peak 5.
    explicit BindingEffect(COpcodesBasis& table_)
        : AudioEffectX(&recordingHost, 1, 6), table(table_)
    {
    }
    // The tests own their editors.
    ~BindingEffect() override { setEditor(nullptr); }
    void setParameter(vst2::int32 index, float value) override
    {
        table.setNormalized(index, value);
        // The editor gets the value read back from the table, so the controls show what was stored
        // and not what was asked for.
        if (auto* gui = dynamic_cast<CEditorBasis*>(editor))
            gui->parameterChanged(index, table.peekNormalized(index));
    }
    void setParameterAutomated(vst2::int32 index, float value) override
    {
        // Only this way in is recorded. Tests that call setParameter directly leave the list
        // empty, so an entry means the editor sent the change.
        automated.push_back({index, value});
        setParameter(index, value);
    }
    // A reference, so the table has to outlive the effect.
    COpcodesBasis& table;
    std::vector<std::pair<int, float>> automated;
};

// Opens up protected parts of the editor: it loads a description from a string and lets a test set
// the parameter count.
class TestEditor : public CEditorBasis
{
public:
    TestEditor(vst2::AudioEffectX* effect, COpcodesBasis* table)
        : CEditorBasis(effect, table, nullptr)
    {
        // Matches the six entries of the table. With 0 the editor takes another route, which one
        // test uses on purpose.
        m_nVstParameters = 6;
    }
    void apply(const std::string& text)
    {
        std::istringstream stream(text);
        applyDescription(stream, kLoadAll);
    }
    void setVstParameters(int n) { m_nVstParameters = n; }
};

// Opens an editor on the description above in a headless window and collects the messages it
// raises. Each test starts with the controls built and the host log empty.
class ControlBinding : public ::testing::Test
{
protected:
    void SetUp() override
    {
        gHost.clear();
        // Has to come before open, so that the frame's window is a headless one; window() relies
        // on that in its cast.
        platform::setWindowFactory(&factory);
        // Put in place before the description is applied, so that messages from loading and from
        // building the controls are both caught.
        previousSink =
            platform::setMessageSink([this](const std::string& caption, const std::string& text)
                                     { messages.push_back(caption + ": " + text); });
        editor.apply(kDescription);
        ASSERT_TRUE(editor.open(&parent));
        // Drops whatever opening told the host, so the tests see just the gestures they make.
        gHost.clear();
    }
    void TearDown() override
    {
        // Closed while the factory and the message sink are still in place; both are taken away
        // only afterwards.
        editor.close();
        platform::setMessageSink(previousSink);
        platform::setWindowFactory(nullptr);
    }
    // Goes from name to tag to control. The result is null for a description that made no control,
    // so tests of such names compare it before use.
    CControl* control(const char* name) { return editor.getControl(editor.getTagOfName(name)); }
    // Dereferences at once, so the name must exist in the loaded description.
    const ControlDescription& description(const char* name)
    {
        return *editor.findDescription(name);
    }
    platform::headless::HeadlessWindow& window()
    {
        return static_cast<platform::headless::HeadlessWindow&>(
            *editor.getFrame()->getPlatformWindow());
    }

    platform::headless::HeadlessWindowFactory factory;
    platform::MessageSink previousSink;
    std::vector<std::string> messages;
    // Only its address matters: it stands in for the parent window.
    int parent = 0;
    // The order of the members matters: the effect refers to the table and the editor to both, so
    // they are built in this order and destroyed in reverse.
    COpcodesBasis table{6};
    BindingEffect effect{table};
    TestEditor editor{&effect, &table};
};

} // namespace

TEST_F(ControlBinding, TheFactoryMakesEachTypeWithItsRectangleAndSetUp)
{
    struct Expected
    {
        const char* name;
        const char* kind;
        CRect size;
        bool normalized, meter;
    };
    // The description gives left, top, width and height, the rectangle left, top, right and
    // bottom. LevelKnob takes the 42 x 12 of its background and ends at 52, 32. LevelEdit, 50 x 14
    // at 10, 100, ends at 59, 113 instead of 60, 114.
    const Expected expected[] = {
        {"LevelKnob", "CKnob", {10, 20, 52, 32}, true, false}, // -1: the background's size
        {"LevelShow", "CParamDisplay", {60, 20, 100, 32}, false, false},
        {"R2", "CVstWButton", {10, 72, 70, 88}, true, false},
        {"GainKnob", "CKnob", {100, 60, 140, 100}, true, false}, // type in capitals
        {"PeakMeter", "CVuMeter", {200, 20, 242, 32}, false, true},
        {"LevelEdit", "CNumberEdit", {10, 100, 59, 113}, true, false}, // one pixel smaller
        {"LogStrip", "CLogKnob", {150, 150, 199, 199}, true, false},
        {"Slide", "CHorizontalSlider", {10, 200, 110, 220}, true, false},
        {"LastKnob", "CLogKnob", {300, 20, 330, 50}, true, false},
    };
    for (const Expected& e : expected)
    {
        CControl* c = control(e.name);
        ASSERT_NE(c, nullptr) << e.name;
        EXPECT_TRUE(c->isTypeOf(e.kind)) << e.name;
        EXPECT_EQ(c->getViewSize(), e.size) << e.name;
        // The tag a control carries must lead back to its description, since value changes are
        // looked up by it.
        EXPECT_EQ(c->getTag(), editor.getTagOfName(e.name));
        EXPECT_EQ(description(e.name).normalized != 0, e.normalized) << e.name;
        EXPECT_EQ(description(e.name).meter != 0, e.meter) << e.name;
    }
    // An unknown type, a meter without bitmaps, a user type and a container: none of the four
    // fills a control slot.
    for (const char* none : {"Typo", "Bare", "Mine", "Box"})
        EXPECT_EQ(control(none), nullptr) << none;
    // Just those four are missing, so NoPicture still gets its control even though its bitmap is
    // reported as absent.
    EXPECT_EQ(editor.getControlCount(), editor.getDescriptionCount() - 4);
    // The messages follow the order of the description. The user type and the container raise
    // none.
    EXPECT_EQ(messages, (std::vector<std::string>{"knobs: No standard control found",
                                                  "Assertion: AboutBox has no Bitmap",
                                                  "Assertion: MeterLED has no BackgroundBitmap",
                                                  "Assertion: MeterLED has no HandleBitmap"}));

    EXPECT_FALSE(control("GainKnob")->getMouseEnabled()); // noMouse in capitals
    EXPECT_TRUE(control("LevelKnob")->getMouseEnabled());
    auto* strip = static_cast<CAnimLogKnob*>(control("LogStrip"));
    // The strip is 4459 pixels high, and 4459 / 49 = 91 frames.
    EXPECT_EQ(strip->getNumSubPixmaps(), 91);
    EXPECT_EQ(strip->getHeightOfOneImage(), 49);
    EXPECT_FLOAT_EQ(strip->getLogBase(), 2.0f); // base 0 in the description
    EXPECT_FLOAT_EQ(static_cast<CLogKnob*>(control("LastKnob"))->getLogBase(), 10.0f);
    auto* slider = static_cast<CSlider*>(control("Slide"));
    // The handle travels from the left edge at 10 to 10 + 100 - 42 = 68, where its right side
    // meets the end of the slider.
    EXPECT_EQ(slider->getMinPos(), 10);
    EXPECT_EQ(slider->getMaxPos(), 68); // 100 wide less the 42-pixel handle
    auto* meter = static_cast<CVuMeter*>(control("PeakMeter"));
    EXPECT_EQ(meter->getNbLed(), 12);
    EXPECT_EQ(meter->getStyle(), kVertical);
    EXPECT_TRUE(static_cast<CVstWButton*>(control("R0"))->getShowsCheck());

    auto* edit = static_cast<CNumberEdit*>(control("LevelEdit"));
    EXPECT_EQ(edit->getStyle(), 0x8000);
    // The colour is given by name here, not as numbers.
    EXPECT_EQ(edit->getBackColor(), (CColor{230, 230, 230, 255}));
    // The maximum is in the parameter's units, while the default is normalised: 25 of 0 to 100 is
    // 0.25.
    EXPECT_FLOAT_EQ(edit->getMax(), 100.0f);
    EXPECT_FLOAT_EQ(edit->getDefaultValue(), 0.25f);
    EXPECT_EQ(static_cast<CParamDisplay*>(control("LevelShow"))->getStyle(), 0);
    auto* plain = static_cast<CParamDisplay*>(control("Plain"));
    EXPECT_EQ(plain->getFontColor(), (CColor{1, 2, 3, 4}));
    EXPECT_EQ(plain->getBackColor(), (CColor{5, 6, 7, 255})); // a missing number stays
    // Without an fgColor in the description the text is white.
    EXPECT_EQ(static_cast<CParamDisplay*>(control("LevelShow"))->getFontColor(), kWhiteCColor);
    EXPECT_FLOAT_EQ(control("LevelKnob")->getDefaultValue(), 0.25f);

    // Zero-filled, so the text is terminated whatever length is copied. The accented letter is
    // written as a slash sequence in the description and takes two bytes here.
    char tip[16] = {};
    int32_t size = 0;
    ASSERT_TRUE(control("LastKnob")->getAttribute(kCViewTooltipAttribute, sizeof tip, tip, size));
    EXPECT_STREQ(tip, "Caf\xc3\xa9"); // the ANSI e acute, as UTF-8
}

TEST_F(ControlBinding, NormalisedControlsGetNormalisedValuesAndDisplaysParameterUnits)
{
    // Level runs from 0 to 100, so 0.25 reaches the knobs as 0.25 and the display as 25. The edit
    // field holds the normalised value but writes the units as its text.
    effect.setParameter(0, 0.25f);
    EXPECT_FLOAT_EQ(control("LevelKnob")->getValue(), 0.25f);
    EXPECT_FLOAT_EQ(control("LevelShow")->getValue(), 25.0f);
    EXPECT_FLOAT_EQ(control("LevelEdit")->getValue(), 0.25f);
    EXPECT_STREQ(static_cast<CNumberEdit*>(control("LevelEdit"))->getText(), "25.0");
    EXPECT_NEAR(control("LastKnob")->getValue(), 0.25f, 1e-6f);
    // The new value must also mark the knob for redrawing, or the screen would keep the old
    // picture.
    EXPECT_TRUE(control("LevelKnob")->isDirty());
}

TEST_F(ControlBinding, RadioButtonsOfAGroupShowTheRealValueAndAClickSetsTheirPosition)
{
    // Read afresh on each call, so the same helper serves before and after the click.
    const auto marks = [this]
    {
        return std::vector<float>{control("R0")->getValue(), control("R1")->getValue(),
                                  control("R2")->getValue()};
    };
    EXPECT_EQ(marks(), (std::vector<float>{1, 0, 0}));
    // (20, 80) lies in R2, which covers y 72 to 88.
    window().mouseDown(20, 80, platform::kButtonLeft);
    window().mouseUp(20, 80, platform::kButtonLeft);
    // One click must send one change, though three buttons share the parameter and two of them
    // change their mark.
    ASSERT_EQ(effect.automated.size(), 1u);
    EXPECT_EQ(effect.automated[0].first, 1);
    EXPECT_FLOAT_EQ(effect.automated[0].second, 1.0f); // the position of the real value 2
    EXPECT_FLOAT_EQ(table.peekRealValue(1), 2.0f);
    // The buttons are marked through the round trip by way of the table, and R0 loses its mark
    // without being clicked.
    EXPECT_EQ(marks(), (std::vector<float>{0, 0, 1}));
}

TEST_F(ControlBinding, AControlOfAParameterWithTracksFollowsTheSelectedTrack)
{
    // Entry 3 is the second track of Gain. Writing to the table directly tells no control, so the
    // knob can learn of 0.7 only from setTrack.
    table.setNormalized(3, 0.7f);
    effect.setParameter(2, 0.2f);
    EXPECT_FLOAT_EQ(control("GainKnob")->getValue(), 0.2f);
    editor.setTrack(1);
    EXPECT_FLOAT_EQ(control("GainKnob")->getValue(), 0.7f);
    // Entry 2 is no longer the selected track, so its change must not move the knob; the next one,
    // to entry 3, must.
    effect.setParameter(2, 0.9f);
    EXPECT_FLOAT_EQ(control("GainKnob")->getValue(), 0.7f);
    effect.setParameter(3, 0.4f);
    EXPECT_FLOAT_EQ(control("GainKnob")->getValue(), 0.4f);
    // The way back follows the track as well: the change goes out for index 3.
    editor.valueChanged(control("GainKnob"));
    ASSERT_EQ(effect.automated.size(), 1u);
    EXPECT_EQ(effect.automated[0].first, 3);
    // The argument is the control's tag, and the editor turns it into the index of the parameter.
    editor.beginEdit(editor.getTagOfName("GainKnob"));
    EXPECT_EQ(gHost, (std::vector<std::string>{"begin 3"})); // the bound track, not the tag
}

TEST_F(ControlBinding, MetersAreFedAtIdleForControlableParametersOnly)
{
    // Written past the effect, so nothing notifies the editor and idle has to fetch the values
    // itself.
    table.setRealValue(5, 0.75f);
    table.setRealValue(4, 0.5f);
    editor.idle();
    EXPECT_FLOAT_EQ(control("PeakMeter")->getValue(), 0.75f);
    // Watch is a meter too, but its parameter is automatable and not controlable, so idle leaves
    // it at 0 although the table holds 0.5.
    EXPECT_FLOAT_EQ(control("WatchMeter")->getValue(), 0.0f);
    EXPECT_FALSE(table.isChanged(5)); // read by the meter
    // A second write has to mark the entry as changed again, or idle would miss it after the first
    // read.
    table.setRealValue(5, 0.25f);
    editor.idle();
    EXPECT_FLOAT_EQ(control("PeakMeter")->getValue(), 0.25f);
}

TEST_F(ControlBinding, GesturesReachTheHostOnlyForBoundControls)
{
    // (30, 25) lies in LevelKnob. Without a move the knob keeps its value, so the host sees a
    // gesture but no change is sent.
    window().mouseDown(30, 25, platform::kButtonLeft);
    window().mouseUp(30, 25, platform::kButtonLeft);
    window().mouseDown(20, 210, platform::kButtonLeft); // the slider is bound to nothing
    window().mouseUp(20, 210, platform::kButtonLeft);
    EXPECT_EQ(gHost, (std::vector<std::string>{"begin 0", "end 0"}));
    EXPECT_TRUE(effect.automated.empty());
}

TEST_F(ControlBinding, ADragCutShortByHidingOrANewDescriptionEndsItsGestureOnce)
{
    window().mouseDown(30, 25, platform::kButtonLeft);
    window().mouseMoved(30, 15, platform::kButtonLeft);
    // Hiding takes the knob out of the frame in the middle of a drag, and this has to close the
    // gesture, or the host would go on waiting for its end.
    editor.hideControl(editor.getTagOfName("LevelKnob"));
    editor.showControl(editor.getTagOfName("LevelKnob"));
    // The knob is back under the pointer, but its drag is over; the release must not send a second
    // end.
    window().mouseUp(30, 15, platform::kButtonLeft);
    EXPECT_EQ(gHost, (std::vector<std::string>{"begin 0", "end 0"}));

    gHost.clear();
    window().mouseDown(30, 25, platform::kButtonLeft);
    // The knob being dragged is destroyed here, so the end has to be sent before it goes. The
    // release then meets a new knob that knows nothing of the drag.
    editor.apply(kDescription); // the open window's controls are made anew
    window().mouseUp(30, 25, platform::kButtonLeft);
    EXPECT_EQ(gHost, (std::vector<std::string>{"begin 0", "end 0"}));
}

TEST_F(ControlBinding, ChangesWithoutABoundParameterOrFromTagMinusOneChangeNothing)
{
    editor.valueChanged(control("Slide"));
    editor.valueChanged(nullptr);
    // Built outside the frame with the editor as its listener, to bring in tags no description
    // has: first -1, below the range, then the description count, one past the last.
    CKnob stray(CRect(0, 0, 10, 10), &editor, -1, nullptr, nullptr);
    editor.valueChanged(&stray);
    stray.setTag(editor.getDescriptionCount());
    editor.valueChanged(&stray);
    EXPECT_TRUE(effect.automated.empty());
    EXPECT_TRUE(messages.size() == 4u); // only the factory's
}

TEST_F(ControlBinding, WithoutTheVstParameterCountChangesStillArriveWithAWarning)
{
    // With a count of 0 the change is written to the table without setParameterAutomated, so the
    // value arrives but nothing is recorded.
    editor.setVstParameters(0);
    control("LevelKnob")->setValue(0.5f);
    editor.valueChanged(control("LevelKnob"));
    EXPECT_FLOAT_EQ(table.peekNormalized(0), 0.5f);
    EXPECT_TRUE(effect.automated.empty());
    // The four messages from building the controls plus this warning.
    ASSERT_EQ(messages.size(), 5u);
    EXPECT_EQ(messages.back(), "Warning!: m_nVstParameters not set. \n Please set "
                               "m_nVstParameters = kNumControlsVST in Editor\n or call 20 ;)");
}

TEST_F(ControlBinding, AHiddenControlLeavesTheFrameAndComesBack)
{
    const int tag = editor.getTagOfName("LevelKnob");
    CControl* knob = control("LevelKnob");
    CControl* radio = control("R1");
    editor.hideControl(tag);
    editor.hideControl(editor.getTagOfName("R1"));
    EXPECT_FALSE(editor.getFrame()->isChild(knob));
    // A radio button owns a native control, which has to disappear along with the view.
    EXPECT_FALSE(static_cast<CVstWButton*>(radio)->getNativeButton()->isVisible());
    // Hiding must not cut the binding, or the knob would show an old value when it comes back.
    effect.setParameter(0, 0.5f);
    EXPECT_FLOAT_EQ(knob->getValue(), 0.5f); // still bound
    editor.showControl(tag);
    EXPECT_TRUE(editor.getFrame()->isChild(knob));
    // Showing a control that is already visible must not add it twice; the view count below would
    // reveal it. One radio button is missing and the container is extra, so the two counts come
    // out equal.
    editor.showControl(tag);
    // All but the hidden radio button, and the container.
    EXPECT_EQ(editor.getFrame()->getNbViews(), editor.getControlCount());
    // Closing with a control hidden releases it with the frame.
}

TEST_F(ControlBinding, AContainerShowsInTheFrameWithoutASlotOfItsOwn)
{
    const ControlDescription& box = description("Box");
    EXPECT_EQ(box.container, 1);
    CFrame* frame = editor.getFrame();
    bool found = false;
    // The container has no slot to ask for, so it is looked for among the frame's views by type
    // and rectangle: 250 + 100 and 250 + 80.
    for (int32_t i = 0; i < frame->getNbViews(); ++i)
        found = found || (frame->getView(i)->isTypeOf("CViewContainer") &&
                          frame->getView(i)->getViewSize() == CRect(250, 250, 350, 330));
    EXPECT_TRUE(found);
}

TEST_F(ControlBinding, ANewDescriptionWhileOpenRebuildsTheControls)
{
    // This text has neither parameters nor resources, so Level and Back have to be resolved from
    // the description loaded before.
    editor.apply(R"(<template name="T" background="Back">
        <knob name="Only" size="1,2,30,30" parameter="Level"/></template>)");
    ASSERT_EQ(editor.getDescriptionCount(), 1);
    ASSERT_NE(editor.getControl(0), nullptr);
    EXPECT_EQ(editor.getControl(0)->getViewSize(), CRect(1, 2, 31, 32));
    // A single view proves that the old controls and the container have left the frame.
    EXPECT_EQ(editor.getFrame()->getNbViews(), 1);
    // The rebuilt knob has to show the table's current value without waiting for a change.
    EXPECT_FLOAT_EQ(editor.getControl(0)->getValue(), table.peekNormalized(0));
}

TEST_F(ControlBinding, ANewDescriptionWhileTheAboutScreenIsOpenRebuildsTheControls)
{
    // The about box before a button: taking the controls out removes the button first, and
    // then the open about box tells the editor it closed.
    const std::string withAbout = R"(<template name="T" background="Back">
        <AboutBox name="About" size="0,0,50,20" background="Plate"/>
        <WinButton name="Button" size="100,0,60,20" ButtonText="B"/></template>)";
    editor.apply(withAbout);
    ASSERT_NE(editor.getAboutBox(), nullptr);
    // (5, 5) lies in the about box, and clicking it opens it; a value other than 0 means open.
    window().mouseDown(5, 5, platform::kButtonLeft);
    window().mouseUp(5, 5, platform::kButtonLeft);
    ASSERT_NE(editor.getAboutBox()->getValue(), 0.0f);
    editor.apply(withAbout);
    ASSERT_NE(editor.getAboutBox(), nullptr);
    // The new box starts closed, and no modal view may remain, or it would go on taking the input
    // of the rebuilt controls.
    EXPECT_EQ(editor.getAboutBox()->getValue(), 0.0f);
    EXPECT_EQ(editor.getFrame()->getModalView(), nullptr);
    auto* button = dynamic_cast<CVstWButton*>(control("Button"));
    ASSERT_NE(button, nullptr);
    // The button was removed while the box was open; its successor must be in the frame with its
    // native part showing.
    EXPECT_TRUE(button->getNativeButton()->isVisible());
}

TEST_F(ControlBinding, ADescriptionWhoseTagIsNotItsPlaceIsBuiltWithItsPlace)
{
    // Closed first, so that the altered descriptions are used by a full open and not by a rebuild.
    editor.close();
    editor.apply(kDescription);
    std::vector<ControlDescription> copy(editor.getDescriptions(),
                                         editor.getDescriptions() + editor.getDescriptionCount());
    // Entry 1 is LevelShow, whose tag would be 1. The wrong value must be reported, and the
    // entry's place used instead.
    copy[1].tag = 5;
    editor.setControlDescriptions(copy.data(), static_cast<int>(copy.size()));
    // Leaves just the messages of the next open, so the first one can be checked.
    messages.clear();
    ASSERT_TRUE(editor.open(&parent));
    ASSERT_FALSE(messages.empty());
    EXPECT_EQ(messages.front(), "LevelShow: iControlTag!=i");
    EXPECT_EQ(editor.getControl(1)->getTag(), 1);
}

// Sets up its own window factory and a table of one parameter, because it needs a description with
// a different encoding from the fixture's.
TEST(ControlTooltips, TextsOfADescriptionMarkedUtf8StayAsTheyAre)
{
    platform::headless::HeadlessWindowFactory factory;
    platform::setWindowFactory(&factory);
    COpcodesBasis table(1);
    BindingEffect effect(table);
    TestEditor editor(&effect, &table);
    // The encoding mark tells the editor that the bytes are UTF-8 already, so they must not be
    // converted again. The literal is split before the last e because that letter is a hex digit
    // and would be read as part of the escape.
    editor.apply("<encoding format=\"UTF8\"/>"
                 "<parameters><p name=\"Level\" style=\"automatable\"/></parameters>"
                 "<resources><png name=\"Back\" id=\"1001\"/></resources>"
                 "<template name=\"T\" background=\"Back\">"
                 "<knob name=\"K\" size=\"0,0,20,20\" parameter=\"Level\" "
                 "ToolTip=\"Gr\xc3\xb6\xc3\x9f"
                 "e\"/></template>");
    int parent = 0;
    ASSERT_TRUE(editor.open(&parent));
    char tip[32] = {};
    int32_t size = 0;
    ASSERT_TRUE(editor.getControl(0)->getAttribute(kCViewTooltipAttribute, sizeof tip, tip, size));
    EXPECT_STREQ(tip, "Gr\xc3\xb6\xc3\x9f"
                      "e");
    // As in the fixture, the editor closes before the factory is withdrawn, and both happen while
    // the local factory still exists.
    editor.close();
    platform::setWindowFactory(nullptr);
}
