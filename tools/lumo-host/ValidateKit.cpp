/*
 * Gives the checks their shared tools: repeatable random numbers, findings sent as tagged lines,
 * audio blocks and probes of a plug-in's texts and state. Audio runs from a fill into m_signal,
 * through process(), which lays out the buffers and marks them with kUntouched, to OutputScan,
 * which looks for bad samples and for marks that were kept or lost. Comparisons of samples and
 * parameters are made on bits, so nothing is hidden by a tolerance.
 */
#include "Validate.h"

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <unistd.h>

namespace validate
{

// A state of zero would stay zero through all the shifts, so a zero seed is replaced by a fixed
// one.
Rng::Rng(std::uint64_t seed) : m_state(seed != 0 ? seed : 0x9E3779B97F4A7C15ull) {}

// An xorshift64* step: the product is only the output, while the state keeps the value before
// multiplication. The same seed therefore gives the same run of a check.
std::uint64_t Rng::next()
{
    m_state ^= m_state >> 12;
    m_state ^= m_state << 25;
    m_state ^= m_state >> 27;
    return m_state * 0x2545F4914F6CDD1Dull;
}

// Keeps the top 24 bits and divides by 2^24, which a float holds exactly. The result runs from 0
// to just below 1 and is never 1 itself.
float Rng::unit()
{
    return static_cast<float>(next() >> 40) * (1.0f / 16777216.0f);
}

float Rng::noise()
{
    return unit() - 0.5f;
}

// n must be above zero, as it is the divisor. A draw of 12 with n = 5 gives 2.
int Rng::below(int n)
{
    return static_cast<int>(next() % static_cast<std::uint64_t>(n));
}

// Uses up one number of this generator, so adding or removing a split shifts everything drawn
// after it.
std::uint64_t Rng::split()
{
    // splitmix64 of the next number: streams of split seeds do not overlap this one.
    std::uint64_t z = next() + 0x9E3779B97F4A7C15ull;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

// Texts longer than 1023 characters are cut, still with their zero. The arguments are not checked
// against the pattern, so a std::string must be passed as c_str().
std::string format(const char* pattern, ...)
{
    char text[1024];
    va_list args;
    va_start(args, pattern);
    std::vsnprintf(text, sizeof(text), pattern, args);
    va_end(args);
    return text;
}

// One finding is one line: the tag, the text and a newline. Line breaks inside the text become
// spaces, since a plug-in's name may hold them and would split the record in two.
void Findings::send(char tag, const std::string& text)
{
    std::string line(1, tag);
    for (char c : text)
        line += (c == '\n' || c == '\r') ? ' ' : c;
    line += '\n';
    const char* p = line.data();
    std::size_t left = line.size();
    while (left > 0)
    {
        // write() may take only part of the line, so the loop goes on from where it stopped. On an
        // error or a count of 0 the rest of the line is dropped.
        const ssize_t n = ::write(m_fd, p, left);
        if (n <= 0)
            return;
        p += n;
        left -= static_cast<std::size_t>(n);
    }
}

// The weight is the index into kWeightTags, so the two must keep the same order.
void Findings::add(Weight weight, const std::string& text)
{
    send(kWeightTags[static_cast<std::size_t>(weight)], text);
}

// Goes straight to write() with no buffer in the process, so the line is already out if the next
// call crashes.
void Findings::step(const std::string& text)
{
    send('P', text);
}

// Stores the name without sending it. At most kLastCallSize - 1 bytes are copied, which leaves the
// last byte alone for the zero.
void Findings::call(const char* name)
{
    std::strncpy(m_lastCall, name, kLastCallSize - 1);
}

// 17 significant digits are enough for a double to be read back exactly.
void Findings::addAudioSeconds(double seconds)
{
    send('A', format("%.17g", seconds));
}

void Findings::addChunks(int count)
{
    send('K', std::to_string(count));
}

void Findings::addConfigurations(int rates, int blockSizes)
{
    send('R', format("%d %d", rates, blockSizes));
}

// Reports a failed load itself, so callers only test for null and need not add a finding.
std::unique_ptr<PluginHost> CheckContext::load()
{
    std::string error;
    auto host = PluginHost::load(path, error);
    if (!host)
        out.fault(error);
    return host;
}

namespace
{
constexpr int kGuardFrames = 16;
} // namespace

// maxFrames is the most that later calls may pass as frames; the guard samples come on top. The
// pointer arrays have one entry more than channels, so they end in a null and data() is usable
// even with no channels.
AudioBlock::AudioBlock(int inputs, int outputs, int maxFrames)
    : m_inputs(inputs), m_outputs(outputs),
      m_signal(inputs, std::vector<float>(maxFrames + kGuardFrames)),
      m_in(inputs, std::vector<float>(maxFrames + kGuardFrames)),
      m_out(outputs, std::vector<float>(maxFrames + kGuardFrames)), m_inPtr(inputs + 1),
      m_outPtr(outputs + 1)
{
}

// Fills only m_signal; the plug-in sees it once process() has copied it.
void AudioBlock::fillNoise(Rng& rng, int frames)
{
    for (auto& channel : m_signal)
        for (int i = 0; i < frames; ++i)
            channel[i] = rng.noise();
}

void AudioBlock::fillSilence(int frames)
{
    for (auto& channel : m_signal)
        std::fill(channel.begin(), channel.begin() + frames, 0.0f);
}

// In place, a channel that exists on both sides uses the output buffer for both. With 1 input and
// 2 outputs, channel 0 is shared and starts with the signal, while output 1 starts as kUntouched.
void AudioBlock::process(PluginHost& host, int frames, bool inPlace)
{
    for (int c = 0; c < m_outputs; ++c)
    {
        float* out = m_out[c].data();
        const bool shared = inPlace && c < m_inputs;
        if (shared)
            std::copy(m_signal[c].begin(), m_signal[c].begin() + frames, out);
        else
            std::fill(out, out + frames, kUntouched);
        // The guard is marked anew before each call, right after the frames in use, so a shorter
        // block is guarded at its own end and not at maxFrames.
        std::fill(out + frames, out + frames + kGuardFrames, kUntouched);
        m_outPtr[c] = out;
    }
    for (int c = 0; c < m_inputs; ++c)
    {
        const bool shared = inPlace && c < m_outputs;
        if (!shared)
        {
            // The plug-in gets a copy, so m_signal survives even if it writes to its inputs, and
            // the same signal can be processed again.
            std::copy(m_signal[c].begin(), m_signal[c].begin() + frames, m_in[c].begin());
            std::fill(m_in[c].begin() + frames, m_in[c].begin() + frames + kGuardFrames,
                      kUntouched);
        }
        m_inPtr[c] = shared ? m_out[c].data() : m_in[c].data();
    }
    host.processReplacing(m_inPtr.data(), m_outPtr.data(), frames);
}

namespace
{

// Any changed bit in the guard counts. A plug-in that writes exactly kUntouched there goes
// unnoticed.
bool guardTouched(const float* channel, int frames)
{
    for (int i = frames; i < frames + kGuardFrames; ++i)
        if (std::memcmp(&channel[i], &kUntouched, sizeof(float)) != 0)
            return true;
    return false;
}

} // namespace

// Adds to the counts of earlier calls, so one OutputScan can cover many blocks; where is kept only
// for the first find of a kind.
void OutputScan::scan(const AudioBlock& block, int frames, const std::string& where)
{
    for (int c = 0; c < block.outputs(); ++c)
    {
        const float* out = block.output(c);
        // Starting from frames > 0 keeps an empty block from counting as left untouched.
        bool allUntouched = frames > 0;
        for (int i = 0; i < frames; ++i)
        {
            const float x = out[i];
            const int kind = std::fpclassify(x);
            // Each count rises for every such sample, but its text is formatted only when the
            // count was still 0. Later ones fall through to the other tests, which cannot match
            // since a sample has one class.
            if (kind == FP_NAN && m_nan++ == 0)
                m_firstNan = format("%s, channel %d, frame %d", where.c_str(), c, i);
            else if (kind == FP_INFINITE && m_inf++ == 0)
                m_firstInf = format("%s, channel %d, frame %d", where.c_str(), c, i);
            else if (kind == FP_SUBNORMAL && m_subnormal++ == 0)
                m_firstSubnormal = format("%s, channel %d, frame %d", where.c_str(), c, i);
            allUntouched = allUntouched && x == kUntouched;
        }
        if (allUntouched && m_untouched++ == 0)
            m_firstUntouched = format("%s, channel %d", where.c_str(), c);
        if (guardTouched(out, frames) && m_overrun++ == 0)
            m_firstOverrun = format("%s, output channel %d", where.c_str(), c);
    }
}

// NaN, infinite samples and writes past the block are faults; subnormal samples and untouched
// channels are only conventions. A scan that found nothing sends nothing.
void OutputScan::report(Findings& out, const std::string& what) const
{
    if (m_nan > 0)
        out.fault(format("%s: %ld NaN samples, the first at %s", what.c_str(), m_nan,
                         m_firstNan.c_str()));
    if (m_inf > 0)
        out.fault(format("%s: %ld infinite samples, the first at %s", what.c_str(), m_inf,
                         m_firstInf.c_str()));
    if (m_overrun > 0)
        out.fault(format("%s: wrote past the end of the block %ld times, the first at %s",
                         what.c_str(), m_overrun, m_firstOverrun.c_str()));
    if (m_subnormal > 0)
        out.convention(format("%s: %ld subnormal samples, the first at %s", what.c_str(),
                              m_subnormal, m_firstSubnormal.c_str()));
    if (m_untouched > 0)
        out.convention(format("%s: an output channel left untouched in %ld blocks, the first "
                              "at %s",
                              what.c_str(), m_untouched, m_firstUntouched.c_str()));
}

// Learns how much the plug-in wrote by filling the buffer with a known byte and looking for the
// last one that changed. "Hi" with its zero gives touched = 3. The opcode is sent twice, so it
// should be one that can be repeated.
TextWrite writtenText(PluginHost& host, vst2::int32 opcode, vst2::int32 index, vst2::intptr value)
{
    constexpr std::size_t kSize = 512;
    TextWrite result;
    for (const unsigned char pattern : {0xA5, 0x5A})
    {
        unsigned char buffer[kSize];
        std::memset(buffer, pattern, kSize);
        host.dispatch(opcode, index, value, buffer);
        std::size_t touched = kSize;
        // Searches from the end, so bytes left alone between written ones count as touched.
        while (touched > 0 && buffer[touched - 1] == pattern)
            --touched;
        // A written byte equal to the pattern looks untouched, but it cannot equal both patterns,
        // so the larger of the two counts is right when both calls write the same.
        result.touched = std::max(result.touched, touched);
        if (pattern == 0xA5)
        {
            // Nothing written is an empty text; a text must end within what was written.
            const auto* end = static_cast<const unsigned char*>(std::memchr(buffer, 0, touched));
            result.terminated = touched == 0 || end != nullptr;
            // Without a zero the text is everything touched, so the string never takes in filler
            // bytes after it.
            const std::size_t length =
                end != nullptr ? static_cast<std::size_t>(end - buffer) : touched;
            result.text.assign(reinterpret_cast<const char*>(buffer), length);
        }
    }
    return result;
}

bool hasChunks(const PluginHost& host)
{
    return (host.effect()->flags & vst2::effFlagsProgramChunks) != 0;
}

// The bank stays empty when it is not asked for or there are no chunks, so compare only snapshots
// taken with the same withBank.
Snapshot snapshot(PluginHost& host, bool withBank)
{
    Snapshot s;
    for (int i = 0; i < host.effect()->numParams; ++i)
        s.parameters.push_back(host.getParameter(i));
    s.program = host.dispatch(vst2::effGetProgram);
    s.programName = writtenText(host, vst2::effGetProgramName).text;
    if (withBank && hasChunks(host))
        s.bank = host.chunk(false);
    return s;
}

// Returns the first difference only, in the order parameters, program, name, bank, and an empty
// string when there is none. A program switch that alters values is therefore reported as a
// parameter change.
std::string difference(const Snapshot& before, const Snapshot& after)
{
    for (std::size_t i = 0; i < before.parameters.size() && i < after.parameters.size(); ++i)
        if (std::memcmp(&before.parameters[i], &after.parameters[i], sizeof(float)) != 0)
            return format("parameter %zu went from %.9g to %.9g", i, before.parameters[i],
                          after.parameters[i]);
    if (before.program != after.program)
        return format("the current program went from %ld to %ld", static_cast<long>(before.program),
                      static_cast<long>(after.program));
    if (before.programName != after.programName)
        return "the program name went from \"" + before.programName + "\" to \"" +
               after.programName + "\"";
    // The contents are compared, so the two sizes in the message can be equal.
    if (before.bank != after.bank)
        return format("the bank chunk changed (%zu bytes before, %zu after)", before.bank.size(),
                      after.bank.size());
    return {};
}

void randomise(PluginHost& host, Rng& rng)
{
    for (int i = 0; i < host.effect()->numParams; ++i)
        host.setParameter(i, rng.unit());
}

// Really switches through the programs, as the name is read from the current one, and then returns
// to the one it found. Unsaved edits survive only if the plug-in keeps them across switches.
std::vector<std::string> programNames(PluginHost& host)
{
    const vst2::intptr current = host.dispatch(vst2::effGetProgram);
    std::vector<std::string> names;
    for (int p = 0; p < host.effect()->numPrograms; ++p)
    {
        host.dispatch(vst2::effSetProgram, 0, p);
        names.push_back(writtenText(host, vst2::effGetProgramName).text);
    }
    host.dispatch(vst2::effSetProgram, 0, current);
    return names;
}

// b must have at least as many outputs as a and hold as many frames. Two NaNs with the same bits
// count as equal, while 0.0 and -0.0 do not.
std::string firstDifference(const AudioBlock& a, const AudioBlock& b, int frames)
{
    for (int c = 0; c < a.outputs(); ++c)
        for (int i = 0; i < frames; ++i)
            if (std::memcmp(&a.output(c)[i], &b.output(c)[i], sizeof(float)) != 0)
                return format("channel %d, frame %d: %.9g against %.9g", c, i, a.output(c)[i],
                              b.output(c)[i]);
    return {};
}

// Returns one unbroken run per output: 10 blocks of 64 frames give 640 samples. The noise comes
// from rng, so two renders have the same input only if their generators start in the same state.
std::vector<std::vector<float>> renderNoise(PluginHost& host, Rng& rng, int blocks, int frames)
{
    const vst2::AEffect& e = *host.effect();
    AudioBlock block(e.numInputs, e.numOutputs, frames);
    std::vector<std::vector<float>> rendered(e.numOutputs);
    for (int b = 0; b < blocks; ++b)
    {
        block.fillNoise(rng, frames);
        block.process(host, frames, false);
        for (int c = 0; c < e.numOutputs; ++c)
            rendered[c].insert(rendered[c].end(), block.output(c), block.output(c) + frames);
    }
    return rendered;
}

} // namespace validate
