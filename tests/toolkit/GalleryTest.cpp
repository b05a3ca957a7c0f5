/*
 * Builds a frame holding many of the toolkit's controls over bitmaps painted in memory, plays
 * mouse and time events into its headless window, and writes the result as a PNG. A picture starts
 * as a function of x and y, which paint turns into RGBA bytes, then PNG bytes, then a CBitmap.
 * Controls take those bitmaps in their constructors, after which the test gives up its own
 * references. Buttons work differently: a view creates a native button in the frame's window and
 * gets its clicks back as window commands, matched by tag.
 */
#include "ToolkitFixture.h"

#include "toolkit/CAnimKnob.h"
#include "toolkit/CKnob.h"
#include "toolkit/CParamDisplay.h"
#include "toolkit/CSlider.h"
#include "toolkit/CSplashScreen.h"
#include "toolkit/CTextEdit.h"
#include "toolkit/CTooltipSupport.h"
#include "toolkit/CVuMeter.h"

#include <cmath>
#include <functional>
#include <memory>
#include <numbers>

namespace
{

using Shader = std::function<CColor(int x, int y)>;

// Calls shade once for each pixel, row by row from the top, the order encodeRgba expects. The
// caller owns the returned reference and must call forget once the bitmap has been handed on.
CBitmap* paint(int width, int height, const Shader& shade)
{
    std::vector<uint8_t> rgba;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
        {
            const CColor c = shade(x, y);
            rgba.insert(rgba.end(), {c.red, c.green, c.blue, c.alpha});
        }
    const auto png = testing_png::encodeRgba(width, height, rgba);
    return new CBitmap(png.data(), png.size());
}

// A knob face: a grey disc with a rim, transparent around it; with an orange arc over the
// first fraction of the 270-degree travel when fraction >= 0.
CColor knobFace(int x, int y, int size, double fraction)
{
    const double c = (size - 1) / 2.0;
    const double dx = x - c;
    // Flipped because y grows downwards in the bitmap, while atan2 below is read as a
    // counter-clockwise angle with y upwards.
    const double dy = c - y;
    const double r = std::hypot(dx, dy);
    const double outer = size / 2.0 - 1.0;
    if (r > outer)
        return {0, 0, 0, 0};
    // A negative fraction skips the 5-pixel ring and leaves a plain face.
    if (fraction >= 0.0 && r > outer - 5.0)
    {
        double deg = std::atan2(dy, dx) * 180.0 / std::numbers::pi;
        // Degrees clockwise from the lower left, where the travel starts. Straight up is 90, so
        // 225 - 90 + 360 = 495, and fmod leaves 135, half of 270. Adding 360 keeps the argument
        // positive, since fmod keeps the sign of a negative one.
        double travel = std::fmod(225.0 - deg + 360.0, 360.0);
        if (travel <= 270.0 && travel <= fraction * 270.0)
            return {255, 150, 30, 255};
        return {70, 70, 76, 255};
    }
    // r is at most outer, 29 for size 60, so the grey runs from about 110 in the middle to 81 at
    // the rim and stays within a byte.
    const auto shade = static_cast<uint8_t>(110 - r);
    return {shade, shade, static_cast<uint8_t>(shade + 8), 255};
}

// A control that owns a window button and answers its own clicks, as native buttons do.
class ButtonView : public CControl
{
public:
    // The frame must already have its platform window, since the button is created there at once.
    // The tag doubles as the button's identifier, which is how onWindowCommand recognises its own
    // clicks.
    ButtonView(CFrame* frame, const CRect& size, int32_t tag, platform::ButtonKind kind,
               const char* caption)
        : CControl(size, nullptr, tag)
    {
        platform::ButtonSetup setup;
        setup.kind = kind;
        setup.caption = caption;
        setup.rect = {size.left, size.top, size.right, size.bottom};
        setup.identifier = tag;
        setup.tooltip = caption;
        button = frame->getPlatformWindow()->createButton(setup);
        button->setFont("Tahoma", kind == platform::ButtonKind::radio ? 13 : 12, 0);
    }
    void draw(CDrawContext*) override { setDirty(false); }
    int32_t onWindowCommand(const CWindowCommand& command) override
    {
        if (command.identifier != tag)
            return kCommandNotHandled;
        // Flips between 0 and 1 on each click, for radio buttons too; nothing here unchecks the
        // neighbouring radio.
        value = value == 0.0f ? 1.0f : 0.0f;
        button->setChecked(value != 0.0f);
        ++clicks;
        return kCommandHandled;
    }
    std::unique_ptr<platform::NativeButton> button;
    int clicks = 0;
};

class GalleryTest : public toolkit_test::HeadlessFrameTest
{
protected:
    // Replaces the base SetUp rather than extending it, because that one would make a 200 x 100
    // frame of its own. The inherited TearDown still releases this one.
    void SetUp() override { frame = new CFrame(CRect(0, 0, 480, 300), nullptr, &editor, factory); }
    CTextEdit* label(const CRect& r, const char* text)
    {
        auto* l = new CTextEdit(r, nullptr, -1, text);
        l->setFont(CFontDesc("Arial", 11));
        l->setFontColor(CColor{220, 220, 230, 255});
        l->setTextTransparency(true);
        l->setMouseEnabled(false);
        frame->addView(l);
        return l;
    }
};

} // namespace

TEST_F(GalleryTest, EveryKindOfControlInOnePicture)
{
    CBitmap* background = paint(480, 300,
                                [](int x, int y)
                                {
                                    return CColor{static_cast<uint8_t>(30 + y / 12),
                                                  static_cast<uint8_t>(34 + y / 12),
                                                  static_cast<uint8_t>(48 + x / 20), 255};
                                });
    frame->setBackground(background);
    background->forget();

    CBitmap* face = paint(60, 60, [](int x, int y) { return knobFace(x, y, 60, -1.0); });
    CBitmap* dot = paint(8, 8,
                         [](int x, int y)
                         {
                             const bool in = std::hypot(x - 3.5, y - 3.5) <= 3.6;
                             return in ? CColor{255, 255, 255, 255} : CColor{0, 0, 0, 0};
                         });
    auto* knob = new CKnob(CRect(20, 30, 80, 90), &listener, 0, face, nullptr);
    knob->setColorHandle(CColor{255, 210, 90, 255});
    knob->setTransparency(true);
    knob->setValue(0.3f);
    frame->addView(knob);
    auto* handleKnob = new CKnob(CRect(100, 30, 160, 90), &listener, 1, face, dot);
    handleKnob->setInsetValue(10);
    handleKnob->setTransparency(true);
    handleKnob->setValue(0.8f);
    frame->addView(handleKnob);
    face->forget();
    dot->forget();

    constexpr int kFrames = 31;
    // y / 40 is the frame and y % 40 the row within it. Row 620 is the top of frame 15, whose arc
    // covers 15 / 30 = 0.5 of the travel. Dividing by 30 rather than 31 lets the last frame show
    // the full arc.
    CBitmap* strip =
        paint(40, 40 * kFrames,
              [](int x, int y) { return knobFace(x, y % 40, 40, (y / 40) / double(kFrames - 1)); });
    auto* anim = new CAnimKnob(CRect(180, 40, 220, 80), &listener, 2, strip);
    anim->setTransparency(true);
    anim->setValue(0.65f);
    frame->addView(anim);
    strip->forget();

    CBitmap* groove =
        paint(130, 14,
              [](int, int y) {
                  return y >= 5 && y <= 8 ? CColor{15, 15, 20, 255} : CColor{0, 0, 0, 0};
              });
    CBitmap* knobH = paint(10, 14, [](int, int) { return CColor{200, 200, 210, 255}; });
    // The slot ends at 150 and the handle is 10 wide, hence the end position 150 - 10 = 140. The
    // vertical slider follows the same sum: 120 - 10 = 110.
    auto* hslider =
        new CHorizontalSlider(CRect(20, 120, 150, 134), &listener, 3, 20, 140, knobH, groove);
    hslider->setTransparency(true);
    hslider->setValue(0.4f);
    frame->addView(hslider);
    CBitmap* grooveV =
        paint(14, 100,
              [](int x, int) {
                  return x >= 5 && x <= 8 ? CColor{15, 15, 20, 255} : CColor{0, 0, 0, 0};
              });
    CBitmap* knobV = paint(14, 10, [](int, int) { return CColor{200, 200, 210, 255}; });
    auto* vslider =
        new CVerticalSlider(CRect(250, 20, 264, 120), &listener, 4, 20, 110, knobV, grooveV);
    vslider->setTransparency(true);
    vslider->setValue(0.7f);
    frame->addView(vslider);
    for (CBitmap* b : {groove, knobH, grooveV, knobV})
        b->forget();

    auto* display = new CParamDisplay(CRect(20, 160, 120, 178));
    display->setFont(CFontDesc("Arial", 11));
    display->setBackColor(CColor{10, 10, 14, 255});
    display->setFontColor(CColor{120, 230, 140, 255});
    // The limit of 256 relies on the display passing a buffer at least that large. The value 12.5
    // becomes "12.50 ms".
    display->setStringConvert([](float v, char* s)
                              { std::snprintf(s, 256, "%.2f ms", static_cast<double>(v)); });
    display->setValue(12.5f);
    frame->addView(display);

    auto* edit = new CTextEdit(CRect(140, 160, 240, 178), &listener, 5, "50.00 %");
    edit->setFont(CFontDesc("Arial", 11));
    edit->setBackColor(CColor{10, 10, 14, 255});
    frame->addView(edit);
    auto* typing = new CTextEdit(CRect(140, 190, 240, 208), &listener, 6, "-3.00 dB");
    typing->setFont(CFontDesc("Arial", 11));
    typing->setBackColor(CColor{10, 10, 14, 255});
    frame->addView(typing);

    // Eight segments of ten rows, eight coloured and two black, which matches the 8 passed to the
    // meter.
    CBitmap* ledsOn = paint(12, 80,
                            [](int, int y) {
                                return y % 10 < 8 ? CColor{60, 240, 90, 255} : CColor{0, 0, 0, 255};
                            });
    CBitmap* ledsOff = paint(12, 80,
                             [](int, int y) {
                                 return y % 10 < 8 ? CColor{20, 60, 30, 255} : CColor{0, 0, 0, 255};
                             });
    auto* meter = new CVuMeter(CRect(290, 30, 302, 110), ledsOn, ledsOff, 8);
    meter->setValue(0.6f);
    frame->addView(meter);
    ledsOn->forget();
    ledsOff->forget();

    CBitmap* about = paint(480, 300, [](int, int) { return CColor{240, 240, 240, 255}; });
    auto* splash =
        new CSplashScreen(CRect(380, 260, 470, 290), &listener, -1, about, CRect(0, 0, 480, 300));
    frame->addView(splash);
    about->forget();

    auto* push =
        new ButtonView(frame, CRect(330, 30, 430, 54), 20, platform::ButtonKind::push, "Reset");
    auto* check = new ButtonView(frame, CRect(330, 64, 450, 82), 21, platform::ButtonKind::checkBox,
                                 "Check box");
    auto* radioOn =
        new ButtonView(frame, CRect(330, 90, 450, 108), 22, platform::ButtonKind::radio, "Radio 1");
    auto* radioOff = new ButtonView(frame, CRect(330, 114, 450, 132), 23,
                                    platform::ButtonKind::radio, "Radio 2");
    for (ButtonView* b : {push, check, radioOn, radioOff})
        frame->addView(b);
    // Sets the button's state directly, without a window command, so the click count of push stays
    // 0 for the check below.
    push->button->setPressed(true);

    label(CRect(20, 92, 80, 106), "CKnob");
    label(CRect(90, 92, 170, 106), "handle bitmap");
    label(CRect(170, 92, 230, 106), "CAnimKnob");
    label(CRect(20, 136, 150, 150), "CHorizontalSlider");
    label(CRect(215, 122, 300, 136), "CVerticalSlider");
    label(CRect(266, 12, 326, 26), "CVuMeter");
    label(CRect(20, 180, 120, 194), "CParamDisplay");
    label(CRect(240, 160, 320, 178), "CTextEdit");
    label(CRect(380, 246, 470, 260), "CSplashScreen");

    auto* support = new CTooltipSupport(frame, 500);
    frame->setTooltipSupport(support);
    support->forget();
    const char tip[] = "Mix: 30 %";
    // sizeof includes the terminating zero, so 10 bytes are stored for 9 characters.
    knob->setAttribute(kCViewTooltipAttribute, sizeof tip, tip);

    // Clicks reach the buttons through the frame's commands.
    frame->idle();
    window().mouseDown(340, 73, kLButton);
    window().mouseUp(340, 73, kLButton);
    window().mouseDown(340, 99, kLButton);
    window().mouseUp(340, 99, kLButton);
    EXPECT_EQ(check->clicks, 1);
    EXPECT_TRUE(check->button->isChecked());
    EXPECT_TRUE(radioOn->button->isChecked());
    EXPECT_EQ(push->clicks + radioOff->clicks, 0);

    // The point lies in typing, so one of the two text fields is open while the other keeps its
    // closed look.
    window().mouseDown(160, 199, kLButton);
    window().mouseUp(160, 199, kLButton);
    ASSERT_TRUE(window().isTextEditOpen());

    // The pointer rests on the first knob, and 600 is past the delay of 500 given to
    // CTooltipSupport.
    window().mouseMoved(50, 50, 0);
    window().advanceTime(600);
    frame->idle();
    EXPECT_EQ(window().tooltipText(), "Mix: 30 %");

    const std::string path = std::string(LUMO_GALLERY_DIR) + "/toolkit-gallery.png";
    ASSERT_TRUE(window().writePng(path)) << path;
    // No view covers (5, 5), so the gradient shows: 30 + 5 / 12 = 30, 34 + 5 / 12 = 34 and 48 + 5
    // / 20 = 48 in whole numbers.
    EXPECT_EQ(toolkit_test::pixelAt(window().screen(), 5, 5), (CColor{30, 34, 48, 255}));
}
