#pragma once

#include "params/COpcodesBasis.h"

// The reverb's parameter table: seven parameters, defined from the UI description.
class LumoReverbOpcodes : public COpcodesBasis
{
public:
    static constexpr int kNumParams = 7;

    enum Index
    {
        kPreDelay = 0,
        kTime = 1,
        kSize = 2,
        kDensity = 3,
        kLoDamp = 4,
        kHiDamp = 5,
        kMix = 6,
    };

    LumoReverbOpcodes() : COpcodesBasis(kNumParams) {}
};
