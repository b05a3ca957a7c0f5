/*
 * Checks drawing by its pixels: shapes, lines, text and bitmaps go into memory the tests own, and
 * single pixels are read back. Canvas joins that memory, its description and a context; reading
 * through it replaces the context, so colours, fonts, clip and offset have to be set again
 * afterwards. An offscreen context is checked by copying it into a Canvas. The last test follows
 * the shared drawing back end, which runs as long as some context or frame holds it.
 */
#include "Pixels.h"
#include "PngBytes.h"

#include "toolkit/CDrawContext.h"
#include "toolkit/CFrame.h"
#include "toolkit/COffscreenContext.h"
#include "toolkit/internal/DrawSession.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using toolkit_test::pixelAt;

namespace
{

constexpr CColor kRed{255, 0, 0, 255};
constexpr CColor kBlue{0, 0, 255, 255};
constexpr CColor kGreen{0, 255, 0, 255};

// Pixels owned by the test, cleared to opaque white, with a context drawing into them.
struct Canvas
{
    // Rows follow each other without padding, w * 4 bytes apart, and the buffer points straight
    // into the vector.
    explicit Canvas(int32_t w = 40, int32_t h = 30)
        : pixels(static_cast<std::size_t>(w * h), 0xffffffff),
          buffer{reinterpret_cast<unsigned char*>(pixels.data()), w, h, w * 4}
    {
        context = std::make_unique<CDrawContext>(buffer);
    }
    // Ends the context before the pixel is read, so its drawing is finished, and makes a new one
    // for what comes next. The coordinates are those of the buffer, so a context's offset has no
    // part in them.
    CColor at(int32_t x, int32_t y)
    {
        // Assigning the new context alone would build it while the old one was still attached to
        // the same pixels.
        context.reset();
        context = std::make_unique<CDrawContext>(buffer);
        return pixelAt(buffer, x, y);
    }
    // Counts the pixels inside r that are not white.
    int inked(const CRect& r)
    {
        int n = 0;
        for (int32_t y = r.top; y < r.bottom; ++y)
            for (int32_t x = r.left; x < r.right; ++x)
                if (!(at(x, y) == kWhiteCColor))
                    ++n;
        return n;
    }
    // Declared first, so it is built before the buffer that points into it and outlives the
    // context that draws into it.
    std::vector<uint32_t> pixels;
    platform::PixelBuffer buffer;
    std::unique_ptr<CDrawContext> context;
};

} // namespace

TEST(DrawContext, FilledRectangleCoversExactlyItsPixels)
{
    Canvas c;
    c.context->setFillColor(kRed);
    c.context->fillRect(CRect(5, 6, 10, 9));
    EXPECT_EQ(c.at(5, 6), kRed);
    EXPECT_EQ(c.at(9, 8), kRed);
    EXPECT_EQ(c.at(10, 8), kWhiteCColor);
    EXPECT_EQ(c.at(9, 9), kWhiteCColor);
    EXPECT_EQ(c.at(4, 6), kWhiteCColor);
    // Columns 5 to 9 by rows 6 to 8 make 5 * 3 = 15 pixels; column 10 and row 9 are outside.
    EXPECT_EQ(c.inked(CRect(0, 0, 40, 30)), 15);
}

TEST(DrawContext, FramedRectangleDrawsItsInnerEdgeOnly)
{
    Canvas c;
    c.context->setFrameColor(kBlue);
    c.context->drawRect(CRect(2, 2, 8, 7));
    EXPECT_EQ(c.at(2, 2), kBlue);
    // The last column is 8 - 1 and the last row 7 - 1, so the outline stays inside the rectangle.
    EXPECT_EQ(c.at(7, 6), kBlue);
    EXPECT_EQ(c.at(5, 2), kBlue);
    EXPECT_EQ(c.at(5, 4), kWhiteCColor);
    EXPECT_EQ(c.at(8, 4), kWhiteCColor);
}

TEST(DrawContext, LinesRunFromPixelToPixelInTheFrameColour)
{
    Canvas c;
    c.context->setFrameColor(kGreen);
    c.context->drawLine(CPoint(3, 10), CPoint(12, 10));
    // Both lines are drawn before the first pixel is read, because reading would discard the frame
    // colour along with the context.
    c.context->moveTo(CPoint(20, 2));
    c.context->lineTo(CPoint(20, 8));
    for (int32_t x = 3; x <= 12; ++x)
        EXPECT_EQ(c.at(x, 10), kGreen) << x;
    // The rows on both sides stay white, so the line is one sharp pixel thick and not spread over
    // two.
    EXPECT_EQ(c.at(7, 9), kWhiteCColor);
    EXPECT_EQ(c.at(7, 11), kWhiteCColor);
    EXPECT_EQ(c.at(20, 5), kGreen);
    EXPECT_EQ(c.at(21, 5), kWhiteCColor);
}

TEST(DrawContext, PolygonIsFilledWithoutOutline)
{
    Canvas c;
    c.context->setFillColor(kRed);
    c.context->setFrameColor(kBlue);
    // The slanted side is the line x + y = 24: (5, 5) lies within it, (20, 20) far beyond it.
    const CPoint triangle[] = {{2, 2}, {22, 2}, {2, 22}};
    c.context->drawPolygon(triangle, 3);
    EXPECT_EQ(c.at(5, 5), kRed);
    EXPECT_EQ(c.at(2, 2), kRed);
    EXPECT_EQ(c.at(20, 20), kWhiteCColor);
    // Blue is set as the frame colour, so an outline would show up as blue pixels.
    int blue = 0;
    for (int32_t y = 0; y < 30; ++y)
        for (int32_t x = 0; x < 40; ++x)
            blue += c.at(x, y) == kBlue ? 1 : 0;
    EXPECT_EQ(blue, 0);
}

TEST(DrawContext, TextIsDrawnInsideItsRectangleInTheFontColour)
{
    Canvas c(120, 30);
    c.context->setFont(CFontDesc("Arial", 14));
    c.context->setFontColor(kRed);
    const CRect box(10, 5, 110, 25);
    c.context->drawString("Hello", box, kLeftText);
    EXPECT_GT(c.inked(box), 40);
    // Nothing may spill into the five rows above the box or the five below it.
    EXPECT_EQ(c.inked(CRect(0, 0, 120, 5)) + c.inked(CRect(0, 25, 120, 30)), 0);
    // The darkest ink is the font colour itself.
    bool pureRed = false;
    for (int32_t y = box.top; y < box.bottom; ++y)
        for (int32_t x = box.left; x < box.right; ++x)
            pureRed = pureRed || c.at(x, y) == kRed;
    EXPECT_TRUE(pureRed);
}

TEST(DrawContext, TextAlignmentPlacesTheInkInTheRectangle)
{
    // Draws the word on a fresh canvas and returns the first and last columns with ink. With no
    // ink the result is {120, -1}, which fails the left and right checks.
    auto inkSpan = [](CHoriTxtAlign align)
    {
        Canvas c(120, 30);
        c.context->setFont(CFontDesc("Arial", 12));
        c.context->drawString("Mix", CRect(0, 0, 120, 30), align);
        int32_t first = 120;
        int32_t last = -1;
        for (int32_t x = 0; x < 120; ++x)
            if (c.inked(CRect(x, 0, x + 1, 30)) > 0)
            {
                first = std::min(first, x);
                // Columns are visited from left to right, so the latest one with ink is the last.
                last = x;
            }
        return std::pair{first, last};
    };
    const auto left = inkSpan(kLeftText);
    const auto centre = inkSpan(kCenterText);
    const auto right = inkSpan(kRightText);
    EXPECT_LT(left.first, 3);
    EXPECT_GT(right.second, 116);
    // The ink need not be exactly symmetrical in its advance width, hence the 3 pixels of leeway
    // around the middle.
    EXPECT_NEAR((centre.first + centre.second) / 2.0, 60.0, 3.0);
}

TEST(DrawContext, TextIsDrawnInTheEditorsFacesOrOneStandingIn)
{
    for (const char* face : {"Arial", "Tahoma", "No Such Face"})
    {
        Canvas c(120, 30);
        c.context->setFont(CFontDesc(face, 12));
        // An unknown face still has to give a usable width, so layout does not collapse when a
        // font is not installed.
        EXPECT_GT(c.context->getStringWidth("Reverb"), 20) << face;
        c.context->drawString("Reverb", CRect(0, 0, 120, 30), kLeftText);
        EXPECT_GT(c.inked(CRect(0, 0, 120, 30)), 30) << face;
    }
}

TEST(DrawContext, TextIsReadAsUtf8)
{
    // Read byte by byte, the two bytes of the umlaut would be two wider characters.
    Canvas c;
    c.context->setFont(CFontDesc("Arial", 14));
    EXPECT_GT(c.context->getStringWidth("A"), 0);
    // The bytes are written as escapes, so the result does not depend on how the source file is
    // encoded.
    EXPECT_EQ(c.context->getStringWidth("\xc3\x84"), c.context->getStringWidth("A"));
}

TEST(DrawContext, ClipRectangleAndOffsetLimitAndMoveDrawing)
{
    Canvas c;
    c.context->setClipRect(CRect(0, 0, 10, 10));
    c.context->setFillColor(kRed);
    // Only the overlap of clip and rectangle is painted, pixels 5 to 9 both ways.
    c.context->fillRect(CRect(5, 5, 15, 15));
    EXPECT_EQ(c.at(7, 7), kRed);
    EXPECT_EQ(c.at(12, 12), kWhiteCColor);

    // Reading the pixels above made a new context, so the colour is set again along with the
    // offset.
    c.context->resetClipRect();
    c.context->setOffset(CPoint(20, 10));
    c.context->setFillColor(kBlue);
    c.context->fillRect(CRect(0, 0, 2, 2));
    EXPECT_EQ(c.at(20, 10), kBlue);
    EXPECT_EQ(c.at(0, 0), kWhiteCColor);
}

TEST(DrawContext, BitmapsBlendByAlphaFromASourceOffset)
{
    // 4 x 2: left half opaque red, right half blue at half alpha.
    std::vector<uint8_t> rgba;
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 4; ++x)
            x < 2 ? rgba.insert(rgba.end(), {255, 0, 0, 255})
                  : rgba.insert(rgba.end(), {0, 0, 255, 128});
    const auto png = testing_png::encodeRgba(4, 2, rgba);
    CBitmap bitmap(png.data(), png.size());

    Canvas c;
    bitmap.draw(c.context.get(), CRect(0, 0, 4, 2));
    EXPECT_EQ(c.at(1, 1), kRed);
    // Red is what the white leaves: 255 * (255 - 128) / 255 = 127. Blue is full in both layers and
    // stays 255. The tolerance allows for rounding.
    EXPECT_NEAR(c.at(3, 0).red, 127, 2); // half blue over white
    EXPECT_EQ(c.at(3, 0).blue, 255);
    EXPECT_EQ(c.at(4, 0), kWhiteCColor);

    // Starting at source column 2 skips the red half, so the first target column is already the
    // blended blue.
    bitmap.draw(c.context.get(), CRect(10, 0, 12, 2), CPoint(2, 0));
    EXPECT_NEAR(c.at(10, 0).green, 127, 2);
    EXPECT_EQ(c.at(12, 0), kWhiteCColor);

    // The extra alpha of 128 halves the opaque red, which lets the same 127 of green through from
    // the white.
    bitmap.drawAlphaBlend(c.context.get(), CRect(20, 0, 22, 2), CPoint(0, 0), 128);
    EXPECT_NEAR(c.at(20, 0).green, 127, 2); // half red over white
    EXPECT_EQ(c.at(20, 0).red, 255);
}

TEST(DrawContext, PngAlphaIsKeptPremultiplied)
{
    // Drawn over transparent black, the pixels are the decoded ones.
    const std::vector<uint8_t> rgba = {255, 0, 0, 128, 0, 255, 0, 255, 0, 0, 255, 0};
    const auto png = testing_png::encodeRgba(3, 1, rgba);
    CBitmap bitmap(png.data(), png.size());
    std::vector<uint32_t> pixels(3, 0);
    const platform::PixelBuffer buffer{reinterpret_cast<unsigned char*>(pixels.data()), 3, 1, 12};
    {
        // The inner scope ends the context before the raw pixels are examined.
        CDrawContext context(buffer);
        bitmap.draw(&context, CRect(0, 0, 3, 1));
    }
    EXPECT_EQ(pixels[0] >> 24, 128u);
    // Red is stored multiplied by its alpha: 255 * 128 / 255 = 128. Alpha is the top byte, then
    // red, green and blue.
    EXPECT_NEAR(static_cast<int>((pixels[0] >> 16) & 0xff), 128, 1);
    EXPECT_EQ(pixels[0] & 0xffff, 0u);
    EXPECT_EQ(pixels[1], 0xff00ff00u);
    // With alpha 0 the blue is multiplied away too, so the whole pixel is zero.
    EXPECT_EQ(pixels[2], 0u);
}

TEST(DrawContext, TransparentDrawingLeavesOutTheTransparentColour)
{
    std::vector<uint8_t> rgba = {255, 0,  255, 255, 0,  255, 0,  255,
                                 10,  20, 30,  255, 10, 20,  30, 255};
    const auto png = testing_png::encodeRgba(2, 2, rgba);
    CBitmap bitmap(png.data(), png.size());
    Canvas c;
    bitmap.draw(c.context.get(), CRect(0, 0, 2, 2));
    EXPECT_EQ(c.at(0, 0), (CColor{255, 0, 255, 255}));
    // No transparent colour has been set yet, and magenta is the one left out.
    bitmap.drawTransparent(c.context.get(), CRect(10, 0, 12, 2));
    EXPECT_EQ(c.at(10, 0), kWhiteCColor);
    EXPECT_EQ(c.at(11, 0), kGreen);
    // The new colour takes the place of magenta, which is drawn again, while the bottom row now
    // disappears.
    bitmap.setTransparentColor(CColor{10, 20, 30, 255});
    bitmap.drawTransparent(c.context.get(), CRect(20, 0, 22, 2));
    EXPECT_EQ(c.at(20, 0), (CColor{255, 0, 255, 255}));
    EXPECT_EQ(c.at(20, 1), kWhiteCColor);
}

TEST(DrawContext, BitmapNeverDrawsPastItsOwnEdge)
{
    CBitmap* bitmap = toolkit_test::solidBitmap(3, 3, kRed);
    Canvas c;
    // From source (1, 1) a 3 x 3 picture has 2 x 2 pixels left, so 4 are painted however large the
    // target is.
    bitmap->draw(c.context.get(), CRect(0, 0, 10, 10), CPoint(1, 1));
    EXPECT_EQ(c.at(1, 1), kRed);
    EXPECT_EQ(c.at(2, 2), kWhiteCColor);
    EXPECT_EQ(c.inked(CRect(0, 0, 40, 30)), 4);
    bitmap->forget();
}

TEST(OffscreenContext, StartsInItsColourAndIsCopiedIntoAnotherContext)
{
    COffscreenContext offscreen(10, 10, kGreen);
    offscreen.setFillColor(kRed);
    offscreen.fillRect(CRect(5, 0, 10, 10));
    Canvas c;
    // Copies out of the offscreen context into the one passed in. Target column x shows source
    // column x - 18, so red begins at 23.
    offscreen.copyFrom(c.context.get(), CRect(20, 10, 28, 14), CPoint(2, 0));
    EXPECT_EQ(c.at(20, 10), kGreen); // source x 2
    EXPECT_EQ(c.at(23, 13), kRed);   // source x 5
    EXPECT_EQ(c.at(28, 10), kWhiteCColor);
    EXPECT_EQ(c.at(20, 14), kWhiteCColor);
}

namespace
{
// Makes no window: a frame without one still holds the drawing back end.
struct NoWindows : platform::WindowFactory
{
    std::unique_ptr<platform::Window> createWindow(void*, int32_t, int32_t) override
    {
        return nullptr;
    }
};
} // namespace

TEST(DrawSession, BackEndRunsWhileAContextOrFrameHoldsIt)
{
    // The back end is shared by the whole process, so this holds only when nothing created earlier
    // still keeps it.
    EXPECT_FALSE(DrawSession::isStarted());
    NoWindows windows;
    auto* frame = new CFrame(CRect(0, 0, 20, 20), nullptr, nullptr, windows);
    EXPECT_TRUE(DrawSession::isStarted());
    {
        // The canvas is a second holder; when it goes, the frame still keeps the back end running.
        Canvas c;
        EXPECT_TRUE(DrawSession::isStarted());
    }
    EXPECT_TRUE(DrawSession::isStarted());
    // Lets go of the last holder, which stops the back end.
    frame->forget();
    EXPECT_FALSE(DrawSession::isStarted());
    // Started again for the next drawing, which then works as before.
    Canvas c;
    EXPECT_TRUE(DrawSession::isStarted());
    c.context->setFillColor(kRed);
    c.context->fillRect(CRect(0, 0, 2, 2));
    EXPECT_EQ(c.at(1, 1), kRed);
}
