#pragma once

#include "platform/Window.h"

typedef struct _cairo cairo_t;

namespace platform::drawn
{

class DrawnWindow;

// A push button, check box or radio button drawn over the window's content. It unregisters
// itself when the control that owns it lets it go; the window detaches the ones still alive
// when it closes first.
class DrawnButton : public NativeButton
{
public:
    DrawnButton(DrawnWindow* window, const ButtonSetup& setup) : window_(window), setup_(setup) {}
    ~DrawnButton() override;
    DrawnButton(const DrawnButton&) = delete;
    DrawnButton& operator=(const DrawnButton&) = delete;

    void setPressed(bool pressed) override { change(pressed_, pressed); }
    void setChecked(bool checked) override { change(checked_, checked); }
    void setEnabled(bool enabled) override { change(enabled_, enabled); }
    void setVisible(bool visible) override { change(visible_, visible); }
    void setFont(const std::string& face, int32_t height, int32_t width) override;
    bool isPressed() const override { return pressed_; }
    bool isChecked() const override { return checked_; }
    bool isEnabled() const override { return enabled_; }
    bool isVisible() const override { return visible_; }

    const ButtonSetup& setup() const { return setup_; }
    // The left button is held down on it (pressed, not yet released).
    void setHeld(bool held) { change(held_, held); }
    void detach() { window_ = nullptr; }
    void draw(cairo_t* cr) const;

private:
    void change(bool& flag, bool value);
    void repaint();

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

} // namespace platform::drawn
