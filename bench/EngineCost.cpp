#include "EngineSetup.h"

#include <cstdio>
#include <valgrind/callgrind.h>

// The engine loop for callgrind: only the processing calls are collected (run with
// --collect-atstart=no); prints the frames processed so that instructions divide into a cost
// per frame.
int main()
{
    constexpr int kBlocks = 400;
    EngineSetup setup;
    CALLGRIND_TOGGLE_COLLECT;
    for (int b = 0; b < kBlocks; ++b)
        setup.block();
    CALLGRIND_TOGGLE_COLLECT;
    std::printf("frames %d\n", kBlocks * EngineSetup::kBlock);
    return setup.out[0][0] == 12345.0f; // keeps the output alive
}
