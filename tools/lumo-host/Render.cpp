/*
 * Implements the render and demo commands, which run audio offline through a plug-in and write the
 * result as WAV files. Both parse options, then prepare loads and configures a fresh host, render
 * feeds it block by block, and writeWav stores what came out. Audio travels as a Signal, one
 * vector of samples per channel, all of equal length, and is interleaved only at the file
 * boundary. Helpers that can fail fill an error string, which fail prints for the command. The
 * demo repeats the chain for each program and adds loudness and reverberation time.
 */
#include "Commands.h"
#include "DemoSignal.h"
#include "PluginHost.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sndfile.h>
#include <strings.h>

namespace
{

using Signal = std::vector<std::vector<float>>;

// The plug-in gets six input and six output buffers on every call, even when the signal is stereo.
constexpr int kPluginChannels = 6;
// Files longer than this show their progress.
constexpr double kProgressSeconds = 30.0;

struct Options
{
    std::string plugin;
    bool impulse = false; // --impulse in place of an input file
    std::string output;
    std::string program;
    std::vector<std::string> sets; // NAME=TEXT
    int block = 512;
    double tail = 2.0; // seconds of silence rendered after the input
    int rate = 48000;  // the rate of the impulse
};

// Accepts text only if all of it is a number from lo to hi, and leaves value untouched otherwise.
// "12x" fails because end stops at the x; a number too large for long is clamped by strtol and
// then fails the range test.
bool parseInt(const std::string& text, int lo, int hi, int& value)
{
    char* end = nullptr;
    const long v = std::strtol(text.c_str(), &end, 10);
    if (text.empty() || *end != '\0' || v < lo || v > hi)
        return false;
    value = static_cast<int>(v);
    return true;
}

bool parseSeconds(const std::string& text, double& value)
{
    char* end = nullptr;
    const double v = std::strtod(text.c_str(), &end);
    // The range test is written as a negation so that "nan", which strtod accepts, is refused too:
    // comparisons with NaN are false.
    if (text.empty() || *end != '\0' || !(v >= 0.0 && v <= 3600.0))
        return false;
    value = v;
    return true;
}

// The options after the positional arguments, shared by render and demo.
bool parseOptions(const std::vector<std::string>& args, Options& o,
                  std::vector<std::string>& positional, std::string& error)
{
    for (std::size_t i = 0; i < args.size(); ++i)
    {
        const std::string& a = args[i];
        // An option that needs a value but stands last matches none of the branches below that
        // take one and ends in the "unknown or incomplete" error. The ++i in those branches
        // consumes the value, so it is not read again as an argument.
        const bool hasValue = i + 1 < args.size();
        if (a == "--impulse")
            o.impulse = true;
        else if (a == "--program" && hasValue)
            o.program = args[++i];
        else if (a == "--set" && hasValue)
            o.sets.push_back(args[++i]);
        else if (a == "--block" && hasValue)
        {
            if (!parseInt(args[++i], 1, 8192, o.block))
            {
                error = "--block takes 1 to 8192 samples";
                return false;
            }
        }
        else if (a == "--tail" && hasValue)
        {
            if (!parseSeconds(args[++i], o.tail))
            {
                error = "--tail takes 0 to 3600 seconds";
                return false;
            }
        }
        else if (a == "--rate" && hasValue)
        {
            if (!parseInt(args[++i], 8000, 768000, o.rate))
            {
                error = "--rate takes 8000 to 768000 Hz";
                return false;
            }
        }
        else if (a.rfind("--", 0) == 0)
        {
            error = "unknown or incomplete option " + a;
            return false;
        }
        else
            positional.push_back(a);
    }
    return true;
}

bool readWav(const std::string& path, Signal& signal, int& rate, std::string& error)
{
    // libsndfile wants the format field zero when it opens a file for reading, which the braces
    // ensure.
    SF_INFO info{};
    SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
    if (file == nullptr)
    {
        // No handle exists after a failed open, so the library is asked for its global last error.
        error = "cannot read " + path + ": " + sf_strerror(nullptr);
        return false;
    }
    if (info.channels != 2 && info.channels != 6)
    {
        sf_close(file);
        error = path + " has " + std::to_string(info.channels) +
                " channels; render takes stereo (2) or 5.1 (6: L, R, C, LFE, Ls, Rs) files";
        return false;
    }
    std::vector<float> interleaved(static_cast<std::size_t>(info.frames) * info.channels);
    // The count actually read may be smaller than the header promised; the channels are sized from
    // it, so no unread zeros are added at the end.
    const sf_count_t frames = sf_readf_float(file, interleaved.data(), info.frames);
    sf_close(file);
    signal.assign(info.channels, std::vector<float>(static_cast<std::size_t>(frames)));
    // Sample n of channel ch lies at n * channels + ch: in a 5.1 file, LFE (channel 3) of frame 2
    // is at 2 * 6 + 3 = 15.
    for (sf_count_t n = 0; n < frames; ++n)
        for (int ch = 0; ch < info.channels; ++ch)
            signal[ch][n] = interleaved[n * info.channels + ch];
    rate = info.samplerate;
    return true;
}

// The signal needs at least one channel, and the length of the first is taken for all of them.
bool writeWav(const std::string& path, const Signal& signal, int rate, std::string& error)
{
    SF_INFO info{};
    info.samplerate = rate;
    info.channels = static_cast<int>(signal.size());
    // Float samples keep peaks above full scale as they are, where an integer format would clip
    // them.
    info.format = SF_FORMAT_WAV | SF_FORMAT_FLOAT;
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
    if (file == nullptr)
    {
        error = "cannot write " + path + ": " + sf_strerror(nullptr);
        return false;
    }
    // Without the peak chunk and its time stamp, the same rendering gives the same file.
    sf_command(file, SFC_SET_ADD_PEAK_CHUNK, nullptr, SF_FALSE);
    const std::size_t frames = signal[0].size();
    std::vector<float> interleaved(frames * signal.size());
    for (std::size_t n = 0; n < frames; ++n)
        for (std::size_t ch = 0; ch < signal.size(); ++ch)
            interleaved[n * signal.size() + ch] = signal[ch][n];
    const sf_count_t written = sf_writef_float(file, interleaved.data(), frames);
    // Closed before the count is checked, so the file is released on the failing path as well.
    sf_close(file);
    if (written != static_cast<sf_count_t>(frames))
    {
        error = "cannot write all of " + path;
        return false;
    }
    return true;
}

bool selectProgram(PluginHost& host, const std::string& program, std::string& error)
{
    const int count = host.effect()->numPrograms;
    int number = 0;
    // A number is tried before a name and counts from 1, whereas the plug-in counts from 0: "3"
    // selects program 2. A program whose name is itself a number in range can therefore be reached
    // only by its position.
    if (parseInt(program, 1, count, number))
    {
        host.dispatch(vst2::effSetProgram, 0, number - 1);
        return true;
    }
    for (int p = 0; p < count; ++p)
    {
        // The name query answers for the current program, so each one has to be selected before it
        // can be compared. On a match the wanted program is already current; without one the last
        // program stays selected, and prepare gives the host up.
        host.dispatch(vst2::effSetProgram, 0, p);
        if (strcasecmp(host.programName().c_str(), program.c_str()) == 0)
            return true;
    }
    error = "no program \"" + program + "\" (give 1 to " + std::to_string(count) +
            " or a program name)";
    return false;
}

// NAME=TEXT: the parameter the host knows as NAME takes the typed TEXT, in its own units.
bool applySetting(PluginHost& host, const std::string& setting, std::string& error)
{
    // Only the first equals sign separates, so the value may contain more of them; one in first
    // place would mean an empty name and is refused.
    const std::size_t eq = setting.find('=');
    if (eq == std::string::npos || eq == 0)
    {
        error = "--set takes NAME=VALUE, not \"" + setting + "\"";
        return false;
    }
    const std::string name = setting.substr(0, eq);
    for (int i = 0; i < host.effect()->numParams; ++i)
    {
        // Case is ignored, and the first parameter with a matching name takes the value even if a
        // later one shares the name.
        if (strcasecmp(host.parameterName(i).c_str(), name.c_str()) != 0)
            continue;
        // The dispatcher takes a pointer to non-const memory, so the text goes over in a writable,
        // zero-terminated copy.
        std::vector<char> text(setting.begin() + static_cast<long>(eq) + 1, setting.end());
        text.push_back('\0');
        if (host.dispatch(vst2::effString2Parameter, i, 0, text.data()) == 0)
        {
            error = "the plug-in refused " + setting;
            return false;
        }
        return true;
    }
    error = "no parameter \"" + name + "\"";
    return false;
}

// Loads the plug-in and sets it up for a stream of the given rate and channel count.
std::unique_ptr<PluginHost> prepare(const Options& o, int rate, int channels, std::string& error)
{
    auto host = PluginHost::load(o.plugin, error);
    if (!host)
        return nullptr;
    if (host->effect()->numInputs < kPluginChannels || host->effect()->numOutputs < kPluginChannels)
    {
        error = o.plugin + " has fewer than six inputs or outputs";
        return nullptr;
    }
    // Rate, block size and arrangement are given while the plug-in is still suspended, as VST 2
    // expects; resume comes after all the settings.
    host->setSampleRate(static_cast<float>(rate));
    host->setBlockSize(o.block);
    vst2::VstSpeakerArrangement arrangement = speakerArrangement(channels);
    // Input arrangement goes in value and output arrangement in ptr; both point to the same record
    // because render returns the channels it was given.
    host->dispatch(vst2::effSetSpeakerArrangement, 0, reinterpret_cast<vst2::intptr>(&arrangement),
                   &arrangement);
    // The program comes before the single settings, since selecting one afterwards would replace
    // the parameter values they had set.
    if (!o.program.empty() && !selectProgram(*host, o.program, error))
        return nullptr;
    for (const std::string& s : o.sets)
        if (!applySetting(*host, s, error))
            return nullptr;
    host->resume();
    return host;
}

// Plays the channels of in (2 or 6, on the plug-in's first channels) and tailFrames of silence
// through the plug-in; answers the same channels of its output.
Signal render(PluginHost& host, const Signal& in, int block, int tailFrames, double rate)
{
    const int channels = static_cast<int>(in.size());
    const int frames = static_cast<int>(in[0].size());
    // Input and tail are one continuous run, so the plug-in sees no break where the file ends.
    const int total = frames + tailFrames;
    Signal inBuf(kPluginChannels, std::vector<float>(block)), outBuf = inBuf;
    std::vector<float*> inPtrs, outPtrs;
    // These pointers stay valid for the whole run because the buffers are never resized after
    // this.
    for (int ch = 0; ch < kPluginChannels; ++ch)
    {
        inPtrs.push_back(inBuf[ch].data());
        outPtrs.push_back(outBuf[ch].data());
    }
    Signal out(channels, std::vector<float>(total));
    // At 48000 Hz the limit is 1,440,000 frames, tail included.
    const bool progress = total > kProgressSeconds * rate;
    int shown = -1;
    for (int off = 0; off < total; off += block)
    {
        // The last block may be shorter: 1000 frames in blocks of 512 go as 512 and then 488. The
        // plug-in was told the largest size, so fewer frames are allowed.
        const int n = std::min(block, total - off);
        // All six buffers are rewritten for each block. Channels the signal lacks and frames past
        // its end become zero; otherwise samples of the previous block would be played again.
        for (int ch = 0; ch < kPluginChannels; ++ch)
            for (int j = 0; j < n; ++j)
                inBuf[ch][j] = ch < channels && off + j < frames ? in[ch][off + j] : 0.0f;
        host.processReplacing(inPtrs.data(), outPtrs.data(), n);
        for (int ch = 0; ch < channels; ++ch)
            std::copy(outBuf[ch].begin(), outBuf[ch].begin() + n, out[ch].begin() + off);
        const int percent = static_cast<int>(100.0 * (off + n) / total);
        // Prints only when another step of five percent is reached; shown starts at -1 so that the
        // first block prints as well. It goes to standard error to keep the result line on
        // standard output apart.
        if (progress && percent / 5 != shown)
        {
            shown = percent / 5;
            std::fprintf(stderr, "\rrendering %3d%%", percent);
        }
    }
    if (progress)
        std::fprintf(stderr, "\n");
    return out;
}

// Full scale on the first sample of the first channel, silence elsewhere; both arguments must be
// at least 1.
Signal impulse(int channels, int frames)
{
    Signal s(channels, std::vector<float>(frames, 0.0f));
    s[0][0] = 1.0f;
    return s;
}

int fail(const std::string& error)
{
    std::fprintf(stderr, "lumo-host: %s\n", error.c_str());
    return 1;
}

// Takes a linear level where 1.0 is full scale: 1.0 gives 0 dB and 0.5 about -6.0 dB. Zero gives
// minus infinity, as for a silent rendering.
double decibels(double v)
{
    return v > 0.0 ? 20.0 * std::log10(v) : -INFINITY;
}

// The reverberation time of the plug-in as set up by o, from its response to an impulse on L.
double measureT60(const Options& o, int rate, std::string& error)
{
    // A fresh instance, so that no tail of an earlier rendering leaks into the measured decay.
    auto host = prepare(o, rate, kPluginChannels, error);
    // A negative time marks failure, with the reason in error; runDemo tests for it.
    if (!host)
        return -1.0;
    const Signal in = impulse(kPluginChannels, 1);
    // Twenty seconds of silence leave room for the decay: 960,000 frames at 48000 Hz.
    Signal wet = render(*host, in, o.block, 20 * rate, rate);
    // Takes the direct sound out of the first sample so that only the reverberation is measured.
    // It counts on the plug-in passing the impulse on L without delay and at full level.
    wet[0][0] -= in[0][0];
    return reverberationTime(wet, rate);
}

} // namespace

int runRender(const std::vector<std::string>& args)
{
    Options o;
    std::vector<std::string> positional;
    std::string error;
    if (!parseOptions(args, o, positional, error))
        return fail(error);
    // With --impulse there is no input file, so only the plug-in and the output remain.
    if (positional.size() != (o.impulse ? 2u : 3u))
    {
        std::fprintf(stderr, "usage: lumo-host render PLUGIN.so IN.wav OUT.wav [options]\n"
                             "       lumo-host render PLUGIN.so --impulse OUT.wav [options]\n"
                             "options: --program N|NAME  --set NAME=VALUE ...  --block N\n"
                             "         --tail SECONDS  --rate HZ (of the impulse)\n");
        return 2;
    }
    o.plugin = positional[0];
    o.output = positional.back();
    Signal in;
    // Holds for the impulse only; readWav replaces it with the rate of the file.
    int rate = o.rate;
    if (o.impulse)
        in = impulse(kPluginChannels, 1);
    else if (!readWav(positional[1], in, rate, error))
        return fail(error);
    // The option was checked while parsing, but the rate of a file arrives here unchecked.
    if (rate < 8000 || rate > 768000)
        return fail("sample rate " + std::to_string(rate) + " Hz is outside 8000 to 768000");

    // The channel count of the input decides the arrangement: a stereo file runs as stereo, the
    // impulse as 5.1.
    auto host = prepare(o, rate, static_cast<int>(in.size()), error);
    if (!host)
        return fail(error);
    const Signal out = render(*host, in, o.block, static_cast<int>(o.tail * rate), rate);
    if (!writeWav(o.output, out, rate, error))
        return fail(error);
    const Loudness l = measureLoudness(out);
    std::printf("%s: %d channels, %d Hz, %.2f s, peak %.1f dBFS, RMS %.1f dBFS\n", o.output.c_str(),
                static_cast<int>(out.size()), rate, static_cast<double>(out[0].size()) / rate,
                decibels(l.peak), decibels(l.rms));
    return 0;
}

int runDemo(const std::vector<std::string>& args)
{
    Options o;
    std::vector<std::string> positional;
    std::string error;
    if (!parseOptions(args, o, positional, error))
        return fail(error);
    if (positional.size() != 2)
    {
        std::fprintf(stderr, "usage: lumo-host demo PLUGIN.so OUTDIR [--rate HZ] [--block N]\n");
        return 2;
    }
    o.plugin = positional[0];
    const std::filesystem::path dir = positional[1];
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec)
        return fail("cannot create " + dir.string() + ": " + ec.message());

    const int rate = o.rate;
    const Signal dry = makeDemoSignal(rate);
    if (!writeWav((dir / "input.wav").string(), dry, rate, error))
        return fail(error);
    // This instance serves only to count and name the programs; it renders nothing, so selecting
    // programs on it does not touch the audio.
    auto names = PluginHost::load(o.plugin, error);
    if (!names)
        return fail(error);
    const int programs = names->effect()->numPrograms;

    std::printf("demo signal: 5.1 (L R C LFE Ls Rs), %d Hz, %.1f s -> %s\n", rate,
                static_cast<double>(dry[0].size()) / rate,
                (dir / "input.wav").generic_string().c_str());
    std::printf("  #  %-18s %12s %12s %8s  file\n", "program", "peak dBFS", "RMS dBFS", "T60 s");
    for (int p = 0; p < programs; ++p)
    {
        // Passed on as a number from 1, which selectProgram turns back into p. It replaces any
        // program given on the command line.
        o.program = std::to_string(p + 1);
        names->dispatch(vst2::effSetProgram, 0, p);
        const std::string name = names->programName();
        std::string file = name;
        // Spaces become hyphens: the first program, if called "Large Hall", is written to
        // 01-Large-Hall.wav.
        std::replace(file.begin(), file.end(), ' ', '-');
        char stem[16];
        std::snprintf(stem, sizeof(stem), "%02d-", p + 1);
        const std::filesystem::path path = dir / (stem + file + ".wav");

        // Each program gets its own instance, so the tail of one cannot sound in the file of the
        // next.
        auto host = prepare(o, rate, kPluginChannels, error);
        if (!host)
            return fail(error);
        const Signal out = render(*host, dry, o.block, static_cast<int>(o.tail * rate), rate);
        if (!writeWav(path.string(), out, rate, error))
            return fail(error);
        const Loudness l = measureLoudness(out);
        const double t60 = measureT60(o, rate, error);
        if (t60 < 0.0)
            return fail(error);
        std::printf("  %-2d %-18s %12.1f %12.1f %8.2f  %s\n", p + 1, name.c_str(), decibels(l.peak),
                    decibels(l.rms), t60, path.generic_string().c_str());
    }
    return 0;
}
