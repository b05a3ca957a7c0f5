#pragma once

// The sample rates the reverb runs at, whichever plug-in interface the host speaks: a host's
// rate outside them is refused.
namespace sampleRates
{

inline constexpr float kMin = 8000.0f;
inline constexpr float kMax = 768000.0f;

} // namespace sampleRates
