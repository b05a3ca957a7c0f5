/*
 * Each call yields a separate, caller-owned window whose clock starts at 0 ms.
 */
#include "platform/headless/HeadlessWindow.h"

namespace platform::headless
{

std::unique_ptr<Window> HeadlessWindowFactory::createWindow(void*, int32_t width, int32_t height)
{
    return std::make_unique<HeadlessWindow>(width, height);
}

} // namespace platform::headless
