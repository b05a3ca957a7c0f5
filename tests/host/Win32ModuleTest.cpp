// The DLL as Windows sees it: exactly the three entry names exported, and only DLLs of the
// system imported (libstdc++, libgcc, winpthread, zlib and the rest are inside).
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <cctype>
#include <set>
#include <string>

namespace
{

// Loads the DLL on construction and frees it on destruction, so a failed ASSERT that leaves the
// test early still unloads it. The handle may be null: check it before calling directory(), which
// reads through it.
struct LoadedModule
{
    HMODULE handle = LoadLibraryA(LUMO_MODULE_PATH);
    ~LoadedModule()
    {
        if (handle != nullptr)
            FreeLibrary(handle);
    }
    const unsigned char* base() const { return reinterpret_cast<const unsigned char*>(handle); }
    // A module handle is the address where the image is mapped, so the headers are read in place:
    // e_lfanew leads from the DOS header to the NT headers. The 64-bit header layout is assumed,
    // and entry is not range-checked.
    const IMAGE_DATA_DIRECTORY& directory(int entry) const
    {
        const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base());
        const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS64*>(base() + dos->e_lfanew);
        return nt->OptionalHeader.DataDirectory[entry];
    }
};

std::string lower(std::string text)
{
    // tolower is undefined for negative values, hence the unsigned char parameter.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

TEST(Win32Module, ExportsTheEntryUnderItsThreeNamesOnly)
{
    LoadedModule module;
    ASSERT_NE(module.handle, nullptr);
    const IMAGE_DATA_DIRECTORY& d = module.directory(IMAGE_DIRECTORY_ENTRY_EXPORT);
    ASSERT_NE(d.VirtualAddress, 0u);
    const auto* exports =
        reinterpret_cast<const IMAGE_EXPORT_DIRECTORY*>(module.base() + d.VirtualAddress);
    // Addresses in the tables are relative to the image base, so each one needs base() added
    // before use.
    const auto* names = reinterpret_cast<const DWORD*>(module.base() + exports->AddressOfNames);
    std::set<std::string> exported;
    for (DWORD i = 0; i < exports->NumberOfNames; ++i)
        exported.insert(reinterpret_cast<const char*>(module.base() + names[i]));
    EXPECT_EQ(exported, (std::set<std::string>{"MAIN", "VSTPluginMain", "main"}));
    // This counts the address table, so a function exported by ordinal alone, which the set of
    // names cannot show, fails here.
    EXPECT_EQ(exports->NumberOfFunctions, 3u);
    for (const char* name : {"VSTPluginMain", "main", "MAIN"})
        EXPECT_NE(GetProcAddress(module.handle, name), nullptr) << name;
}

TEST(Win32Module, ImportsOnlyTheSystemsDlls)
{
    LoadedModule module;
    ASSERT_NE(module.handle, nullptr);
    const std::set<std::string> system = {"advapi32.dll", "comctl32.dll", "gdi32.dll",
                                          "gdiplus.dll",  "kernel32.dll", "msvcrt.dll",
                                          "ole32.dll",    "shell32.dll",  "user32.dll"};
    const IMAGE_DATA_DIRECTORY& d = module.directory(IMAGE_DIRECTORY_ENTRY_IMPORT);
    ASSERT_NE(d.VirtualAddress, 0u);
    int count = 0;
    // The descriptor array carries no length; an entry with a zero Name ends it.
    for (const auto* import =
             reinterpret_cast<const IMAGE_IMPORT_DESCRIPTOR*>(module.base() + d.VirtualAddress);
         import->Name != 0; ++import, ++count)
    {
        // DLL names ignore case on Windows, and the set holds lower-case ones.
        const std::string name = lower(reinterpret_cast<const char*>(module.base() + import->Name));
        EXPECT_EQ(system.count(name), 1u) << name << " is no system DLL";
    }
    EXPECT_GT(count, 0);
}

} // namespace
