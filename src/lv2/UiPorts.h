#pragma once

#include <cstring>

// Where the UI finds the parameters among the ports of the plug-in it is shown for.
namespace uiports
{

inline constexpr const char* kUiUri = "urn:morvane:lumoreverb:ui";
inline constexpr const char* kSurroundUri = "urn:morvane:lumoreverb";
inline constexpr const char* kStereoUri = "urn:morvane:lumoreverb:stereo";

// The port of parameter 0, the others following in order: after the audio ports (6 + 6 or
// 2 + 2). -1 for a plug-in this UI does not know.
inline int firstControlPort(const char* pluginUri)
{
    if (pluginUri == nullptr)
        return -1;
    if (std::strcmp(pluginUri, kSurroundUri) == 0)
        return 12;
    if (std::strcmp(pluginUri, kStereoUri) == 0)
        return 4;
    return -1;
}

} // namespace uiports
