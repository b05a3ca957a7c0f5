#pragma once

#include "platform/Window.h"

#include <string>

typedef struct _cairo cairo_t;

namespace platform::drawn
{

// The window's one tooltip: lines of text in a box drawn over everything else, kept inside
// the window.
class DrawnTooltip
{
public:
    void show(int32_t x, int32_t y, const std::string& text);
    void hide() { shown_ = false; }
    bool isShown() const { return shown_; }
    const std::string& text() const { return text_; }
    // The box in a window of width x height pixels; empty while hidden.
    IntRect rect(int32_t width, int32_t height) const;
    void draw(cairo_t* cr, int32_t width, int32_t height) const;

private:
    bool shown_ = false;
    int32_t x_ = 0;
    int32_t y_ = 0;
    std::string text_;
};

} // namespace platform::drawn
