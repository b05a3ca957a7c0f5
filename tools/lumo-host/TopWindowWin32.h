#pragma once

#include <windows.h>

// A top-level window as a host makes one for an editor: a client area of the given size,
// shown at once. Thread: the one that made it, which also pumps its messages.
class TopWindow
{
public:
    TopWindow(int clientWidth, int clientHeight);
    ~TopWindow();
    TopWindow(const TopWindow&) = delete;
    TopWindow& operator=(const TopWindow&) = delete;

    HWND handle() const { return m_window; }
    // Delivers every pending message of the thread, as a host's message loop does, without
    // waiting for more.
    static void pump();

private:
    HWND m_window = nullptr;
};
