#pragma once

#include "platform/Window.h"
#include "platform/drawn/DrawnTooltip.h"

#include <string>
#include <vector>

typedef struct _cairo_surface cairo_surface_t;

namespace platform::drawn
{

class DrawnButton;
class DrawnTextField;

// The window logic every Linux back end shares: the content buffer the frame draws into, the
// child controls (buttons, the edit field, the tooltip) drawn over it by us, and the routing
// of input between them and the listener. A back end feeds input in through the public
// event operations and shows what present() names.
class DrawnWindow : public Window
{
public:
    DrawnWindow(int32_t width, int32_t height);
    ~DrawnWindow() override;
    DrawnWindow(const DrawnWindow&) = delete;
    DrawnWindow& operator=(const DrawnWindow&) = delete;

    void setListener(WindowListener* listener) override { listener_ = listener; }
    int32_t width() const override { return width_; }
    int32_t height() const override { return height_; }
    void resize(int32_t width, int32_t height) override;
    PixelBuffer content() override;
    void contentChanged(const IntRect& rect) override;
    std::unique_ptr<NativeButton> createButton(const ButtonSetup& setup) override;
    std::unique_ptr<NativeTextEdit> openTextEdit(TextEditSetup setup) override;
    void showTooltip(int32_t x, int32_t y, const std::string& text) override;
    void hideTooltip() override;
    bool isTooltipShown() const override { return tooltip_.isShown(); }
    std::string tooltipText() const override
    {
        return tooltip_.isShown() ? tooltip_.text() : std::string();
    }

    // Input, in window pixels; buttons and modifiers as in platform::Buttons.
    void mouseDown(int32_t x, int32_t y, int32_t buttons);
    void mouseUp(int32_t x, int32_t y, int32_t buttons);
    void mouseMoved(int32_t x, int32_t y, int32_t buttons);
    void mouseExited();
    void wheel(int32_t x, int32_t y, float distance, int32_t buttons);
    bool keyDown(const KeyEvent& key);
    bool keyUp(const KeyEvent& key);
    // The window lost the keyboard focus: an open edit field closes and keeps its text.
    void focusLost();

    // What the window shows: the content with the child controls over it.
    PixelBuffer screen();
    // Writes what the window shows as a PNG file; false when it cannot be written.
    bool writePng(const std::string& path);

    bool isTextEditOpen() const { return field_ != nullptr; }

protected:
    // The shown pixels inside rect changed.
    virtual void present(const IntRect& /*rect*/) {}
    // An edit field opened (true) or closed (false).
    virtual void keyboardFocusWanted(bool /*wanted*/) {}
    // Shows a button's tooltip once the pointer has rested on it long enough; call from
    // pumpEvents().
    void checkHover();

private:
    // The widgets refresh what they cover and leave the window's lists when they go.
    friend class DrawnButton;
    friend class DrawnTextField;

    // Draws the screen's pixels inside rect again: content, child controls, tooltip.
    void compose(const IntRect& rect);
    void removeButton(DrawnButton* button);
    void refresh(const IntRect& rect);
    DrawnButton* buttonAt(int32_t x, int32_t y) const;

    int32_t width_;
    int32_t height_;
    WindowListener* listener_ = nullptr;
    cairo_surface_t* content_ = nullptr;
    cairo_surface_t* screen_ = nullptr;
    std::vector<DrawnButton*> buttons_;
    DrawnTextField* field_ = nullptr;
    DrawnButton* pressed_ = nullptr;
    // A press that went to no one (a disabled button, the edit field): its release and the
    // moves until then go to no one either.
    bool swallowed_ = false;
    DrawnButton* hovered_ = nullptr;
    uint32_t hoverSince_ = 0;
    // Where the pointer last was on the hovered button; the tooltip's own place is kept
    // apart, since the area it covers is what hiding it redraws.
    int32_t hoverX_ = 0;
    int32_t hoverY_ = 0;
    bool hoverTooltip_ = false;
    DrawnTooltip tooltip_;
};

} // namespace platform::drawn
