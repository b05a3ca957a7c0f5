/*
 * Loads one plug-in and prints what it reports about itself to standard output: identity,
 * parameters, programs, chunks and editor size. The parts run in a fixed order on the same host
 * object. Parameters are printed before the program table, because filling that table switches the
 * plug-in through its programs.
 */
#include "Commands.h"
#include "PluginHost.h"

#include <cstdio>

namespace
{

// Reads the id from its highest byte down and puts a question mark for bytes outside printable
// ASCII: 0x41420044 becomes "AB?D".
std::string fourChars(vst2::int32 id)
{
    std::string s;
    for (int shift = 24; shift >= 0; shift -= 8)
    {
        const char c = static_cast<char>((id >> shift) & 0xFF);
        s += (c >= 32 && c < 127) ? c : '?';
    }
    return s;
}

// Mixes two sources: fields read straight from the effect structure, and texts and numbers asked
// for through the dispatcher.
void printIdentity(PluginHost& host)
{
    const vst2::AEffect& e = *host.effect();
    std::printf("effect name     %s\n", host.text(vst2::effGetEffectName).c_str());
    std::printf("vendor          %s\n", host.text(vst2::effGetVendorString).c_str());
    std::printf("product         %s\n", host.text(vst2::effGetProductString).c_str());
    std::printf("unique id       %s (0x%08X)\n", fourChars(e.uniqueID).c_str(),
                static_cast<unsigned>(e.uniqueID));
    std::printf("version         %d\n", e.version);
    std::printf("VST version     %ld\n", static_cast<long>(host.dispatch(vst2::effGetVstVersion)));
    std::printf("category        %ld\n",
                static_cast<long>(host.dispatch(vst2::effGetPlugCategory)));
    std::printf("flags           0x%X\n", static_cast<unsigned>(e.flags));
    std::printf("inputs/outputs  %d / %d\n", e.numInputs, e.numOutputs);
    std::printf("initial delay   %d samples\n", e.initialDelay);
}

void printParameters(PluginHost& host)
{
    const vst2::AEffect& e = *host.effect();
    std::printf("\nparameters      %d\n", e.numParams);
    std::printf("  #  %-16s %10s %-6s %10s  automatable\n", "name", "display", "label", "value");
    for (int i = 0; i < e.numParams; ++i)
        std::printf("  %-2d %-16s %10s %-6s %10.6f  %s\n", i, host.parameterName(i).c_str(),
                    host.parameterDisplay(i).c_str(), host.parameterLabel(i).c_str(),
                    host.getParameter(i), host.dispatch(vst2::effCanBeAutomated, i) ? "yes" : "no");
}

void printPrograms(PluginHost& host)
{
    const vst2::AEffect& e = *host.effect();
    // Counted from 0 by the plug-in and printed from 1, as --program of editor-shot takes it.
    const auto current = static_cast<vst2::int32>(host.dispatch(vst2::effGetProgram));
    std::printf("\nprograms        %d (current %d)\n", e.numPrograms, current + 1);
    // Hosts learn the other programs' names by switching to them; the current one comes back.
    const std::vector<unsigned char> saved = host.chunk(false);
    std::printf("     %-24s", "");
    for (int i = 0; i < e.numParams; ++i)
        std::printf(" %8.8s", host.parameterName(i).c_str());
    std::printf("\n");
    for (int p = 0; p < e.numPrograms; ++p)
    {
        // The displays below belong to the selected program, so the switch has to come before they
        // are read.
        host.dispatch(vst2::effSetProgram, 0, p);
        std::printf("  %2d %-24s", p + 1, host.programName().c_str());
        for (int i = 0; i < e.numParams; ++i)
            std::printf(" %8s", host.parameterDisplay(i).c_str());
        std::printf("\n");
    }
    // First the program number goes back, then the saved bank. In this order the bank data has the
    // last word over whatever the program switches changed.
    host.dispatch(vst2::effSetProgram, 0, current);
    host.setChunk(saved, false);

    // Taken again after the restore, so the sizes and bytes describe the plug-in's state after
    // setChunk.
    const std::vector<unsigned char> bank = host.chunk(false);
    const std::vector<unsigned char> program = host.chunk(true);
    std::printf("\nchunks          bank %zu bytes, program %zu bytes\n", bank.size(),
                program.size());
    std::printf("  bank starts   ");
    for (std::size_t b = 0; b < bank.size() && b < 16; ++b)
        std::printf("%02X ", bank[b]);
    std::printf("\n");
}

void printEditor(PluginHost& host)
{
    // A plug-in without the editor flag is not asked for a rectangle at all.
    if (!(host.effect()->flags & vst2::effFlagsHasEditor))
    {
        std::printf("\neditor          none\n");
        return;
    }
    const std::optional<vst2::ERect> rect = host.editorRect();
    if (!rect)
        std::printf("\neditor          no rectangle\n");
    else
        std::printf("\neditor          %d x %d (top %d, left %d)\n", rect->right - rect->left,
                    rect->bottom - rect->top, rect->top, rect->left);
}

} // namespace

// Answers 2 for a wrong number of arguments and 1 when the plug-in cannot be loaded, with the
// reason on standard error.
int runInfo(const std::vector<std::string>& args)
{
    if (args.size() != 1)
    {
        std::fprintf(stderr, "usage: lumo-host info PLUGIN.so\n");
        return 2;
    }
    std::string error;
    auto host = PluginHost::load(args[0], error);
    if (!host)
    {
        std::fprintf(stderr, "lumo-host: %s\n", error.c_str());
        return 1;
    }
    std::printf("module          %s\n", args[0].c_str());
    printIdentity(*host);
    printParameters(*host);
    printPrograms(*host);
    printEditor(*host);
    return 0;
}
