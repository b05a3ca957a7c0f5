// The bundle's plug-in binary: one LV2 descriptor per plug-in, over LumoReverbLv2.

#include "lv2/LumoReverbLv2.h"
#include "plugin/SampleRates.h"

#include <lv2/core/lv2.h>

#include <exception>

namespace
{

// The handle is the very pointer instantiate returned, so the cast back is exact; it holds until
// cleanup.
LumoReverbLv2* instance(LV2_Handle handle)
{
    return static_cast<LumoReverbLv2*>(handle);
}

// The variant is a template argument, so each descriptor gets its own function and the descriptor
// passed in is not consulted. A NaN rate fails both comparisons and is refused too.
template <const lv2Ports::Variant& V>
LV2_Handle instantiate(const LV2_Descriptor*, double rate, const char*, const LV2_Feature* const*)
{
    // Outside the rates the engine is made for, hosts get no instance.
    if (!(rate >= sampleRates::kMin && rate <= sampleRates::kMax))
        return nullptr;
    // The caller is C code, so a failed construction is reported as a null handle.
    try
    {
        return new LumoReverbLv2(V, rate);
    }
    catch (const std::exception&)
    {
        return nullptr;
    }
}

void connectPort(LV2_Handle handle, uint32_t port, void* data)
{
    instance(handle)->connectPort(port, data);
}

void activate(LV2_Handle handle)
{
    instance(handle)->activate();
}

void run(LV2_Handle handle, uint32_t sampleCount)
{
    instance(handle)->run(sampleCount);
}

void deactivate(LV2_Handle) {}

// Ends the ownership that instantiate handed to the host.
void cleanup(LV2_Handle handle)
{
    delete instance(handle);
}

const void* extensionData(const char*)
{
    return nullptr;
}

template <const lv2Ports::Variant& V> constexpr LV2_Descriptor descriptorOf()
{
    return {V.uri, instantiate<V>, connectPort, activate, run, deactivate, cleanup, extensionData};
}

// Position is the index hosts ask for: 0 is surround, 1 stereo.
constexpr LV2_Descriptor kDescriptors[] = {descriptorOf<lv2Ports::kSurround>(),
                                           descriptorOf<lv2Ports::kStereo>()};

} // namespace

LV2_SYMBOL_EXPORT const LV2_Descriptor* lv2_descriptor(uint32_t index)
{
    // Null from index 2 on ends the host's enumeration.
    return index < std::size(kDescriptors) ? &kDescriptors[index] : nullptr;
}
