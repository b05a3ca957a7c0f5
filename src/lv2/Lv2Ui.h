#pragma once

// The bundle's UI: one X11 UI for both plug-ins, in a binary of its own.
namespace lv2Ui
{

inline constexpr const char* kUri = "urn:lumoreverb:ui";
inline constexpr const char* kBinary = "LumoReverb_ui.so";

} // namespace lv2Ui
