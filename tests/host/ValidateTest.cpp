// lumo-host validate on a small plug-in given one fault at a time: the check that covers the
// fault says so, and the clean plug-in passes everything.

#include <array>
#include <cstdio>
#include <gtest/gtest.h>
#include <string>
#include <sys/wait.h>

namespace
{

struct ValidateRun
{
    std::string output;
    int status = -1;
};

// With onScreen, under a virtual X server of its own, as the editor check needs one; its first
// server number is apart from the other tests' (two xvfb-run -a starting together can pick the
// same one).
ValidateRun validate(const std::string& fault, const std::string& options, bool onScreen = false)
{
    const std::string server =
        onScreen ? LUMO_XVFB_RUN " -a -n 195 -s \"-screen 0 1280x1024x24 -noreset\" " : "";
    const std::string command = "LUMO_TEST_FAULT=" + fault + " " + server +
                                LUMO_HOST_PATH " validate " LUMO_FAULTY_PATH " --seed 7 " +
                                options + " 2>/dev/null";
    ValidateRun run;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr)
        return run;
    std::array<char, 4096> buffer;
    std::size_t n;
    while ((n = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0)
        run.output.append(buffer.data(), n);
    const int status = pclose(pipe);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

// The verdict on check number's line: PASS, WARN, INFO or FAIL.
std::string verdictOf(const std::string& output, int number)
{
    char tag[8];
    std::snprintf(tag, sizeof(tag), " %2d ", number);
    for (std::size_t at = 0; at < output.size();)
    {
        const std::size_t end = std::min(output.find('\n', at), output.size());
        const std::string line = output.substr(at, end - at);
        if (line.size() > 8 && line.compare(4, 4, tag) == 0)
            return line.substr(0, 4);
        at = end + 1;
    }
    return "no line";
}

TEST(ValidateCleanPlugIn, PassesEveryCheckAndExitsWithZero)
{
    const ValidateRun run = validate("none", "--strict 1");
    EXPECT_EQ(run.status, 0) << run.output;
    for (int check = 1; check <= 12; ++check)
    {
        const std::string verdict = verdictOf(run.output, check);
        // The silence check warns on a cost figure alone, and timings of a busy machine say
        // nothing of the plug-in: its warning is no fault here.
        const bool costOnly = check == 6 && verdict == "WARN";
        EXPECT_TRUE(verdict == "PASS" || verdict == "INFO" || costOnly)
            << "check " << check << ": " << verdict << "\n"
            << run.output;
    }
}

struct FaultCase
{
    const char* fault;
    const char* options;
    int check;
    const char* verdict;
    bool onScreen = false;
};

class ValidateFinds : public ::testing::TestWithParam<FaultCase>
{
};

TEST_P(ValidateFinds, TheFaultInItsCheck)
{
    const FaultCase c = GetParam();
    if (c.onScreen && std::string(LUMO_XVFB_RUN).empty())
        GTEST_SKIP() << "no xvfb-run for the editor check";
    const ValidateRun run = validate(c.fault, c.options, c.onScreen);
    EXPECT_EQ(verdictOf(run.output, c.check), c.verdict) << run.output;
    EXPECT_EQ(run.status, std::string(c.verdict) == "FAIL" ? 1 : 0) << run.output;
}

INSTANTIATE_TEST_SUITE_P(
    Table, ValidateFinds,
    ::testing::Values(FaultCase{"nan-output", "--check 4", 4, "FAIL"},
                      FaultCase{"in-place-differs", "--check 4", 4, "FAIL"},
                      FaultCase{"allocates", "--check 12", 12, "FAIL"},
                      FaultCase{"long-label", "--check 2", 2, "WARN"},
                      FaultCase{"long-label", "--check 2 --strict 1", 2, "FAIL"},
                      FaultCase{"crash-on-bad-index", "--check 2", 2, "FAIL"},
                      FaultCase{"changes-locale", "--check 1,11", 11, "FAIL"},
                      FaultCase{"forgets-chunk", "--check 7", 7, "FAIL"},
                      FaultCase{"leaves-outputs", "--check 8", 8, "WARN"},
                      FaultCase{"leaves-outputs", "--check 8 --strict 1", 8, "FAIL"},
                      FaultCase{"gesture-left-open", "--check 9", 9, "FAIL", true}));

TEST(ValidateGestureLeftOpen, NamesTheHostCallsThatLeftIt)
{
    if (std::string(LUMO_XVFB_RUN).empty())
        GTEST_SKIP() << "no xvfb-run for the editor check";
    const ValidateRun run = validate("gesture-left-open", "--check 9", true);
    for (const char* call : {"effEditClose left an edit gesture open",
                             "effClose with the editor open left an edit gesture open"})
        EXPECT_NE(run.output.find(call), std::string::npos) << run.output;
}

} // namespace
