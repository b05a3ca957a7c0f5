#include "platform/Resources.h"

#include "platform/win32/ModuleInstance.h"
#include "platform/win32/WideText.h"

namespace platform
{

Resource findResource(std::string_view type, int id)
{
    HMODULE module = win32::moduleInstance();
    if (module == nullptr || id < 0 || id > 0xffff)
        return Resource{};
    HRSRC info =
        FindResourceW(module, MAKEINTRESOURCEW(id), win32::toWide(std::string(type)).c_str());
    if (info == nullptr)
        return Resource{};
    HGLOBAL loaded = LoadResource(module, info);
    const DWORD size = SizeofResource(module, info);
    const void* data = loaded != nullptr ? LockResource(loaded) : nullptr;
    if (data == nullptr || size == 0)
        return Resource{};
    // A loaded module's resources are part of its mapped image: the bytes stay valid while the
    // module is loaded, and FreeResource has nothing to release on 64-bit Windows, so the
    // pointer is handed out as it is.
    return Resource{static_cast<const unsigned char*>(data), size};
}

} // namespace platform
