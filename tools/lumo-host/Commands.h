#pragma once

#include <string>
#include <vector>

// One subcommand of lumo-host: its arguments after the command name; answers the exit status.
using Command = int (*)(const std::vector<std::string>& args);

struct CommandEntry
{
    const char* name;
    const char* usage;
    Command run;
};

int runInfo(const std::vector<std::string>& args);
int runRender(const std::vector<std::string>& args);
int runDemo(const std::vector<std::string>& args);
int runValidate(const std::vector<std::string>& args);
int runEditorShot(const std::vector<std::string>& args);
