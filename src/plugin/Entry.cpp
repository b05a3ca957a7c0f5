#include "plugin/LumoReverbPlugIn.h"

#include <new>

// The module's entry: hosts look for VSTPluginMain, older ones for main or MAIN. Each asks the
// host for its VST version and answers null to a host that answers 0, or when the plug-in
// cannot be built. Nothing throws out of the module.
namespace
{

vst2::AEffect* createEffect(vst2::audioMasterCallback audioMaster)
{
    if (audioMaster == nullptr ||
        audioMaster(nullptr, vst2::audioMasterVersion, 0, 0, nullptr, 0.0f) == vst2::kNoHostVersion)
        return nullptr;
    try
    {
        auto* plugIn = new LumoReverbPlugIn(audioMaster);
        plugIn->initialize();
        return plugIn->getAeffect();
    }
    catch (...)
    {
        return nullptr;
    }
}

} // namespace

#ifdef LUMO_EXPORTS_BY_DEF_FILE
// The build's export file names the entries.
#define LUMO_EXPORT extern "C"
#else
#define LUMO_EXPORT extern "C" __attribute__((visibility("default")))
#endif

LUMO_EXPORT vst2::AEffect* VSTPluginMain(vst2::audioMasterCallback audioMaster)
{
    return createEffect(audioMaster);
}

// "main" cannot be declared under its own name in C++; the assembler name gives the symbol.
LUMO_EXPORT vst2::AEffect* vstMainEntry(vst2::audioMasterCallback audioMaster) __asm__("main");
LUMO_EXPORT vst2::AEffect* vstMainEntry(vst2::audioMasterCallback audioMaster)
{
    return createEffect(audioMaster);
}

LUMO_EXPORT vst2::AEffect* MAIN(vst2::audioMasterCallback audioMaster)
{
    return createEffect(audioMaster);
}
