/*
 * Keeps a control's value and a native button in step in both directions. The constructor turns
 * the type into a button kind and two display flags, then creates the button if the frame has a
 * platform window. A click comes back through onWindowCommand, which flips the value, shows it and
 * notifies the listener inside an edit gesture; setValue stores and shows without notifying. The
 * other methods test the button pointer before using it, so a control without a button still
 * carries its value.
 */
#include "controls/CVstWButton.h"

#include "platform/CodePage.h"
#include "platform/CommonControls.h"
#include "platform/Window.h"
#include "toolkit/CControlListener.h"
#include "toolkit/CFrame.h"

#include <cstring>
#include <string>

namespace
{

constexpr std::size_t kMaxTooltipUnits = 512;

// A tooltip of at most kMaxTooltipUnits UTF-16 units, as the native record holds it.
std::string cutTooltip(const char* tooltip)
{
    std::u16string wide = platform::utf8ToUtf16(tooltip != nullptr ? tooltip : "");
    if (wide.size() > kMaxTooltipUnits)
    {
        // With 600 units the cut falls at 512. If unit 511 is a high surrogate, its partner would
        // be cut off, so 511 units stay.
        std::size_t n = kMaxTooltipUnits;
        // Never half a surrogate pair.
        if (wide[n - 1] >= 0xd800 && wide[n - 1] < 0xdc00)
            --n;
        wide.resize(n);
    }
    return platform::utf16ToUtf8(wide);
}

} // namespace

CVstWButton::CVstWButton(const CRect& size_, CControlListener* listener_, CFrame* frame,
                         int32_t tag_, const char* caption, int32_t type, const char* tooltip)
    : CControl(size_, listener_, tag_)
{
    platform::ButtonSetup setup;
    switch (type)
    {
    case kCheckBox:
        setup.kind = platform::ButtonKind::checkBox;
        showsState = false;
        showsCheck = true;
        break;
    case kRadioButton:
        setup.kind = platform::ButtonKind::radio;
        showsState = false;
        showsCheck = true;
        break;
    case kKickButton:
        showsState = false;
        break;
    // kPushButton and unknown types end here: they keep the setup's own kind and show the value as
    // the pressed state.
    default:
        break;
    }
    platform::Window* native = frame != nullptr ? frame->getPlatformWindow() : nullptr;
    if (native == nullptr)
        return;
    setup.caption = platform::utf16ToUtf8(platform::ansiToUtf16(caption != nullptr ? caption : ""));
    setup.rect = {size.left, size.top, size.right, size.bottom};
    setup.identifier = tag;
    // The tooltip's registration needs a record size the controls understand.
    if (platform::tooltipRecordSize(platform::commonControlsVersion()) > 0)
        setup.tooltip = cutTooltip(tooltip);
    window = native->createButton(setup);
}

CVstWButton::~CVstWButton() = default;

void CVstWButton::draw(CDrawContext*)
{
    setDirty(false);
}

bool CVstWButton::attached(CView* parent)
{
    if (window)
        window->setVisible(true);
    return CControl::attached(parent);
}

bool CVstWButton::removed(CView* parent)
{
    if (window)
        window->setVisible(false);
    return CControl::removed(parent);
}

void CVstWButton::showValue()
{
    if (!window)
        return;
    // Truncation toward zero means 0.7 shows as off and 1.0 as on.
    const bool on = static_cast<int32_t>(value) != 0;
    if (showsState)
        window->setPressed(on);
    if (showsCheck)
        window->setChecked(on);
}

void CVstWButton::setValue(float val)
{
    value = val;
    showValue();
    // The native button repaints itself, so the frame has nothing to redraw.
    setDirty(false);
}

int32_t CVstWButton::onWindowCommand(const CWindowCommand& command)
{
    // Identifiers are 16 bits: a tag outside them never matches.
    if ((command.identifier & 0xffff) != tag)
        return kCommandNotHandled;
    if (command.notification != platform::kNotificationClicked)
        return kCommandHandled;
    // The value changes before the gesture opens, so a listener that reads it from this control
    // gets the new state.
    value = value == 0.0f ? 1.0f : 0.0f;
    showValue();
    beginEdit();
    if (listener != nullptr)
        listener->valueChanged(this);
    endEdit();
    return kCommandHandled;
}

void CVstWButton::setButtonFont(const char* face, int32_t height, int32_t width)
{
    if (window)
        window->setFont(face != nullptr ? face : "", height, width);
}

void CVstWButton::setButtonEnabled(bool enabled)
{
    if (window)
        window->setEnabled(enabled);
}

void CVstWButton::setButtonVisible(bool visible)
{
    // A request to show a detached control keeps the button hidden; attached() shows it later,
    // whatever was asked here before.
    if (window)
        window->setVisible(visible && isAttached());
}

bool CVstWButton::isTypeOf(const char* className) const
{
    return (className != nullptr && std::strcmp(className, "CVstWButton") == 0) ||
           CControl::isTypeOf(className);
}
