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
    // A failed creation shows only as a null handle, so it is tested here; m_window is then left
    // alone and m_reason tells the caller why.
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

} // namespace validate
