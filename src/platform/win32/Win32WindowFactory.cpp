#include "platform/SystemWindowFactory.h"
#include "platform/win32/Win32Window.h"

namespace platform
{

namespace
{

class Win32WindowFactory : public WindowFactory
{
public:
    std::unique_ptr<Window> createWindow(void* parent, int32_t width, int32_t height) override
    {
        return win32::Win32Window::create(static_cast<HWND>(parent), width, height);
    }
};

} // namespace

// Frames as child windows of the HWND the host gives as parent; nullptr when the parent is
// no window.
WindowFactory& systemWindowFactory()
{
    static Win32WindowFactory factory;
    return factory;
}

} // namespace platform
