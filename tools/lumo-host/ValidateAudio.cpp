/*
 * Feeds noise and silence to a plug-in in blocks and judges the output, the cost and the allocator
 * calls. The sample rate and automation checks go through Trio, which sends each call to three
 * instances and compares their outputs; that comparison holds only while all three have had the
 * same calls in the same order. The silence and allocation checks drive one instance through an
 * AudioBlock. Noise, parameter values and programs are drawn from the context's generator, so
 * adding or moving a draw changes everything drawn after it.
 */
#include "AllocationCounter.h"
#include "Validate.h"

#include <algorithm>
#include <chrono>
#include <cstring>

// The checks of the audio path: sample rates and block sizes, automation, silence after noise
// and the allocator on the audio thread.
namespace validate
{
namespace
{

// Three instances given the same calls: one processes with separate buffers, one in place,
// and one with separate buffers again, which shows whether the output is reproducible at all
// (a plug-in with free-running randomness differs from itself, and then the in-place
// comparison says nothing).
class Trio
{
public:
    // A load that fails has already reported its fault, so the constructor just returns. m_blocks
    // is then still empty, which is what loaded() tests; callers must test it before any other
    // call, since some hosts may be null.
    Trio(CheckContext& ctx, int maxFrames) : m_ctx(ctx)
    {
        for (auto& h : m_hosts)
            if (!(h = ctx.load()))
                return;
        const vst2::AEffect& e = *m_hosts[0]->effect();
        for (int k = 0; k < 3; ++k)
            m_blocks.emplace_back(e.numInputs, e.numOutputs, maxFrames);
    }

    bool loaded() const { return m_blocks.size() == 3; }

    // Anything random must be drawn before this call and captured. A draw inside the callable
    // would give each instance a different value and make equal instances look irreproducible.
    template <typename Call> void each(Call call)
    {
        for (auto& h : m_hosts)
            call(*h);
    }

    // Must come before block(), which divides by the rate kept here to turn frames into seconds.
    void start(float rate, int announced)
    {
        each([&](PluginHost& h) { h.start(rate, announced); });
        m_rate = rate;
    }

    // One block of noise through all three; where names it in findings.
    void block(int frames, const std::string& where)
    {
        // The noise is drawn once and copied, so the three inputs are bit-identical and the
        // generator advances as if there were one instance.
        m_blocks[0].fillNoise(m_ctx.rng, frames);
        for (int c = 0; c < m_blocks[0].inputs(); ++c)
            for (int k = 1; k < 3; ++k)
                std::memcpy(m_blocks[k].signal(c), m_blocks[0].signal(c), sizeof(float) * frames);
        m_blocks[0].process(*m_hosts[0], frames, false);
        m_blocks[1].process(*m_hosts[1], frames, true);
        m_blocks[2].process(*m_hosts[2], frames, false);
        // The third output is not scanned: it serves only as the reference for reproducibility.
        m_scan.scan(m_blocks[0], frames, where);
        m_scan.scan(m_blocks[1], frames, where + " in place");
        // Each instance's audio counts, so 441 frames at 44100 Hz add 0.03 s.
        m_seconds += 3.0 * frames / m_rate;
        // The first difference between the two separate-buffer instances settles the question for
        // the rest of the run; later blocks are still scanned but no longer compared.
        if (m_irreproducible.empty())
        {
            const std::string d = firstDifference(m_blocks[0], m_blocks[2], frames);
            if (!d.empty())
                m_irreproducible = where + ", " + d;
        }
        // An untouched channel holds kUntouched with separate buffers but the input where input
        // and output share memory. Comparing the two would report a mismatch the plug-in never
        // computed.
        if (!m_irreproducible.empty() || untouchedChannel(frames))
            return;
        const std::string d = firstDifference(m_blocks[0], m_blocks[1], frames);
        // Counts blocks, not samples, and keeps the place of the first one.
        if (!d.empty() && m_mismatches++ == 0)
            m_firstMismatch = where + ", " + d;
    }

    // Irreproducible output outranks mismatches, because blocks counted before it showed may
    // differ through the same randomness. With untouched outputs there is no note of equality,
    // since those blocks were left out of the comparison.
    void report(const std::string& what)
    {
        m_scan.report(m_ctx.out, what);
        if (!m_irreproducible.empty())
            m_ctx.out.skip("two instances given the same calls differ (" + m_irreproducible +
                           "): in place against separate buffers not judged");
        else if (m_mismatches > 0)
            m_ctx.out.fault(format("in place differs from separate buffers in %ld blocks, the "
                                   "first at %s",
                                   m_mismatches, m_firstMismatch.c_str()));
        else if (!m_scan.untouched())
            m_ctx.out.note("in place equals separate buffers");
        m_ctx.out.addAudioSeconds(m_seconds);
    }

    PluginHost& first() { return *m_hosts[0]; }

private:
    // One channel is enough, but all its frames must still hold the preset; a single written
    // sample makes it touched. Without outputs the answer is false.
    bool untouchedChannel(int frames) const
    {
        for (int c = 0; c < m_blocks[0].outputs(); ++c)
            if (std::all_of(m_blocks[0].output(c), m_blocks[0].output(c) + frames,
                            [](float x) { return x == kUntouched; }))
                return true;
        return false;
    }

    CheckContext& m_ctx;
    std::unique_ptr<PluginHost> m_hosts[3];
    // Block k belongs to host k: 0 separate, 1 in place, 2 separate again.
    std::vector<AudioBlock> m_blocks;
    OutputScan m_scan;
    float m_rate = 44100.0f;
    double m_seconds = 0.0;
    long m_mismatches = 0;
    // Both stay empty until something is found; m_irreproducible doubles as the flag that ends
    // comparing.
    std::string m_firstMismatch, m_irreproducible;
};

// Takes a copy because nth_element reorders it. An even count gives the upper of the two middle
// values: 1, 2, 3, 4 gives 3. Unlike a mean, the result is hardly moved by a few blocks during
// which the system ran something else.
double median(std::vector<double> v)
{
    if (v.empty())
        return 0.0;
    std::nth_element(v.begin(), v.begin() + v.size() / 2, v.end());
    return v[v.size() / 2];
}

} // namespace

// The same three instances go through all 35 configurations, each begun by start and ended by
// suspend, so what one configuration leaves behind can show in the next.
void checkAudio(CheckContext& ctx)
{
    constexpr float kRates[] = {22050.0f, 44100.0f, 48000.0f, 96000.0f, 192000.0f};
    constexpr int kSizes[] = {1, 3, 64, 512, 1024, 4097};
    // After announcing 512, the middle block of ten is this long.
    constexpr int kAnnounced = 512, kOversized = 2048;
    // The buffers must hold the longest block used: 4097 is the largest of kSizes and also covers
    // kOversized.
    Trio trio(ctx, 4097);
    if (!trio.loaded())
        return;
    for (float rate : kRates)
    {
        for (int size : kSizes)
        {
            ctx.out.step(format("%g Hz, blocks of %d", rate, size));
            trio.start(rate, size);
            for (int k = 0; k < 10; ++k)
                trio.block(size, format("%g Hz, block %d of %d", rate, k, size));
            trio.each([](PluginHost& h) { h.suspend(); });
        }
        ctx.out.step(
            format("%g Hz, a block of %d after announcing %d", rate, kOversized, kAnnounced));
        trio.start(rate, kAnnounced);
        for (int k = 0; k < 10; ++k)
        {
            // Blocks 0 to 4 and 6 to 9 keep to the announcement, so the four after the long one
            // also show whether the plug-in carries on correctly.
            const int frames = k == 5 ? kOversized : kAnnounced;
            trio.block(frames,
                       format("%g Hz, block %d of %d announced %d", rate, k, frames, kAnnounced));
        }
        trio.each([](PluginHost& h) { h.suspend(); });
    }
    trio.report("audio");
    // Seven is the six sizes plus the oversized case; both figures must follow the arrays above.
    ctx.out.addConfigurations(5, 7);
    ctx.out.note("22050 to 192000 Hz, blocks of 1, 3, 64, 512, 1024, 4097 and 2048 over an "
                 "announced 512, ten blocks each");
}

void checkAutomation(CheckContext& ctx)
{
    constexpr int kFrames = 32, kBlocks = 2756; // two seconds at 44.1 kHz
    Trio trio(ctx, kFrames);
    if (!trio.loaded())
        return;
    const vst2::AEffect& e = *trio.first().effect();
    // The announced size is a maximum, so blocks of 32 are within it.
    trio.start(44100.0f, 1024);
    long changes = 0, programChanges = 0;
    for (int k = 0; k < kBlocks; ++k)
    {
        // Zero to ten changes come before each block, and the same parameter may be hit more than
        // once. The guard is needed because below() requires a positive bound.
        if (e.numParams > 0)
            for (int n = ctx.rng.below(11); n > 0; --n)
            {
                const int i = ctx.rng.below(e.numParams);
                const float v = ctx.rng.unit();
                trio.each([&](PluginHost& h) { h.setParameter(i, v); });
                ++changes;
            }
        // One block in 64 on average, about 43 times in the run. The program drawn may be the
        // current one and is counted all the same.
        if (e.numPrograms > 1 && ctx.rng.below(64) == 0)
        {
            const int p = ctx.rng.below(e.numPrograms);
            trio.each([&](PluginHost& h) { h.dispatch(vst2::effSetProgram, 0, p); });
            ++programChanges;
        }
        if (k % 256 == 0)
            ctx.out.step(format("automation block %d", k));
        trio.block(kFrames, format("automation block %d", k));
    }
    trio.each([](PluginHost& h) { h.suspend(); });
    trio.report("automation");
    ctx.out.note(format("%d blocks of %d, %ld parameter and %ld program changes", kBlocks, kFrames,
                        changes, programChanges));
}

void checkSilence(CheckContext& ctx)
{
    constexpr float kRate = 44100.0f;
    constexpr int kFrames = 512;
    constexpr int kNoiseBlocks = 173;   // two seconds
    constexpr int kSilentBlocks = 5168; // sixty seconds
    auto host = ctx.load();
    if (!host)
        return;
    const vst2::AEffect& e = *host->effect();
    host->start(kRate, kFrames);
    AudioBlock block(e.numInputs, e.numOutputs, kFrames);
    OutputScan scan;
    std::vector<double> noisyCost, silentCost;
    // Stays -1 if no block sounds; the maximum below then turns it into a tail of 0 s.
    int lastSounding = -1;
    for (int k = 0; k < kNoiseBlocks + kSilentBlocks; ++k)
    {
        const bool silent = k >= kNoiseBlocks;
        if (k % 512 == 0)
            ctx.out.step(format("%s block %d", silent ? "silent" : "noise", k));
        if (silent)
            block.fillSilence(kFrames);
        else
            block.fillNoise(ctx.rng, kFrames);
        // Only process() is timed. Its copying and presetting are the same for both kinds of
        // block, while filling and scanning stay outside.
        const auto start = std::chrono::steady_clock::now();
        block.process(*host, kFrames, false);
        const double ns =
            std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start)
                .count();
        (silent ? silentCost : noisyCost).push_back(ns);
        scan.scan(block, kFrames, format("block %d", k));
        // Negative zero passes as zero here, whereas NaN and kUntouched count as sound. That is
        // why untouched outputs rule out a verdict on the tail.
        for (int c = 0; c < e.numOutputs; ++c)
            if (std::any_of(block.output(c), block.output(c) + kFrames,
                            [](float x) { return x != 0.0f; }))
                lastSounding = k;
    }
    host->suspend();
    ctx.out.addAudioSeconds((kNoiseBlocks + kSilentBlocks) * kFrames / kRate);
    scan.report(ctx.out, "silence");
    if (scan.untouched())
        ctx.out.skip("the tail is not judged: outputs were left untouched");
    else if (lastSounding >= kNoiseBlocks + kSilentBlocks - 1)
        ctx.out.convention("the output is not exactly zero after 60 s of silence");
    else
        ctx.out.note(format("exact zeros %.2f s after the noise ended",
                            std::max(0, lastSounding + 1 - kNoiseBlocks) * kFrames / kRate));
    const double noisy = median(noisyCost), quiet = median(silentCost);
    const double ratio = noisy > 0.0 ? quiet / noisy : 0.0;
    const std::string figure =
        format("silent blocks cost %.2fx the noisy ones (median %.1f us against %.1f us a "
               "block of %d)",
               ratio, quiet / 1000.0, noisy / 1000.0, kFrames);
    // Timer noise moves single figures by a few percent; above a tenth more it is the plug-in.
    if (ratio > 1.1)
        ctx.out.cost(figure);
    else
        ctx.out.note(figure);
}

void checkAllocation(CheckContext& ctx)
{
    constexpr int kFrames = 512, kWarmUp = 32, kSteady = 256, kChanged = 64;
    // Without a working counter, a count of zero would pass for a result.
    if (!allocationCounter::active())
    {
        ctx.out.skip("this build cannot count allocations");
        return;
    }
    auto host = ctx.load();
    if (!host)
        return;
    const vst2::AEffect& e = *host->effect();
    host->start(44100.0f, kFrames);
    AudioBlock block(e.numInputs, e.numOutputs, kFrames);
    // Allocations in these first blocks are not counted, so buffers set up on first use do not
    // fail the check.
    ctx.out.step("warming up");
    for (int k = 0; k < kWarmUp; ++k)
    {
        block.fillNoise(ctx.rng, kFrames);
        block.process(*host, kFrames, false);
    }
    // Noise and request handling come before the scope opens, so their own allocations stay out of
    // the count. The count is read before the scope is destroyed on return.
    auto countBlock = [&]
    {
        block.fillNoise(ctx.rng, kFrames);
        host->takeRequests();
        host->reserveRequests(4096);
        allocationCounter::Scope scope;
        block.process(*host, kFrames, false);
        return scope.count();
    };
    ctx.out.step("steady blocks");
    long steady = 0, blocksWith = 0;
    for (int k = 0; k < kSteady; ++k)
    {
        const long n = countBlock();
        steady += n;
        blocksWith += n > 0;
    }
    if (steady > 0)
        ctx.out.fault(format("%ld allocator calls on the audio thread in %ld of %d steady blocks",
                             steady, blocksWith, kSteady));
    else
        ctx.out.note(format("no allocation in %d steady blocks of %d", kSteady, kFrames));

    ctx.out.step("blocks after parameter changes");
    long changed = 0;
    for (int k = 0; k < kChanged && e.numParams > 0; ++k)
    {
        // The change itself is outside the counted scope; what is measured is the block that takes
        // it up. The sum is only noted, not judged.
        host->setParameter(ctx.rng.below(e.numParams), ctx.rng.unit());
        changed += countBlock();
    }
    ctx.out.note(format("%ld allocator calls in %d blocks each after a parameter change", changed,
                        kChanged));
    host->suspend();
    ctx.out.addAudioSeconds((kWarmUp + kSteady + kChanged) * kFrames / 44100.0);
}

} // namespace validate
