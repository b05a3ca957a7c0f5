#include "Commands.h"

#include <cstdio>
#include <cstring>
#include <iterator>

namespace
{

constexpr CommandEntry kCommands[] = {
    {"info", "info PLUGIN.so                 what a host sees of the plug-in", runInfo},
};

void printUsage()
{
    std::fprintf(stderr, "usage: lumo-host COMMAND ...\n");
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
    for (const CommandEntry& c : kCommands)
        if (std::strcmp(argv[1], c.name) == 0)
            return c.run(std::vector<std::string>(argv + 2, argv + argc));
    std::fprintf(stderr, "lumo-host: unknown command \"%s\"\n", argv[1]);
    printUsage();
    return 2;
}
