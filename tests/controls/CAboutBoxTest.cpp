/*
 * Drives an about box through simulated mouse presses in a frame without a real window. The
 * fixture puts the box and a knob side by side, with the knob where the opened picture will cover
 * it. The tests then compare the frame's modal view, the pixels shown and the calls the listener
 * counted. idle() comes before a pixel check, since the picture on screen is brought up to date
 * there.
 */
#include "ToolkitFixture.h"

#include "controls/CAboutBox.h"
#include "toolkit/CKnob.h"

using toolkit_test::HeadlessFrameTest;

namespace
{

class AboutBoxTest : public HeadlessFrameTest
{
protected:
    void SetUp() override
    {
        // The base fixture comes first because the frame and the listener used below belong to it.
        HeadlessFrameTest::SetUp();
        CBitmap* picture = toolkit_test::solidBitmap(200, 100, kRedCColor);
        // The box covers 10..60 by 10..30, but its picture 0..200 by 0..100. The point (120, 60)
        // therefore lies outside the box, inside the picture and on the knob.
        about = new CAboutBox(CRect(10, 10, 60, 30), &listener, -1, picture, CRect(0, 0, 200, 100));
        // Gives up the fixture's own reference; the picture is still drawn later, so it lives on
        // through the box.
        picture->forget();
        frame->addView(about);
        knob = new CKnob(CRect(100, 40, 140, 80), &listener, 2, nullptr, nullptr);
        frame->addView(knob);
        frame->idle();
    }
    CAboutBox* about = nullptr;
    CKnob* knob = nullptr;
};

} // namespace

TEST_F(AboutBoxTest, AClickShowsThePictureOverTheEditorAndTheNextClickTakesItAway)
{
    // The second round shows that closing leaves the box ready to open again. Two rounds of one
    // opening and one closing make the 4 changes expected below.
    for (int round = 0; round < 2; ++round)
    {
        press(20, 20);
        release(20, 20);
        frame->idle();
        EXPECT_EQ(frame->getModalView(), about->getSplashView());
        EXPECT_EQ(shown(120, 60), kRedCColor);
        press(120, 60); // on the knob's place: the picture takes it
        release(120, 60);
        frame->idle();
        EXPECT_EQ(frame->getModalView(), nullptr);
        EXPECT_NE(shown(120, 60), kRedCColor);
    }
    EXPECT_EQ(listener.changes, 4); // each opening and closing, by tag -1
    // Emptied so that the first entry can come only from the next press; the 2 in it is the knob's
    // tag.
    editor.log.clear();
    press(120, 60);
    release(120, 60);
    EXPECT_EQ(editor.log.front(), "begin 2"); // the controls react again
}

TEST_F(AboutBoxTest, ARightPressAndPressesBesideItDoNothing)
{
    press(20, 20, kRButton);
    press(61, 31); // the edges belong to it, one pixel further does not
    EXPECT_EQ(frame->getModalView(), nullptr);
    EXPECT_TRUE(about->hitTest(CPoint(60, 30), kLButton));
    EXPECT_FALSE(about->hitTest(CPoint(20, 20), kRButton));
    press(20, 20);
    press(20, 20, kRButton); // the open picture keeps it
    EXPECT_EQ(frame->getModalView(), about->getSplashView());
    // While open, the hit area is the picture's: (190, 90) is far outside the box itself.
    EXPECT_TRUE(about->hitTest(CPoint(190, 90), 0));
}

TEST_F(AboutBoxTest, LeavingTheFrameOpenClosesIt)
{
    press(20, 20);
    ASSERT_EQ(frame->getModalView(), about->getSplashView());
    ASSERT_EQ(listener.changes, 1);
    // Removed while its picture is still modal, so the box has to end the modal state itself;
    // otherwise the frame would keep pointing at a view that is going away.
    frame->removeView(about);
    EXPECT_EQ(frame->getModalView(), nullptr);
    EXPECT_EQ(listener.changes, 2) << "the listener hears that it closed";
    frame->idle();
    EXPECT_NE(shown(120, 60), kRedCColor);
}
