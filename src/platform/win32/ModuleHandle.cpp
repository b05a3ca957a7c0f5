#include "platform/win32/ModuleHandle.h"

namespace platform
{

HMODULE moduleHandle()
{
    HMODULE module = nullptr;
    // The address of this very function names the binary; the count of references stays as it
    // is, since the code asking is inside that binary.
    GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS |
                           GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                       reinterpret_cast<LPCWSTR>(&moduleHandle), &module);
    return module;
}

} // namespace platform
