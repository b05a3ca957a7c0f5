// The validator's parent window for editors on Windows.
#include "TopWindowWin32.h"
#include "Validate.h"

namespace validate
{

struct ParentWindow::System
{
    TopWindow window{800, 600};
};

ParentWindow::ParentWindow() : m_system(std::make_unique<System>())
{
    if (m_system->window.handle() == nullptr)
        m_reason = "cannot make a top-level window";
    else
        m_window = reinterpret_cast<std::uintptr_t>(m_system->window.handle());
}

ParentWindow::~ParentWindow() = default;

void ParentWindow::pump()
{
    TopWindow::pump();
}

namespace
{

// A mouse message of the left button to the editor's window, the parent's child, handled at
// once as the system's own would be; false without a child.
bool sendMouse(HWND parent, UINT message, WPARAM buttons, int x, int y)
{
    HWND editor = parent != nullptr ? GetWindow(parent, GW_CHILD) : nullptr;
    if (editor == nullptr)
        return false;
    SendMessageW(editor, message, buttons, MAKELPARAM(x, y));
    return true;
}

} // namespace

bool ParentWindow::press(int x, int y)
{
    return sendMouse(m_system->window.handle(), WM_LBUTTONDOWN, MK_LBUTTON, x, y);
}

bool ParentWindow::drag(int x, int y)
{
    return sendMouse(m_system->window.handle(), WM_MOUSEMOVE, MK_LBUTTON, x, y);
}

bool ParentWindow::release(int x, int y)
{
    return sendMouse(m_system->window.handle(), WM_LBUTTONUP, 0, x, y);
}

} // namespace validate
