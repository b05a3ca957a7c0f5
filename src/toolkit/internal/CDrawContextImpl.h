#pragma once

#include "platform/Window.h"
#include "toolkit/CDrawContext.h"
#include "toolkit/internal/DrawSession.h"
#include "toolkit/internal/DrawTarget.h"

#include <cstdint>
#include <memory>
#include <vector>

// A context's pixels and the back end drawing into them; for toolkit sources only.
struct CDrawContext::Impl
{
    // Keeps the back end started while the target draws; gone last.
    DrawSession session;
    // An offscreen context's own pixels; empty when the pixels belong to someone else.
    std::vector<uint32_t> ownPixels;
    platform::PixelBuffer pixels;
    std::unique_ptr<DrawTarget> target;
};
