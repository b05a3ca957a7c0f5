/*
 * Stores one factory pointer without owning it; null until one is set.
 */
#include "platform/Window.h"

namespace platform
{

namespace
{
WindowFactory* gFactory = nullptr;
}

void setWindowFactory(WindowFactory* factory)
{
    gFactory = factory;
}

WindowFactory* windowFactory()
{
    return gFactory;
}

} // namespace platform
