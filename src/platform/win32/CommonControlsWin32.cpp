/*
 * Finds out which comctl32.dll the process has loaded by asking the library's own DllGetVersion,
 * and registers the common control classes. The answer is filled in stages, so an early return
 * still tells how far the query got.
 */
#include "platform/CommonControls.h"

#include <windows.h>

#include <commctrl.h>
#include <shlwapi.h>

namespace platform
{

CommonControlsVersion commonControlsVersion()
{
    CommonControlsVersion version;
    HMODULE library = GetModuleHandleW(L"comctl32.dll");
    if (library == nullptr)
        return version;
    version.loaded = true;
    // Through void*: GetProcAddress answers a pointer of no particular function type.
    auto getVersion = reinterpret_cast<DLLGETVERSIONPROC>(
        reinterpret_cast<void*>(GetProcAddress(library, "DllGetVersion")));
    if (getVersion == nullptr)
        return version;
    version.reportsVersion = true;
    DLLVERSIONINFO info = {};
    // The library reads cbSize to learn which record layout it was given, so it is set before the
    // call.
    info.cbSize = sizeof(info);
    if (FAILED(getVersion(&info)))
    {
        version.queryFailed = true;
        return version;
    }
    version.major = info.dwMajorVersion;
    version.minor = info.dwMinorVersion;
    return version;
}

void initCommonControls()
{
    InitCommonControls();
}

} // namespace platform
