// Feeds any text to effString2Parameter as a host's text field would: the first byte picks the
// parameter (some picks lie outside the parameters), the rest is the typed text in a host
// buffer of exactly its length. The value stored must be finite and shown within the
// conventional eight bytes, and the engine must stay finite.

#include "PluginFuzzing.h"

#include <cstring>
#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    FuzzedPlugIn& plugIn = FuzzedPlugIn::reset();
    const int picks = plugIn.effect().numParams + 2;
    const int index = static_cast<int>(data[0] % picks) - 1; // -1 and numParams lie outside
    std::unique_ptr<char[]> typed(new char[size]);
    std::memcpy(typed.get(), data + 1, size - 1);
    typed[size - 1] = '\0';
    plugIn.dispatch(vst2::effString2Parameter, index, 0, typed.get());
    plugIn.checkParameters();
    plugIn.render(1);
    return 0;
}
