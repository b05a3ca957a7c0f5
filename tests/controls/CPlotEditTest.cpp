/*
 * Checks CPlotEdit, a plot whose bar, block and tail are laid out from five values between 0 and 1
 * and whose handles can be dragged to edit three of them. PlotTest places one plot in a headless
 * frame, sends it mouse input in plot coordinates and reads back geometry, pixels and the editor's
 * gesture log. A drag stores the new value, marks it as changed and calls the listener;
 * ParameterEcho then writes the value back through its setter, which clears the mark and moves the
 * handle. Tests that need to see the state before that write-back install a listener that only
 * records. The last test renders the plot over a bitmap from the resources and saves the picture.
 */
#include "controls/CPlotEdit.h"

#include "ToolkitFixture.h"
#include "WhereBitmap.h"

#include "platform/headless/HeadlessWindow.h"
#include "toolkit/CBitmap.h"
#include "toolkit/CFrame.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

namespace
{

using controls_test::where;
using controls_test::whereBitmap;
using toolkit_test::pixelAt;

// The plot's own tag differs from the three handle tags, so a gesture logged under the wrong one
// would show.
constexpr int32_t kPlotTag = 3;
constexpr int32_t kDelayTag = 5;
constexpr int32_t kLevelTag = 7;
constexpr int32_t kDecayTag = 9;

// Expected shades of the drawing: grey for front faces, light for top faces, dark for side faces.
constexpr CColor kGrey{179, 179, 179, 255};
constexpr CColor kLight{198, 198, 198, 255};
constexpr CColor kDark{104, 104, 104, 255};

// The reverb editor's ranges and start values for a plot of w x h pixels.
void configureAsEditor(CPlotEdit& plot)
{
    const int32_t w = plot.getWidth();
    const int32_t h = plot.getHeight();
    // The ranges are in pixels and fractions are cut off. A 200 x 100 plot gets direct time 2 to
    // 20, levels 14 to 80, delay 20 to 40 and decay 40 to 130.
    plot.setDirectTimeRange(2, static_cast<int32_t>(0.1 * w));
    plot.setDirectLevelRange(14, static_cast<int32_t>(0.8 * h));
    plot.setDelayTimeRange(static_cast<int32_t>(0.1 * w), static_cast<int32_t>(0.2 * w));
    plot.setReverbLevelRange(14, static_cast<int32_t>(0.8 * h));
    plot.setDecayTimeRange(static_cast<int32_t>(0.2 * w), static_cast<int32_t>(0.65 * w));
    plot.setDirectTime(0.0f);
    plot.setDirectLevel(1.0f);
    plot.setDelayTime(0.1f);
    plot.setReverbLevel(1.0f);
    plot.setMouseEnabled(true);
    plot.showDirectLevelHandle(false);
    plot.showDirectTimeHandle(false);
    plot.setHandleTags(kDelayTag, kLevelTag, kDecayTag);
}

// The parameters as the editor feeds them: pre-delay, mix, absorption (the inverted length).
void setParameters(CPlotEdit& plot, float preDelay, float mix, float absorption)
{
    plot.setDelayTime(preDelay);
    plot.setReverbLevel(mix);
    // Absorption runs against the decay, so 0.2 becomes a decay value of 0.8.
    plot.setDecayTime(1.0f - absorption);
}

// Hears the plot as the editor does: each changed value goes to its parameter, in the order
// pre-delay, mix, length, and comes straight back through the plot's setter.
class ParameterEcho : public CControlListener
{
public:
    explicit ParameterEcho(std::vector<std::string>& log_) : log(log_) {}
    void valueChanged(CControl* control) override
    {
        // The cast holds only because nothing but a CPlotEdit is ever given this listener.
        auto* plot = static_cast<CPlotEdit*>(control);
        if (plot->isChanged(CPlotEdit::kDelayTime))
        {
            log.push_back("pre-delay");
            // Reading and writing the same value is not idle: the setter clears the changed mark
            // and brings the handle's square up to date.
            plot->setDelayTime(plot->getPlotValue(CPlotEdit::kDelayTime));
        }
        if (plot->isChanged(CPlotEdit::kReverbLevel))
        {
            log.push_back("mix");
            plot->setReverbLevel(plot->getPlotValue(CPlotEdit::kReverbLevel));
        }
        if (plot->isChanged(CPlotEdit::kDecayTime))
        {
            log.push_back("length");
            plot->setDecayTime(plot->getPlotValue(CPlotEdit::kDecayTime));
        }
    }
    std::vector<std::string>& log;
};

CPoint centre(const CRect& r)
{
    return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

// A 200 x 100 plot at (20, 30) of a 240 x 160 frame, both on the same background, set up as
// the editor sets it up, with pre-delay 0.5, mix 0.5 and absorption 0.2.
class PlotTest : public ::testing::Test
{
protected:
    static constexpr int32_t kLeft = 20;
    static constexpr int32_t kTop = 30;

    void SetUp() override
    {
        // The frame and the plot share this bitmap, so a pixel the plot leaves open can be
        // compared with the background at the same frame position.
        CBitmap* background = whereBitmap(240, 160);
        frame = new CFrame(CRect(0, 0, 240, 160), nullptr, &editor, factory);
        ASSERT_TRUE(frame->isOpen());
        frame->setBackground(background);
        plot = new CPlotEdit(CRect(kLeft, kTop, kLeft + 200, kTop + 100), &echo, kPlotTag,
                             background, 3);
        // Frame and plot hold the bitmap from here on; this drops only the reference made by its
        // creation.
        background->forget();
        configureAsEditor(*plot);
        setParameters(*plot, 0.5f, 0.5f, 0.2f);
        frame->addView(plot);
    }
    // Runs before the fixture's members are destroyed, so the editor, listener and factory outlive
    // the frame and the plot that point to them.
    void TearDown() override { frame->forget(); }

    platform::headless::HeadlessWindow& window()
    {
        return static_cast<platform::headless::HeadlessWindow&>(*frame->getPlatformWindow());
    }
    // What the window shows at a point of the plot.
    CColor shown(int32_t x, int32_t y)
    {
        // Lets pending redraws happen first, otherwise the screen could still show the state
        // before the last change.
        frame->idle();
        return pixelAt(window().screen(), kLeft + x, kTop + y);
    }
    // Mouse input at points of the plot.
    void press(CPoint p, int32_t buttons = kLButton)
    {
        window().mouseDown(kLeft + p.x, kTop + p.y, buttons);
    }
    void move(CPoint p, int32_t buttons = kLButton)
    {
        window().mouseMoved(kLeft + p.x, kTop + p.y, buttons);
    }
    void release(CPoint p) { window().mouseUp(kLeft + p.x, kTop + p.y, kLButton); }
    CPoint handleCentre(CPlotEdit::Handle which) { return centre(plot->getHandleRect(which)); }

    // The order matters: echo binds a reference to editor.log, so editor has to be declared before
    // it.
    platform::headless::HeadlessWindowFactory factory;
    toolkit_test::RecordingEditor editor;
    ParameterEcho echo{editor.log};
    CFrame* frame = nullptr;
    CPlotEdit* plot = nullptr;
};

TEST_F(PlotTest, EditorLayoutPlacesTheBlockAndHandles)
{
    // From the values 0, 1, 0.5, 0.5 and 0.8: x2 = 2 + 20 + 0.5 * 20 = 32, y3 = 14 + 0.5 * 66 = 47
    // and x4 = 32 + 40 + 0.8 * 90 = 144. A level of 1 is the smallest y, as y grows downwards.
    EXPECT_EQ(plot->getX0(), 2);
    EXPECT_EQ(plot->getY1(), 14);
    EXPECT_EQ(plot->getX2(), 32);
    EXPECT_EQ(plot->getY3(), 47);
    EXPECT_EQ(plot->getX4(), 144);
    EXPECT_EQ(plot->getHandleRect(CPlotEdit::kDelayHandle), CRect(47, 80, 52, 85));
    EXPECT_EQ(plot->getHandleRect(CPlotEdit::kDecayHandle), CRect(134, 80, 139, 85));
    EXPECT_EQ(plot->getHandleRect(CPlotEdit::kLevelHandle), CRect(29, 45, 34, 50));
    EXPECT_EQ(plot->getHandleRect(CPlotEdit::kDirectLevelHandle), CRect(0, 12, 5, 17));
    EXPECT_EQ(plot->getHandleRect(CPlotEdit::kDirectTimeHandle), CRect(11, 80, 16, 85));
    // The hit area reaches 5 pixels beyond the 5-pixel square on each side, making 15 x 15.
    EXPECT_EQ(plot->getHitArea(CPlotEdit::kDelayHandle), CRect(42, 75, 57, 90));
    EXPECT_EQ(plot->getPlotValue(CPlotEdit::kDecayTime), 0.8f);
}

TEST_F(PlotTest, DrawsShadedBarBlockAndWhiteHandlesOverTheBackground)
{
    struct Case
    {
        int32_t x;
        int32_t y;
        CColor color;
        const char* what;
    };
    // Points are relative to the plot, while where() takes frame coordinates, hence the added
    // kLeft and kTop. The hidden level handle is probed at (1, 13), just outside the bar that
    // starts at (2, 14), so the background shows; the hidden time handle lies over the bar and
    // shows grey.
    const Case cases[] = {
        {5, 60, kGrey, "bar"},
        {13, 10, kLight, "bar's top face"},
        {20, 60, kDark, "bar's side face"},
        {40, 90, kGrey, "block"},
        {55, 42, kLight, "block's top face"},
        {120, 70, kDark, "tail's face"},
        {49, 82, kWhiteCColor, "delay handle"},
        {136, 82, kWhiteCColor, "decay handle"},
        {31, 47, kWhiteCColor, "level handle"},
        {1, 13, where(kLeft + 1, kTop + 13), "hidden direct level handle"},
        {12, 82, kGrey, "hidden direct time handle"},
        {180, 20, where(kLeft + 180, kTop + 20), "background behind the plot"},
        {170, 95, where(kLeft + 170, kTop + 95), "background after the tail"},
        {0, 60, where(kLeft, kTop + 60), "background before the bar"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(shown(c.x, c.y), c.color) << c.what << " at " << c.x << ", " << c.y;
    // Drawing clears the dirty mark, so without a new one the plot would not ask to be drawn
    // again.
    EXPECT_FALSE(plot->isDirty());

    plot->showDirectLevelHandle(true);
    plot->showDirectTimeHandle(true);
    // Requests the repaint that the next shown() carries out.
    plot->setDirty();
    EXPECT_EQ(shown(1, 13), kWhiteCColor);
    EXPECT_EQ(shown(12, 82), kWhiteCColor);
}

TEST_F(PlotTest, StyleWithoutBitZeroDrawsOnlyTheBackground)
{
    auto* bare = new CPlotEdit(plot->getViewSize(), nullptr, kPlotTag, plot->getBackground(),
                               CCurve::kDrawTraceB);
    configureAsEditor(*bare);
    setParameters(*bare, 0.5f, 0.5f, 0.2f);
    // The replacement is built first because it reads the old plot's size and background. Removal
    // can destroy the old plot, so the fixture's pointer is cleared at once.
    frame->removeView(plot);
    plot = nullptr;
    frame->addView(bare);
    EXPECT_EQ(shown(5, 60), where(kLeft + 5, kTop + 60));
    EXPECT_EQ(shown(49, 82), where(kLeft + 49, kTop + 82));
}

TEST_F(PlotTest, ValueSettersClampToTheUnitRange)
{
    struct Setter
    {
        void (*set)(CPlotEdit&, float);
        CPlotEdit::Value value;
    };
    const Setter setters[] = {
        {[](CPlotEdit& p, float v) { p.setDirectTime(v); }, CPlotEdit::kDirectTime},
        {[](CPlotEdit& p, float v) { p.setDirectLevel(v); }, CPlotEdit::kDirectLevel},
        {[](CPlotEdit& p, float v) { p.setDelayTime(v); }, CPlotEdit::kDelayTime},
        {[](CPlotEdit& p, float v) { p.setReverbLevel(v); }, CPlotEdit::kReverbLevel},
        {[](CPlotEdit& p, float v) { p.setDecayTime(v); }, CPlotEdit::kDecayTime},
    };
    // NaN has to be caught on purpose: each ordered comparison with it is false, so a clamp made
    // of simple comparisons can let it through.
    const std::pair<float, float> cases[] = {{1.3f, 1.0f},
                                             {-0.2f, 0.0f},
                                             {0.25f, 0.25f},
                                             {std::numeric_limits<float>::quiet_NaN(), 0.0f}};
    for (const Setter& s : setters)
        for (const auto& [given, stored] : cases)
        {
            s.set(*plot, given);
            EXPECT_EQ(plot->getPlotValue(s.value), stored)
                << "value " << s.value << " set to " << given;
        }
    // An absorption of -0.2 asks for a decay of 1.2, which stops at 1. The delay then ends at 2 +
    // 40 = 42 and the tail 130 pixels further on.
    setParameters(*plot, 1.3f, 1.3f, -0.2f);
    EXPECT_EQ(plot->getX2(), 42);
    EXPECT_EQ(plot->getY3(), 14);
    EXPECT_EQ(plot->getX4(), 42 + 130);
}

TEST_F(PlotTest, HandlesDragToTheEndsOfTheirRanges)
{
    struct Case
    {
        CPlotEdit::Handle handle;
        CPoint to;
        CPlotEdit::Value value;
        float expected;
        int32_t tag;
    };
    const Case cases[] = {
        {CPlotEdit::kDelayHandle, {-400, 82}, CPlotEdit::kDelayTime, 0.0f, kDelayTag},
        {CPlotEdit::kDelayHandle, {600, 82}, CPlotEdit::kDelayTime, 1.0f, kDelayTag},
        {CPlotEdit::kDecayHandle, {-400, 82}, CPlotEdit::kDecayTime, 0.0f, kDecayTag},
        {CPlotEdit::kDecayHandle, {600, 82}, CPlotEdit::kDecayTime, 1.0f, kDecayTag},
        {CPlotEdit::kLevelHandle, {31, -400}, CPlotEdit::kReverbLevel, 1.0f, kLevelTag},
        {CPlotEdit::kLevelHandle, {31, 600}, CPlotEdit::kReverbLevel, 0.0f, kLevelTag},
    };
    for (const Case& c : cases)
    {
        setParameters(*plot, 0.5f, 0.5f, 0.2f);
        editor.log.clear();
        const CPoint start = handleCentre(c.handle);
        press(start);
        EXPECT_EQ(plot->getDraggedHandle(), c.handle);
        move(c.to);
        // Going twice as far past the end must leave the value at the end.
        move(CPoint(c.to.x * 2, c.to.y * 2));
        EXPECT_EQ(plot->getPlotValue(c.value), c.expected) << "handle " << c.handle;
        release(c.to);
        ASSERT_FALSE(editor.log.empty());
        // Only the first and last entries are compared, as the echo's own entries stand between
        // them.
        EXPECT_EQ(editor.log.front(), "editor begin " + std::to_string(c.tag));
        EXPECT_EQ(editor.log.back(), "editor end " + std::to_string(c.tag))
            << "the gesture the press began ends, wherever the release is";
    }
    // The ends in pixels: the delay from the bar's x, the decay from the block's.
    setParameters(*plot, 0.5f, 0.5f, 0.2f);
    // The handle's place is read again before this press and the next, since moving the delay also
    // shifts the block and the decay handle with it.
    press(handleCentre(CPlotEdit::kDelayHandle));
    move({-400, 82});
    EXPECT_EQ(plot->getX2(), 2 + 20);
    release({-400, 82});
    press(handleCentre(CPlotEdit::kDecayHandle));
    move({-400, 82});
    EXPECT_EQ(plot->getX4(), 22 + 40);
    release({-400, 82});
}

TEST_F(PlotTest, TheDraggedSquareStaysUnderThePointer)
{
    struct Case
    {
        CPlotEdit::Handle handle;
        CPoint step;
    };
    // Two steps each stay inside the ranges, because a square stops following at an end. The decay
    // starts 112 pixels from the block's x, and 112 + 2 * 9 reaches its limit of 130 exactly. The
    // steps across the handle's own axis must have no effect.
    const Case cases[] = {
        {CPlotEdit::kDelayHandle, {-3, 0}},  {CPlotEdit::kDelayHandle, {4, 1}},
        {CPlotEdit::kDecayHandle, {-20, 0}}, {CPlotEdit::kDecayHandle, {9, -2}},
        {CPlotEdit::kLevelHandle, {0, -11}}, {CPlotEdit::kLevelHandle, {2, 13}},
    };
    for (const Case& c : cases)
    {
        setParameters(*plot, 0.5f, 0.5f, 0.2f);
        CPoint pointer = handleCentre(c.handle);
        press(pointer);
        // A second step would reveal an offset that builds up from one move to the next.
        for (int i = 0; i < 2; ++i)
        {
            pointer.offset(c.step.x, c.step.y);
            move(pointer);
            const CPoint now = handleCentre(c.handle);
            if (c.handle == CPlotEdit::kLevelHandle)
                EXPECT_EQ(now.y, pointer.y) << "level step " << i;
            else
                EXPECT_EQ(now.x, pointer.x) << "handle " << c.handle << " step " << i;
        }
        release(pointer);
    }
}

TEST_F(PlotTest, DragsChangeOnlyTheirOwnValueAndMarkIt)
{
    toolkit_test::RecordingListener listener{editor.log};
    // Replaces the echo with a listener that writes nothing back, so the changed marks and the old
    // square stay visible.
    plot->setListener(&listener);
    press(handleCentre(CPlotEdit::kLevelHandle));
    move({31, 20});
    EXPECT_EQ(listener.changes, 1);
    EXPECT_TRUE(plot->isChanged(CPlotEdit::kReverbLevel));
    EXPECT_FALSE(plot->isChanged(CPlotEdit::kDelayTime));
    EXPECT_FALSE(plot->isChanged(CPlotEdit::kDecayTime));
    // The block's edge follows the drag at once, from 47 to 20, whereas the handle's square waits
    // for the setter.
    EXPECT_EQ(plot->getY3(), 20);
    EXPECT_EQ(plot->getHandleRect(CPlotEdit::kLevelHandle).top, 45)
        << "the square follows only when the value is written back";
    move({31, 20});
    EXPECT_EQ(listener.changes, 1) << "an unchanged value is not reported";
    EXPECT_EQ(plot->getPlotValue(CPlotEdit::kDelayTime), 0.5f);
    EXPECT_EQ(plot->getPlotValue(CPlotEdit::kDecayTime), 0.8f);
    release({31, 20});

    plot->setReverbLevel(plot->getPlotValue(CPlotEdit::kReverbLevel));
    EXPECT_FALSE(plot->isChanged(CPlotEdit::kReverbLevel)) << "set from outside";
    EXPECT_EQ(plot->getHandleRect(CPlotEdit::kLevelHandle).top, 18);

    press(handleCentre(CPlotEdit::kLevelHandle));
    move({31, 20});
    move({31, -400});
    move({31, -300});
    // Three moves add one change: the first repeats the present level, the second reaches 1 and
    // the third stays there. The mark from the second survives the third, because only the setter
    // clears it.
    EXPECT_EQ(listener.changes, 2);
    EXPECT_TRUE(plot->isChanged(CPlotEdit::kReverbLevel));
    plot->setReverbLevel(plot->getPlotValue(CPlotEdit::kReverbLevel));
    move({31, -200});
    EXPECT_FALSE(plot->isChanged(CPlotEdit::kReverbLevel))
        << "a move that leaves the value as it is marks nothing";
    EXPECT_EQ(listener.changes, 2);
    release({31, -200});
}

TEST_F(PlotTest, EchoedDragsReachTheParametersInOrder)
{
    press(handleCentre(CPlotEdit::kDecayHandle));
    move({100, 82});
    release({100, 82});
    EXPECT_EQ(editor.log, (std::vector<std::string>{"editor begin 9", "length", "editor end 9"}));
    // The pointer goes from 136 to 100, so the tail's end moves by the same 36 pixels, from 144 to
    // 108.
    EXPECT_EQ(plot->getX4(), 108);
    EXPECT_FALSE(plot->isChanged(CPlotEdit::kDecayTime));
}

TEST_F(PlotTest, EveryGestureBegunEndsOnceWithItsOwnTag)
{
    const CPoint level = handleCentre(CPlotEdit::kLevelHandle);
    press(handleCentre(CPlotEdit::kDelayHandle));
    // The window lost the release: the next press ends the open gesture first.
    press(level);
    // Releasing over the decay handle still ends the level's gesture, because the tag belongs to
    // the handle that was pressed. The second release finds no open gesture and adds nothing.
    release(handleCentre(CPlotEdit::kDecayHandle));
    release(level);
    EXPECT_EQ(editor.log, (std::vector<std::string>{"editor begin 5", "editor end 5",
                                                    "editor begin 7", "editor end 7"}));
}

TEST_F(PlotTest, PressOutsideEveryHandleEditsNothing)
{
    // The first point lies on open background, the second on the direct bar away from any handle.
    // Such a press still opens a gesture, but under tag -1.
    const CPoint outside[] = {{150, 20}, {5, 60}};
    for (const CPoint& p : outside)
    {
        editor.log.clear();
        press(p);
        EXPECT_EQ(plot->getDraggedHandle(), CPlotEdit::kNoHandle);
        move({p.x + 30, p.y + 10});
        release({p.x + 30, p.y + 10});
        EXPECT_EQ(editor.log, (std::vector<std::string>{"editor begin -1", "editor end -1"}));
    }
    EXPECT_EQ(plot->getX2(), 32);
    EXPECT_EQ(plot->getY3(), 47);
    EXPECT_EQ(plot->getX4(), 144);
}

TEST_F(PlotTest, DirectBarHandlesAreNeverDragged)
{
    plot->showDirectLevelHandle(true);
    plot->showDirectTimeHandle(true);
    // Even when shown, these two handles give no tag and leave the bar where it was.
    for (CPlotEdit::Handle h : {CPlotEdit::kDirectLevelHandle, CPlotEdit::kDirectTimeHandle})
    {
        editor.log.clear();
        const CPoint p = handleCentre(h);
        press(p);
        move({p.x + 40, p.y - 30});
        release({p.x + 40, p.y - 30});
        EXPECT_EQ(editor.log, (std::vector<std::string>{"editor begin -1", "editor end -1"}));
    }
    EXPECT_EQ(plot->getX0(), 2);
    EXPECT_EQ(plot->getY1(), 14);
}

TEST_F(PlotTest, OnlyALeftPressOnAnEnabledPlotEdits)
{
    const CPoint delay = handleCentre(CPlotEdit::kDelayHandle);
    press(delay, kRButton);
    release(delay);
    plot->setMouseEnabled(false);
    press(delay);
    release(delay);
    EXPECT_TRUE(editor.log.empty());

    plot->setMouseEnabled(true);
    press(delay);
    // The drag is open, but a move that reports no button must not continue it.
    move({delay.x + 5, delay.y}, 0);
    EXPECT_EQ(plot->getX2(), 32) << "a move without the left button";
    release(delay);
}

TEST_F(PlotTest, HandleTagsComeFromTheHitAreas)
{
    struct Case
    {
        CPoint where;
        int32_t tag;
    };
    // Hit areas: delay (42, 75)-(57, 90), decay (129, 75)-(144, 90), level (24, 40)-(39, 55).
    const Case cases[] = {
        {{42, 75}, kDelayTag}, {{56, 89}, kDelayTag},  {{57, 82}, -1},
        {{49, 90}, -1},        {{129, 80}, kDecayTag}, {{143, 89}, kDecayTag},
        {{24, 40}, kLevelTag}, {{38, 54}, kLevelTag},  {{23, 47}, -1},
        {{5, 14}, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(plot->handleTagAt(c.where), c.tag) << c.where.x << ", " << c.where.y;

    // Overlapping areas answer the delay first, then the decay.
    plot->setDecayTimeRange(30, 60);
    // The shortest delay and decay put the block at x = 22 and the tail's end at 22 + 30 = 52,
    // bringing the two hit areas close enough to overlap. The assertion below confirms this before
    // the order is tested.
    setParameters(*plot, 0.0f, 0.0f, 1.0f);
    const CPoint both = centre(plot->getHitArea(CPlotEdit::kDelayHandle));
    ASSERT_TRUE(plot->getHitArea(CPlotEdit::kDecayHandle).pointInside(both));
    EXPECT_EQ(plot->handleTagAt(both), kDelayTag);
}

TEST(CPlotEdit, StartsInTheMiddleOfItsDefaultRanges)
{
    CPlotEdit plot(CRect(0, 0, 200, 100), nullptr, 1, nullptr, 3);
    for (int32_t v = 0; v < CPlotEdit::kNumValues; ++v)
    {
        EXPECT_EQ(plot.getPlotValue(static_cast<CPlotEdit::Value>(v)), 0.5f);
        EXPECT_FALSE(plot.isChanged(static_cast<CPlotEdit::Value>(v)));
    }
    EXPECT_EQ(plot.getX0(), 50);
    EXPECT_EQ(plot.getY1(), 40);
    EXPECT_EQ(plot.getX2(), 100);
    EXPECT_EQ(plot.getY3(), 40);
    EXPECT_EQ(plot.getX4(), 200);
    for (int32_t h = 0; h < CPlotEdit::kNumHandles; ++h)
        EXPECT_TRUE(plot.isHandleShown(static_cast<CPlotEdit::Handle>(h)));
    // Until setHandleTags is called the handle tags are 0, which differs from the -1 of a miss.
    EXPECT_EQ(plot.handleTagAt(centre(plot.getHandleRect(CPlotEdit::kDelayHandle))), 0);
    EXPECT_TRUE(plot.getMouseEnabled());
    EXPECT_TRUE(plot.isTypeOf("CPlotEdit"));
    EXPECT_TRUE(plot.isTypeOf("CCurve"));
    EXPECT_TRUE(plot.isTypeOf("CControl"));
    EXPECT_TRUE(plot.isTypeOf("CView"));

    // Moves one value off its default, so a copy that merely started afresh would have a different
    // x2.
    plot.setDelayTime(0.25f);
    CView* copy = plot.newCopy();
    auto* copied = static_cast<CPlotEdit*>(copy);
    EXPECT_EQ(copied->getX2(), plot.getX2());
    EXPECT_EQ(copied->getHandleRect(CPlotEdit::kDecayHandle),
              plot.getHandleRect(CPlotEdit::kDecayHandle));
    // The copy belongs to the caller and no frame holds it, so it is released here.
    copy->forget();
}

// The plot as the editor shows it, over the product's background, written to the build folder
// for a look.
TEST(CPlotEditPicture, RendersOverTheProductBackground)
{
    platform::headless::HeadlessWindowFactory factory;
    CBitmap* background = new CBitmap(1001);
    ASSERT_TRUE(background->isLoaded());
    // The frame below is given the same width, so another bitmap would not fit the positions used
    // here.
    ASSERT_EQ(background->getWidth(), 365);
    toolkit_test::RecordingEditor editor;
    auto* frame = new CFrame(CRect(0, 0, 365, 341), nullptr, &editor, factory);
    frame->setBackground(background);
    const CRect area(CPoint(10, 26), 345, 124);
    auto* plot = new CPlotEdit(area, nullptr, kPlotTag, background, 3);
    background->forget();
    configureAsEditor(*plot);
    setParameters(*plot, 0.3f, 0.7f, 0.4f);
    auto& window = static_cast<platform::headless::HeadlessWindow&>(*frame->getPlatformWindow());
    // With these ranges the block ends at 2 + 69 + 224 = 295 at most, so 300 is always to the
    // right of it.
    const CPoint behind(area.left + 300, area.top + 10);
    frame->idle();
    // Sampled before the plot is added, so it holds the colour of the background alone.
    const CColor before = pixelAt(window.screen(), behind.x, behind.y);
    frame->addView(plot);
    frame->idle();

    EXPECT_EQ(pixelAt(window.screen(), area.left + plot->getX0() + 5, area.bottom - 5), kGrey)
        << "the bar";
    EXPECT_EQ(pixelAt(window.screen(), behind.x, behind.y), before)
        << "the plot shows the background that lies behind it";
    const std::string path = std::string(LUMO_CONTROLS_PICTURE_DIR) + "/plot.png";
    EXPECT_TRUE(window.writePng(path)) << path;
    // Comes last because the window that the picture is written from belongs to the frame.
    frame->forget();
}

} // namespace
