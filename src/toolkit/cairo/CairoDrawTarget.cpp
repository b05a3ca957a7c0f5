/*
 * Draws shapes, text and images with cairo straight into a pixel buffer that the caller owns. A
 * target wraps the buffer in a surface and draws through one context, whose clip, source colour,
 * line width and font carry over from call to call. Text and image drawing narrow the clip between
 * a save and a restore, so the clip from setClip stays in force until the next setClip. flush has
 * to come before the buffer's bytes are read.
 */
#include "toolkit/internal/DrawTarget.h"

#include <cairo.h>

#include <cmath>

// Drawing with cairo on an image surface over the caller's pixels, whose ARGB32 format is the
// toolkit's pixel format. fontconfig picks the installed face that stands in for a font name.
namespace
{

cairo_surface_t* surfaceOver(const platform::PixelBuffer& pixels)
{
    // The surface takes no copy, so the pixel memory must outlive it.
    return cairo_image_surface_create_for_data(pixels.data, CAIRO_FORMAT_ARGB32, pixels.width,
                                               pixels.height, pixels.stride);
}

void setSourceColor(cairo_t* cr, const CColor& c)
{
    // cairo takes straight colour in 0..1 and premultiplies it itself: an alpha of 51 becomes 0.2.
    cairo_set_source_rgba(cr, c.red / 255.0, c.green / 255.0, c.blue / 255.0, c.alpha / 255.0);
}

void polygonPath(cairo_t* cr, const CPoint* points, int32_t count)
{
    cairo_new_path(cr);
    // After cairo_new_path there is no current point, so the first cairo_line_to acts as a move to
    // the first corner.
    for (int32_t i = 0; i < count; ++i)
        cairo_line_to(cr, points[i].x, points[i].y);
    cairo_close_path(cr);
}

class CairoDrawTarget : public DrawTarget
{
public:
    explicit CairoDrawTarget(const platform::PixelBuffer& pixels)
        : surface_(surfaceOver(pixels)), cr_(cairo_create(surface_))
    {
        // Shapes then cover whole pixels; only drawText switches to grey antialiasing, inside its
        // save and restore.
        cairo_set_antialias(cr_, CAIRO_ANTIALIAS_NONE);
    }
    ~CairoDrawTarget() override
    {
        // The context holds its own reference to the surface, which goes with the second call; the
        // caller's pixels remain.
        cairo_destroy(cr_);
        cairo_surface_destroy(surface_);
    }
    CairoDrawTarget(const CairoDrawTarget&) = delete;
    CairoDrawTarget& operator=(const CairoDrawTarget&) = delete;

    void setClip(const CRect& clip) override
    {
        // cairo_clip can only shrink the clip, so the old one has to go before a larger or
        // different one can take effect.
        cairo_reset_clip(cr_);
        cairo_rectangle(cr_, clip.left, clip.top, clip.width(), clip.height());
        cairo_clip(cr_);
    }

    void clear(const CColor& color) override
    {
        // The source operator replaces pixels, alpha included, where the normal one would blend.
        // It must be put back, since the other drawing relies on blending.
        cairo_set_operator(cr_, CAIRO_OPERATOR_SOURCE);
        setSourceColor(cr_, color);
        cairo_paint(cr_);
        cairo_set_operator(cr_, CAIRO_OPERATOR_OVER);
    }

    void fillRect(const CRect& rect, const CColor& color) override
    {
        setSourceColor(cr_, color);
        cairo_rectangle(cr_, rect.left, rect.top, rect.width(), rect.height());
        cairo_fill(cr_);
    }

    void strokeRect(const CRect& rect, const CColor& color, int32_t width) override
    {
        setSourceColor(cr_, color);
        // cairo centres a stroke on its path, so the path moves inwards by half the width. For an
        // edge from 10 to 20 and a width of 2 the path runs from 11 to 19 and covers 10 to 12 and
        // 18 to 20.
        const double half = width / 2.0;
        cairo_set_line_width(cr_, width);
        cairo_rectangle(cr_, rect.left + half, rect.top + half, rect.width() - width,
                        rect.height() - width);
        cairo_stroke(cr_);
    }

    void strokeLine(const CPoint& from, const CPoint& to, const CColor& color,
                    int32_t width) override
    {
        setSourceColor(cr_, color);
        cairo_set_line_width(cr_, width);
        // Square ends add half the width at both ends. A horizontal line of width 1 from x 2 to x
        // 5 runs from 2.5 to 5.5 and so covers pixels 2 to 5, both included.
        cairo_set_line_cap(cr_, CAIRO_LINE_CAP_SQUARE);
        cairo_move_to(cr_, from.x + 0.5, from.y + 0.5);
        cairo_line_to(cr_, to.x + 0.5, to.y + 0.5);
        cairo_stroke(cr_);
    }

    void fillPolygon(const CPoint* points, int32_t count, const CColor& color) override
    {
        polygonPath(cr_, points, count);
        setSourceColor(cr_, color);
        cairo_fill(cr_);
    }

    void strokePolygon(const CPoint* points, int32_t count, const CColor& color,
                       int32_t width) override
    {
        polygonPath(cr_, points, count);
        setSourceColor(cr_, color);
        cairo_set_line_width(cr_, width);
        cairo_stroke(cr_);
    }

    void drawText(const char* text, const CRect& rect, CHoriTxtAlign align, const CFontDesc& font,
                  const CColor& color) override
    {
        // The restore at the end undoes the narrower clip, the antialiasing and the font together.
        cairo_save(cr_);
        cairo_rectangle(cr_, rect.left, rect.top, rect.width(), rect.height());
        cairo_clip(cr_);
        cairo_set_antialias(cr_, CAIRO_ANTIALIAS_GRAY);
        selectFont(font);
        cairo_font_extents_t fe;
        cairo_font_extents(cr_, &fe);
        cairo_text_extents_t te;
        cairo_text_extents(cr_, text, &te);
        double x = rect.left;
        // Text wider than rect gives a negative offset: centred text is then cut on both sides,
        // right-aligned text on the left.
        if (align == kCenterText)
            x += (rect.width() - te.x_advance) / 2.0;
        else if (align == kRightText)
            x += rect.width() - te.x_advance;
        // Centres the ascent plus descent in rect. With height 20, ascent 12 and descent 4 the
        // baseline lies 14 below the top, leaving 2 pixels above and below the text.
        const double baseline = rect.top + (rect.height() + fe.ascent - fe.descent) / 2.0;
        setSourceColor(cr_, color);
        cairo_move_to(cr_, std::round(x), std::round(baseline));
        cairo_show_text(cr_, text);
        cairo_restore(cr_);
    }

    int32_t textWidth(const char* text, const CFontDesc& font) override
    {
        selectFont(font);
        cairo_text_extents_t te;
        cairo_text_extents(cr_, text, &te);
        return static_cast<int32_t>(std::ceil(te.x_advance));
    }

    void blendImage(const platform::PixelBuffer& image, const CPoint& origin, const CRect& area,
                    double alpha) override
    {
        cairo_surface_t* source = surfaceOver(image);
        cairo_save(cr_);
        cairo_rectangle(cr_, area.left, area.top, area.width(), area.height());
        cairo_clip(cr_);
        // This second clip intersects with area, so painting reaches only pixels inside both area
        // and the image.
        cairo_rectangle(cr_, origin.x, origin.y, image.width, image.height);
        cairo_clip(cr_);
        cairo_set_source_surface(cr_, source, origin.x, origin.y);
        cairo_paint_with_alpha(cr_, alpha);
        cairo_restore(cr_);
        cairo_surface_destroy(source);
    }

    void copyImage(const platform::PixelBuffer& image, const CPoint& origin,
                   const CRect& area) override
    {
        cairo_surface_t* source = surfaceOver(image);
        cairo_save(cr_);
        cairo_rectangle(cr_, area.left, area.top, area.width(), area.height());
        cairo_clip(cr_);
        // Unlike blendImage this does not clip to the image: outside it the source is transparent,
        // and the source operator writes that into the rest of area. The restore brings blending
        // back.
        cairo_set_operator(cr_, CAIRO_OPERATOR_SOURCE);
        cairo_set_source_surface(cr_, source, origin.x, origin.y);
        cairo_paint(cr_);
        cairo_restore(cr_);
        cairo_surface_destroy(source);
    }

    void flush() override { cairo_surface_flush(surface_); }

private:
    void selectFont(const CFontDesc& font)
    {
        const int32_t style = font.getStyle();
        cairo_select_font_face(
            cr_, font.getName().c_str(),
            (style & CFontDesc::kItalicFace) ? CAIRO_FONT_SLANT_ITALIC : CAIRO_FONT_SLANT_NORMAL,
            (style & CFontDesc::kBoldFace) ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
        // A size of zero or less is drawn as 1.
        cairo_set_font_size(cr_, font.getSize() > 0 ? font.getSize() : 1);
    }

    cairo_surface_t* surface_;
    cairo_t* cr_;
};

} // namespace

std::unique_ptr<DrawTarget> makeDrawTarget(const platform::PixelBuffer& pixels)
{
    return std::make_unique<CairoDrawTarget>(pixels);
}

// cairo needs no start-up.
bool startDrawing()
{
    return true;
}

void stopDrawing() {}
