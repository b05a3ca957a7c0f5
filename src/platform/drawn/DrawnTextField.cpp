/*
 * Edits one line of UTF-8 text, with the selection held as two byte offsets, anchor_ and caret_,
 * that are equal when nothing is selected. Keys and clicks change the text or the offsets and then
 * ask the window for a repaint, which draw answers from the same state. Both offsets stay on code
 * point boundaries, because the moves go through previousBoundary and nextBoundary. finish ends
 * the editing and cuts the tie to the window.
 */
#include "platform/drawn/DrawnTextField.h"

#include "platform/drawn/CairoPaint.h"
#include "platform/drawn/DrawnWindow.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>

namespace platform::drawn
{

namespace
{

// Byte offsets of UTF-8 code point boundaries around pos.
std::size_t previousBoundary(const std::string& s, std::size_t pos)
{
    if (pos == 0)
        return 0;
    --pos;
    // Continuation bytes have the form 10xxxxxx and are stepped over: from the end of a two-byte
    // character the result is its first byte.
    while (pos > 0 && (static_cast<unsigned char>(s[pos]) & 0xc0) == 0x80)
        --pos;
    return pos;
}

std::size_t nextBoundary(const std::string& s, std::size_t pos)
{
    if (pos >= s.size())
        return s.size();
    ++pos;
    while (pos < s.size() && (static_cast<unsigned char>(s[pos]) & 0xc0) == 0x80)
        ++pos;
    return pos;
}

// Encodes one code point: 0xe9 becomes 0xc3 0xa9. Values from 0x110000 up give an empty string.
std::string utf8(uint32_t cp)
{
    std::string out;
    if (cp < 0x80)
        out += static_cast<char>(cp);
    else if (cp < 0x800)
    {
        out += static_cast<char>(0xc0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3f));
    }
    else if (cp < 0x10000)
    {
        out += static_cast<char>(0xe0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3f));
        out += static_cast<char>(0x80 | (cp & 0x3f));
    }
    else if (cp < 0x110000)
    {
        out += static_cast<char>(0xf0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3f));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3f));
        out += static_cast<char>(0x80 | (cp & 0x3f));
    }
    return out;
}

} // namespace

// Starts with everything selected, so the first typed character replaces the text. The text is
// read from setup_, as the parameter has been moved from; this needs setup_ declared before text_,
// and text_ before caret_.
DrawnTextField::DrawnTextField(DrawnWindow* window, TextEditSetup setup)
    : window_(window), setup_(std::move(setup)), text_(setup_.text), anchor_(0),
      caret_(text_.size())
{
}

void DrawnTextField::repaint()
{
    if (window_ != nullptr)
        window_->refresh(setup_.rect);
}

// Here the size is the font size itself, not the cell height that the shared selectFont takes.
void DrawnTextField::selectFont(cairo_t* cr) const
{
    cairo_select_font_face(cr, setup_.fontFace.c_str(), CAIRO_FONT_SLANT_NORMAL,
                           CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, setup_.fontSize);
}

void DrawnTextField::finish(bool accepted, bool notify)
{
    // A null window_ marks a closed field, so a second finish, even from inside onClose, does
    // nothing.
    if (window_ == nullptr)
        return;
    DrawnWindow* window = window_;
    window_ = nullptr;
    // The window forgets the field and gives up the focus before the callback runs, so the
    // callback meets a window with no open field.
    window->field_ = nullptr;
    window->keyboardFocusWanted(false);
    window->refresh(setup_.rect);
    // The callback and the text move to locals because onClose may destroy this field; no member
    // is touched after the call.
    auto onClose = std::move(setup_.onClose);
    const std::string text = text_;
    if (notify && onClose)
        onClose(text, accepted);
}

void DrawnTextField::replaceSelection(const std::string& with)
{
    const std::size_t from = std::min(anchor_, caret_);
    const std::size_t to = std::max(anchor_, caret_);
    text_.replace(from, to - from, with);
    // Both offsets land behind the inserted text, which leaves no selection.
    caret_ = anchor_ = from + with.size();
}

void DrawnTextField::key(const KeyEvent& key)
{
    const bool selection = anchor_ != caret_;
    switch (key.virt)
    {
    case kKeyReturn:
    case kKeyEnter:
        // Returns without the repaint below, since the field may be gone after finish.
        finish(true, true);
        return;
    case kKeyEscape:
        finish(false, true);
        return;
    case kKeyBack:
        // Without a selection, the code point before the caret is selected first and then erased;
        // at the start of the text nothing is.
        if (!selection)
            anchor_ = previousBoundary(text_, caret_);
        replaceSelection({});
        break;
    case kKeyDelete:
        if (!selection)
            anchor_ = nextBoundary(text_, caret_);
        replaceSelection({});
        break;
    case kKeyLeft:
        // With a selection, the arrow only collapses it to that side: offsets 2 and 5 become 2
        // here and 5 for the right arrow.
        caret_ = anchor_ = selection ? std::min(anchor_, caret_) : previousBoundary(text_, caret_);
        break;
    case kKeyRight:
        caret_ = anchor_ = selection ? std::max(anchor_, caret_) : nextBoundary(text_, caret_);
        break;
    case kKeyHome:
        caret_ = anchor_ = 0;
        break;
    case kKeyEnd:
        caret_ = anchor_ = text_.size();
        break;
    case kKeySpace:
        replaceSelection(" ");
        break;
    default:
        // Control characters and DEL insert nothing.
        if (key.character >= 0x20 && key.character != 0x7f)
            replaceSelection(utf8(key.character));
        break;
    }
    repaint();
}

void DrawnTextField::click(int32_t x)
{
    // No drawing context exists during a click, so a one-pixel surface serves for measuring text.
    cairo_surface_t* probe = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1);
    cairo_t* cr = cairo_create(probe);
    selectFont(cr);
    std::size_t best = 0;
    double bestDistance = std::abs(x - textLeft());
    // Tries every boundary and keeps the nearest. With two glyphs 6 pixels wide and a click 7
    // pixels in, the distances are 7, 1 and 5, so the caret goes between them; a tie keeps the
    // earlier one.
    for (std::size_t pos = 0; pos < text_.size();)
    {
        pos = nextBoundary(text_, pos);
        const double d = std::abs(x - (textLeft() + textWidth(cr, text_.substr(0, pos))));
        if (d < bestDistance)
        {
            bestDistance = d;
            best = pos;
        }
    }
    cairo_destroy(cr);
    cairo_surface_destroy(probe);
    caret_ = anchor_ = best;
    repaint();
}

void DrawnTextField::draw(cairo_t* cr) const
{
    const IntRect& r = setup_.rect;
    cairo_save(cr);
    cairo_rectangle(cr, r.left, r.top, r.width(), r.height());
    cairo_clip(cr);
    fillRect(cr, r.left, r.top, r.width(), r.height(), setup_.backColor);
    selectFont(cr);
    const double baseline = centredBaseline(cr, r.top, r.height());
    const std::size_t from = std::min(anchor_, caret_);
    const std::size_t to = std::max(anchor_, caret_);
    // Measured from the start of the text, so both edges share one origin.
    const double xFrom = textLeft() + textWidth(cr, text_.substr(0, from));
    const double xTo = textLeft() + textWidth(cr, text_.substr(0, to));
    if (from != to)
        fillRect(cr, xFrom, r.top + 1.0, xTo - xFrom, r.height() - 2.0, 0xff3875d7);
    setColor(cr, setup_.fontColor);
    // Set after the fills, which clear the current point. Each cairo_show_text then moves it on,
    // so the three parts join without further positioning.
    cairo_move_to(cr, textLeft(), baseline);
    cairo_show_text(cr, text_.substr(0, from).c_str());
    setColor(cr, 0xffffffff);
    cairo_show_text(cr, text_.substr(from, to - from).c_str());
    setColor(cr, setup_.fontColor);
    cairo_show_text(cr, text_.substr(to).c_str());
    // The caret shows only without a selection, on a whole pixel so that it stays one pixel wide.
    if (from == to)
        fillRect(cr, std::floor(xFrom), r.top + 2.0, 1.0, r.height() - 4.0, setup_.fontColor);
    cairo_restore(cr);
}

} // namespace platform::drawn
