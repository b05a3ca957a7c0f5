#include "EngineSetup.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <valgrind/callgrind.h>

// The engine loop for callgrind: instrumented from the end of the warm-up on (run with
// --instr-atstart=no) and collected only inside the processing calls (--toggle-collect on
// CAlgoBasis::process); prints the frames processed so that instructions
// divide into a cost per frame. Arguments: the host's block in frames (default 512), "5.1" or
// "stereo", "noise" or "silence".
int main(int argc, char** argv)
{
    const int block = argc > 1 ? std::atoi(argv[1]) : EngineSetup::kMaxBlock;
    const bool stereo = argc > 2 && std::strcmp(argv[2], "stereo") == 0;
    const bool noise = argc <= 3 || std::strcmp(argv[3], "silence") != 0;
    if (block < 1 || block > EngineSetup::kMaxBlock)
        return 2;
    // About 100000 frames, at least 100 blocks.
    const int blocks = std::max(100, 102400 / block);
    EngineSetup setup(block, stereo, noise);
    const long warm = setup.processed;
    CALLGRIND_START_INSTRUMENTATION;
    for (int b = 0; b < blocks; ++b)
        setup.block();
    std::printf("frames %ld\n", setup.processed - warm);
    return setup.out[0][0] == 12345.0f; // keeps the output alive
}
