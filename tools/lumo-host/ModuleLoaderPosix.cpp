/*
 * Loads modules through dlopen, resolving undefined symbols at once so that a missing function
 * fails in open.
 */
#include "ModuleLoader.h"

#include <dlfcn.h>

namespace moduleLoader
{

void* open(const std::string& path, std::string& error)
{
    void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (module == nullptr)
    {
        const char* reason = dlerror();
        error = reason != nullptr ? reason : "unknown error";
    }
    return module;
}

void* symbol(void* module, const char* name)
{
    return dlsym(module, name);
}

void close(void* module)
{
    dlclose(module);
}

bool isLoaded(const std::string& path)
{
    void* still = dlopen(path.c_str(), RTLD_LAZY | RTLD_NOLOAD);
    if (still == nullptr)
        return false;
    // Finding the module added a reference; without this release the query itself would keep it
    // loaded.
    dlclose(still);
    return true;
}

} // namespace moduleLoader
