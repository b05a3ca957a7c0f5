/*
 * Measures and draws a tooltip as lines of text in a framed box. linesOf() cuts the text into
 * lines, rect() sizes the box from them and moves it inside the window, and draw() asks rect()
 * again so that box and text agree. Showing and hiding only change stored state, so the caller has
 * to repaint the old and the new box itself.
 */
#include "platform/drawn/DrawnTooltip.h"

#include "platform/drawn/CairoPaint.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace platform::drawn
{

namespace
{

constexpr int32_t kLineHeight = 15;
constexpr int32_t kFontHeight = 13;

// The lines of a tooltip: a line feed starts a new one.
std::vector<std::string> linesOf(const std::string& text)
{
    // Starting with one line keeps back() valid. "a\r\nb" gives two lines, and an empty text gives
    // one empty line.
    std::vector<std::string> lines(1);
    for (const char c : text)
    {
        if (c == '\n')
            lines.emplace_back();
        else if (c != '\r')
            lines.back() += c;
    }
    return lines;
}

} // namespace

void DrawnTooltip::show(int32_t x, int32_t y, const std::string& text)
{
    shown_ = true;
    x_ = x;
    y_ = y;
    text_ = text;
}

IntRect DrawnTooltip::rect(int32_t width, int32_t height) const
{
    if (!shown_)
        return {};
    cairo_surface_t* probe = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1);
    cairo_t* cr = cairo_create(probe);
    selectFont(cr, "Tahoma", kFontHeight, 0);
    const std::vector<std::string> lines = linesOf(text_);
    double widest = 0.0;
    for (const std::string& line : lines)
        widest = std::max(widest, textWidth(cr, line));
    // A widest line of 60.2 pixels gives 61 + 8 = 69, which leaves 4 on either side of the text.
    const auto w = static_cast<int32_t>(std::ceil(widest)) + 8;
    cairo_destroy(cr);
    cairo_surface_destroy(probe);
    const int32_t h = 3 + kLineHeight * static_cast<int32_t>(lines.size());
    // The tooltip is drawn inside the window, so it is moved in from the edges.
    const int32_t x = std::max(0, std::min(x_, width - w));
    // For a box higher than the window the outer max wins, so its top stays visible and its bottom
    // is cut off.
    const int32_t y = std::max(0, std::min(y_, height - h));
    return {x, y, x + w, y + h};
}

void DrawnTooltip::draw(cairo_t* cr, int32_t width, int32_t height) const
{
    if (!shown_)
        return;
    const IntRect r = rect(width, height);
    fillRect(cr, r.left, r.top, r.width(), r.height(), 0xffffffe1);
    frameRect(cr, r.left, r.top, r.width(), r.height(), 0xff646464);
    selectFont(cr, "Tahoma", kFontHeight, 0);
    setColor(cr, 0xff000000);
    const std::vector<std::string> lines = linesOf(text_);
    for (std::size_t i = 0; i < lines.size(); ++i)
    {
        const double top = r.top + 1.5 + static_cast<double>(i) * kLineHeight;
        cairo_move_to(cr, r.left + 4.0, centredBaseline(cr, top, kLineHeight));
        cairo_show_text(cr, lines[i].c_str());
    }
}

} // namespace platform::drawn
