#pragma once

#include "PluginHost.h"

#include <vector>

// The host's edit requests among all a plug-in made: gestures and automation.
inline std::vector<PluginHost::Request> edits(const std::vector<PluginHost::Request>& all)
{
    std::vector<PluginHost::Request> out;
    for (const PluginHost::Request& r : all)
        if (r.opcode == vst2::audioMasterBeginEdit || r.opcode == vst2::audioMasterEndEdit ||
            r.opcode == vst2::audioMasterAutomate)
            out.push_back(r);
    return out;
}
