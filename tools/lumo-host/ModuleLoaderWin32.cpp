/*
 * Loads modules through the Win32 loader, converting paths to wide text and error codes to
 * readable reasons.
 */
#include "ModuleLoader.h"

#include "platform/win32/WideText.h"

#include <windows.h>

namespace moduleLoader
{
namespace
{
std::string lastErrorText()
{
    // Read before any other system call can overwrite it.
    const DWORD code = GetLastError();
    wchar_t* text = nullptr;
    FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                       FORMAT_MESSAGE_IGNORE_INSERTS,
                   nullptr, code, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    std::string reason = text != nullptr ? platform::win32::fromWide(text) : std::string();
    // FormatMessageW allocated this buffer, so it is freed here once the text is copied; null is
    // accepted.
    LocalFree(text);
    // System messages end in a line break, which would split the host's one-line error output.
    while (!reason.empty() && (reason.back() == '\n' || reason.back() == '\r'))
        reason.pop_back();
    return "error " + std::to_string(code) + (reason.empty() ? "" : ": " + reason);
}
} // namespace

void* open(const std::string& path, std::string& error)
{
    HMODULE module = LoadLibraryW(platform::win32::toWide(path).c_str());
    if (module == nullptr)
        error = lastErrorText();
    return reinterpret_cast<void*>(module);
}

void* symbol(void* module, const char* name)
{
    // Through void*: GetProcAddress answers a pointer of no particular function type.
    return reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(module), name));
}

void close(void* module)
{
    FreeLibrary(static_cast<HMODULE>(module));
}

bool isLoaded(const std::string& path)
{
    // This lookup adds no reference, so nothing has to be released.
    return GetModuleHandleW(platform::win32::toWide(path).c_str()) != nullptr;
}

} // namespace moduleLoader
