#pragma once

#include "params/COpcodesBasis.h"

class LumoReverbAlgo;

// What every plug-in interface of the reverb does with its seven parameters, so that the same
// settings reach the engine the same way whichever interface the host speaks.
namespace reverbParameters
{

// The name hosts show: the record's name, except Time, which hosts know as "Absorption".
// Empty for an index outside the table.
const char* hostName(const COpcodesBasis& table, int index);

// A value in the parameter's own units, as a user types it: held to the range, not quantised
// to the steps, marked changed. A NaN, or an index outside the table, is refused (false).
bool setTypedValue(COpcodesBasis& table, int index, float value);

// Audio thread: hands every marked parameter to its engine setter in the order PreDelay, Time,
// Size, HiDamp, LoDamp, Density, Mix, unless a program is being loaded. Time reaches the engine
// as its position in the range.
void pushChanged(COpcodesBasis& table, LumoReverbAlgo& engine);

} // namespace reverbParameters
