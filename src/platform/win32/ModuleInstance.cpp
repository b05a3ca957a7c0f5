#include "platform/win32/ModuleInstance.h"

namespace platform::win32
{

HINSTANCE moduleInstance()
{
    HMODULE module = nullptr;
    // The module that holds this very function: the process's own handle is the host's.
    GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS |
                           GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                       reinterpret_cast<LPCWSTR>(&moduleInstance), &module);
    return module;
}

} // namespace platform::win32
