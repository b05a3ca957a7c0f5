#include "params/LumoReverbOpcodes.h"

#include <gtest/gtest.h>
