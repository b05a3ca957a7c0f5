/*
 * Wraps short cairo sequences for colours, fonts and rectangles. Each helper leaves its colour,
 * font or line width set in the context, so callers that need the old state save and restore it
 * around them.
 */
#include "platform/drawn/CairoPaint.h"

#include <cairo.h>

#include <algorithm>

namespace platform::drawn
{

void setColor(cairo_t* cr, uint32_t argb)
{
    cairo_set_source_rgba(cr, ((argb >> 16) & 0xff) / 255.0, ((argb >> 8) & 0xff) / 255.0,
                          (argb & 0xff) / 255.0, (argb >> 24) / 255.0);
}

void selectFont(cairo_t* cr, const std::string& face, int32_t height, int32_t width)
{
    cairo_select_font_face(cr, face.c_str(), CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    // Measured large: at tiny sizes hinted metrics round to whole pixels.
    constexpr double kProbe = 100.0;
    cairo_set_font_size(cr, kProbe);
    cairo_font_extents_t fe;
    cairo_font_extents(cr, &fe);
    // Cell height per unit of font size: a probe cell of 115 gives 1.15, so height 23 asks for
    // size 20.
    const double cell = fe.ascent + fe.descent > 0 ? (fe.ascent + fe.descent) / kProbe : 1.0;
    const double size = std::max(1, height) / cell;
    cairo_matrix_t m;
    // Takes an average glyph as half the font size wide, hence the doubled width.
    cairo_matrix_init_scale(&m, width > 0 ? width * 2.0 : size, size);
    cairo_set_font_matrix(cr, &m);
}

double textWidth(cairo_t* cr, const std::string& text)
{
    cairo_text_extents_t te;
    cairo_text_extents(cr, text.c_str(), &te);
    return te.x_advance;
}

double centredBaseline(cairo_t* cr, double top, double height)
{
    cairo_font_extents_t fe;
    cairo_font_extents(cr, &fe);
    // Height 20 with ascent 10 and descent 4 puts the baseline 13 below top, leaving 3 pixels
    // above and below the cell.
    return top + (height + fe.ascent - fe.descent) / 2.0;
}

void fillRect(cairo_t* cr, double x, double y, double w, double h, uint32_t argb)
{
    setColor(cr, argb);
    cairo_rectangle(cr, x, y, w, h);
    cairo_fill(cr);
}

void frameRect(cairo_t* cr, double x, double y, double w, double h, uint32_t argb)
{
    setColor(cr, argb);
    cairo_set_line_width(cr, 1.0);
    // The half-pixel inset centres the line on whole pixels, so it stays sharp and inside.
    cairo_rectangle(cr, x + 0.5, y + 0.5, w - 1.0, h - 1.0);
    cairo_stroke(cr);
}

} // namespace platform::drawn
