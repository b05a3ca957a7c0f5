/*
 * Draws three kinds of button from a few flags and asks the window for a repaint whenever one of
 * them changes. The setters go through change, which leads to repaint and the window's refresh of
 * the button's rectangle; draw then reads the flags again. A detached button keeps its state but
 * no longer reaches the window.
 */
#include "platform/drawn/DrawnButton.h"

#include "platform/drawn/CairoPaint.h"
#include "platform/drawn/DrawnWindow.h"

#include <cairo.h>

#include <cmath>

namespace platform::drawn
{

DrawnButton::~DrawnButton()
{
    // Null after detach, when there is no window left to unregister from.
    if (window_ != nullptr)
        window_->removeButton(this);
}

void DrawnButton::setFont(const std::string& face, int32_t height, int32_t width)
{
    face_ = face;
    fontHeight_ = height;
    fontWidth_ = width;
    repaint();
}

void DrawnButton::change(bool& flag, bool value)
{
    // Setting a flag to the value it has costs no repaint.
    if (flag == value)
        return;
    flag = value;
    repaint();
}

void DrawnButton::repaint()
{
    if (window_ != nullptr)
        window_->refresh(setup_.rect);
}

void DrawnButton::draw(cairo_t* cr) const
{
    const IntRect& r = setup_.rect;
    const double x = r.left;
    const double y = r.top;
    const double w = r.width();
    const double h = r.height();
    const uint32_t text = enabled_ ? 0xff000000 : 0xff8c8c8c;
    cairo_save(cr);
    cairo_rectangle(cr, x, y, w, h);
    // Keeps a long caption inside the button; cairo_restore lifts the clip again.
    cairo_clip(cr);
    selectFont(cr, face_, fontHeight_, fontWidth_);
    const double baseline = centredBaseline(cr, y, h);
    if (setup_.kind == ButtonKind::push)
    {
        // A push button looks the same whether the program pressed it or the mouse holds it.
        const bool down = pressed_ || held_;
        fillRect(cr, x, y, w, h, down ? 0xffc8c8c8 : 0xffe6e6e6);
        frameRect(cr, x, y, w, h, 0xff707070);
        if (!down)
        {
            setColor(cr, 0xffffffff);
            // The highlight along the left and top edges uses the line width of 1 that frameRect
            // left set.
            cairo_move_to(cr, x + 1.5, y + h - 2.0);
            cairo_line_to(cr, x + 1.5, y + 1.5);
            cairo_line_to(cr, x + w - 2.0, y + 1.5);
            cairo_stroke(cr);
        }
        // The caption moves one pixel right and down with the pressed face.
        const double shift = down ? 1.0 : 0.0;
        setColor(cr, text);
        cairo_move_to(cr, x + (w - textWidth(cr, setup_.caption)) / 2.0 + shift, baseline + shift);
        cairo_show_text(cr, setup_.caption.c_str());
    }
    else
    {
        constexpr double kBox = 13.0;
        // Rounded down to a whole pixel to keep the box edges sharp: y 10 and height 20 give 13,
        // not 13.5.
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
            // Radius 6 plus half the line width fills the 13-pixel box exactly.
            cairo_arc(cr, x + kBox / 2.0, by + kBox / 2.0, kBox / 2.0 - 0.5, 0.0, 2.0 * M_PI);
            setColor(cr, face);
            // Keeps the circle's path, so the stroke below outlines the same shape.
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

} // namespace platform::drawn
