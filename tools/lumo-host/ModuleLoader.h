#pragma once

#include <string>

// Plug-in modules as the system loads them: a shared object on Linux, a DLL on Windows.
namespace moduleLoader
{

// The loaded module, or null with the system's reason in error.
void* open(const std::string& path, std::string& error);
// The address of an exported name, or null.
void* symbol(void* module, const char* name);
void close(void* module);
// Whether the module at path is still loaded in this process.
bool isLoaded(const std::string& path);

} // namespace moduleLoader
