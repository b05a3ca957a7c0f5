/*
 * Checks how views live inside a frame: drawing on idle, mouse and command routing, modal views,
 * edit gestures, resizing and ownership. ProbeView stands in for a real control and counts what
 * reaches it, so the tests can tell that a view was left alone as well as that it was served.
 * Input goes in at the window or frame, and results are read from the counters, the pixels and the
 * editor's log. The tests at the end work on views and controls without a frame.
 */
#include "ToolkitFixture.h"

#include "toolkit/CDrawContext.h"
#include "toolkit/CViewContainer.h"

using toolkit_test::HeadlessFrameTest;

namespace
{

// A view of one colour that counts its drawings, presses and commands.
class ProbeView : public CView
{
public:
    // The last argument is the command the view accepts. The default of -1 matches no command sent
    // here, so such a view turns all of them down.
    ProbeView(const CRect& size, const CColor& color, int32_t consumes = -1)
        : CView(size), color_(color), consumes_(consumes)
    {
    }
    void draw(CDrawContext* context) override
    {
        ++draws;
        context->setFillColor(color_);
        context->fillRect(size);
        // Without this the view would still be dirty at the next idle and be drawn again, and the
        // drawing counts would mean nothing.
        setDirty(false);
    }
    CMouseEventResult onMouseDown(CPoint& where, const int32_t&) override
    {
        ++presses;
        lastPress = where;
        // Taking the press makes this view the one that gets the moves and the release after it.
        return kMouseEventHandled;
    }
    CMouseEventResult onMouseMoved(CPoint&, const int32_t&) override
    {
        ++moves;
        return kMouseEventHandled;
    }
    CMouseEventResult onMouseUp(CPoint&, const int32_t&) override
    {
        ++releases;
        return kMouseEventHandled;
    }
    int32_t onWindowCommand(const CWindowCommand& command) override
    {
        // Recorded before the answer is given, so a command that is refused still shows that the
        // view was asked.
        commands.push_back(command.identifier);
        return command.identifier == consumes_ ? kCommandHandled : kCommandNotHandled;
    }

    int draws = 0;
    int presses = 0;
    int moves = 0;
    int releases = 0;
    CPoint lastPress;
    std::vector<int32_t> commands;

private:
    CColor color_;
    int32_t consumes_;
};

constexpr CColor kRed{255, 0, 0, 255};
constexpr CColor kBlue{0, 0, 255, 255};
constexpr CColor kGreen{0, 255, 0, 255};

} // namespace

TEST_F(HeadlessFrameTest, FrameShowsItsBackgroundAndViewsAfterIdle)
{
    CBitmap* background = toolkit_test::solidBitmap(200, 100, kGreen);
    frame->setBackground(background);
    background->forget();
    auto* view = new ProbeView(CRect(10, 10, 20, 20), kRed);
    frame->addView(view);
    frame->idle();
    EXPECT_EQ(shown(5, 5), kGreen);
    EXPECT_EQ(shown(15, 15), kRed);
}

TEST_F(HeadlessFrameTest, IdleRedrawsOnlyDirtyViews)
{
    auto* a = new ProbeView(CRect(0, 0, 10, 10), kRed);
    auto* b = new ProbeView(CRect(20, 0, 30, 10), kBlue);
    auto* c = new ProbeView(CRect(40, 0, 50, 10), kGreen);
    for (CView* v : {static_cast<CView*>(a), static_cast<CView*>(b), static_cast<CView*>(c)})
        frame->addView(v);
    frame->idle();
    EXPECT_EQ(a->draws + b->draws + c->draws, 3);

    // Nothing was marked since the last idle, so the total stays at 3.
    frame->idle();
    EXPECT_EQ(a->draws + b->draws + c->draws, 3);

    b->setDirty();
    frame->idle();
    EXPECT_EQ(a->draws, 1);
    EXPECT_EQ(b->draws, 2);
    EXPECT_EQ(c->draws, 1);
}

TEST_F(HeadlessFrameTest, ViewsInAContainerDrawAndTakeTheMouseInItsCoordinates)
{
    // The container sits at (100, 50), so the inner view at (10, 10) appears at (110, 60) in the
    // frame.
    auto* container = new CViewContainer(CRect(100, 50, 200, 100), frame);
    container->setBackgroundColor(kBlue);
    auto* inner = new ProbeView(CRect(10, 10, 20, 20), kRed);
    container->addView(inner);
    frame->addView(container);
    frame->idle();
    EXPECT_EQ(shown(115, 65), kRed);
    EXPECT_EQ(shown(105, 55), kBlue);
    EXPECT_EQ(inner->getFrameRect(), CRect(110, 60, 120, 70));

    press(112, 63);
    EXPECT_EQ(inner->presses, 1);
    // The press arrives in the container's coordinates, 112 - 100 and 63 - 50, and not relative to
    // the inner view's own corner.
    EXPECT_EQ(inner->lastPress, CPoint(12, 13));
    move(113, 63);
    release(113, 63);
    EXPECT_EQ(inner->moves, 1);
    EXPECT_EQ(inner->releases, 1);

    // Marking the inner view alone is enough; idle has to find it through the container.
    inner->setDirty();
    frame->idle();
    EXPECT_EQ(inner->draws, 2);
}

TEST_F(HeadlessFrameTest, ModalViewIsDrawnOnTopAndTakesTheMouseAlone)
{
    auto* under = new ProbeView(CRect(0, 0, 100, 100), kRed);
    frame->addView(under);
    auto* modal = new ProbeView(CRect(50, 0, 150, 100), kBlue);
    auto* other = new ProbeView(CRect(0, 0, 10, 10), kGreen);

    EXPECT_TRUE(frame->setModalView(modal));
    // A modal view that is already set is not replaced; it has to be removed with null first.
    EXPECT_FALSE(frame->setModalView(other));
    EXPECT_EQ(frame->getModalView(), modal);
    // Redraws the view underneath in the same idle. Pixel (60, 50) belongs to both views and must
    // end up in the modal one's colour.
    under->setDirty();
    frame->idle();
    EXPECT_EQ(shown(60, 50), kBlue);
    EXPECT_EQ(shown(40, 50), kRed);

    press(60, 50);
    press(20, 50); // outside the modal view: nobody
    EXPECT_EQ(modal->presses, 1);
    EXPECT_EQ(under->presses, 0);

    // Nothing is marked dirty afterwards, so removing the modal view must itself cause the area to
    // be redrawn.
    EXPECT_TRUE(frame->setModalView(nullptr));
    frame->idle();
    EXPECT_EQ(shown(60, 50), kRed);
    press(60, 50);
    EXPECT_EQ(under->presses, 1);
    // Neither of these was added with addView, so the test still has its references to give back.
    modal->forget();
    other->forget();
}

TEST_F(HeadlessFrameTest, CommandsGoToDirectChildrenWithMouseInputUntilOneConsumesIt)
{
    auto* disabled = new ProbeView(CRect(0, 0, 10, 10), kRed, 5);
    // Turns off mouse input, which also takes the view out of the command chain.
    disabled->setMouseEnabled(false);
    auto* consumer = new ProbeView(CRect(10, 0, 20, 10), kRed, 5);
    auto* after = new ProbeView(CRect(20, 0, 30, 10), kRed, 5);
    auto* container = new CViewContainer(CRect(50, 0, 100, 50), frame);
    auto* nested = new ProbeView(CRect(0, 0, 10, 10), kRed, 7);
    container->addView(nested);
    for (CView* v : {static_cast<CView*>(disabled), static_cast<CView*>(consumer),
                     static_cast<CView*>(after), static_cast<CView*>(container)})
        frame->addView(v);

    // Children are asked in the order they were added: the disabled one is skipped, the consumer
    // takes 5, and the one after it is not asked.
    EXPECT_EQ(frame->onWindowCommand(CWindowCommand{5, 0}), kCommandHandled);
    EXPECT_TRUE(disabled->commands.empty());
    EXPECT_EQ(consumer->commands, std::vector<int32_t>{5});
    EXPECT_TRUE(after->commands.empty());

    // The nested view would accept 7, but the container does not pass commands on, so the frame
    // reports it as not handled.
    EXPECT_EQ(frame->onWindowCommand(CWindowCommand{7, 0}), kCommandNotHandled);
    EXPECT_EQ(after->commands, std::vector<int32_t>{7});
    EXPECT_TRUE(nested->commands.empty());
}

TEST_F(HeadlessFrameTest, EditGesturesReachTheEditorWithTheTag)
{
    auto* control = new CControl(CRect(0, 0, 10, 10), &listener, 4);
    // Outside a frame there is no editor to reach, so just the plain pair is logged; inside one,
    // the editor's pair appears between them.
    control->beginEdit();
    control->endEdit();
    EXPECT_EQ(editor.log, (std::vector<std::string>{"begin 4", "end 4"}));
    editor.log.clear();
    frame->addView(control);
    control->beginEdit();
    control->endEdit();
    EXPECT_EQ(editor.log,
              (std::vector<std::string>{"begin 4", "editor begin 4", "editor end 4", "end 4"}));
}

TEST_F(HeadlessFrameTest, AControlLeavingTheFrameMidGestureEndsItThereOnce)
{
    auto* control = new CControl(CRect(0, 0, 10, 10), &listener, 4);
    frame->addView(control);
    control->beginEdit();
    // Leaving the frame closes the open gesture at once, while the editor can still be told. False
    // keeps the control alive for the calls below.
    frame->removeView(control, false);
    control->endEdit(); // the release that comes after the control left
    frame->addView(control);
    // No gesture is open in the frame any more, so the editor gets no second end. The three plain
    // ends come from the removal and the two endEdit calls.
    control->endEdit();
    EXPECT_EQ(editor.log, (std::vector<std::string>{"begin 4", "editor begin 4", "editor end 4",
                                                    "end 4", "end 4", "end 4"}));
}

TEST_F(HeadlessFrameTest, SetSizeResizesTheWindowAndDrawsItAll)
{
    // Lies beyond the frame's right edge at first and can be seen only after the frame is widened
    // to 300.
    auto* view = new ProbeView(CRect(250, 10, 260, 20), kRed);
    frame->addView(view);
    frame->idle();
    // A width of zero is refused.
    EXPECT_FALSE(frame->setSize(0, 10));
    EXPECT_TRUE(frame->setSize(300, 120));
    EXPECT_EQ(window().width(), 300);
    EXPECT_EQ(frame->getViewSize(), CRect(0, 0, 300, 120));
    frame->idle();
    EXPECT_EQ(shown(255, 15), kRed);
    // The last pixel of the enlarged area shows that the new part is painted as well, in the
    // background colour.
    EXPECT_EQ(shown(299, 119), kBlackCColor);
}

TEST_F(HeadlessFrameTest, KnobModeIsModuleWideUnlessTheEditorSaysOtherwise)
{
    EXPECT_EQ(frame->getKnobMode(), kCircularMode);
    // A static call that names no frame, yet the existing frame reports the new mode straight
    // away.
    VSTGUIEditorInterface::setModuleKnobMode(kLinearMode);
    EXPECT_EQ(frame->getKnobMode(), kLinearMode);
}

TEST_F(HeadlessFrameTest, RemovingWithoutReleaseKeepsTheViewAndRemoveAllReleases)
{
    auto* kept = new ProbeView(CRect(0, 0, 10, 10), kRed);
    frame->addView(kept);
    EXPECT_TRUE(frame->isChild(kept));
    EXPECT_TRUE(kept->isAttached());
    EXPECT_TRUE(frame->removeView(kept, false));
    EXPECT_FALSE(frame->isChild(kept));
    EXPECT_FALSE(kept->isAttached());
    // The frame took over the creator's reference instead of adding one, so after removal without
    // release the count is still 1.
    EXPECT_EQ(kept->getNbReference(), 1);
    // The view is no longer a child, so a second removal reports failure.
    EXPECT_FALSE(frame->removeView(kept, false));

    struct Released : ProbeView
    {
        Released(bool& gone) : ProbeView(CRect(0, 0, 5, 5), kRed), gone_(gone) {}
        ~Released() override { gone_ = true; }
        bool& gone_;
    };
    bool gone = false;
    frame->addView(new Released(gone));
    // Hands the reference back to the frame, so removeAll releases this view as well and it must
    // not be used after that.
    frame->addView(kept);
    frame->removeAll();
    EXPECT_TRUE(gone);
    EXPECT_EQ(frame->getNbViews(), 0);
}

TEST(View, AttributesHoldBytesByIdAndTheTooltipText)
{
    CView view(CRect(0, 0, 10, 10));
    const char tip[] = "Pre-delay";
    EXPECT_TRUE(view.setAttribute(kCViewTooltipAttribute, sizeof tip, tip));
    // The stored size is 10: nine characters and the terminating zero.
    EXPECT_EQ(view.getAttributeSize(kCViewTooltipAttribute), static_cast<int32_t>(sizeof tip));
    char small[4];
    int32_t size = 0;
    // Four bytes cannot hold the text, so the call fails but still reports the 10 bytes needed,
    // and a caller can try again with enough room.
    EXPECT_FALSE(view.getAttribute(kCViewTooltipAttribute, sizeof small, small, size));
    EXPECT_EQ(size, static_cast<int32_t>(sizeof tip));
    char out[32];
    EXPECT_TRUE(view.getAttribute(kCViewTooltipAttribute, sizeof out, out, size));
    EXPECT_STREQ(out, "Pre-delay");
    EXPECT_TRUE(view.removeAttribute(kCViewTooltipAttribute));
    EXPECT_EQ(view.getAttributeSize(kCViewTooltipAttribute), 0);
}

TEST(View, CopyKeepsSettingsButNotTheParent)
{
    CControl control(CRect(1, 2, 3, 4), nullptr, 9);
    control.setMouseEnabled(false);
    control.setTransparency(true);
    control.setValue(0.25f);
    const char tip[] = "x";
    control.setAttribute(kCViewTooltipAttribute, sizeof tip, tip);
    // The copy comes back as a CView pointer with its own reference, which the test gives back at
    // the end.
    CView* copy = control.newCopy();
    auto* c = static_cast<CControl*>(copy);
    EXPECT_EQ(c->getViewSize(), CRect(1, 2, 3, 4));
    EXPECT_FALSE(c->getMouseEnabled());
    EXPECT_TRUE(c->getTransparency());
    EXPECT_EQ(c->getTag(), 9);
    EXPECT_EQ(c->getValue(), 0.25f);
    // The attribute is the letter and its terminating zero.
    EXPECT_EQ(c->getAttributeSize(kCViewTooltipAttribute), 2);
    EXPECT_FALSE(c->isAttached());
    EXPECT_EQ(c->getNbReference(), 1);
    // A class answers to its own name and to that of its base, but not to that of an unrelated
    // control.
    EXPECT_TRUE(c->isTypeOf("CControl"));
    EXPECT_TRUE(c->isTypeOf("CView"));
    EXPECT_FALSE(c->isTypeOf("CKnob"));
    copy->forget();
}

TEST(Control, DirtyWhileTheValueDiffersFromTheOldValueOrWhenMarked)
{
    CControl control(CRect(0, 0, 10, 10));
    // Puts the control into a known state, with the old value level with the current one.
    control.setDirty(false);
    EXPECT_FALSE(control.isDirty());
    control.setValue(0.5f);
    EXPECT_TRUE(control.isDirty());
    // Takes the current value over as the old one, which is why 0.5 is read back below.
    control.setDirty(false);
    EXPECT_FALSE(control.isDirty());
    EXPECT_EQ(control.getOldValue(), 0.5f);
    // Marking by hand makes the old value differ from the current one, so it cannot serve as the
    // previous value afterwards.
    control.setDirty(true);
    EXPECT_TRUE(control.isDirty());
    EXPECT_NE(control.getOldValue(), control.getValue());
}

TEST(Control, BounceValueClampsIntoTheRange)
{
    CControl control(CRect(0, 0, 10, 10));
    control.setMin(-1.0f);
    control.setMax(2.0f);
    // Pairs of a value and its result for the range -1 to 2: -3 rises to the minimum, 5 falls to
    // the maximum, and 0.5 is left as it is.
    const std::pair<float, float> cases[] = {{-3.0f, -1.0f}, {5.0f, 2.0f}, {0.5f, 0.5f}};
    for (const auto& [in, out] : cases)
    {
        control.setValue(in);
        control.bounceValue();
        EXPECT_EQ(control.getValue(), out) << in;
    }
}
