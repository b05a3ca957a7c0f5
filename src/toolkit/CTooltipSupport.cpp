/*
 * Times how long the mouse rests on a view and then shows that view's tooltip text in the platform
 * window. onMouseMoved records the view, the place and the start of the wait; idle must be called
 * repeatedly, since it alone checks the time and shows the text. waiting_ and shown_ are not both
 * set.
 */
#include "toolkit/CTooltipSupport.h"

#include "platform/Window.h"
#include "toolkit/CFrame.h"

#include <cstring>
#include <string>
#include <vector>

namespace
{

// The view's tooltip text without its terminating zero; empty when it has none.
std::string tooltipOf(const CView* view)
{
    const int32_t size = view->getAttributeSize(kCViewTooltipAttribute);
    if (size <= 0)
        return {};
    std::vector<char> bytes(static_cast<std::size_t>(size));
    int32_t outSize = 0;
    if (!view->getAttribute(kCViewTooltipAttribute, size, bytes.data(), outSize))
        return {};
    // The attribute may lack its terminating zero, so the search stops at the end of the bytes.
    return std::string(bytes.data(), strnlen(bytes.data(), bytes.size()));
}

// The tooltip sits this far below the pointer, clear of the cursor's image.
constexpr int32_t kBelowPointer = 20;

} // namespace

CTooltipSupport::CTooltipSupport(CFrame* frame, int32_t delayMs) : frame_(frame), delayMs_(delayMs)
{
}

uint32_t CTooltipSupport::now() const
{
    platform::Window* window = frame_ != nullptr ? frame_->getPlatformWindow() : nullptr;
    return window != nullptr ? window->nowMs() : 0;
}

void CTooltipSupport::onMouseMoved(CView* view, const CPoint& where)
{
    if (view != view_)
    {
        hide();
        view_ = view;
    }
    where_ = where;
    if (!shown_)
    {
        since_ = now();
        waiting_ = view_ != nullptr;
    }
}

void CTooltipSupport::hide()
{
    waiting_ = false;
    if (!shown_)
        return;
    shown_ = false;
    if (frame_ != nullptr && frame_->getPlatformWindow() != nullptr)
        frame_->getPlatformWindow()->hideTooltip();
}

void CTooltipSupport::idle()
{
    if (!waiting_ || view_ == nullptr || frame_ == nullptr)
        return;
    platform::Window* window = frame_->getPlatformWindow();
    // The unsigned difference survives a wrap of the clock: from 0xffffff00 to 0x00000100 it is
    // 512 ms.
    if (window == nullptr || static_cast<int64_t>(now() - since_) < delayMs_)
        return;
    // Cleared before the text is fetched, so a view without a tooltip is asked once per rest, not
    // at each idle.
    waiting_ = false;
    const std::string text = tooltipOf(view_);
    if (text.empty())
        return;
    window->showTooltip(where_.x, where_.y + kBelowPointer, text);
    shown_ = true;
}

void CTooltipSupport::viewRemoved(CView* view)
{
    if (view != view_)
        return;
    hide();
    view_ = nullptr;
}
