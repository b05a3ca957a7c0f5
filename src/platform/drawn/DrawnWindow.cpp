/*
 * Keeps two cairo image surfaces, one for the listener's content and one for what is shown, and
 * rebuilds the shown one area by area. A change ends in refresh(), which clips the area, has
 * compose() paint content, buttons, edit field and tooltip in that order, and hands the area to
 * present(). Presses and keys are offered to an open field or a button before the listener.
 * Buttons and the field belong to the caller that received them; the window holds plain pointers,
 * which must be cleared when either side goes.
 */
#include "platform/drawn/DrawnWindow.h"

#include "platform/drawn/DrawnButton.h"
#include "platform/drawn/DrawnTextField.h"

#include <cairo.h>

#include <algorithm>

namespace platform::drawn
{

namespace
{

// How long the pointer rests on a button before its tooltip shows, in milliseconds.
constexpr uint32_t kButtonTooltipDelayMs = 500;
// A button's tooltip sits this far below the pointer, clear of the cursor's image.
constexpr int32_t kButtonTooltipBelowPointer = 20;

IntRect unite(const IntRect& a, const IntRect& b)
{
    if (a.isEmpty())
        return b;
    if (b.isEmpty())
        return a;
    return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
            std::max(a.bottom, b.bottom)};
}

} // namespace

DrawnWindow::DrawnWindow(int32_t width, int32_t height) : width_(0), height_(0)
{
    resize(width, height);
}

// Controls may outlive the window, so each is told to drop its pointer to it. A detached field
// reports itself as no longer open.
DrawnWindow::~DrawnWindow()
{
    for (DrawnButton* b : buttons_)
        b->detach();
    if (field_ != nullptr)
        field_->detach();
    cairo_surface_destroy(content_);
    cairo_surface_destroy(screen_);
}

// The button must still be alive here, since its rectangle is read last. By then it is off the
// list, so the refresh paints what lay under it.
void DrawnWindow::removeButton(DrawnButton* button)
{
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
    // Both pointers are null on the constructor's call, which cairo_surface_destroy() accepts.
    // Pixels handed out earlier by content() or screen() go away with the old surfaces.
    cairo_surface_destroy(content_);
    cairo_surface_destroy(screen_);
    content_ = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width_, height_);
    screen_ = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width_, height_);
    const IntRect all{0, 0, width_, height_};
    // The new content surface starts out transparent, so the listener draws it before it is copied
    // to the screen.
    if (listener_ != nullptr)
        listener_->onRedraw(all);
    refresh(all);
}

PixelBuffer DrawnWindow::content()
{
    cairo_surface_flush(content_);
    return {cairo_image_surface_get_data(content_), width_, height_,
            cairo_image_surface_get_stride(content_)};
}

void DrawnWindow::contentChanged(const IntRect& rect)
{
    // Tells cairo that pixels were written behind its back; it pairs with the flush in content().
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
    cairo_clip(cr);
    // SOURCE replaces the old pixels, alpha included, where OVER would blend with them.
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_surface(cr, content_, 0, 0);
    cairo_paint(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
    for (const DrawnButton* b : buttons_)
        if (b->isVisible())
            b->draw(cr);
    if (field_ != nullptr)
        field_->draw(cr);
    tooltip_.draw(cr, width_, height_);
    cairo_destroy(cr);
    cairo_surface_flush(screen_);
}

void DrawnWindow::refresh(const IntRect& rect)
{
    // In a window 100 pixels wide, a rect from -5 to 120 becomes 0 to 100.
    const IntRect clipped{std::max(rect.left, 0), std::max(rect.top, 0),
                          std::min(rect.right, width_), std::min(rect.bottom, height_)};
    if (clipped.isEmpty())
        return;
    compose(clipped);
    present(clipped);
}

std::unique_ptr<NativeButton> DrawnWindow::createButton(const ButtonSetup& setup)
{
    auto button = std::make_unique<DrawnButton>(this, setup);
    buttons_.push_back(button.get());
    refresh(setup.rect);
    return button;
}

std::unique_ptr<NativeTextEdit> DrawnWindow::openTextEdit(TextEditSetup setup)
{
    // One field is open at a time: the old one closes as accepted before the new one exists.
    if (field_ != nullptr)
        field_->finish(true, true);
    auto field = std::make_unique<DrawnTextField>(this, std::move(setup));
    field_ = field.get();
    keyboardFocusWanted(true);
    refresh(field_->rect());
    return field;
}

void DrawnWindow::showTooltip(int32_t x, int32_t y, const std::string& text)
{
    // Taken before show() overwrites text and place, so that the union covers the old box too. For
    // a hidden tooltip it is empty and adds nothing.
    const IntRect before = tooltip_.rect(width_, height_);
    tooltip_.show(x, y, text);
    refresh(unite(before, tooltip_.rect(width_, height_)));
}

void DrawnWindow::hideTooltip()
{
    if (!tooltip_.isShown())
        return;
    const IntRect before = tooltip_.rect(width_, height_);
    tooltip_.hide();
    hoverTooltip_ = false;
    refresh(before);
}

DrawnButton* DrawnWindow::buttonAt(int32_t x, int32_t y) const
{
    // Later buttons are painted over earlier ones, so the search runs backwards and finds the
    // topmost.
    for (auto it = buttons_.rbegin(); it != buttons_.rend(); ++it)
        if ((*it)->isVisible() && (*it)->setup().rect.contains(x, y))
            return *it;
    return nullptr;
}

void DrawnWindow::mouseDown(int32_t x, int32_t y, int32_t buttons)
{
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
        // A press elsewhere closes the field and is still handled below. The button is looked up
        // afterwards, so it is found among those left by the owner's callback.
        field_->finish(true, true);
    }
    if (DrawnButton* b = buttonAt(x, y))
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
        // The listener may destroy the button while handling the command, so pressed_ is cleared
        // first and b is not used after the call.
        DrawnButton* b = pressed_;
        pressed_ = nullptr;
        b->setHeld(false);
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
        // A held button gets the moves wherever the pointer goes; it looks held only while the
        // pointer is inside it.
        pressed_->setHeld(pressed_->setup().rect.contains(x, y));
        return;
    }
    DrawnButton* over = buttonAt(x, y);
    if (over != hovered_)
    {
        if (hoverTooltip_)
            hideTooltip();
        // Onto a button from the content: for the content the pointer has left.
        if (hovered_ == nullptr && listener_ != nullptr)
            listener_->onMouseExited();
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
    // A button entered at 1000 ms shows its tooltip from 1500 ms on. Moves within the button do
    // not restart the time.
    if (nowMs() - hoverSince_ < kButtonTooltipDelayMs)
        return;
    showTooltip(hoverX_, hoverY_ + kButtonTooltipBelowPointer, hovered_->setup().tooltip);
    // Marks the tooltip as the hover's own, which mouse input takes away again.
    hoverTooltip_ = true;
}

void DrawnWindow::wheel(int32_t x, int32_t y, float distance, int32_t buttons)
{
    if (listener_ != nullptr && buttonAt(x, y) == nullptr)
        listener_->onWheel(x, y, distance, buttons);
}

bool DrawnWindow::keyDown(const KeyEvent& key)
{
    if (field_ != nullptr)
    {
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
    if (field_ != nullptr)
        field_->finish(true, true);
}

} // namespace platform::drawn
