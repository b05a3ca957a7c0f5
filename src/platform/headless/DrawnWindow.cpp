/*
 * Implements a window whose buttons, edit field and tooltip are painted with cairo into an image
 * surface. Button and TextField hold their own state and ask the window to refresh their rectangle
 * when it changes; refresh() rebuilds that area from the content and the controls and passes it to
 * present(). Presses and keys are offered to an open field or a button before the listener.
 * checkHover() has to be called repeatedly, since a resting pointer sends no event that could
 * start a tooltip. Callers own the controls, so a control unregisters when it is destroyed, and
 * the window detaches those that outlive it.
 */
#include "platform/headless/DrawnWindow.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>

namespace platform
{

namespace
{

// How long the pointer rests on a button before its tooltip shows, in milliseconds.
constexpr uint32_t kButtonTooltipDelayMs = 500;
// A button's tooltip sits this far below the pointer, clear of the cursor's image.
constexpr int32_t kButtonTooltipBelowPointer = 20;

// Takes 0xAARRGGBB and scales each byte to cairo's range of 0 to 1: 0xff8c8c8c becomes an opaque
// grey of 140 / 255, about 0.55.
void setColor(cairo_t* cr, uint32_t argb)
{
    cairo_set_source_rgba(cr, ((argb >> 16) & 0xff) / 255.0, ((argb >> 8) & 0xff) / 255.0,
                          (argb & 0xff) / 255.0, (argb >> 24) / 255.0);
}

// Selects face at a size whose cell (ascent plus descent) is height pixels; width > 0
// stretches the glyphs so that an average glyph is about width pixels wide.
void selectFont(cairo_t* cr, const std::string& face, int32_t height, int32_t width)
{
    cairo_select_font_face(cr, face.c_str(), CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    // Measured large: at tiny sizes hinted metrics round to whole pixels.
    constexpr double kProbe = 100.0;
    cairo_set_font_size(cr, kProbe);
    cairo_font_extents_t fe;
    cairo_font_extents(cr, &fe);
    // The cell height per unit of font size. Ascent 95 and descent 25 at size 100 give 1.2, so a
    // height of 12 selects size 10. A font without usable metrics counts as 1.0, which also avoids
    // a division by zero.
    const double cell = fe.ascent + fe.descent > 0 ? (fe.ascent + fe.descent) / kProbe : 1.0;
    const double size = std::max(1, height) / cell;
    cairo_matrix_t m;
    // The horizontal scale takes an average glyph to be half as wide as the font size, so a width
    // of 6 gives 12. Otherwise both scales are equal and the glyphs keep their proportions.
    cairo_matrix_init_scale(&m, width > 0 ? width * 2.0 : size, size);
    cairo_set_font_matrix(cr, &m);
}

// The advance, unlike the inked width, counts spaces at the ends, so a caret after a typed space
// moves on.
double textWidth(cairo_t* cr, const std::string& text)
{
    cairo_text_extents_t te;
    cairo_text_extents(cr, text.c_str(), &te);
    return te.x_advance;
}

// The baseline that centres the font's cell vertically in [top, top + height).
double centredBaseline(cairo_t* cr, double top, double height)
{
    cairo_font_extents_t fe;
    cairo_font_extents(cr, &fe);
    // For top 0, height 15, ascent 10 and descent 3 the baseline is 11; the cell then runs from 1
    // to 14, with one pixel free above and below.
    return top + (height + fe.ascent - fe.descent) / 2.0;
}

void fillRect(cairo_t* cr, double x, double y, double w, double h, uint32_t argb)
{
    setColor(cr, argb);
    cairo_rectangle(cr, x, y, w, h);
    cairo_fill(cr);
}

// A stroke is centred on its path, so the path runs through pixel centres. For x = 10 and w = 20
// it goes from 10.5 to 29.5, and the sides fill exactly the columns 10 and 29.
void frameRect(cairo_t* cr, double x, double y, double w, double h, uint32_t argb)
{
    setColor(cr, argb);
    cairo_set_line_width(cr, 1.0);
    cairo_rectangle(cr, x + 0.5, y + 0.5, w - 1.0, h - 1.0);
    cairo_stroke(cr);
}

// An empty rectangle is left out, since its coordinates would otherwise stretch the result.
IntRect unite(const IntRect& a, const IntRect& b)
{
    if (a.isEmpty())
        return b;
    if (b.isEmpty())
        return a;
    return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
            std::max(a.bottom, b.bottom)};
}

// Byte offsets of UTF-8 code point boundaries around pos.
std::size_t previousBoundary(const std::string& s, std::size_t pos)
{
    if (pos == 0)
        return 0;
    // Bytes of the form 10xxxxxx continue a character and are stepped over. In the bytes 61 c3 a9
    // ("aé") position 3 goes back past a9 to 1.
    --pos;
    while (pos > 0 && (static_cast<unsigned char>(s[pos]) & 0xc0) == 0x80)
        --pos;
    return pos;
}

std::size_t nextBoundary(const std::string& s, std::size_t pos)
{
    if (pos >= s.size())
        return s.size();
    // The first step leaves the lead byte, the loop skips what continues it: in 61 c3 a9 position
    // 1 goes to 3, the end.
    ++pos;
    while (pos < s.size() && (static_cast<unsigned char>(s[pos]) & 0xc0) == 0x80)
        ++pos;
    return pos;
}

// The lines of a tooltip: a line feed starts a new one.
std::vector<std::string> tooltipLines(const std::string& text)
{
    // There is at least one line, so back() is valid from the first character on. Carriage returns
    // are dropped, so CR LF counts as one break, and a final line feed adds an empty line.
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

constexpr int32_t kTooltipLineHeight = 15;

// Encodes one code point, six bits to each continuation byte: 0xe9 becomes c3 a9, and 0x20ac
// becomes e2 82 ac. Values from 0x110000 on give an empty string.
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

// A push button, check box or radio button. It unregisters itself when the control that
// owns it lets it go; the window detaches the ones still alive when it closes first.
class DrawnWindow::Button : public NativeButton
{
public:
    Button(DrawnWindow* window, const ButtonSetup& setup) : window_(window), setup_(setup) {}
    ~Button() override
    {
        if (window_ != nullptr)
            window_->removeButton(this);
    }

    void setPressed(bool pressed) override { change(pressed_, pressed); }
    // The mark changes only through this call. A click merely reports a command to the listener,
    // for check boxes and radio buttons too.
    void setChecked(bool checked) override { change(checked_, checked); }
    void setEnabled(bool enabled) override { change(enabled_, enabled); }
    void setVisible(bool visible) override { change(visible_, visible); }
    void setFont(const std::string& face, int32_t height, int32_t width) override
    {
        face_ = face;
        fontHeight_ = height;
        fontWidth_ = width;
        repaint();
    }
    bool isPressed() const override { return pressed_; }
    bool isChecked() const override { return checked_; }
    bool isEnabled() const override { return enabled_; }
    bool isVisible() const override { return visible_; }

    const ButtonSetup& setup() const { return setup_; }
    // Follows the mouse during a press and is kept apart from pressed_, which setPressed()
    // controls; a push button looks down when either is set.
    void setHeld(bool held) { change(held_, held); }
    void detach() { window_ = nullptr; }
    void draw(cairo_t* cr) const;

private:
    // The state flags are set through here, so that setting a flag to the value it already has
    // costs no repaint.
    void change(bool& flag, bool value)
    {
        if (flag == value)
            return;
        flag = value;
        repaint();
    }
    // A hidden button refreshes as well: after setVisible(false) this is what brings back the
    // content beneath it.
    void repaint()
    {
        if (window_ != nullptr)
            window_->refresh(setup_.rect);
    }

    DrawnWindow* window_;
    ButtonSetup setup_;
    std::string face_ = "Tahoma";
    int32_t fontHeight_ = 12;
    int32_t fontWidth_ = 0;
    bool pressed_ = false;
    bool checked_ = false;
    bool enabled_ = true;
    bool visible_ = true;
    bool held_ = false;
};

void DrawnWindow::Button::draw(cairo_t* cr) const
{
    const IntRect& r = setup_.rect;
    const double x = r.left;
    const double y = r.top;
    const double w = r.width();
    const double h = r.height();
    const uint32_t text = enabled_ ? 0xff000000 : 0xff8c8c8c;
    // The clip keeps a long caption inside the button, and the restore at the end lifts it for the
    // next control.
    cairo_save(cr);
    cairo_rectangle(cr, x, y, w, h);
    cairo_clip(cr);
    selectFont(cr, face_, fontHeight_, fontWidth_);
    const double baseline = centredBaseline(cr, y, h);
    if (setup_.kind == ButtonKind::push)
    {
        const bool down = pressed_ || held_;
        fillRect(cr, x, y, w, h, down ? 0xffc8c8c8 : 0xffe6e6e6);
        frameRect(cr, x, y, w, h, 0xff707070);
        if (!down)
        {
            setColor(cr, 0xffffffff);
            cairo_move_to(cr, x + 1.5, y + h - 2.0);
            cairo_line_to(cr, x + 1.5, y + 1.5);
            cairo_line_to(cr, x + w - 2.0, y + 1.5);
            cairo_stroke(cr);
        }
        const double shift = down ? 1.0 : 0.0;
        setColor(cr, text);
        // A caption 40 pixels wide in a button of 100 starts 30 pixels in; while the button is
        // down it moves one pixel right and down.
        cairo_move_to(cr, x + (w - textWidth(cr, setup_.caption)) / 2.0 + shift, baseline + shift);
        cairo_show_text(cr, setup_.caption.c_str());
    }
    else
    {
        constexpr double kBox = 13.0;
        // Rounded down so that the box sits on whole pixels: y = 10 and h = 20 give 13.5, hence
        // 13.
        const double by = std::floor(y + (h - kBox) / 2.0);
        const uint32_t face = held_ ? 0xffdcdcdc : 0xffffffff;
        if (setup_.kind == ButtonKind::checkBox)
        {
            fillRect(cr, x, by, kBox, kBox, face);
            frameRect(cr, x, by, kBox, kBox, 0xff333333);
            if (checked_)
            {
                setColor(cr, text);
                cairo_set_line_width(cr, 2.0);
                cairo_move_to(cr, x + 3.0, by + 6.5);
                cairo_line_to(cr, x + 5.5, by + 9.5);
                cairo_line_to(cr, x + 10.0, by + 3.5);
                cairo_stroke(cr);
            }
        }
        else
        {
            // The radius of 6.5 - 0.5 = 6 keeps the one pixel outline within the box. The fill
            // preserves the path because the stroke needs it again.
            cairo_arc(cr, x + kBox / 2.0, by + kBox / 2.0, kBox / 2.0 - 0.5, 0.0, 2.0 * M_PI);
            setColor(cr, face);
            cairo_fill_preserve(cr);
            setColor(cr, 0xff333333);
            cairo_set_line_width(cr, 1.0);
            cairo_stroke(cr);
            if (checked_)
            {
                setColor(cr, text);
                cairo_arc(cr, x + kBox / 2.0, by + kBox / 2.0, 3.0, 0.0, 2.0 * M_PI);
                cairo_fill(cr);
            }
        }
        setColor(cr, text);
        cairo_move_to(cr, x + kBox + 4.0, baseline);
        cairo_show_text(cr, setup_.caption.c_str());
    }
    cairo_restore(cr);
}

// The one-line edit field. Closing tells the owner's callback last, since the owner may
// destroy the field from inside it.
class DrawnWindow::TextField : public NativeTextEdit
{
public:
    // text_ and caret_ are initialised from members declared before them, so the order of
    // declaration matters. With the anchor at 0 and the caret at the end the whole initial text is
    // selected, and the first typed character replaces it.
    TextField(DrawnWindow* window, TextEditSetup setup)
        : window_(window), setup_(std::move(setup)), text_(setup_.text), anchor_(0),
          caret_(text_.size())
    {
    }
    // Destroying an open field removes it from the window without calling the owner back.
    ~TextField() override { finish(false, false); }

    std::string text() const override { return text_; }
    void close() override { finish(true, true); }
    bool isOpen() const override { return window_ != nullptr; }

    const IntRect& rect() const { return setup_.rect; }
    void finish(bool accepted, bool notify);
    void key(const KeyEvent& key);
    void click(int32_t x);
    void draw(cairo_t* cr) const;
    void detach() { window_ = nullptr; }

private:
    void replaceSelection(const std::string& with);
    void repaint()
    {
        if (window_ != nullptr)
            window_->refresh(setup_.rect);
    }
    double textLeft() const { return setup_.rect.left + 2.0; }
    void selectFont(cairo_t* cr) const
    {
        cairo_select_font_face(cr, setup_.fontFace.c_str(), CAIRO_FONT_SLANT_NORMAL,
                               CAIRO_FONT_WEIGHT_NORMAL);
        cairo_set_font_size(cr, setup_.fontSize);
    }

    DrawnWindow* window_;
    TextEditSetup setup_;
    std::string text_;
    std::size_t anchor_; // selection from anchor_ to caret_, byte offsets
    std::size_t caret_;
};

// Closes at most once: window_ is cleared first, so a nested or later call returns at once. The
// window forgets the field before the refresh, or compose() would draw it again.
void DrawnWindow::TextField::finish(bool accepted, bool notify)
{
    if (window_ == nullptr)
        return;
    DrawnWindow* window = window_;
    window_ = nullptr;
    window->field_ = nullptr;
    window->keyboardFocusWanted(false);
    window->refresh(setup_.rect);
    // Callback and text move into locals because the owner may destroy the field during the call.
    // No member may be touched after it.
    auto onClose = std::move(setup_.onClose);
    const std::string text = text_;
    if (notify && onClose)
        onClose(text, accepted);
}

void DrawnWindow::TextField::replaceSelection(const std::string& with)
{
    // The anchor may lie on either side of the caret, so the range is sorted first. Replacing
    // bytes 1 to 3 of "abcd" with "x" gives "axd" and puts the caret at 2; an empty range makes
    // this a plain insertion.
    const std::size_t from = std::min(anchor_, caret_);
    const std::size_t to = std::max(anchor_, caret_);
    text_.replace(from, to - from, with);
    caret_ = anchor_ = from + with.size();
}

void DrawnWindow::TextField::key(const KeyEvent& key)
{
    const bool selection = anchor_ != caret_;
    switch (key.virt)
    {
    case kKeyReturn:
    case kKeyEnter:
        // Returns instead of breaking to repaint(), since the field may be gone once the owner's
        // callback has run.
        finish(true, true);
        return;
    case kKeyEscape:
        finish(false, true);
        return;
    case kKeyBack:
        // Without a selection the character before the caret is selected and then removed. At the
        // start of the text the range stays empty and nothing is deleted.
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
        // With a selection the arrow only collapses it to its left edge; the caret steps by a
        // character when there is none.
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
        // Control characters and DEL insert nothing and leave the selection as it is.
        if (key.character >= 0x20 && key.character != 0x7f)
            replaceSelection(utf8(key.character));
        break;
    }
    repaint();
}

void DrawnWindow::TextField::click(int32_t x)
{
    // There is no drawing context during input, so a throwaway one pixel surface supplies one for
    // measuring text.
    cairo_surface_t* probe = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1);
    cairo_t* cr = cairo_create(probe);
    selectFont(cr);
    std::size_t best = 0;
    double bestDistance = std::abs(x - textLeft());
    for (std::size_t pos = 0; pos < text_.size();)
    {
        pos = nextBoundary(text_, pos);
        // With boundaries 0, 8 and 16 pixels from the text's left edge, a press at 11 has
        // distances 11, 3 and 5 and picks the second. On a tie the earlier boundary stays, as the
        // comparison is strict.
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

void DrawnWindow::TextField::draw(cairo_t* cr) const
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
    // Measures whole prefixes as click() does, so the caret appears at the boundary a press there
    // would choose.
    const double xFrom = textLeft() + textWidth(cr, text_.substr(0, from));
    const double xTo = textLeft() + textWidth(cr, text_.substr(0, to));
    if (from != to)
        fillRect(cr, xFrom, r.top + 1.0, xTo - xFrom, r.height() - 2.0, 0xff3875d7);
    setColor(cr, setup_.fontColor);
    // The fills above have emptied the path, so the starting point is set only now. Each
    // cairo_show_text() moves it on by its advance, which joins the three pieces.
    cairo_move_to(cr, textLeft(), baseline);
    cairo_show_text(cr, text_.substr(0, from).c_str());
    setColor(cr, 0xffffffff);
    cairo_show_text(cr, text_.substr(from, to - from).c_str());
    setColor(cr, setup_.fontColor);
    cairo_show_text(cr, text_.substr(to).c_str());
    // The caret shows only without a selection, and on a whole pixel so that it is not blurred
    // over two columns.
    if (from == to)
        fillRect(cr, std::floor(xFrom), r.top + 2.0, 1.0, r.height() - 4.0, setup_.fontColor);
    cairo_restore(cr);
}

DrawnWindow::DrawnWindow(int32_t width, int32_t height) : width_(0), height_(0)
{
    resize(width, height);
}

DrawnWindow::~DrawnWindow()
{
    // Detached controls leave the window alone in their destructors. For the field it also means
    // that onClose is not called, as finish() then returns early.
    for (Button* b : buttons_)
        b->detach();
    if (field_ != nullptr)
        field_->detach();
    cairo_surface_destroy(content_);
    cairo_surface_destroy(screen_);
}

void DrawnWindow::removeButton(Button* button)
{
    // Otherwise a later release or move would use a pointer to a destroyed button.
    if (pressed_ == button)
        pressed_ = nullptr;
    if (hovered_ == button)
        hovered_ = nullptr;
    buttons_.erase(std::remove(buttons_.begin(), buttons_.end(), button), buttons_.end());
    refresh(button->setup().rect);
}

void DrawnWindow::resize(int32_t width, int32_t height)
{
    width_ = std::max<int32_t>(width, 1);
    height_ = std::max<int32_t>(height, 1);
    cairo_surface_destroy(content_);
    cairo_surface_destroy(screen_);
    content_ = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width_, height_);
    screen_ = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width_, height_);
    const IntRect all{0, 0, width_, height_};
    // The content surface is new and blank, so the listener fills it before the refresh copies it
    // to the screen.
    if (listener_ != nullptr)
        listener_->onRedraw(all);
    refresh(all);
}

PixelBuffer DrawnWindow::content()
{
    // Cairo must finish pending drawing before its pixels are accessed directly. The returned
    // pointer is valid until resize() replaces the surface.
    cairo_surface_flush(content_);
    return {cairo_image_surface_get_data(content_), width_, height_,
            cairo_image_surface_get_stride(content_)};
}

void DrawnWindow::contentChanged(const IntRect& rect)
{
    cairo_surface_mark_dirty(content_);
    refresh(rect);
}

PixelBuffer DrawnWindow::screen()
{
    cairo_surface_flush(screen_);
    return {cairo_image_surface_get_data(screen_), width_, height_,
            cairo_image_surface_get_stride(screen_)};
}

bool DrawnWindow::writePng(const std::string& path)
{
    return cairo_surface_write_to_png(screen_, path.c_str()) == CAIRO_STATUS_SUCCESS;
}

void DrawnWindow::compose(const IntRect& rect)
{
    cairo_t* cr = cairo_create(screen_);
    // Everything outside rect is already shown as it is: each change refreshes what it covers.
    cairo_rectangle(cr, rect.left, rect.top, rect.width(), rect.height());
    // The controls are drawn in full whatever the area; the clip confines them to it.
    cairo_clip(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_surface(cr, content_, 0, 0);
    cairo_paint(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
    for (const Button* b : buttons_)
        if (b->isVisible())
            b->draw(cr);
    if (field_ != nullptr)
        field_->draw(cr);
    if (tooltipShown_)
    {
        const IntRect r = tooltipRect();
        fillRect(cr, r.left, r.top, r.width(), r.height(), 0xffffffe1);
        frameRect(cr, r.left, r.top, r.width(), r.height(), 0xff646464);
        selectFont(cr, "Tahoma", 13, 0);
        setColor(cr, 0xff000000);
        const std::vector<std::string> lines = tooltipLines(tooltip_);
        for (std::size_t i = 0; i < lines.size(); ++i)
        {
            const double top = r.top + 1.5 + static_cast<double>(i) * kTooltipLineHeight;
            cairo_move_to(cr, r.left + 4.0, centredBaseline(cr, top, kTooltipLineHeight));
            cairo_show_text(cr, lines[i].c_str());
        }
    }
    cairo_destroy(cr);
    cairo_surface_flush(screen_);
}

void DrawnWindow::refresh(const IntRect& rect)
{
    const IntRect clipped{std::max(rect.left, 0), std::max(rect.top, 0),
                          std::min(rect.right, width_), std::min(rect.bottom, height_)};
    if (clipped.isEmpty())
        return;
    compose(clipped);
    present(clipped);
}

std::unique_ptr<NativeButton> DrawnWindow::createButton(const ButtonSetup& setup)
{
    auto button = std::make_unique<Button>(this, setup);
    // The list order is also the stacking order: compose() paints later buttons over earlier ones.
    // Ownership goes to the caller, and the list keeps a plain pointer.
    buttons_.push_back(button.get());
    refresh(setup.rect);
    return button;
}

std::unique_ptr<NativeTextEdit> DrawnWindow::openTextEdit(TextEditSetup setup)
{
    if (field_ != nullptr)
        field_->finish(true, true);
    auto field = std::make_unique<TextField>(this, std::move(setup));
    field_ = field.get();
    // Comes after the old field's finish(), which has just given the focus up, so the last word is
    // that it is wanted.
    keyboardFocusWanted(true);
    refresh(field_->rect());
    return field;
}

IntRect DrawnWindow::tooltipRect() const
{
    cairo_surface_t* probe = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1);
    cairo_t* cr = cairo_create(probe);
    selectFont(cr, "Tahoma", 13, 0);
    const std::vector<std::string> lines = tooltipLines(tooltip_);
    double widest = 0.0;
    for (const std::string& line : lines)
        widest = std::max(widest, textWidth(cr, line));
    const auto w = static_cast<int32_t>(std::ceil(widest)) + 8;
    cairo_destroy(cr);
    cairo_surface_destroy(probe);
    // Two lines give 3 + 30 = 33 pixels; compose() starts the first line at 1.5, half of the extra
    // 3.
    const int32_t h = 3 + kTooltipLineHeight * static_cast<int32_t>(lines.size());
    // The tooltip is drawn inside the window, so it is moved in from the edges.
    const int32_t x = std::max(0, std::min(tooltipX_, width_ - w));
    const int32_t y = std::max(0, std::min(tooltipY_, height_ - h));
    return {x, y, x + w, y + h};
}

void DrawnWindow::showTooltip(int32_t x, int32_t y, const std::string& text)
{
    // The old box has to be measured before text and place are overwritten, or its remains would
    // stay on the screen.
    const IntRect before = tooltipShown_ ? tooltipRect() : IntRect{};
    tooltipShown_ = true;
    tooltipX_ = x;
    tooltipY_ = y;
    tooltip_ = text;
    refresh(unite(before, tooltipRect()));
}

void DrawnWindow::hideTooltip()
{
    if (!tooltipShown_)
        return;
    const IntRect before = tooltipRect();
    tooltipShown_ = false;
    hoverTooltip_ = false;
    refresh(before);
}

DrawnWindow::Button* DrawnWindow::buttonAt(int32_t x, int32_t y) const
{
    for (auto it = buttons_.rbegin(); it != buttons_.rend(); ++it)
        if ((*it)->isVisible() && (*it)->setup().rect.contains(x, y))
            return *it;
    return nullptr;
}

void DrawnWindow::mouseDown(int32_t x, int32_t y, int32_t buttons)
{
    // Each press starts afresh, so a release that never arrived does not block later input.
    swallowed_ = false;
    if (hoverTooltip_)
        hideTooltip();
    if (field_ != nullptr)
    {
        if (field_->rect().contains(x, y))
        {
            field_->click(x);
            swallowed_ = true;
            return;
        }
        // The press that closes the field goes on to the button or the content beneath the
        // pointer.
        field_->finish(true, true);
    }
    if (Button* b = buttonAt(x, y))
    {
        // A disabled button swallows the press, as a disabled child window does.
        if (b->isEnabled() && (buttons & kButtonLeft))
        {
            pressed_ = b;
            b->setHeld(true);
        }
        else
            swallowed_ = true;
        return;
    }
    if (listener_ != nullptr)
        listener_->onMouseDown(x, y, buttons);
}

void DrawnWindow::mouseUp(int32_t x, int32_t y, int32_t buttons)
{
    if (swallowed_)
    {
        swallowed_ = false;
        return;
    }
    if (pressed_ != nullptr)
    {
        Button* b = pressed_;
        pressed_ = nullptr;
        b->setHeld(false);
        // Only a release inside the button counts as a click, so dragging off it cancels. The
        // identifier is cut to 16 bits: 0x10005 is reported as 5.
        if (b->setup().rect.contains(x, y) && listener_ != nullptr)
            listener_->onCommand({b->setup().identifier & 0xffff, kNotificationClicked});
        return;
    }
    if (listener_ != nullptr)
        listener_->onMouseUp(x, y, buttons);
}

void DrawnWindow::mouseMoved(int32_t x, int32_t y, int32_t buttons)
{
    if (swallowed_)
        return;
    if (pressed_ != nullptr)
    {
        pressed_->setHeld(pressed_->setup().rect.contains(x, y));
        return;
    }
    Button* over = buttonAt(x, y);
    if (over != hovered_)
    {
        if (hoverTooltip_)
            hideTooltip();
        // Onto a button from the content: for the content the pointer has left.
        if (hovered_ == nullptr && listener_ != nullptr)
            listener_->onMouseExited();
        // The time restarts only when the pointer changes buttons, while the position below
        // follows each move, so the tooltip appears where the pointer last was.
        hovered_ = over;
        hoverSince_ = nowMs();
    }
    if (over != nullptr)
    {
        hoverX_ = x;
        hoverY_ = y;
        return;
    }
    if (listener_ != nullptr)
        listener_->onMouseMoved(x, y, buttons);
}

void DrawnWindow::mouseExited()
{
    hovered_ = nullptr;
    if (hoverTooltip_)
        hideTooltip();
    if (listener_ != nullptr)
        listener_->onMouseExited();
}

void DrawnWindow::checkHover()
{
    if (hovered_ == nullptr || hoverTooltip_ || hovered_->setup().tooltip.empty())
        return;
    if (nowMs() - hoverSince_ < kButtonTooltipDelayMs)
        return;
    showTooltip(hoverX_, hoverY_ + kButtonTooltipBelowPointer, hovered_->setup().tooltip);
    // Set after the tooltip is up; it keeps later calls from showing it again and lets mouse input
    // hide it.
    hoverTooltip_ = true;
}

void DrawnWindow::wheel(int32_t x, int32_t y, float distance, int32_t buttons)
{
    // Over a visible button the wheel goes to no one, enabled or not.
    if (listener_ != nullptr && buttonAt(x, y) == nullptr)
        listener_->onWheel(x, y, distance, buttons);
}

bool DrawnWindow::keyDown(const KeyEvent& key)
{
    if (field_ != nullptr)
    {
        // The field may be destroyed during this call, when Return or Escape closes it, so it is
        // not used afterwards. The key counts as handled even if the field ignores it.
        field_->key(key);
        return true;
    }
    return listener_ != nullptr && listener_->onKeyDown(key);
}

bool DrawnWindow::keyUp(const KeyEvent& key)
{
    if (field_ != nullptr)
        return true;
    return listener_ != nullptr && listener_->onKeyUp(key);
}

void DrawnWindow::focusLost()
{
    // Losing the focus accepts the text, unlike Escape.
    if (field_ != nullptr)
        field_->finish(true, true);
}

} // namespace platform
