// lumo-artwork UI_XML OUTPUT_FOLDER: draws the module's bitmaps.
//   background.png 365 x 341  the editor's background with the plot area, the knob labels and
//                              the number-field plates placed where ui.xml puts the controls
//   knob.png       49 x 4459  91 knob frames of 49 x 49, the pointer sweeping 270 degrees
//   field.png      42 x 12    a number-field plate
//   about.png      365 x 341  the about screen
// Everything is drawn from code with fixed font options, so the same packages give the same
// files.

#include "editor/XmlParser.h"

#include <cairo.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace
{

// Both full-size bitmaps have this size, and the control rectangles from the UI description are
// drawn on it unscaled, so one unit in the description is one pixel here.
constexpr int kEditorWidth = 365;
constexpr int kEditorHeight = 341;
constexpr int kKnobSize = 49;
// An odd count gives the pointer an exact middle frame: 91 frames make 90 steps of 270 / 90 = 3
// degrees, and frame 45 points straight up. The strip's height is 91 * 49 = 4459.
constexpr int kKnobFrames = 91;
constexpr double kPi = 3.14159265358979323846;
constexpr const char* kFont = "Liberation Sans"; // metrically the toolkit's "Arial"

// Components run from 0 to 1, as cairo takes them, not from 0 to 255.
struct Colour
{
    double r, g, b, a;
};

constexpr Colour kBackTop{0.118, 0.137, 0.165, 1.0};
constexpr Colour kBackBottom{0.067, 0.082, 0.102, 1.0};
constexpr Colour kWell{0.047, 0.059, 0.075, 1.0};
constexpr Colour kEdge{0.169, 0.204, 0.243, 1.0};
constexpr Colour kAccent{0.373, 0.780, 0.753, 1.0};
constexpr Colour kLabel{0.624, 0.690, 0.749, 1.0};
constexpr Colour kDim{0.337, 0.380, 0.424, 1.0};
constexpr Colour kBright{0.910, 0.933, 0.953, 1.0};

// Top left corner and size, with y growing downwards. Doubles, because plates and outlines sit on
// half pixels.
struct Rect
{
    double x, y, w, h;
};

void setColour(cairo_t* cr, const Colour& c)
{
    cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a);
}

// Only adds the outline to the context's path; the caller fills or strokes it. The four arcs run
// clockwise from the top right corner, and cairo joins them with the straight sides. The radius
// must not exceed half the shorter side, or the arcs overlap.
void roundedRect(cairo_t* cr, const Rect& r, double radius)
{
    // Without a new sub-path, cairo would draw a line from the current point to the start of the
    // first arc.
    cairo_new_sub_path(cr);
    cairo_arc(cr, r.x + r.w - radius, r.y + radius, radius, -kPi / 2, 0);
    cairo_arc(cr, r.x + r.w - radius, r.y + r.h - radius, radius, 0, kPi / 2);
    cairo_arc(cr, r.x + radius, r.y + r.h - radius, radius, kPi / 2, kPi);
    cairo_arc(cr, r.x + radius, r.y + radius, radius, kPi, 3 * kPi / 2);
    cairo_close_path(cr);
}

// Grey antialiasing without hinting: the same outlines whatever fontconfig prefers.
void setFont(cairo_t* cr, double size, bool bold)
{
    cairo_select_font_face(cr, kFont, CAIRO_FONT_SLANT_NORMAL,
                           bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, size);
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    // Unrounded advances, so that the letter positions summed in drawText do not depend on pixel
    // rounding.
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_set_font_options(cr, options);
    // The context keeps its own copy of the options, so ours can go at once.
    cairo_font_options_destroy(options);
}

// Text with extra room between the letters, its left end, middle or right end at x.
enum class Align
{
    Left,
    Centre,
    Right
};

// Cairo's simple text call has no letter spacing, so each letter is measured and shown by itself:
// a first pass finds the total width, a second draws. Call setFont and setColour before this,
// since both passes use the context's current font. Letters are taken as single bytes, so the text
// must be ASCII.
void drawText(cairo_t* cr, const std::string& text, double x, double baseline, double spacing,
              Align align)
{
    double width = 0.0;
    for (std::size_t i = 0; i < text.size(); ++i)
    {
        const char letter[2] = {text[i], '\0'};
        cairo_text_extents_t e;
        cairo_text_extents(cr, letter, &e);
        // Spacing counts between letters only: "DEFAULTS" at 1.1 adds 7 * 1.1 = 7.7 to its
        // advances. Counting it after the last letter too would shift centred and right-aligned
        // text to the left.
        width += e.x_advance + (i + 1 < text.size() ? spacing : 0.0);
    }
    double pen = align == Align::Left ? x : align == Align::Centre ? x - width / 2 : x - width;
    for (const char c : text)
    {
        const char letter[2] = {c, '\0'};
        cairo_text_extents_t e;
        cairo_text_extents(cr, letter, &e);
        cairo_move_to(cr, pen, baseline);
        cairo_show_text(cr, letter);
        pen += e.x_advance + spacing;
    }
}

// Changes a to z only and leaves other bytes alone, whatever the locale.
std::string upper(std::string text)
{
    for (char& c : text)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return text;
}

Rect rectOf(const ControlDescription& d)
{
    return {double(d.left), double(d.top), double(d.width), double(d.height)};
}

// Takes over the surface and destroys it whether or not the write succeeds, so callers must not
// use it afterwards.
bool save(cairo_surface_t* surface, const std::string& path)
{
    const bool ok = cairo_surface_write_to_png(surface, path.c_str()) == CAIRO_STATUS_SUCCESS;
    if (!ok)
        std::fprintf(stderr, "lumo-artwork: cannot write %s\n", path.c_str());
    cairo_surface_destroy(surface);
    return ok;
}

// The gradient spans the editor's height in absolute coordinates, so this fits only surfaces of
// that size. The colours' alpha is not used.
void fillBackdrop(cairo_t* cr)
{
    cairo_pattern_t* gradient = cairo_pattern_create_linear(0, 0, 0, kEditorHeight);
    cairo_pattern_add_color_stop_rgb(gradient, 0, kBackTop.r, kBackTop.g, kBackTop.b);
    cairo_pattern_add_color_stop_rgb(gradient, 1, kBackBottom.r, kBackBottom.g, kBackBottom.b);
    cairo_set_source(cr, gradient);
    cairo_paint(cr);
    // The context holds its own reference to the source pattern; this only drops ours.
    cairo_pattern_destroy(gradient);
}

void drawPlotArea(cairo_t* cr, const Rect& r)
{
    roundedRect(cr, r, 4);
    setColour(cr, kWell);
    // Keeps the path, so that the border below strokes the same outline.
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 1);
    setColour(cr, kEdge);
    cairo_stroke(cr);
    // A faint grid: eighths of the time axis, quarters of the level axis.
    cairo_set_source_rgba(cr, 1, 1, 1, 0.045);
    for (int i = 1; i < 8; ++i)
    {
        // Half-pixel centres make a line one pixel wide cover exactly one column. With x = 10 and
        // w = 99, the first line falls at 22.375, becomes 22.5 and fills column 22 instead of
        // blurring over two.
        const double x = std::floor(r.x + r.w * i / 8) + 0.5;
        cairo_move_to(cr, x, r.y + 3);
        cairo_line_to(cr, x, r.y + r.h - 3);
    }
    for (int i = 1; i < 4; ++i)
    {
        const double y = std::floor(r.y + r.h * i / 4) + 0.5;
        cairo_move_to(cr, r.x + 3, y);
        cairo_line_to(cr, r.x + r.w - 3, y);
    }
    // One stroke for the whole grid: the translucent lines do not become brighter where they
    // cross.
    cairo_stroke(cr);
}

// A soft shadow under the knob: even darkness up to radius 14, fading to nothing at 26. The knob
// body drawn in the strip has radius 16, so mainly the fading ring stays visible around it.
void drawKnobWell(cairo_t* cr, const Rect& r)
{
    const double cx = r.x + r.w / 2, cy = r.y + r.h / 2;
    cairo_pattern_t* shade = cairo_pattern_create_radial(cx, cy, 14, cx, cy, 26);
    cairo_pattern_add_color_stop_rgba(shade, 0, 0, 0, 0, 0.55);
    cairo_pattern_add_color_stop_rgba(shade, 1, 0, 0, 0, 0.0);
    cairo_set_source(cr, shade);
    cairo_arc(cr, cx, cy, 26, 0, 2 * kPi);
    cairo_fill(cr);
    cairo_pattern_destroy(shade);
}

void drawFieldPlate(cairo_t* cr, const Rect& r)
{
    // The plate reaches 1.5 beyond the control on each side, leaving a margin around the number.
    roundedRect(cr, {r.x - 1.5, r.y - 1.5, r.w + 3, r.h + 3}, 2.5);
    setColour(cr, kWell);
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 1);
    setColour(cr, kEdge);
    cairo_stroke(cr);
}

bool drawBackground(const XmlParser& ui, const std::string& path)
{
    cairo_surface_t* surface =
        cairo_image_surface_create(CAIRO_FORMAT_RGB24, kEditorWidth, kEditorHeight);
    cairo_t* cr = cairo_create(surface);
    fillBackdrop(cr);

    // Header: the product name (the about area) and what it is.
    setFont(cr, 12, true);
    setColour(cr, kAccent);
    drawText(cr, "LUMOREVERB", 14, 17.5, 1.6, Align::Left);
    setFont(cr, 7.5, false);
    setColour(cr, kDim);
    drawText(cr, "5.1 SURROUND REVERB", kEditorWidth - 12, 17, 1.0, Align::Right);

    const std::vector<ParameterRecord>& parameters = ui.getParameters();
    for (const ControlDescription& d : ui.getControls())
    {
        const Rect r = rectOf(d);
        // The description holds the type as a character array; as a string, == compares the text
        // and not addresses.
        const std::string type = d.type;
        if (type == "User")
        {
            drawPlotArea(cr, r);
        }
        else if (type == "AnimKnob")
        {
            drawKnobWell(cr, r);
            // A knob may have no parameter (-1); it then keeps its well but gets no label.
            if (d.parameter >= 0 && d.parameter < static_cast<int>(parameters.size()))
            {
                setFont(cr, 8, true);
                setColour(cr, kLabel);
                drawText(cr, upper(parameters[std::size_t(d.parameter)].friendlyName),
                         r.x + r.w / 2, r.y - 4, 1.1, Align::Centre);
            }
        }
        else if (type == "edit")
        {
            drawFieldPlate(cr, r);
        }
        else if (type == "WinKickButton")
        {
            setFont(cr, 8, true);
            setColour(cr, kLabel);
            drawText(cr, "DEFAULTS", r.x + r.w / 2, r.y - 6, 1.1, Align::Centre);
        }
    }

    // A hairline between the plot and the controls, and the maker at the foot.
    cairo_set_source_rgba(cr, 1, 1, 1, 0.06);
    cairo_set_line_width(cr, 1);
    cairo_move_to(cr, 14, 155.5);
    cairo_line_to(cr, kEditorWidth - 14, 155.5);
    cairo_stroke(cr);
    setFont(cr, 7, false);
    setColour(cr, kDim);
    drawText(cr, "MORVANE INTERNATIONAL", kEditorWidth - 12, kEditorHeight - 7, 1.0, Align::Right);

    cairo_destroy(cr);
    return save(surface, path);
}

// One knob frame centred at (cx, cy); t in 0..1 sets the pointer from lower left (-135 degrees
// from the top) clockwise to lower right (+135 degrees).
void drawKnobFrame(cairo_t* cr, double cx, double cy, double t)
{
    // Cairo measures from the right-hand side, clockwise because y points down: 135 degrees is
    // lower left. Adding 270 gives 405, the same as 45, which is lower right; t = 0.5 gives 270,
    // the top.
    const double start = 0.75 * kPi;        // lower left, in cairo's clockwise angles
    const double sweep = 1.5 * kPi;         // 270 degrees
    const double angle = start + sweep * t; // the pointer

    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_width(cr, 3);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.09);
    cairo_arc(cr, cx, cy, 21, start, start + sweep);
    cairo_stroke(cr);
    // At t = 0 the arc has no length, but its round caps could still leave a dot, so the first
    // frame shows the bare track.
    if (t > 0)
    {
        setColour(cr, kAccent);
        cairo_arc(cr, cx, cy, 21, start, angle);
        cairo_stroke(cr);
    }

    // The inner circle lies up and to the left of the centre, which makes the body look lit from
    // there.
    cairo_pattern_t* body = cairo_pattern_create_radial(cx - 5, cy - 6, 2, cx, cy, 17);
    cairo_pattern_add_color_stop_rgb(body, 0, 0.275, 0.310, 0.353);
    cairo_pattern_add_color_stop_rgb(body, 1, 0.110, 0.129, 0.153);
    cairo_set_source(cr, body);
    cairo_arc(cr, cx, cy, 16, 0, 2 * kPi);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(body);
    cairo_set_line_width(cr, 1);
    cairo_set_source_rgba(cr, 0, 0, 0, 0.8);
    cairo_stroke(cr);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.07);
    cairo_arc(cr, cx, cy, 14.5, 0, 2 * kPi);
    cairo_stroke(cr);

    cairo_set_line_width(cr, 2.5);
    setColour(cr, kBright);
    // For t = 0.5 the cosine is 0 and the sine -1, so the pointer runs from 5 to 13.5 above the
    // centre.
    cairo_move_to(cr, cx + 5 * std::cos(angle), cy + 5 * std::sin(angle));
    cairo_line_to(cr, cx + 13.5 * std::cos(angle), cy + 13.5 * std::sin(angle));
    cairo_stroke(cr);
}

bool drawKnobStrip(const std::string& path)
{
    cairo_surface_t* surface =
        cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kKnobSize, kKnobSize * kKnobFrames);
    cairo_t* cr = cairo_create(surface);
    for (int i = 0; i < kKnobFrames; ++i)
    {
        // Clips only ever shrink within a saved state. Without the restore, the second frame's
        // clip would meet the first's in an empty area and nothing more would be drawn.
        cairo_save(cr);
        cairo_rectangle(cr, 0, i * kKnobSize, kKnobSize, kKnobSize);
        cairo_clip(cr);
        // Frame i is centred at y = 49 * i + 24.5, so frame 1 is at 73.5. The divisor is a double,
        // because integer division would give 0 for every frame but the last.
        drawKnobFrame(cr, kKnobSize / 2.0, i * kKnobSize + kKnobSize / 2.0,
                      i / double(kKnobFrames - 1));
        cairo_restore(cr);
    }
    cairo_destroy(cr);
    return save(surface, path);
}

bool drawField(const std::string& path)
{
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 42, 12);
    cairo_t* cr = cairo_create(surface);
    // Inset by the 1.5 that drawFieldPlate adds on each side, so that the plate fills the image
    // exactly: 39 + 3 = 42 by 9 + 3 = 12.
    drawFieldPlate(cr, {1.5, 1.5, 39, 9});
    cairo_destroy(cr);
    return save(surface, path);
}

bool drawAbout(const std::string& path)
{
    cairo_surface_t* surface =
        cairo_image_surface_create(CAIRO_FORMAT_RGB24, kEditorWidth, kEditorHeight);
    cairo_t* cr = cairo_create(surface);
    fillBackdrop(cr);
    roundedRect(cr, {14, 14, kEditorWidth - 28.0, kEditorHeight - 28.0}, 6);
    setColour(cr, kWell);
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 1);
    setColour(cr, kEdge);
    cairo_stroke(cr);

    // An impulse response for a picture: the direct bar, a gap, then a decaying tail.
    const double base = 150, left = 92;
    setColour(cr, kBright);
    cairo_rectangle(cr, left, base - 58, 5, 58);
    cairo_fill(cr);
    for (int i = 0; i < 34; ++i)
    {
        // Heights fall by a factor of e every 11 bars: 46 for the first, about 17 for bar 11 and
        // 2.3 for the last. The opacity fades more slowly, from 0.95 to about 0.41.
        const double h = 46 * std::exp(-i / 11.0);
        cairo_set_source_rgba(cr, kAccent.r, kAccent.g, kAccent.b,
                              0.35 + 0.6 * std::exp(-i / 14.0));
        cairo_rectangle(cr, left + 24 + i * 5.5, base - h, 3.5, h);
        cairo_fill(cr);
    }

    setFont(cr, 24, true);
    setColour(cr, kAccent);
    drawText(cr, "LUMOREVERB", kEditorWidth / 2.0, 196, 3.0, Align::Centre);
    setFont(cr, 10.5, false);
    setColour(cr, kLabel);
    drawText(cr, "Surround reverb for VST 2.4 hosts", kEditorWidth / 2.0, 218, 0.3, Align::Centre);
    drawText(cr, "Six channels, 5.1 roles, three plate networks", kEditorWidth / 2.0, 234, 0.3,
             Align::Centre);
    setFont(cr, 9, true);
    setColour(cr, kBright);
    drawText(cr, "MORVANE INTERNATIONAL", kEditorWidth / 2.0, 264, 1.4, Align::Centre);
    setFont(cr, 8, false);
    setColour(cr, kDim);
    drawText(cr, "Click anywhere to close", kEditorWidth / 2.0, kEditorHeight - 30, 0.5,
             Align::Centre);
    cairo_destroy(cr);
    return save(surface, path);
}

} // namespace

// Returns 2 for a wrong argument count, 1 when the description cannot be read or parsed or a
// bitmap cannot be written, and 0 when all four files are written.
int main(int argc, char** argv)
{
    if (argc != 3)
    {
        std::fprintf(stderr, "usage: lumo-artwork UI_XML OUTPUT_FOLDER\n");
        return 2;
    }
    std::ifstream description(argv[1], std::ios::binary);
    if (!description)
    {
        std::fprintf(stderr, "lumo-artwork: cannot read %s\n", argv[1]);
        return 1;
    }
    XmlParser ui;
    try
    {
        ui.parseStream(description);
    }
    catch (const XmlParseError& error)
    {
        std::fprintf(stderr, "lumo-artwork: %s: %s\n", argv[1], error.what());
        return 1;
    }
    const std::string folder = argv[2];
    // Stops at the first bitmap that fails, leaving those already written in place. The output
    // folder must exist, since nothing here creates it.
    const bool ok = drawBackground(ui, folder + "/background.png") &&
                    drawKnobStrip(folder + "/knob.png") && drawField(folder + "/field.png") &&
                    drawAbout(folder + "/about.png");
    return ok ? 0 : 1;
}
