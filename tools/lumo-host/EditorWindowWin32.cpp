// editor-shot on Windows: the editor in a top-level Win32 window, its picture read from the
// window's device context (which shows the child windows too, where PrintWindow under Wine
// does not).
#include "EditorWindow.h"
#include "TopWindowWin32.h"

namespace editor_shot
{

namespace
{

// RGB rows of the window's client area as the screen shows it.
bool readWindow(HWND window, int width, int height, std::vector<unsigned char>& rgb)
{
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    // A negative height makes the bitmap top-down, so its first row in memory is the top row of
    // the window. At 32 bits per pixel the rows have no padding and can be read as one run.
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    const HBITMAP bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (bitmap == nullptr)
        return false;
    const HDC source = GetDC(window);
    const HDC memory = CreateCompatibleDC(source);
    const HGDIOBJ previous = SelectObject(memory, bitmap);
    const bool copied = BitBlt(memory, 0, 0, width, height, source, 0, 0, SRCCOPY) != FALSE;
    // GDI may batch its drawing calls; the flush makes sure the copy is finished before the code
    // reads the bitmap's memory directly.
    GdiFlush();
    if (copied)
    {
        rgb.resize(static_cast<std::size_t>(width) * height * 3);
        const auto* pixels = static_cast<const unsigned char*>(bits);
        std::size_t k = 0;
        for (std::size_t p = 0; p < static_cast<std::size_t>(width) * height; ++p)
        {
            // Blue, green, red, unused.
            rgb[k++] = pixels[4 * p + 2];
            rgb[k++] = pixels[4 * p + 1];
            rgb[k++] = pixels[4 * p];
        }
    }
    // The bitmap must leave the device context before DeleteObject, which fails on one that is
    // still selected.
    SelectObject(memory, previous);
    DeleteDC(memory);
    ReleaseDC(window, source);
    DeleteObject(bitmap);
    return copied;
}

// Looks at the topmost child only. Without this check the bare parent window could pass for a
// settled picture.
bool childShown(HWND parent)
{
    const HWND child = GetWindow(parent, GW_CHILD);
    return child != nullptr && IsWindowVisible(child) != FALSE;
}

} // namespace

std::optional<int> runElsewhere(const std::vector<std::string>&)
{
    return std::nullopt;
}

bool capture(PluginHost& host, int width, int height, std::vector<unsigned char>& rgb,
             std::string& error)
{
    TopWindow window(width, height);
    if (window.handle() == nullptr)
    {
        error = "cannot make a window";
        return false;
    }
    if (host.dispatch(vst2::effEditOpen, 0, 0, window.handle()) == 0)
    {
        error = "the editor did not open";
        return false;
    }
    const bool settled = settle(
        host,
        [&](std::vector<unsigned char>& now)
        {
            TopWindow::pump();
            const bool shown =
                childShown(window.handle()) && readWindow(window.handle(), width, height, now);
            // The wait also runs when nothing is shown yet, so a slow editor gets its idle calls
            // at the same pace.
            Sleep(kIdlePeriodMs);
            return shown;
        },
        rgb);
    // Closes the editor whether or not it settled, while its parent window still exists; the pump
    // then delivers messages left by the closing.
    host.dispatch(vst2::effEditClose);
    TopWindow::pump();
    if (!settled)
    {
        error = "the editor's picture did not settle";
        return false;
    }
    return true;
}

} // namespace editor_shot
