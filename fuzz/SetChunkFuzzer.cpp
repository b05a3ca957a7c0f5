// Feeds any bytes to effSetChunk as a host restoring a damaged song would: the first byte says
// bank or program and whether the bytes are cut or padded to the size the plug-in takes. A
// chunk of another size must change nothing; the state any other leaves must be defined, the
// engine must stay finite, and the chunk the plug-in then gives must come back unchanged when
// it is set again.

#include "PluginFuzzing.h"

#include <cstring>
#include <string>
#include <vector>

namespace
{

// The 32-bit word around byte i, as stored.
std::string hexWord(const std::vector<unsigned char>& bytes, std::size_t i)
{
    std::string text;
    for (std::size_t k = i & ~std::size_t{3}; k < (i | 3) + 1 && k < bytes.size(); ++k)
    {
        static constexpr char kDigits[] = "0123456789ABCDEF";
        text += kDigits[bytes[k] >> 4];
        text += kDigits[bytes[k] & 15];
    }
    return text;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const bool isPreset = (data[0] & 1) != 0;
    const bool fitted = (data[0] & 2) != 0;
    FuzzedPlugIn& plugIn = FuzzedPlugIn::reset();
    const std::size_t taken = plugIn.chunkSize(isPreset);
    std::vector<unsigned char> chunk(data + 1, data + size);
    if (fitted)
        chunk.resize(taken);
    // The plug-in reads the chunk only during the call; a copy of its own size shows overreads.
    plugIn.dispatch(vst2::effSetChunk, isPreset ? 1 : 0, static_cast<vst2::intptr>(chunk.size()),
                    chunk.empty() ? nullptr : chunk.data());
    // A chunk of another size is refused whole: the state stays the factory's, which there is
    // no need to render again.
    if (chunk.size() != taken)
    {
        if (plugIn.chunk(false) != plugIn.factoryBank())
            fuzzFault("a chunk of " + std::to_string(chunk.size()) + " bytes changed the state");
        return 0;
    }
    plugIn.checkParameters();

    std::vector<unsigned char> given = plugIn.chunk(isPreset);
    plugIn.dispatch(vst2::effSetChunk, isPreset ? 1 : 0, static_cast<vst2::intptr>(given.size()),
                    given.data());
    const std::vector<unsigned char> again = plugIn.chunk(isPreset);
    for (std::size_t i = 0; i < given.size() || i < again.size(); ++i)
        if (i >= given.size() || i >= again.size() || given[i] != again[i])
            fuzzFault("the chunk the plug-in gave does not come back from byte " +
                      std::to_string(i) + " (word " + hexWord(given, i) + " became " +
                      hexWord(again, i) + ")");
    plugIn.render(1);
    return 0;
}
