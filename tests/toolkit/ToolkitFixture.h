#pragma once

#include "Pixels.h"
#include "PngBytes.h"

#include "platform/Window.h"
#include "platform/headless/HeadlessWindow.h"
#include "toolkit/CBitmap.h"
#include "toolkit/CColor.h"
#include "toolkit/CControl.h"
#include "toolkit/CControlListener.h"
#include "toolkit/CFrame.h"
#include "toolkit/VSTGUIEditorInterface.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace toolkit_test
{

// Records what the frame passes to the editor.
class RecordingEditor : public VSTGUIEditorInterface
{
public:
    void beginEdit(int32_t index) override
    {
        log.push_back("editor begin " + std::to_string(index));
    }
    void endEdit(int32_t index) override { log.push_back("editor end " + std::to_string(index)); }
    std::vector<std::string> log;
};

// Records what controls tell their listener, into a log shared with the editor's.
class RecordingListener : public CControlListener
{
public:
    explicit RecordingListener(std::vector<std::string>& log_) : log(log_) {}
    void valueChanged(CControl* control) override
    {
        ++changes;
        lastValue = control->getValue();
        log.push_back("changed " + std::to_string(control->getTag()));
    }
    void controlBeginEdit(CControl* control) override
    {
        log.push_back("begin " + std::to_string(control->getTag()));
    }
    void controlEndEdit(CControl* control) override
    {
        log.push_back("end " + std::to_string(control->getTag()));
    }
    std::vector<std::string>& log;
    int changes = 0;
    float lastValue = -1.0f;
};

// A frame of 200 x 100 pixels in a headless window, with a recording editor and listener.
class HeadlessFrameTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    platform::headless::HeadlessWindow& window();
    // The straight-alpha colour the window shows at (x, y).
    CColor shown(int32_t x, int32_t y);
    void press(int32_t x, int32_t y, int32_t buttons = kLButton);
    void move(int32_t x, int32_t y, int32_t buttons = kLButton);
    void release(int32_t x, int32_t y, int32_t buttons = kLButton);
    void key(uint8_t virt, uint32_t character = 0, uint8_t modifier = 0);

    platform::headless::HeadlessWindowFactory factory;
    RecordingEditor editor;
    RecordingListener listener{editor.log};
    CFrame* frame = nullptr;
};

} // namespace toolkit_test
