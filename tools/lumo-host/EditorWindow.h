#pragma once

#include "PluginHost.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

// The system's side of editor-shot: a top-level window as a host makes one, the editor
// opened in it and given idle time until its pixels settle.
namespace editor_shot
{

// A host's idle rhythm while the editor's picture settles (about 60 calls a second), in
// milliseconds.
constexpr int kIdlePeriodMs = 16;

// When this run cannot show windows here, runs the command again where it can (on Linux
// without an X display: under xvfb-run) and answers that run's exit status; nothing when
// this run goes on.
std::optional<int> runElsewhere(const std::vector<std::string>& args);

// Opens the editor of host in a top-level window of width x height pixels and answers the
// window's RGB rows once two idle calls in a row leave them as they are; false with the
// reason in error when it cannot. The editor is closed again.
bool capture(PluginHost& host, int width, int height, std::vector<unsigned char>& rgb,
             std::string& error);

// Gives host's open editor idle calls until two in a row leave its picture as it is, or as many as
// a host waits for a first picture; answers whether it settled, with it in rgb. After each call,
// next lets the system deliver the window's messages, waits out the idle rhythm and reads the
// window's RGB rows, answering false while the editor's window does not show.
bool settle(PluginHost& host, const std::function<bool(std::vector<unsigned char>&)>& next,
            std::vector<unsigned char>& rgb);

} // namespace editor_shot
