/*
 * Sits between a parameter table and the engine: typed values are checked and stored in the table,
 * and pushChanged later carries the marked ones to the engine. The functions keep no state of
 * their own, so the table's change marks are the only link between the two steps.
 */
#include "plugin/ReverbParameters.h"

#include "engine/LumoReverbAlgo.h"
#include "params/LumoReverbOpcodes.h"

#include <cmath>

namespace reverbParameters
{

const char* hostName(const COpcodesBasis& table, int index)
{
    const ParameterRecord* record = table.getRecord(index);
    if (record == nullptr)
        return "";
    return index == LumoReverbOpcodes::kTime ? "Absorption" : record->name;
}

bool setTypedValue(COpcodesBasis& table, int index, float value)
{
    const ParameterRecord* record = table.getRecord(index);
    // NaN has to be caught here because both range comparisons below are false for it, which would
    // let it through to the table.
    if (record == nullptr || std::isnan(value))
        return false;
    if (value > record->max)
        value = record->max;
    else if (value < record->min)
        value = record->min;
    table.setRealValue(index, value);
    return true;
}

void pushChanged(COpcodesBasis& table, LumoReverbAlgo& engine)
{
    // Returning early touches no mark, so changes made during a load wait for a later call.
    if (table.isLoading() || table.getChangedCount() <= 0)
        return;
    // The table clears a mark before it reads the value: a change landing in between keeps its
    // mark for the next block.
    using P = LumoReverbOpcodes;
    if (table.isChanged(P::kPreDelay))
        engine.setPreDelay(table.getRealValue(P::kPreDelay));
    if (table.isChanged(P::kTime))
        engine.setTime(table.getNormalized(P::kTime));
    if (table.isChanged(P::kSize))
        engine.setSize(table.getRealValue(P::kSize));
    if (table.isChanged(P::kHiDamp))
        engine.setHiDamp(table.getRealValue(P::kHiDamp));
    if (table.isChanged(P::kLoDamp))
        engine.setLoDamp(table.getRealValue(P::kLoDamp));
    if (table.isChanged(P::kDensity))
        engine.setDensity(table.getRealValue(P::kDensity));
    if (table.isChanged(P::kMix))
        engine.setMix(table.getRealValue(P::kMix));
}

} // namespace reverbParameters
