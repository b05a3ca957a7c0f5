#pragma once

#include <cstdint>
#include <string>

typedef struct _cairo cairo_t;

// The few cairo steps the drawn widgets share. Colours are 0xAARRGGBB.
namespace platform::drawn
{

void setColor(cairo_t* cr, uint32_t argb);
// Selects face at a size whose cell (ascent plus descent) is height pixels; width > 0
// stretches the glyphs so that an average glyph is about width pixels wide.
void selectFont(cairo_t* cr, const std::string& face, int32_t height, int32_t width);
double textWidth(cairo_t* cr, const std::string& text);
// The baseline that centres the font's cell vertically in [top, top + height).
double centredBaseline(cairo_t* cr, double top, double height);
void fillRect(cairo_t* cr, double x, double y, double w, double h, uint32_t argb);
// A one-pixel outline inside the rectangle.
void frameRect(cairo_t* cr, double x, double y, double w, double h, uint32_t argb);

} // namespace platform::drawn
