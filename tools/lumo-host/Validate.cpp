/*
 * Runs a plug-in through a list of checks, each in a process of its own, so that a crash or a hang
 * costs one check and not the run. The parent calls runIsolated, which turns the tagged lines from
 * the child into an Outcome through parseLine and adds how the process ended. verdictOf reduces
 * that to one word, printLine reports it, and runValidate adds up the totals and picks the exit
 * code. runCheckHere does the actual work of a check and guards it against exceptions and locale
 * changes.
 */
#include "Validate.h"

#include "ValidateRun.h"

#include "Commands.h"

#include <chrono>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <random>
#include <set>

namespace validate
{

// The order of the list is the order of the run, not that of the numbers. --check selects by
// number and checkSeed mixes it in, so renumbering a check also changes its random sequence. The
// last figure is the time limit in seconds.
const std::vector<Check>& checks()
{
    // The locale check runs last: it also reports every other check that changed the locale.
    static const std::vector<Check> kChecks = {
        {1, "open", checkOpenClose, 120},
        {2, "parameters", checkParameters, 120},
        {3, "programs", checkPrograms, 120},
        {4, "audio", checkAudio, 300},
        {5, "automation", checkAutomation, 300},
        {6, "silence", checkSilence, 300},
        {7, "state", checkState, 300},
        {8, "threads", checkThreads, 120},
        {9, "editor", checkEditor, 300},
        {10, "instances", checkInstances, 120},
        {12, "allocation", checkAllocation, 120},
        {11, "locale", checkLocale, 120},
    };
    return kChecks;
}

namespace
{

// What came back from one check's process.
struct Outcome
{
    std::vector<std::pair<Weight, std::string>> findings;
    std::vector<std::string> localeChanges;
    std::string lastStep;
    double audioSeconds = 0.0;
    long chunks = 0;
    int rates = 0;
    int blockSizes = 0;
    // Stays false when the process ends before it has sent its end line, which lets runIsolated
    // tell an early exit from a complete check.
    bool finished = false;
};

// Reads one line of the child's report: the first character says what it is, the rest is the
// content. Empty lines and unknown tags are ignored.
void parseLine(const std::string& line, Outcome& o)
{
    if (line.empty())
        return;
    const std::string text = line.substr(1);
    // The position of the tag in kWeightTags is the numeric value of the Weight, so the string has
    // to keep the order of the enumeration. Weights are looked up first, so their tags must not
    // reuse a letter of the switch below.
    if (const std::size_t weight = kWeightTags.find(line[0]); weight != std::string_view::npos)
    {
        o.findings.emplace_back(static_cast<Weight>(weight), text);
        return;
    }
    switch (line[0])
    {
    case 'P':
        // Each step overwrites the one before, so after a crash this names the step that was under
        // way.
        o.lastStep = text;
        break;
    case 'A':
        // Audio seconds and chunks add up over several lines, while a later R line replaces the
        // earlier figures.
        o.audioSeconds += std::strtod(text.c_str(), nullptr);
        break;
    case 'K':
        o.chunks += std::strtol(text.c_str(), nullptr, 10);
        break;
    case 'R':
        std::sscanf(text.c_str(), "%d %d", &o.rates, &o.blockSizes);
        break;
    case 'L':
        o.localeChanges.push_back(text);
        break;
    case 'E':
        o.finished = true;
        break;
    default:
        break;
    }
}

// Depends only on the run's seed and the check's number, so a check repeated alone with --check
// and the same --seed gets the sequence it had in the full run.
std::uint64_t checkSeed(std::uint64_t seed, int number)
{
    Rng rng(seed ^ (0xD1B54A32D192ED03ull * static_cast<std::uint64_t>(number)));
    return rng.split();
}

} // namespace

void runCheckHere(const Options& options, const Check& check, Findings& findings)
{
    // With a null locale, setlocale only asks. The answer is copied because a later setlocale call
    // may overwrite the storage it points to.
    const std::string localeBefore = std::setlocale(LC_ALL, nullptr);
    const std::uint64_t seed = checkSeed(options.seed, check.number);
    CheckContext ctx{options.path, seed, findings, Rng(seed)};
    // An exception becomes a finding instead of ending the process, so the locale comparison and
    // the finish below still take place.
    try
    {
        check.run(ctx);
    }
    catch (const std::exception& e)
    {
        findings.fault(std::string("an exception reached the host: ") + e.what());
    }
    catch (...)
    {
        findings.fault("an exception reached the host");
    }
    const char* localeAfter = std::setlocale(LC_ALL, nullptr);
    if (localeAfter == nullptr || localeBefore != localeAfter)
        findings.localeChanged(check.name + std::string(": from ") + localeBefore + " to " +
                               (localeAfter != nullptr ? localeAfter : "(none)"));
    // Comes last, after everything that can add a finding, and is reached after an exception as
    // well.
    findings.finished();
}

namespace
{

// Runs one check in a process of its own and collects what it sent and how it ended.
Outcome runIsolated(const Options& options, const Check& check)
{
    Outcome o;
    const ProcessEnd end =
        runInProcess(options, check, [&o](const std::string& line) { parseLine(line, o); });
    // With an error from the start of the process there is no ending to interpret, so it is the
    // only thing added.
    if (!end.error.empty())
    {
        o.findings.emplace_back(Weight::Fault, end.error);
        return o;
    }
    std::string during = o.lastStep.empty() ? "" : " during " + o.lastStep;
    if (!end.lastCall.empty())
        during += " (last host call: " + end.lastCall + ")";
    // Only the first matching cause is reported, so a timeout hides any crash or status that came
    // with it. A nonzero status counts as a fault even after the check finished; the step is then
    // left out, as the trouble came later.
    if (end.timedOut)
        o.findings.emplace_back(Weight::Fault, format("did not finish within %d s%s",
                                                      check.timeoutSeconds, during.c_str()));
    else if (!end.crash.empty())
        o.findings.emplace_back(Weight::Fault, "crashed with " + end.crash + during);
    else if (end.status != 0)
        o.findings.emplace_back(
            Weight::Fault,
            format("the check's process ended with status %d%s (see the report on standard "
                   "error)",
                   end.status, o.finished ? "" : during.c_str()));
    else if (!o.finished)
        o.findings.emplace_back(Weight::Fault, "ended without a result" + during);
    return o;
}

struct Tally
{
    int passed = 0, warned = 0, informed = 0, failed = 0;
    double audioSeconds = 0.0;
    long chunks = 0;
    int rates = 0, blockSizes = 0;
};

const char* verdictOf(const Outcome& o, int strict)
{
    // onlySkips starts false when there are no findings, so a check with nothing to say is PASS
    // and not INFO.
    bool fault = false, convention = false, cost = false, onlySkips = !o.findings.empty();
    for (const auto& [weight, text] : o.findings)
    {
        fault = fault || weight == Weight::Fault;
        convention = convention || weight == Weight::Convention;
        cost = cost || weight == Weight::Cost;
        onlySkips = onlySkips && weight == Weight::Skip;
    }
    // A breach of convention fails the check from --strict 1 on and otherwise only warns; a cost
    // finding warns at any level.
    if (fault || (convention && strict >= 1))
        return "FAIL";
    if (convention || cost)
        return "WARN";
    return onlySkips ? "INFO" : "PASS";
}

// One line: the verdict, the check, the problems first (at most four), then the figures.
void printLine(const Check& check, const Outcome& o, const char* verdict, const Options& options)
{
    std::string problems, rest;
    int shown = 0, hidden = 0;
    // The first pass takes the problems and the second the rest, so problems lead whatever order
    // they arrived in.
    for (int pass = 0; pass < 2; ++pass)
        for (const auto& [weight, text] : o.findings)
        {
            // Relies on the order of Weight: Cost and whatever follows it are problems, the values
            // before it mere figures.
            const bool problem = weight >= Weight::Cost;
            if (problem != (pass == 0))
                continue;
            // Only problems are limited: of six, four are shown and the line adds "(+2 more)".
            if (problem && shown == 4)
            {
                ++hidden;
                continue;
            }
            std::string& into = problem ? problems : rest;
            into += (into.empty() ? "" : "; ") + text;
            shown += problem ? 1 : 0;
        }
    if (hidden > 0)
        problems += format(" (+%d more)", hidden);
    std::string reason = problems;
    if (!rest.empty())
        reason += (reason.empty() ? "" : " | ") + rest;
    std::printf("%s %2d %-11s %s (seed %llu)\n", verdict, check.number, check.name, reason.c_str(),
                static_cast<unsigned long long>(options.seed));
    // Lists the problems once more, one to a line, including those the limit above left out.
    if (options.verbose)
        for (const auto& [weight, text] : o.findings)
            if (weight >= Weight::Cost)
                std::printf("       - %s\n", text.c_str());
    // Flushed so that the line appears before the next check starts, even when standard output is
    // a pipe or a file.
    std::fflush(stdout);
}

bool parseOptions(const std::vector<std::string>& args, Options& options)
{
    bool seeded = false;
    options.args = args;
    for (std::size_t i = 0; i < args.size(); ++i)
    {
        const std::string& a = args[i];
        const bool hasValue = i + 1 < args.size();
        if (a == "--strict" && hasValue)
            options.strict = std::atoi(args[++i].c_str());
        else if (a == "--seed" && hasValue)
        {
            options.seed = std::strtoull(args[++i].c_str(), nullptr, 10);
            seeded = true;
        }
        else if (a == "--check" && hasValue)
        {
            const std::string list = args[++i];
            for (std::size_t pos = 0; pos < list.size();)
            {
                // At the last number find gives npos, which min cuts to the length. "4,12" yields
                // 4 from position 0 and 12 from position 2; pos then becomes 5 and ends the loop.
                const std::size_t comma = std::min(list.find(',', pos), list.size());
                options.only.insert(std::atoi(list.substr(pos, comma - pos).c_str()));
                pos = comma + 1;
            }
        }
        else if (a == "--child" && hasValue)
            options.child = args[++i];
        else if (a == "--verbose" || a == "-v")
            options.verbose = true;
        else if (options.path.empty() && a.rfind("--", 0) != 0)
            options.path = a;
        else
            return false;
    }
    // Without --seed each run differs; the seed is printed with every result so that a failure can
    // be repeated.
    if (!seeded)
        options.seed = std::random_device{}() & 0xFFFFFFFFu;
    return !options.path.empty();
}

} // namespace

} // namespace validate

int runValidate(const std::vector<std::string>& args)
{
    using namespace validate;
    Options options;
    if (!parseOptions(args, options))
    {
        std::fprintf(stderr,
                     "usage: lumo-host validate PLUGIN.so [--strict N] [--seed S] [--check N,M] "
                     "[--verbose]\n"
                     "  --strict 1  breaches of the interface's conventions fail the run too\n");
        return 2;
    }
    // Such a process was started for a single check, so it leaves before the heading and the
    // summary are printed.
    if (!options.child.empty())
        return runStartedCheck(options);
    std::printf("validate %s (seed %llu, strict %d)\n", options.path.c_str(),
                static_cast<unsigned long long>(options.seed), options.strict);
    const auto start = std::chrono::steady_clock::now();
    Tally tally;
    std::vector<std::string> localeChanges;
    for (const Check& check : checks())
    {
        if (!options.only.empty() && options.only.count(check.number) == 0)
            continue;
        Outcome o = runIsolated(options, check);
        // Changes are gathered here because each check's process ends with its locale; the locale
        // check, run last, turns them into faults of its own.
        localeChanges.insert(localeChanges.end(), o.localeChanges.begin(), o.localeChanges.end());
        if (check.run == checkLocale)
            for (const std::string& change : localeChanges)
                o.findings.emplace_back(Weight::Fault, "the process locale changed in " + change);
        // Taken after the locale faults were added, so that they count towards the verdict.
        const char* verdict = verdictOf(o, options.strict);
        printLine(check, o, verdict, options);
        tally.passed += std::strcmp(verdict, "PASS") == 0;
        tally.warned += std::strcmp(verdict, "WARN") == 0;
        tally.informed += std::strcmp(verdict, "INFO") == 0;
        tally.failed += std::strcmp(verdict, "FAIL") == 0;
        tally.audioSeconds += o.audioSeconds;
        tally.chunks += o.chunks;
        // These describe how wide a check's coverage was, so the largest is kept instead of a sum.
        tally.rates = std::max(tally.rates, o.rates);
        tally.blockSizes = std::max(tally.blockSizes, o.blockSizes);
    }
    const double took =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("summary: %d passed, %d warned, %d informational, %d failed; %d sample rates x %d "
                "block sizes; %.1f s of audio processed; %ld chunks tried; %.1f s (seed %llu)\n",
                tally.passed, tally.warned, tally.informed, tally.failed, tally.rates,
                tally.blockSizes, tally.audioSeconds, tally.chunks, took,
                static_cast<unsigned long long>(options.seed));
    // Warnings leave the exit code at 0; 1 means at least one FAIL, and 2 above stands for wrong
    // usage.
    return tally.failed > 0 ? 1 : 0;
}
