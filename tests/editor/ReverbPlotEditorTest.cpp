// The reverb editor's plot: where the description puts it, how it is set up, the parameters it
// shows and the parameter changes and edit gestures its drags make. In a headless window, with
// the product's own description and with small descriptions of the tests' own.
#include "controls/CPlotEdit.h"
#include "editor/LumoReverbEditor.h"
#include "params/COpcodesBasis.h"
#include "platform/headless/HeadlessWindow.h"
#include "plugin/LumoReverbPlugIn.h"
#include "toolkit/CFrame.h"
#include "toolkit/CTextEdit.h"
#include "vst2/AudioEffectX.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace
{

// What the host hears: edit gestures and automation, as text.
std::vector<std::string> gHost;

// A plain function pointer carries no object, so the log is the global gHost, which the fixtures
// clear. A text holds the kind of request and the parameter index but not the value; values are
// checked through the plug-in or the table. Opcodes not handled here are answered with 0.
std::intptr_t recordingHost(vst2::AEffect*, vst2::int32 opcode, vst2::int32 index, std::intptr_t,
                            void*, float)
{
    if (opcode == vst2::audioMasterVersion)
        return 2400;
    if (opcode == vst2::audioMasterBeginEdit)
        gHost.push_back("begin " + std::to_string(index));
    if (opcode == vst2::audioMasterEndEdit)
        gHost.push_back("end " + std::to_string(index));
    if (opcode == vst2::audioMasterAutomate)
        gHost.push_back("automate " + std::to_string(index));
    return 0;
}

// The same requests with repeated automation of one parameter counted once.
std::vector<std::string> squeezed(const std::vector<std::string>& requests)
{
    std::vector<std::string> out;
    // A text is dropped only when it equals the one kept just before it and starts with
    // "automate". So begin 0, automate 0, automate 0, end 0 becomes begin 0, automate 0, end 0,
    // while a doubled begin or end, or automation of two parameters in turn, stays visible to the
    // tests.
    for (const std::string& r : requests)
        if (out.empty() || out.back() != r || r.rfind("automate", 0) != 0)
            out.push_back(r);
    return out;
}

// A press on a handle's centre, moves to (toX, toY), which lies beyond the end of the handle's
// range, and one pixel further, and the release there; in frame pixels.
void drag(platform::headless::HeadlessWindow& window, const CPlotEdit& plot,
          CPlotEdit::Handle handle, int32_t toX, int32_t toY)
{
    const CRect& square = plot.getHandleRect(handle);
    const CRect& size = plot.getViewSize();
    // Handle squares are relative to the plot, mouse events to the frame, so the plot's corner is
    // added; 2 more pixels reach the centre. Both numbers are taken before the press because the
    // handle moves during the drag.
    const int32_t x = size.left + square.left + 2;
    const int32_t y = size.top + square.top + 2;
    window.mouseDown(x, y, platform::kButtonLeft);
    // The stop halfway makes the drag several moves, as a real one is, so the tests can tell one
    // gesture with repeated automation from one gesture per move.
    window.mouseMoved((x + toX) / 2, (y + toY) / 2, platform::kButtonLeft);
    window.mouseMoved(toX, toY, platform::kButtonLeft);
    // The handle already stands at its limit here, so this move must not change the value again.
    window.mouseMoved(toX + 1, toY + 1, platform::kButtonLeft);
    window.mouseUp(toX + 1, toY + 1, platform::kButtonLeft);
}

class ProductPlot : public ::testing::Test
{
protected:
    void SetUp() override
    {
        gHost.clear();
        // The factory has to be in place before effEditOpen, since opening the editor creates its
        // window through it.
        platform::setWindowFactory(&factory);
        plugin = std::make_unique<LumoReverbPlugIn>(&recordingHost);
        plugin->initialize();
        editor = dynamic_cast<LumoReverbEditor*>(plugin->getEditor());
        ASSERT_NE(editor, nullptr);
        ASSERT_EQ(dispatch(vst2::effEditOpen, &parent), 1);
        // One idle pass runs before the tests look at anything, and the log is cleared last, so
        // that requests made while opening don't count as the test's own. A failed ASSERT in SetUp
        // makes gtest skip the test body but still run TearDown.
        editor->idle();
        ASSERT_NE(editor->getPlot(), nullptr);
        gHost.clear();
    }
    void TearDown() override
    {
        // The plug-in goes first, while the window factory is still set; the raw editor pointer
        // must not be used after this. The knob mode belongs to the whole module, so it is put
        // back for the tests that follow.
        plugin.reset();
        platform::setWindowFactory(nullptr);
        VSTGUIEditorInterface::setModuleKnobMode(kCircularMode);
    }

    std::intptr_t dispatch(vst2::int32 opcode, void* ptr = nullptr, std::intptr_t value = 0)
    {
        vst2::AEffect* e = plugin->getAeffect();
        return e->dispatcher(e, opcode, 0, value, ptr, 0.0f);
    }
    void hostSets(int index, float value)
    {
        // The call goes through the effect's C entry as a host's would. This way in is expected to
        // cause no gesture or automation in return, which the idle test checks with an empty
        // gHost.
        vst2::AEffect* e = plugin->getAeffect();
        e->setParameter(e, index, value);
    }
    platform::headless::HeadlessWindow& window()
    {
        return static_cast<platform::headless::HeadlessWindow&>(
            *editor->getFrame()->getPlatformWindow());
    }
    CPlotEdit& plot() { return *editor->getPlot(); }
    CControl* control(const char* name) { return editor->getControl(editor->getTagOfName(name)); }
    std::string text(const char* name)
    {
        auto* edit = dynamic_cast<CTextEdit*>(control(name));
        // A control that is missing or is not a text field gives an empty string, so a comparison
        // fails instead of crashing the run.
        return edit != nullptr ? edit->getText() : std::string();
    }
    // The plot shows pre-delay, mix and, inverted, absorption as the host has them.
    void expectPlotShowsTheParameters()
    {
        EXPECT_FLOAT_EQ(plot().getPlotValue(CPlotEdit::kDelayTime), plugin->getParameter(0));
        EXPECT_FLOAT_EQ(plot().getPlotValue(CPlotEdit::kReverbLevel), plugin->getParameter(6));
        EXPECT_FLOAT_EQ(plot().getPlotValue(CPlotEdit::kDecayTime), 1.0f - plugin->getParameter(1));
    }

    platform::headless::HeadlessWindowFactory factory;
    int parent = 0;
    std::unique_ptr<LumoReverbPlugIn> plugin;
    LumoReverbEditor* editor = nullptr;
};

} // namespace

TEST_F(ProductPlot, StandsOverItsDescriptionOnTheBackgroundAndShowsTheCurrentProgram)
{
    const int tag = editor->getTagOfName("ReverbPlot");
    EXPECT_EQ(editor->getPlotTag(), tag);
    EXPECT_EQ(editor->getControl(tag), &plot());
    EXPECT_EQ(plot().getTag(), tag);
    EXPECT_TRUE(editor->getFrame()->isChild(&plot()));
    EXPECT_EQ(plot().getViewSize(), CRect(10, 26, 355, 150)); // 345 x 124
    EXPECT_EQ(plot().getBackground(), editor->getBitmaps().get(1001));
    EXPECT_EQ(plot().getStyle(), 3);
    EXPECT_TRUE(plot().getMouseEnabled());
    EXPECT_GT(plot().getAttributeSize(kCViewTooltipAttribute), 1);
    // The direct bar stands still at x 2 from y 14, without handles.
    EXPECT_EQ(plot().getX0(), 2);
    EXPECT_EQ(plot().getY1(), 14);
    EXPECT_FALSE(plot().isHandleShown(CPlotEdit::kDirectLevelHandle));
    EXPECT_FALSE(plot().isHandleShown(CPlotEdit::kDirectTimeHandle));
    // Each draggable handle reports the tag of the knob of its parameter.
    const struct
    {
        CPlotEdit::Handle handle;
        const char* knob;
    } handles[] = {{CPlotEdit::kDelayHandle, "KnobPreDelay"},
                   {CPlotEdit::kLevelHandle, "KnobMix"},
                   {CPlotEdit::kDecayHandle, "KnobTime"}};
    for (const auto& h : handles)
    {
        EXPECT_TRUE(plot().isHandleShown(h.handle)) << h.knob;
        const CRect& square = plot().getHandleRect(h.handle);
        // handleTagAt takes a point relative to the plot, so unlike in drag() the plot's corner is
        // not added.
        EXPECT_EQ(plot().handleTagAt(CPoint(square.left + 2, square.top + 2)),
                  editor->getTagOfName(h.knob))
            << h.knob;
    }
    expectPlotShowsTheParameters();
    // effSetProgram carries the program number in the value argument. Two programs are tried one
    // after the other so that a plot left with an earlier picture shows up as a mismatch.
    for (int program : {6, 9})
    {
        dispatch(vst2::effSetProgram, nullptr, program);
        expectPlotShowsTheParameters();
    }
    // A window opened again has a plot of its own with the same picture.
    const int32_t x4 = plot().getX4();
    dispatch(vst2::effEditClose);
    EXPECT_EQ(editor->getPlot(), nullptr);
    ASSERT_EQ(dispatch(vst2::effEditOpen, &parent), 1);
    ASSERT_NE(editor->getPlot(), nullptr);
    EXPECT_EQ(plot().getX4(), x4);
    expectPlotShowsTheParameters();
}

TEST_F(ProductPlot, FollowsTheHostAndChangesFromOtherThreadsAtTheNextIdle)
{
    hostSets(1, 0.25f);
    // The change comes on the thread that opened the editor, so the plot has it at once, without
    // an idle call. Absorption 0.25 shows as 1 - 0.25 = 0.75.
    EXPECT_FLOAT_EQ(plot().getPlotValue(CPlotEdit::kDecayTime), 0.75f);
    hostSets(0, 0.5f);
    hostSets(6, 0.2f);
    expectPlotShowsTheParameters();
    // Pre-delay moves the block over 34..69 pixels right of the bar at 2, and the tail's end
    // with it.
    const int32_t x4 = plot().getX4();
    // Half of the 35 pixels between 34 and 69 is 17.5, and the half pixel is dropped: 2 + 34 + 17
    // = 53. Full pre-delay gives 2 + 69 = 71, and the tail's end moves by the same 71 - 53 = 18.
    EXPECT_EQ(plot().getX2(), 53);
    hostSets(0, 1.0f);
    EXPECT_EQ(plot().getX2(), 71);
    EXPECT_EQ(plot().getX4() - x4, 18);

    std::thread automation([this] { hostSets(6, 0.9f); });
    // Joining first means the parameter is certainly set when the plot is read, so the old 0.2
    // shows that the change is waiting for the idle call and not that the thread is late.
    automation.join();
    EXPECT_FLOAT_EQ(plot().getPlotValue(CPlotEdit::kReverbLevel), 0.2f); // not touched there
    dispatch(vst2::effEditIdle);
    EXPECT_FLOAT_EQ(plot().getPlotValue(CPlotEdit::kReverbLevel), 0.9f);
    EXPECT_TRUE(gHost.empty());
}

TEST_F(ProductPlot, TheResetButtonReturnsThePlotToTheDefaults)
{
    // The seven parameters are moved away first; otherwise the checks could pass although the
    // click did nothing, because the program shown at the start might already hold the defaults.
    for (int i = 0; i < 7; ++i)
        hostSets(i, 0.9f);
    // This point, in frame pixels, lies on the reset button and below the plot, which ends at y
    // 150. Moving the button in the description means changing it here too.
    window().mouseDown(300, 280, platform::kButtonLeft);
    window().mouseUp(300, 280, platform::kButtonLeft);
    const COpcodesBasis& table = *plugin->getOpcodes();
    EXPECT_FLOAT_EQ(plot().getPlotValue(CPlotEdit::kDelayTime), table.getDefaultNormalized(0));
    EXPECT_FLOAT_EQ(plot().getPlotValue(CPlotEdit::kReverbLevel), table.getDefaultNormalized(6));
    EXPECT_FLOAT_EQ(plot().getPlotValue(CPlotEdit::kDecayTime),
                    1.0f - table.getDefaultNormalized(1));
    expectPlotShowsTheParameters();
}

TEST_F(ProductPlot, DraggingAHandleSetsItsParameterAsAnEditGestureAndMovesItsKnobAndField)
{
    // One drag to one end of a handle's range, with what the parameter, its knob and its text
    // field must then hold. The target is in frame pixels, where the plot covers x 10 to 355 and y
    // 26 to 150.
    struct Case
    {
        CPlotEdit::Handle handle;
        int32_t toX, toY; // far beyond the ends of the handle's range
        int parameter;
        float value;
        const char* knob;
        const char* field;
        const char* shown;
    };
    const Case cases[] = {
        {CPlotEdit::kDelayHandle, 360, 120, 0, 1.0f, "KnobPreDelay", "EditPreDelay", "250.00 ms"},
        {CPlotEdit::kDelayHandle, 0, 120, 0, 0.0f, "KnobPreDelay", "EditPreDelay", "0.00 ms"},
        {CPlotEdit::kLevelHandle, 40, 0, 6, 1.0f, "KnobMix", "EditMix", "100.00 %"},
        {CPlotEdit::kLevelHandle, 40, 300, 6, 0.0f, "KnobMix", "EditMix", "0.00 %"},
        // The tail's left end is the full absorption.
        {CPlotEdit::kDecayHandle, 0, 120, 1, 1.0f, "KnobTime", "EditTime", "100.00 %"},
        {CPlotEdit::kDecayHandle, 360, 120, 1, 0.0f, "KnobTime", "EditTime", "0.00 %"},
    };
    // The start values lie inside the range, so a drag to either end has a change to send, and
    // they are set again before each case so that one case does not depend on the one before.
    const std::pair<int, float> start[] = {{0, 0.3f}, {1, 0.4f}, {6, 0.5f}};
    for (const Case& c : cases)
    {
        for (const auto& [i, v] : start)
            hostSets(i, v);
        gHost.clear();
        drag(window(), plot(), c.handle, c.toX, c.toY);
        const std::string p = std::to_string(c.parameter);
        // The number of automate requests depends on how many moves changed the value, so the log
        // is squeezed. What has to hold is the order: one begin, automation of this parameter
        // alone, one end.
        EXPECT_EQ(squeezed(gHost),
                  (std::vector<std::string>{"begin " + p, "automate " + p, "end " + p}))
            << c.knob << " to " << c.toX << "," << c.toY;
        EXPECT_FLOAT_EQ(plugin->getParameter(c.parameter), c.value) << c.knob;
        EXPECT_FLOAT_EQ(control(c.knob)->getValue(), c.value) << c.knob;
        EXPECT_EQ(text(c.field), c.shown) << c.knob;
        expectPlotShowsTheParameters();
        // The other two stay.
        for (const auto& [i, v] : start)
            if (i != c.parameter)
            {
                // The comparison is with the value handed in, not with one read back, so the
                // tolerance leaves room for small rounding when the parameter is stored.
                EXPECT_NEAR(plugin->getParameter(i), v, 1e-3f) << c.knob << " " << i;
            }
    }
}

TEST_F(ProductPlot, EachDragReachesTheHostOnlyWithTheDraggedParameter)
{
    // Each drag ends with a move beyond its range's end, which changes nothing; the next drag,
    // of another handle, must not send that parameter again.
    drag(window(), plot(), CPlotEdit::kDelayHandle, 360, 120);
    drag(window(), plot(), CPlotEdit::kDecayHandle, 0, 120);
    // Pre-delay and absorption now stand at 1.0 from the first two drags. With the log cleared, an
    // "automate 0" or "automate 1" during the third drag would break the exact match below.
    gHost.clear();
    drag(window(), plot(), CPlotEdit::kLevelHandle, 40, 0);
    EXPECT_EQ(squeezed(gHost), (std::vector<std::string>{"begin 6", "automate 6", "end 6"}));
    EXPECT_FLOAT_EQ(plugin->getParameter(0), 1.0f);
    EXPECT_FLOAT_EQ(plugin->getParameter(1), 1.0f);
    EXPECT_FLOAT_EQ(plugin->getParameter(6), 1.0f);
}

TEST_F(ProductPlot, APressBesideTheHandlesChangesNothingAndReachesNoHost)
{
    const float before[3] = {plugin->getParameter(0), plugin->getParameter(1),
                             plugin->getParameter(6)};
    // The direct bar's hidden handles are not dragged either.
    const CRect& bar = plot().getHandleRect(CPlotEdit::kDirectLevelHandle);
    // The first point is open space at the plot's upper right. The second is the centre of a
    // hidden handle, turned into frame pixels with the plot's corner (10, 26). The 30-pixel move
    // that follows would change a value if a handle had been taken.
    for (const CPoint& at : {CPoint(340, 40), CPoint(10 + bar.left + 2, 26 + bar.top + 2)})
    {
        window().mouseDown(at.x, at.y, platform::kButtonLeft);
        window().mouseMoved(at.x + 30, at.y + 30, platform::kButtonLeft);
        window().mouseUp(at.x + 30, at.y + 30, platform::kButtonLeft);
    }
    EXPECT_TRUE(gHost.empty());
    EXPECT_FLOAT_EQ(plugin->getParameter(0), before[0]);
    EXPECT_FLOAT_EQ(plugin->getParameter(1), before[1]);
    EXPECT_FLOAT_EQ(plugin->getParameter(6), before[2]);
}

namespace
{

// Seven parameters without steps, so that every value comes back as set.
const char* const kParameters = R"(
<parameters>
  <p name="PreDelay" min="0" max="250" step="0" default="10" style="automatable"/>
  <p name="Time" min="0" max="100" step="0" default="40" style="automatable"/>
  <p name="Size" min="0" max="100" step="0" default="50" style="automatable"/>
  <p name="Density" min="0" max="100" step="0" default="80" style="automatable"/>
  <p name="LoDamp" min="-18" max="12" step="0" default="0" style="automatable"/>
  <p name="HiDamp" min="-24" max="0" step="0" default="-6" style="automatable"/>
  <p name="Mix" min="0" max="100" step="0" default="50" style="automatable"/>
</parameters>
<resources><png name="Back" id="1001"/></resources>
<template name="T" background="Back">
)";

// A small effect in place of the product's: it keeps its seven values in the caller's table, which
// must outlive it, and passes each change on to the editor, if one of the right type is set.
class TestEffect : public vst2::AudioEffectX
{
public:
    explicit TestEffect(COpcodesBasis& table_) : AudioEffectX(&recordingHost, 1, 7), table(table_)
    {
    }
    // The tests own their editors.
    ~TestEffect() override { setEditor(nullptr); }
    void setParameter(vst2::int32 index, float value) override
    {
        table.setNormalized(index, value);
        // The editor is given the value read back from the table, not the argument, so the
        // controls show what was actually stored.
        if (auto* gui = dynamic_cast<CEditorBasis*>(editor))
            gui->parameterChanged(index, table.peekNormalized(index));
    }
    // This override notes the index and sets the value but sends the host nothing. With this
    // effect gHost therefore shows gestures alone, and automation is looked up in automated.
    void setParameterAutomated(vst2::int32 index, float value) override
    {
        automated.push_back(index);
        setParameter(index, value);
    }
    COpcodesBasis& table;
    std::vector<int> automated;
};

class TestEditor : public LumoReverbEditor
{
public:
    TestEditor(vst2::AudioEffectX* effect, COpcodesBasis* table)
        : LumoReverbEditor(effect, table, nullptr)
    {
    }
    void apply(const std::string& controls, int flags = kLoadAll)
    {
        // kParameters leaves its template element open, so the controls of a test land inside it
        // and the closing tag is added here.
        std::istringstream stream(kParameters + controls + "</template>");
        applyDescription(stream, flags);
    }
};

class DescribedPlot : public ::testing::Test
{
protected:
    void SetUp() override
    {
        gHost.clear();
        platform::setWindowFactory(&factory);
    }
    void TearDown() override
    {
        editor.close();
        platform::setWindowFactory(nullptr);
        VSTGUIEditorInterface::setModuleKnobMode(kCircularMode);
    }
    void open(const std::string& controls)
    {
        // The description is applied before the window opens, so the controls are built from it. A
        // failed ASSERT here leaves only this helper, not the calling test, which is why tests
        // check the plot pointer before using it.
        editor.apply(controls);
        ASSERT_TRUE(editor.open(&parent));
        gHost.clear();
    }
    platform::headless::HeadlessWindow& window()
    {
        return static_cast<platform::headless::HeadlessWindow&>(
            *editor.getFrame()->getPlatformWindow());
    }
    CControl* control(const char* name) { return editor.getControl(editor.getTagOfName(name)); }

    platform::headless::HeadlessWindowFactory factory;
    int parent = 0;
    // The order of these three matters: the effect refers to the table and the editor points to
    // both. Members are destroyed in reverse, so the editor goes first and the table last.
    COpcodesBasis table{7};
    TestEffect effect{table};
    TestEditor editor{&effect, &table};
};

// The plot between the knobs, its name in other letters.
const char* const kWithPlot = R"(
  <knob name="KnobPreDelay" size="10,200,40,40" parameter="PreDelay"/>
  <User name="reverbPLOT" size="20,30,200,100"/>
  <knob name="KnobMix" size="60,200,40,40" parameter="Mix"/>
  <knob name="KnobTime" size="110,200,40,40" parameter="Time"/>
)";

} // namespace

TEST_F(DescribedPlot, TheDescriptionsRectangleGivesThePlotsSizeAndGeometry)
{
    open(kWithPlot);
    CPlotEdit* plot = editor.getPlot();
    ASSERT_NE(plot, nullptr);
    // A size in the description is left, top, width, height, while CRect takes the right and
    // bottom edges: 20 + 200 = 220 and 30 + 100 = 130.
    EXPECT_EQ(plot->getViewSize(), CRect(20, 30, 220, 130));
    EXPECT_EQ(editor.getControl(1), plot);
    effect.setParameter(0, 0.5f);
    effect.setParameter(6, 0.5f);
    effect.setParameter(1, 0.2f);
    // This plot is 200 wide instead of 345, so pre-delay 0.5 gives another place than in the
    // product. Both agree with a block starting a tenth to a fifth of the width right of x 2: here
    // 2 + 20 + 10 = 32.
    EXPECT_EQ(plot->getX2(), 32);
    EXPECT_EQ(plot->getY3(), 47);
    EXPECT_EQ(plot->getX4(), 144);
    EXPECT_EQ(plot->getHandleRect(CPlotEdit::kDelayHandle).getTopLeft(), CPoint(47, 80));
    EXPECT_EQ(plot->getHandleRect(CPlotEdit::kDecayHandle).getTopLeft(), CPoint(134, 80));
    EXPECT_EQ(plot->getHandleRect(CPlotEdit::kLevelHandle).getTopLeft(), CPoint(29, 45));
    // The knobs after the plot's description are bound as well.
    EXPECT_FLOAT_EQ(control("KnobTime")->getValue(), 0.2f);
    EXPECT_FLOAT_EQ(control("KnobMix")->getValue(), 0.5f);
}

TEST_F(DescribedPlot, AHandleWithoutItsKnobDragsWithoutAGestureForTheHost)
{
    open(R"(
  <knob name="KnobPreDelay" size="10,200,40,40" parameter="PreDelay"/>
  <knob name="KnobTime" size="110,200,40,40" parameter="Time"/>
  <User name="ReverbPlot" size="20,30,200,100"/>
)");
    CPlotEdit* plot = editor.getPlot();
    ASSERT_NE(plot, nullptr);
    drag(window(), *plot, CPlotEdit::kLevelHandle, 60, 0);
    EXPECT_TRUE(gHost.empty());
    // The drag makes three moves but the parameter is sent once, because a move that leaves the
    // value as it was sends nothing. The value arrives although no knob lends the handle its tag;
    // only the begin and end are missing.
    EXPECT_EQ(effect.automated, std::vector<int>{6});
    EXPECT_FLOAT_EQ(table.peekNormalized(6), 1.0f);
    drag(window(), *plot, CPlotEdit::kDelayHandle, 0, 0);
    // KnobPreDelay exists, so this handle has a tag and the gesture reaches the host. No "automate
    // 0" stands between the two because TestEffect keeps automation to itself.
    EXPECT_EQ(gHost, (std::vector<std::string>{"begin 0", "end 0"}));
}

TEST_F(DescribedPlot, WithoutAPlotDescriptionTheEditorOpensWithoutThePlot)
{
    open(R"(
  <knob name="KnobPreDelay" size="10,200,40,40" parameter="PreDelay"/>
  <knob name="KnobMix" size="60,200,40,40" parameter="Mix"/>
)");
    EXPECT_EQ(editor.getPlot(), nullptr);
    EXPECT_EQ(editor.getPlotTag(), -1);
    // The editor must still pass changes to its knobs when there is no plot to update.
    effect.setParameter(6, 0.75f);
    EXPECT_FLOAT_EQ(control("KnobMix")->getValue(), 0.75f);
    // A description with the plot, applied while the window is open, brings it.
    editor.apply(kWithPlot, CEditorBasis::kLoadWindow);
    ASSERT_NE(editor.getPlot(), nullptr);
    EXPECT_TRUE(editor.getFrame()->isChild(editor.getPlot()));
    // The description's default for Mix is 50 of 100, that is 0.5. Seeing 0.75 shows that
    // kLoadWindow rebuilt the controls without resetting the parameters and that the new plot took
    // the current value.
    EXPECT_FLOAT_EQ(editor.getPlot()->getPlotValue(CPlotEdit::kReverbLevel), 0.75f);
}
