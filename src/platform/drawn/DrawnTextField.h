#pragma once

#include "platform/Window.h"

#include <cstddef>

typedef struct _cairo cairo_t;

namespace platform::drawn
{

class DrawnWindow;

// The one-line edit field drawn over the window's content. Closing tells the owner's
// callback last, since the owner may destroy the field from inside it.
class DrawnTextField : public NativeTextEdit
{
public:
    DrawnTextField(DrawnWindow* window, TextEditSetup setup);
    ~DrawnTextField() override { finish(false, false); }
    DrawnTextField(const DrawnTextField&) = delete;
    DrawnTextField& operator=(const DrawnTextField&) = delete;

    std::string text() const override { return text_; }
    void close() override { finish(true, true); }
    bool isOpen() const override { return window_ != nullptr; }

    const IntRect& rect() const { return setup_.rect; }
    // Closes the field; notify: tell the owner's callback.
    void finish(bool accepted, bool notify);
    void key(const KeyEvent& key);
    // A press inside the field at window x: the caret goes to the nearest character boundary.
    void click(int32_t x);
    void draw(cairo_t* cr) const;
    void detach() { window_ = nullptr; }

private:
    void replaceSelection(const std::string& with);
    void repaint();
    double textLeft() const { return setup_.rect.left + 2.0; }
    void selectFont(cairo_t* cr) const;

    DrawnWindow* window_;
    TextEditSetup setup_;
    std::string text_;
    std::size_t anchor_; // selection from anchor_ to caret_, byte offsets
    std::size_t caret_;
};

} // namespace platform::drawn
