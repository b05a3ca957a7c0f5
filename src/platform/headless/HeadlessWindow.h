#pragma once

#include "platform/drawn/DrawnWindow.h"

namespace platform::headless
{

// A window without any display: the frame draws into memory, tests inject input through the
// drawn::DrawnWindow event operations and move the clock by hand.
class HeadlessWindow : public drawn::DrawnWindow
{
public:
    HeadlessWindow(int32_t width, int32_t height) : DrawnWindow(width, height) {}

    void pumpEvents() override { checkHover(); }
    uint32_t nowMs() const override { return now_; }
    uintptr_t systemHandle() const override { return 0; }

    void advanceTime(uint32_t ms) { now_ += ms; }

private:
    uint32_t now_ = 0;
};

// Makes headless windows whatever the parent.
class HeadlessWindowFactory : public WindowFactory
{
public:
    std::unique_ptr<Window> createWindow(void* parent, int32_t width, int32_t height) override;
};

} // namespace platform::headless
