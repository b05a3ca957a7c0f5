#pragma once

#include "Validate.h"

#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <vector>

// How the validation run starts each check in a process of its own: forked on Linux, started
// anew with CreateProcessW on Windows (lumo-host validate ... --child CHECK:PIPE:MEMORY).
namespace validate
{

struct Options
{
    std::string path;
    int strict = 0;
    std::uint64_t seed = 0;
    std::set<int> only; // empty: every check
    bool verbose = false;
    std::vector<std::string> args; // as given, for a check's process started anew
    std::string child;             // in such a process: which check, and where its findings go
};

// How a check's process ended.
struct ProcessEnd
{
    std::string error; // the process could not be started: why
    bool timedOut = false;
    std::string crash;    // how it crashed ("signal 11 (Segmentation fault)"), empty otherwise
    int status = 0;       // its exit status when it ended by itself
    std::string lastCall; // the host call it named last
};

// Runs check in a process of its own under its watchdog (check.timeoutSeconds); each line the
// process sends goes to onLine as it arrives.
ProcessEnd runInProcess(const Options& options, const Check& check,
                        const std::function<void(const std::string&)>& onLine);

// In the check's process: runs it and sends its findings and its end.
void runCheckHere(const Options& options, const Check& check, Findings& findings);

// A check's process started anew: runs the check that options.child names; answers the exit
// status.
int runStartedCheck(const Options& options);

} // namespace validate
