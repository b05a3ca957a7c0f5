/*
 * Looks up the command named by the first argument in a table and hands the remaining arguments to
 * its function, whose answer becomes the exit status.
 */
#include "Commands.h"

#include <LumoVersion.h>

#include <cstdio>
#include <cstring>
#include <iterator>

namespace
{

// A new command needs only an entry here, as both the lookup and the usage text walk this table.
// Further lines of a usage text bring their own indentation, since printUsage indents just the
// first.
constexpr CommandEntry kCommands[] = {
    {"info", "info PLUGIN.so                 what a host sees of the plug-in", runInfo},
    {"render",
     "render PLUGIN.so IN.wav|--impulse OUT.wav [--program N|NAME] [--set NAME=VALUE ...]\n"
     "         [--block N] [--tail SECONDS] [--rate HZ]   a WAV file through the plug-in",
     runRender},
    {"demo", "demo PLUGIN.so OUTDIR           the demo signal through every factory program",
     runDemo},
    {"editor-shot",
     "editor-shot PLUGIN.so OUT.png [--program N]   the editor in a window, saved as a\n"
     "         picture (under xvfb-run when no X display is set)",
     runEditorShot},
    {"validate",
     "validate PLUGIN.so [--strict N] [--seed S]  puts the plug-in through what "
     "hosts do",
     runValidate},
};

void printUsage()
{
    std::fprintf(stderr, "usage: lumo-host COMMAND ...\n       lumo-host --version\n");
    for (const CommandEntry& c : kCommands)
        std::fprintf(stderr, "  lumo-host %s\n", c.usage);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2)
    {
        printUsage();
        return 2;
    }
    if (std::strcmp(argv[1], "--version") == 0)
    {
        std::printf("lumo-host %s\n", kLumoVersion);
        return 0;
    }
    // The function gets only what follows the command's name: "lumo-host info a.so" passes one
    // argument, and "lumo-host info" an empty vector.
    for (const CommandEntry& c : kCommands)
        if (std::strcmp(argv[1], c.name) == 0)
            return c.run(std::vector<std::string>(argv + 2, argv + argc));
    std::fprintf(stderr, "lumo-host: unknown command \"%s\"\n", argv[1]);
    printUsage();
    // The same status as for a call without a command.
    return 2;
}
