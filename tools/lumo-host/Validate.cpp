#include "Validate.h"

#include "Commands.h"

#include <chrono>
#include <clocale>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <poll.h>
#include <random>
#include <set>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

namespace validate
{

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

struct Options
{
    std::string path;
    int strict = 0;
    std::uint64_t seed = 0;
    std::set<int> only; // empty: every check
    bool verbose = false;
};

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
    bool finished = false;
};

void parseLine(const std::string& line, Outcome& o)
{
    if (line.empty())
        return;
    const std::string text = line.substr(1);
    if (const std::size_t weight = kWeightTags.find(line[0]); weight != std::string_view::npos)
    {
        o.findings.emplace_back(static_cast<Weight>(weight), text);
        return;
    }
    switch (line[0])
    {
    case 'P':
        o.lastStep = text;
        break;
    case 'A':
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

std::uint64_t checkSeed(std::uint64_t seed, int number)
{
    Rng rng(seed ^ (0xD1B54A32D192ED03ull * static_cast<std::uint64_t>(number)));
    return rng.split();
}

[[noreturn]] void runChild(const Options& options, const Check& check, int fd, char* lastCall)
{
    // Whatever the plug-in prints goes to standard error; standard output keeps the verdicts.
    ::dup2(STDERR_FILENO, STDOUT_FILENO);
    Findings findings(fd, lastCall);
    const std::string localeBefore = std::setlocale(LC_ALL, nullptr);
    const std::uint64_t seed = checkSeed(options.seed, check.number);
    CheckContext ctx{options.path, seed, findings, Rng(seed)};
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
    findings.finished();
    ::close(fd);
    // exit, not _exit: the sanitizers' leak check runs at exit and reports into the status.
    std::exit(0);
}

// Runs one check in a child process under its watchdog.
Outcome runIsolated(const Options& options, const Check& check)
{
    Outcome o;
    int fds[2];
    if (::pipe(fds) != 0)
    {
        o.findings.emplace_back(Weight::Fault, "cannot make a pipe for the check");
        return o;
    }
    // Zeroed memory both processes see: the last host call of a busy loop.
    void* shared =
        ::mmap(nullptr, kLastCallSize, PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    if (shared == MAP_FAILED)
    {
        ::close(fds[0]);
        ::close(fds[1]);
        o.findings.emplace_back(Weight::Fault, "cannot share memory with the check");
        return o;
    }
    char* lastCall = static_cast<char*>(shared);
    std::fflush(nullptr);
    const pid_t pid = ::fork();
    if (pid < 0)
    {
        ::close(fds[0]);
        ::close(fds[1]);
        ::munmap(shared, kLastCallSize);
        o.findings.emplace_back(Weight::Fault, "cannot start the check's process");
        return o;
    }
    if (pid == 0)
    {
        ::close(fds[0]);
        runChild(options, check, fds[1], lastCall);
    }
    ::close(fds[1]);

    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::seconds(check.timeoutSeconds);
    std::string pending;
    bool timedOut = false;
    for (;;)
    {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                              deadline - std::chrono::steady_clock::now())
                              .count();
        if (left <= 0)
        {
            timedOut = true;
            ::kill(pid, SIGKILL);
            break;
        }
        pollfd p{fds[0], POLLIN, 0};
        if (::poll(&p, 1, static_cast<int>(std::min<long>(left, 1000))) <= 0)
            continue;
        char buffer[4096];
        const ssize_t n = ::read(fds[0], buffer, sizeof(buffer));
        if (n <= 0)
            break;
        pending.append(buffer, static_cast<std::size_t>(n));
        std::size_t end;
        while ((end = pending.find('\n')) != std::string::npos)
        {
            parseLine(pending.substr(0, end), o);
            pending.erase(0, end + 1);
        }
    }
    ::close(fds[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);

    std::string during = o.lastStep.empty() ? "" : " during " + o.lastStep;
    lastCall[kLastCallSize - 1] = '\0';
    if (*lastCall != '\0')
        during += std::string(" (last host call: ") + lastCall + ")";
    ::munmap(shared, kLastCallSize);
    if (timedOut)
        o.findings.emplace_back(Weight::Fault, format("did not finish within %d s%s",
                                                      check.timeoutSeconds, during.c_str()));
    else if (WIFSIGNALED(status))
        o.findings.emplace_back(Weight::Fault,
                                format("crashed with signal %d (%s)%s", WTERMSIG(status),
                                       strsignal(WTERMSIG(status)), during.c_str()));
    else if (WIFEXITED(status) && WEXITSTATUS(status) != 0)
        o.findings.emplace_back(
            Weight::Fault,
            format("the check's process ended with status %d%s (see the report on standard "
                   "error)",
                   WEXITSTATUS(status), o.finished ? "" : during.c_str()));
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
    bool fault = false, convention = false, cost = false, onlySkips = !o.findings.empty();
    for (const auto& [weight, text] : o.findings)
    {
        fault = fault || weight == Weight::Fault;
        convention = convention || weight == Weight::Convention;
        cost = cost || weight == Weight::Cost;
        onlySkips = onlySkips && weight == Weight::Skip;
    }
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
    for (int pass = 0; pass < 2; ++pass)
        for (const auto& [weight, text] : o.findings)
        {
            const bool problem = weight >= Weight::Cost;
            if (problem != (pass == 0))
                continue;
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
    if (options.verbose)
        for (const auto& [weight, text] : o.findings)
            if (weight >= Weight::Cost)
                std::printf("       - %s\n", text.c_str());
    std::fflush(stdout);
}

bool parseOptions(const std::vector<std::string>& args, Options& options)
{
    bool seeded = false;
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
                const std::size_t comma = std::min(list.find(',', pos), list.size());
                options.only.insert(std::atoi(list.substr(pos, comma - pos).c_str()));
                pos = comma + 1;
            }
        }
        else if (a == "--verbose" || a == "-v")
            options.verbose = true;
        else if (options.path.empty() && a.rfind("--", 0) != 0)
            options.path = a;
        else
            return false;
    }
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
        localeChanges.insert(localeChanges.end(), o.localeChanges.begin(), o.localeChanges.end());
        if (check.run == checkLocale)
            for (const std::string& change : localeChanges)
                o.findings.emplace_back(Weight::Fault, "the process locale changed in " + change);
        const char* verdict = verdictOf(o, options.strict);
        printLine(check, o, verdict, options);
        tally.passed += std::strcmp(verdict, "PASS") == 0;
        tally.warned += std::strcmp(verdict, "WARN") == 0;
        tally.informed += std::strcmp(verdict, "INFO") == 0;
        tally.failed += std::strcmp(verdict, "FAIL") == 0;
        tally.audioSeconds += o.audioSeconds;
        tally.chunks += o.chunks;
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
    return tally.failed > 0 ? 1 : 0;
}
