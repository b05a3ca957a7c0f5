/*
 * Draws shapes, text and images with GDI+ into a pixel buffer that the caller owns. A target puts
 * a bitmap over the buffer and a graphics object on the bitmap; where GDI+ refuses either, shapes
 * and text are left undrawn. Rectangles and frames end in fill, lines and polygons in filled
 * outlines, images in paint, and text uses the font that fontFor keeps from the last call. GDI+
 * must be started before a target is made, and targets must be gone before stopDrawing, because
 * GDI+ objects may not outlive its shutdown.
 */
#include "toolkit/internal/DrawTarget.h"

#include "platform/win32/WideText.h"

// windows.h before gdiplus.h, which relies on its types; GDI+'s headers want min and max.
#include <algorithm>
using std::max;
using std::min;
#include <windows.h>

#include <gdiplus.h>

#include <cmath>
#include <string>
#include <vector>

// Drawing with GDI+'s flat interface on a 32-bit premultiplied bitmap over the caller's pixels:
// the format GDI+ calls PARGB is the toolkit's pixel format, so the pixels are drawn in place.
// Pixel centres sit at half-pixel positions, as in the toolkit's coordinates. Lines and frames
// are filled as the shapes they cover, which gives the same pixels with every GDI+ (pens differ
// in where an aliased line lands); fills are aliased, text is antialiased.
namespace
{

namespace gp = Gdiplus;
namespace api = Gdiplus::DllExports;

// Releases each GDI+ object the way its kind is released.
struct Release
{
    // unique_ptr calls its deleter only for a non-null pointer, so these overloads need no null
    // check.
    void operator()(gp::GpGraphics* g) const { api::GdipDeleteGraphics(g); }
    void operator()(gp::GpBitmap* b) const { api::GdipDisposeImage(b); }
    void operator()(gp::GpSolidFill* b) const { api::GdipDeleteBrush(b); }
    void operator()(gp::GpPath* p) const { api::GdipDeletePath(p); }
    void operator()(gp::GpFontFamily* f) const { api::GdipDeleteFontFamily(f); }
    void operator()(gp::GpFont* f) const { api::GdipDeleteFont(f); }
    void operator()(gp::GpStringFormat* f) const { api::GdipDeleteStringFormat(f); }
    void operator()(gp::GpImageAttributes* a) const { api::GdipDisposeImageAttributes(a); }
};
template <class T> using Owned = std::unique_ptr<T, Release>;

// The bitmap over the caller's pixels, drawing them in place; null when GDI+ refuses it.
Owned<gp::GpBitmap> bitmapOver(const platform::PixelBuffer& pixels)
{
    // Starts null, so that a failed call gives an empty owner, which callers test before drawing.
    gp::GpBitmap* bitmap = nullptr;
    api::GdipCreateBitmapFromScan0(pixels.width, pixels.height, pixels.stride,
                                   PixelFormat32bppPARGB, pixels.data, &bitmap);
    return Owned<gp::GpBitmap>(bitmap);
}

Owned<gp::GpSolidFill> brushOf(const CColor& c)
{
    gp::GpSolidFill* brush = nullptr;
    // The colour goes in with straight alpha; GDI+ premultiplies it when it writes to the bitmap.
    api::GdipCreateSolidFill(gp::Color::MakeARGB(c.alpha, c.red, c.green, c.blue), &brush);
    return Owned<gp::GpSolidFill>(brush);
}

using platform::win32::toWide;

// The four corners of what a line of that width covers from pixel centre to pixel centre,
// with square ends: the segment grown by half the width on every side. Always in the same turning
// sense, so that several of them fill as one shape.
std::vector<gp::PointF> lineShape(const CPoint& from, const CPoint& to, int32_t width)
{
    // For a line from (2, 3) to (5, 3) of width 1, the centres are (2.5, 3.5) and (5.5, 3.5), the
    // vector along is (0.5, 0) and the one across (0, 0.5). The corners come out as (2, 4), (6,
    // 4), (6, 3) and (2, 3), which is pixels 2 to 5 of row 3.
    const double half = width / 2.0;
    const double x0 = from.x + 0.5;
    const double y0 = from.y + 0.5;
    const double x1 = to.x + 0.5;
    const double y1 = to.y + 0.5;
    const double length = std::hypot(x1 - x0, y1 - y0);
    // Along the line and across it, half a width long; a point is a square.
    const double ax = length > 0.0 ? (x1 - x0) / length * half : half;
    const double ay = length > 0.0 ? (y1 - y0) / length * half : 0.0;
    // The vector along the line, turned by a quarter. As it turns with the line, the corner order
    // below keeps its sense whatever the direction.
    const double nx = -ay;
    const double ny = ax;
    auto point = [](double x, double y)
    { return gp::PointF(static_cast<gp::REAL>(x), static_cast<gp::REAL>(y)); };
    return {point(x0 - ax + nx, y0 - ay + ny), point(x1 + ax + nx, y1 + ay + ny),
            point(x1 + ax - nx, y1 + ay - ny), point(x0 - ax - nx, y0 - ay - ny)};
}

// A font and what placing its text needs. The face is the one GDI picks for the name, so that
// a name that is not installed is drawn in the face that stands in for it.
struct TextFont
{
    explicit TextFont(const CFontDesc& d) : desc(d)
    {
        const bool bold = (d.getStyle() & CFontDesc::kBoldFace) != 0;
        const bool italic = (d.getStyle() & CFontDesc::kItalicFace) != 0;
        const int32_t size = d.getSize() > 0 ? d.getSize() : 1;
        gp::GpFontFamily* f = nullptr;
        api::GdipCreateFontFamilyFromName(installedFace(d.getName(), size, bold, italic).c_str(),
                                          nullptr, &f);
        family.reset(f);
        // Without a family the font stays null and the metrics zero; drawText then draws nothing
        // and advance answers 0.
        if (!family)
            return;
        style = (bold ? gp::FontStyleBold : 0) | (italic ? gp::FontStyleItalic : 0);
        gp::GpFont* created = nullptr;
        // In pixel units the size is the em height in pixels, whatever the resolution of the
        // bitmap.
        api::GdipCreateFont(family.get(), static_cast<gp::REAL>(size), style, gp::UnitPixel,
                            &created);
        font.reset(created);
        UINT16 em = 0;
        UINT16 up = 0;
        UINT16 down = 0;
        api::GdipGetEmHeight(family.get(), style, &em);
        api::GdipGetCellAscent(family.get(), style, &up);
        api::GdipGetCellDescent(family.get(), style, &down);
        // The metrics come in the font's design units and are scaled to pixels: size 20, em 2000,
        // ascent 1800 and descent 400 give 18 and 4. em stays 0 when the query fails, and the test
        // keeps that out of the division.
        if (em > 0)
        {
            ascent = size * static_cast<double>(up) / em;
            descent = size * static_cast<double>(down) / em;
        }
    }

    static std::wstring installedFace(const std::string& name, int32_t size, bool bold, bool italic)
    {
        // GDI settles on a real face when a font is selected into a device context, and
        // GetTextFaceW then names it. GDI+ has no such substitution when it looks up a family by
        // name. Nothing is drawn, so a memory context is enough.
        const std::wstring wanted = toWide(name);
        HDC dc = CreateCompatibleDC(nullptr);
        // A negative height asks for the em height, not the cell height, which matches the size
        // given to GDI+.
        HFONT font = CreateFontW(-size, 0, 0, 0, bold ? FW_BOLD : FW_NORMAL, italic, FALSE, FALSE,
                                 DEFAULT_CHARSET, OUT_TT_PRECIS, CLIP_DEFAULT_PRECIS,
                                 DEFAULT_QUALITY, DEFAULT_PITCH, wanted.c_str());
        WCHAR face[LF_FACESIZE] = {};
        if (dc != nullptr && font != nullptr)
        {
            HGDIOBJ old = SelectObject(dc, font);
            GetTextFaceW(dc, LF_FACESIZE, face);
            // A font must not be deleted while it is selected, so the former one goes back first.
            SelectObject(dc, old);
        }
        if (font != nullptr)
            DeleteObject(font);
        if (dc != nullptr)
            DeleteDC(dc);
        // The buffer starts as zeros, so an empty name means that GDI gave no answer; the
        // requested name is then tried as it is.
        return face[0] != 0 ? std::wstring(face) : wanted;
    }

    // The description this font was made from, which fontFor compares to decide whether it can be
    // used again.
    CFontDesc desc;
    // Declared before font, so that it is released after the font made from it.
    Owned<gp::GpFontFamily> family;
    Owned<gp::GpFont> font;
    INT style = gp::FontStyleRegular;
    double ascent = 0.0;
    double descent = 0.0;
};

class GdiplusDrawTarget : public DrawTarget
{
public:
    explicit GdiplusDrawTarget(const platform::PixelBuffer& pixels) : bitmap_(bitmapOver(pixels))
    {
        gp::GpGraphics* g = nullptr;
        if (bitmap_)
            api::GdipGetImageGraphicsContext(bitmap_.get(), &g);
        graphics_.reset(g);
        if (!graphics_)
            return;
        // Coordinates are then pixels, independent of the resolution the bitmap reports.
        api::GdipSetPageUnit(g, gp::UnitPixel);
        api::GdipSetSmoothingMode(g, gp::SmoothingModeNone);
        // Puts whole coordinates on pixel corners, so a fill from 0 to 1 covers exactly the first
        // pixel and an image drawn at its own size lands pixel on pixel.
        api::GdipSetPixelOffsetMode(g, gp::PixelOffsetModeHalf);
        api::GdipSetInterpolationMode(g, gp::InterpolationModeNearestNeighbor);
        api::GdipSetTextRenderingHint(g, gp::TextRenderingHintAntiAlias);
        // The typographic format: no padding around the text, which the toolkit places itself.
        gp::GpStringFormat* typographic = nullptr;
        gp::GpStringFormat* format = nullptr;
        // GDI+ shares the generic format, so the flags are changed on a clone, and only the clone
        // is owned and released here.
        if (api::GdipStringFormatGetGenericTypographic(&typographic) == gp::Ok &&
            api::GdipCloneStringFormat(typographic, &format) == gp::Ok)
        {
            format_.reset(format);
            INT flags = 0;
            api::GdipGetStringFormatFlags(format, &flags);
            // No wrapping keeps the text on one line, and counting trailing spaces makes the
            // measured width match the full advance of a text that ends in a space.
            api::GdipSetStringFormatFlags(format, flags | gp::StringFormatFlagsNoWrap |
                                                      gp::StringFormatFlagsMeasureTrailingSpaces);
        }
    }

    void setClip(const CRect& clip) override { clipTo(clip, gp::CombineModeReplace); }

    void clear(const CColor& color) override
    {
        if (!graphics_)
            return;
        // setClip sets a rectangle, so the bounds of the clip are the whole area to replace.
        // Source copy writes the colour with its alpha instead of blending it, and the normal mode
        // must return for the drawing that follows.
        gp::Rect bounds;
        api::GdipGetClipBoundsI(graphics_.get(), &bounds);
        api::GdipSetCompositingMode(graphics_.get(), gp::CompositingModeSourceCopy);
        fill(CRect(bounds.X, bounds.Y, bounds.X + bounds.Width, bounds.Y + bounds.Height), color);
        api::GdipSetCompositingMode(graphics_.get(), gp::CompositingModeSourceOver);
    }

    void fillRect(const CRect& rect, const CColor& color) override { fill(rect, color); }

    void strokeRect(const CRect& r, const CColor& color, int32_t width) override
    {
        // When opposite bands would meet or overlap, the frame is simply the full rectangle. A
        // width of 3 in a height of 6 is already solid, while a width of 2 in a height of 8 leaves
        // side bands of 4 rows between the top and bottom ones.
        if (2 * width >= r.width() || 2 * width >= r.height())
        {
            fill(r, color);
            return;
        }
        // Four bands that do not overlap, so that a translucent frame is laid on once.
        fill(CRect(r.left, r.top, r.right, r.top + width), color);
        fill(CRect(r.left, r.bottom - width, r.right, r.bottom), color);
        fill(CRect(r.left, r.top + width, r.left + width, r.bottom - width), color);
        fill(CRect(r.right - width, r.top + width, r.right, r.bottom - width), color);
    }

    void strokeLine(const CPoint& from, const CPoint& to, const CColor& color,
                    int32_t width) override
    {
        const auto brush = brushOf(color);
        const std::vector<gp::PointF> shape = lineShape(from, to, width);
        if (graphics_ && brush)
            api::GdipFillPolygon(graphics_.get(), brush.get(), shape.data(), 4,
                                 gp::FillModeWinding);
    }

    void fillPolygon(const CPoint* points, int32_t count, const CColor& color) override
    {
        // The points are pixel corners, so they go in without the half-pixel shift that lineShape
        // adds.
        const auto brush = brushOf(color);
        std::vector<gp::Point> corners;
        for (int32_t i = 0; i < count; ++i)
            corners.emplace_back(points[i].x, points[i].y);
        if (graphics_ && brush)
            api::GdipFillPolygonI(graphics_.get(), brush.get(), corners.data(), count,
                                  gp::FillModeWinding);
    }

    void strokePolygon(const CPoint* points, int32_t count, const CColor& color,
                       int32_t width) override
    {
        // Every edge as a line; filled together, they are laid on once.
        gp::GpPath* p = nullptr;
        api::GdipCreatePath(gp::FillModeWinding, &p);
        const Owned<gp::GpPath> path(p);
        const auto brush = brushOf(color);
        if (!graphics_ || !path || !brush)
            return;
        // The remainder leads the last edge back to the first point: three points give the edges
        // 0-1, 1-2 and 2-0. Neighbouring shapes overlap at the corners, and as they all turn the
        // same way the winding rule fills the overlap too.
        for (int32_t i = 0; i < count; ++i)
        {
            const std::vector<gp::PointF> shape =
                lineShape(points[i], points[(i + 1) % count], width);
            api::GdipAddPathPolygon(path.get(), shape.data(), 4);
            api::GdipClosePathFigure(path.get());
        }
        api::GdipFillPath(graphics_.get(), brush.get(), path.get());
    }

    void drawText(const char* text, const CRect& rect, CHoriTxtAlign align, const CFontDesc& font,
                  const CColor& color) override
    {
        // The reference holds only until fontFor is asked for a different font; nothing below asks
        // for one.
        const TextFont& f = fontFor(font);
        const auto brush = brushOf(color);
        if (!graphics_ || !f.font || !brush)
            return;
        const std::wstring chars = toWide(text);
        double x = rect.left;
        if (align != kLeftText)
        {
            // Negative when the text is wider than rect, which moves the start left of it; the
            // clip cuts what sticks out.
            const double space = rect.width() - advance(chars, f);
            x += align == kCenterText ? space / 2.0 : space;
        }
        // Centres ascent plus descent in rect. With top 10, height 20, ascent 18 and descent 4 the
        // baseline is 10 + 34 / 2 = 27 and the layout box starts at 9, one pixel above rect, where
        // the clip cuts it.
        const double baseline = rect.top + (rect.height() + f.ascent - f.descent) / 2.0;
        // The layout box's top lies the ascent above the baseline.
        const gp::RectF at(static_cast<gp::REAL>(std::round(x)),
                           static_cast<gp::REAL>(std::round(baseline) - f.ascent), 0, 0);
        // Brackets the narrower clip, so that the one from setClip is back for the next drawing.
        gp::GraphicsState state = 0;
        api::GdipSaveGraphics(graphics_.get(), &state);
        clipTo(rect, gp::CombineModeIntersect);
        // The layout box has no width or height, which GDI+ takes as no limit, so the clip alone
        // bounds the text.
        api::GdipDrawString(graphics_.get(), chars.c_str(), static_cast<INT>(chars.size()),
                            f.font.get(), &at, format_.get(), brush.get());
        api::GdipRestoreGraphics(graphics_.get(), state);
    }

    int32_t textWidth(const char* text, const CFontDesc& font) override
    {
        return static_cast<int32_t>(std::ceil(advance(toWide(text), fontFor(font))));
    }

    void blendImage(const platform::PixelBuffer& image, const CPoint& origin, const CRect& area,
                    double alpha) override
    {
        gp::GpImageAttributes* a = nullptr;
        // At full opacity the attributes stay null and the image is drawn unchanged. Otherwise the
        // matrix keeps the colours and scales only the alpha: with 0.5, a pixel of alpha 200 is
        // blended as one of alpha 100.
        if (alpha < 1.0)
        {
            gp::ColorMatrix fade = {{{1, 0, 0, 0, 0},
                                     {0, 1, 0, 0, 0},
                                     {0, 0, 1, 0, 0},
                                     {0, 0, 0, static_cast<gp::REAL>(alpha), 0},
                                     {0, 0, 0, 0, 1}}};
            api::GdipCreateImageAttributes(&a);
            api::GdipSetImageAttributesColorMatrix(a, gp::ColorAdjustTypeDefault, TRUE, &fade,
                                                   nullptr, gp::ColorMatrixFlagsDefault);
        }
        const Owned<gp::GpImageAttributes> attributes(a);
        gp::GraphicsState state = 0;
        api::GdipSaveGraphics(graphics_.get(), &state);
        clipTo(area, gp::CombineModeIntersect);
        paint(image, origin, attributes.get());
        api::GdipRestoreGraphics(graphics_.get(), state);
    }

    void copyImage(const platform::PixelBuffer& image, const CPoint& origin,
                   const CRect& area) override
    {
        if (!graphics_)
            return;
        gp::GraphicsState state = 0;
        api::GdipSaveGraphics(graphics_.get(), &state);
        clipTo(area, gp::CombineModeIntersect);
        api::GdipSetCompositingMode(graphics_.get(), gp::CompositingModeSourceCopy);
        // Under source copy this fill makes area transparent, and the image then replaces the part
        // it covers. Without it, pixels of area beyond the image's edge would keep their old
        // content. The restore brings back both the clip and the blending mode.
        fill(area, CColor{0, 0, 0, 0});
        paint(image, origin, nullptr);
        api::GdipRestoreGraphics(graphics_.get(), state);
    }

    void flush() override
    {
        // GDI+ may hold drawing back in a batch; the synchronous flush returns once it is carried
        // out.
        if (graphics_)
            api::GdipFlush(graphics_.get(), gp::FlushIntentionSync);
    }

private:
    void clipTo(const CRect& r, gp::CombineMode mode)
    {
        // The mode decides the meaning: setClip replaces the clip, while text and images intersect
        // with it and so never draw outside it.
        if (graphics_)
            api::GdipSetClipRectI(graphics_.get(), r.left, r.top, r.width(), r.height(), mode);
    }

    void fill(const CRect& r, const CColor& color)
    {
        // Whether the brush blends or replaces depends on the compositing mode in force, which is
        // how clear and copyImage can share this with the plain fills.
        const auto brush = brushOf(color);
        if (graphics_ && brush)
            api::GdipFillRectangleI(graphics_.get(), brush.get(), r.left, r.top, r.width(),
                                    r.height());
    }

    // The whole image with its pixel (0, 0) at origin, one pixel for one.
    void paint(const platform::PixelBuffer& image, const CPoint& origin,
               gp::GpImageAttributes* attributes)
    {
        // A temporary bitmap over the image's own memory, not a copy; it is released on return.
        const auto source = bitmapOver(image);
        // Source and destination have the same size in pixels, so nothing is scaled whatever
        // resolution either bitmap reports.
        if (graphics_ && source)
            api::GdipDrawImageRectRectI(graphics_.get(), source.get(), origin.x, origin.y,
                                        image.width, image.height, 0, 0, image.width, image.height,
                                        gp::UnitPixel, attributes, nullptr, nullptr);
    }

    const TextFont& fontFor(const CFontDesc& desc)
    {
        // Keeps one font, since making one costs a GDI lookup and several GDI+ objects. Runs of
        // text in the same font reuse it; a change of description replaces it.
        if (!font_ || !(font_->desc == desc))
            font_ = std::make_unique<TextFont>(desc);
        return *font_;
    }

    double advance(const std::wstring& chars, const TextFont& f)
    {
        if (!graphics_ || !f.font || chars.empty())
            return 0.0;
        // An empty layout box sets no limit, so the text is measured at its full length.
        const gp::RectF from(0, 0, 0, 0);
        gp::RectF bounds;
        // bounds starts as zeros, and the typographic format adds no padding, so its width can be
        // used directly as the advance.
        api::GdipMeasureString(graphics_.get(), chars.c_str(), static_cast<INT>(chars.size()),
                               f.font.get(), &from, format_.get(), &bounds, nullptr, nullptr);
        return bounds.Width;
    }

    // The order matters: members are destroyed last to first, so the graphics object goes before
    // the bitmap it draws on.
    Owned<gp::GpBitmap> bitmap_;
    Owned<gp::GpGraphics> graphics_;
    Owned<gp::GpStringFormat> format_;
    std::unique_ptr<TextFont> font_;
};

// Filled in by GdiplusStartup and handed back at shutdown; one token serves every target.
ULONG_PTR gdiplusToken = 0;

} // namespace

std::unique_ptr<DrawTarget> makeDrawTarget(const platform::PixelBuffer& pixels)
{
    return std::make_unique<GdiplusDrawTarget>(pixels);
}

bool startDrawing()
{
    // The default input leaves GDI+ its own background thread, so no notification hooks are needed
    // and the output argument may be null.
    gp::GdiplusStartupInput input;
    return gp::GdiplusStartup(&gdiplusToken, &input, nullptr) == gp::Ok;
}

void stopDrawing()
{
    // Must follow a successful start, which DrawSession ensures by remembering the answer of
    // startDrawing.
    gp::GdiplusShutdown(gdiplusToken);
    gdiplusToken = 0;
}
