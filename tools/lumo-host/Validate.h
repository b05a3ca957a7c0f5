#pragma once

#include "PluginHost.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// The validation run of lumo-host: checks that put any VST 2 plug-in through what demanding
// hosts do. Each check runs in a process of its own, so that a crash or a hang of the plug-in
// ends only that check; findings stream back to the runner as they are made.
namespace validate
{

// How much a finding weighs. A fault fails the run; a breach of the interface's conventions
// fails it under --strict 1 or more; notes, skips and cost figures never fail it.
enum class Weight
{
    Note,       // a figure or fact, shown with the verdict
    Skip,       // a part of the check could not run here
    Cost,       // a cost figure above its reference: WARN, never a failure
    Convention, // what a host may trip over: texts too long, subnormal output, ...
    Fault,      // a crash, non-finite output, state not restored, ...
};

// The tag that starts a finding's line on its way to the runner, one for each weight in order.
constexpr std::string_view kWeightTags = "NSWCF";

// Deterministic random numbers (xorshift64*): the same seed gives the same run everywhere.
class Rng
{
public:
    explicit Rng(std::uint64_t seed);
    std::uint64_t next();
    float unit();          // [0, 1)
    float noise();         // [-0.5, 0.5)
    int below(int n);      // [0, n) for n > 0
    std::uint64_t split(); // a seed for another generator

private:
    std::uint64_t m_state;
};

// What a check reports. In the check's process every finding is written to the runner at once,
// so that what was found before a crash survives it.
class Findings
{
public:
    // fd takes the findings; lastCall is memory the runner shares with the check's process.
    Findings(int fd, char* lastCall) : m_fd(fd), m_lastCall(lastCall) {}

    void add(Weight weight, const std::string& text);
    void fault(const std::string& text) { add(Weight::Fault, text); }
    void convention(const std::string& text) { add(Weight::Convention, text); }
    void cost(const std::string& text) { add(Weight::Cost, text); }
    void note(const std::string& text) { add(Weight::Note, text); }
    void skip(const std::string& text) { add(Weight::Skip, text); }
    // What the check is doing now; a crash report names the last step.
    void step(const std::string& text);
    // The host call the check makes now, for loops too busy for a step each: written into
    // shared memory without a system call; a crash report names it.
    void call(const char* name);
    // Totals of the run's figures.
    void addAudioSeconds(double seconds);
    void addChunks(int count);
    void addConfigurations(int rates, int blockSizes);

    // The runner's own records: a check that changed the process locale, and the end.
    void localeChanged(const std::string& text) { send('L', text); }
    void finished() { send('E', {}); }

private:
    void send(char tag, const std::string& text);

    int m_fd;
    char* m_lastCall;
};

constexpr std::size_t kLastCallSize = 64;

// What a check gets: the module, its own seed and where its findings go.
struct CheckContext
{
    std::string path;
    std::uint64_t seed;
    Findings& out;
    Rng rng;

    // A fresh instance; null (with a fault) when the module gives none.
    std::unique_ptr<PluginHost> load();
};

using CheckFunction = void (*)(CheckContext&);

struct Check
{
    int number;
    const char* name;
    CheckFunction run;
    int timeoutSeconds; // the watchdog: a check still running then is ended and fails
};

// The checks, in the order they run.
const std::vector<Check>& checks();

void checkOpenClose(CheckContext& ctx);  // 1
void checkParameters(CheckContext& ctx); // 2
void checkPrograms(CheckContext& ctx);   // 3
void checkAudio(CheckContext& ctx);      // 4
void checkAutomation(CheckContext& ctx); // 5
void checkSilence(CheckContext& ctx);    // 6
void checkState(CheckContext& ctx);      // 7
void checkThreads(CheckContext& ctx);    // 8
void checkEditor(CheckContext& ctx);     // 9
void checkInstances(CheckContext& ctx);  // 10
void checkLocale(CheckContext& ctx);     // 11
void checkAllocation(CheckContext& ctx); // 12

// ---- shared machinery of the checks ----

// A value the plug-in would not write: outputs still holding it were left untouched.
constexpr float kUntouched = 8388607.0f;

// Channel buffers for blocks of up to maxFrames, separate or in place (every input pointer is
// the output pointer of the same channel; the extra channels of the wider side stay separate).
class AudioBlock
{
public:
    AudioBlock(int inputs, int outputs, int maxFrames);

    // One block of the signal the caller wrote into signal(ch): copied into the inputs, outputs
    // preset to kUntouched, processed.
    void process(PluginHost& host, int frames, bool inPlace);
    float* signal(int channel) { return m_signal[channel].data(); }
    void fillNoise(Rng& rng, int frames);
    void fillSilence(int frames);
    const float* output(int channel) const { return m_outPtr[channel]; }
    int inputs() const { return m_inputs; }
    int outputs() const { return m_outputs; }

private:
    int m_inputs;
    int m_outputs;
    std::vector<std::vector<float>> m_signal, m_in, m_out;
    std::vector<float*> m_inPtr, m_outPtr;
};

// Counts what must never be in an output: NaN, infinity, subnormal numbers, channels left
// untouched and writes past the block's end. The first of each kind is kept with where it was.
class OutputScan
{
public:
    // Scans one processed block; where says where in the run it is.
    void scan(const AudioBlock& block, int frames, const std::string& where);
    // Findings for what was seen; what says which part of the check ran. Untouched outputs
    // are a breach, or only a figure where blocks may legitimately pass the engine by.
    void report(Findings& out, const std::string& what, bool judgeUntouched = true) const;
    bool untouched() const { return m_untouched > 0; }
    bool nonFinite() const { return m_nan + m_inf > 0; }

private:
    long m_nan = 0, m_inf = 0, m_subnormal = 0, m_untouched = 0, m_overrun = 0;
    std::string m_firstNan, m_firstInf, m_firstSubnormal, m_firstUntouched, m_firstOverrun;
};

// The bytes a plug-in writes into a host text buffer, found with two fill patterns.
struct TextWrite
{
    std::string text;
    std::size_t touched = 0; // bytes written, the terminating zero and any padding included
    bool terminated = true;  // a zero within the bytes written
};
TextWrite writtenText(PluginHost& host, vst2::int32 opcode, vst2::int32 index = 0,
                      vst2::intptr value = 0);

// What a host can observe of the plug-in's state without processing.
struct Snapshot
{
    std::vector<float> parameters;
    vst2::intptr program = 0;
    std::string programName;
    std::vector<unsigned char> bank; // empty without chunks

    bool operator==(const Snapshot&) const = default;
};
Snapshot snapshot(PluginHost& host, bool withBank);
// The first difference between two snapshots, in words; empty when they are equal.
std::string difference(const Snapshot& before, const Snapshot& after);

bool hasChunks(const PluginHost& host);
// Every parameter to a random value.
void randomise(PluginHost& host, Rng& rng);
// Every program's name, learnt by switching; the current program is switched back.
std::vector<std::string> programNames(PluginHost& host);

// Bit-exact comparison of two sets of output channels; empty when equal, else where they differ.
std::string firstDifference(const AudioBlock& a, const AudioBlock& b, int frames);

// Renders blocks of noise into one vector per output channel, appended in order.
std::vector<std::vector<float>> renderNoise(PluginHost& host, Rng& rng, int blocks, int frames);

// mingw-w64 names the archetype of its C99 printf, which the Windows build uses.
#ifdef __MINGW_PRINTF_FORMAT
#define LUMO_PRINTF_FORMAT __MINGW_PRINTF_FORMAT
#else
#define LUMO_PRINTF_FORMAT printf
#endif
std::string format(const char* pattern, ...) __attribute__((format(LUMO_PRINTF_FORMAT, 1, 2)));

// A top-level window the editor opens in: an X11 window on the display DISPLAY names, a
// Win32 window on Windows.
class ParentWindow
{
public:
    ParentWindow();
    ~ParentWindow();
    ParentWindow(const ParentWindow&) = delete;
    ParentWindow& operator=(const ParentWindow&) = delete;

    bool valid() const { return m_window != 0; }
    void* handle() const { return reinterpret_cast<void*>(m_window); }
    // Hands the pending events to their windows, as a host's event loop does (on X11 to
    // nobody, and syncs).
    void pump();
    const std::string& reason() const { return m_reason; }

private:
    struct System;
    std::unique_ptr<System> m_system;
    std::uintptr_t m_window = 0;
    std::string m_reason;
};

} // namespace validate
