#pragma once

#include <cstddef>
#include <cstring>

namespace standardLib
{

// Copies count samples; runs of a few samples (hosts that split their blocks at every
// automation point) are copied in place, since a call of the library's copy costs more than
// such a run.
inline void copySamples(float* dst, const float* src, int count)
{
    if (count >= 8)
    {
        std::memcpy(dst, src, static_cast<std::size_t>(count) * sizeof(float));
        return;
    }
    for (int j = 0; j < count; ++j)
        dst[j] = src[j];
}

} // namespace standardLib
