// Feeds any text to effSetProgramName as a host's rename field would, in a buffer of exactly
// its length. The name must then read back within the host's 24 bytes, stay terminated inside
// the chunk's name field, and survive switching programs and a bank round trip.

#include "PluginFuzzing.h"

#include <cstring>
#include <memory>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzedPlugIn& plugIn = FuzzedPlugIn::reset();
    std::unique_ptr<char[]> name(new char[size + 1]);
    std::memcpy(name.get(), data, size);
    name[size] = '\0';
    plugIn.dispatch(vst2::effSetProgramName, 0, 0, name.get());
    const std::string shown = plugIn.text(vst2::effGetProgramName, 0, vst2::kVstMaxProgNameLen);

    void* record = nullptr;
    const vst2::intptr recordSize = plugIn.dispatch(vst2::effGetChunk, 1, 0, &record);
    constexpr vst2::intptr kNameField = 64;
    if (recordSize < kNameField || record == nullptr ||
        std::memchr(static_cast<const char*>(record) + recordSize - kNameField, '\0', kNameField) ==
            nullptr)
        fuzzFault("the program record's name field holds no zero");

    plugIn.dispatch(vst2::effSetProgram, 0, 1);
    plugIn.dispatch(vst2::effSetProgram, 0, 0);
    if (plugIn.text(vst2::effGetProgramName, 0, vst2::kVstMaxProgNameLen) != shown)
        fuzzFault("the name changed when switching programs");

    std::vector<unsigned char> bank = plugIn.chunk(false);
    plugIn.dispatch(vst2::effSetChunk, 0, static_cast<vst2::intptr>(bank.size()), bank.data());
    if (plugIn.text(vst2::effGetProgramName, 0, vst2::kVstMaxProgNameLen) != shown)
        fuzzFault("the name changed through a bank round trip");
    return 0;
}
