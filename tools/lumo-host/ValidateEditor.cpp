/*
 * Exercises the plug-in's editor in a real window and its behaviour when two threads call it. The
 * editor check works on one thread: it opens, idles, processes and closes, then repeats this
 * quickly and in unusual orders on fresh instances, with the parent window outliving each of them.
 * The thread check processes noise on a second thread while the first draws random host calls for
 * three seconds. Those threads share the host, two atomics and an output scan that is read after
 * the join.
 */
#include "Validate.h"

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <optional>
#include <thread>

// The checks with a window and with threads: the editor in a host's window, and blocks
// processed while another thread changes everything a host can change.
namespace validate
{

namespace
{

// A rectangle from left 10 to right 410 and top 0 to bottom 300 gives "400 x 300". An inverted one
// shows negative figures, which helps in the finding.
std::string rectText(const std::optional<vst2::ERect>& r)
{
    if (!r)
        return "none";
    return format("%d x %d", r->right - r->left, r->bottom - r->top);
}

// No rectangle is implausible too. The test before open therefore asks for presence first and
// accepts none, while an open editor has to give one.
bool plausible(const std::optional<vst2::ERect>& r)
{
    if (!r)
        return false;
    const int w = r->right - r->left, h = r->bottom - r->top;
    return w > 0 && h > 0 && w <= 8192 && h <= 8192;
}

// Zero times is allowed and does nothing, which the open and close loop relies on.
void idle(PluginHost& host, ParentWindow& parent, int times)
{
    for (int k = 0; k < times; ++k)
    {
        host.dispatch(vst2::effEditIdle);
        parent.pump();
    }
}

} // namespace

void checkEditor(CheckContext& ctx)
{
    auto host = ctx.load();
    if (!host)
        return;
    if (!(host->effect()->flags & vst2::effFlagsHasEditor))
    {
        ctx.out.skip("no editor (effFlagsHasEditor is clear)");
        return;
    }
    ctx.out.step("the rectangle before open");
    const std::optional<vst2::ERect> before = host->editorRect();
    const std::string beforeText = rectText(before);
    if (before && !plausible(before))
        ctx.out.convention("implausible rectangle before open: " + beforeText);
    // Created after the first rectangle was asked for, so that figure can still be reported where
    // no window can be made.
    ParentWindow parent;
    if (!parent.valid())
    {
        ctx.out.skip(parent.reason() + "; rectangle before open " + beforeText);
        return;
    }
    ctx.out.step("the first open");
    // A refusal ends the check as a skip, so none of the later opens is tried.
    if (host->dispatch(vst2::effEditOpen, 0, 0, parent.handle()) == 0)
    {
        ctx.out.skip("effEditOpen answers 0: no editor opened here; rectangle before open " +
                     beforeText);
        return;
    }
    // A few idle rounds let the editor settle before its size is judged.
    idle(*host, parent, 5);
    const std::optional<vst2::ERect> after = host->editorRect();
    if (!plausible(after))
        ctx.out.convention("the rectangle while open is " + rectText(after));
    ctx.out.step("processing and setting parameters while open");
    host->start(44100.0f, 256);
    AudioBlock block(host->effect()->numInputs, host->effect()->numOutputs, 256);
    // Everything happens on this thread. Each round ends with an idle, so the editor gets to show
    // the parameter just set before the next one changes.
    for (int k = 0; k < 20; ++k)
    {
        if (host->effect()->numParams > 0)
            host->setParameter(ctx.rng.below(host->effect()->numParams), ctx.rng.unit());
        block.fillNoise(ctx.rng, 256);
        block.process(*host, 256, false);
        idle(*host, parent, 1);
    }
    // The editor is still open while processing is suspended.
    host->suspend();
    host->dispatch(vst2::effEditClose);
    parent.pump();
    ctx.out.addAudioSeconds(20.0 * 256 / 44100.0);

    // With the first open these make the 101 in the final note. Between open and close come 0, 1
    // or 2 idle rounds in turn, so every third editor is closed before it was ever idled. The pump
    // after the close handles what the closed window left behind.
    for (int k = 0; k < 100; ++k)
    {
        ctx.out.step(format("open and close %d", k));
        host->dispatch(vst2::effEditOpen, 0, 0, parent.handle());
        idle(*host, parent, k % 3);
        host->dispatch(vst2::effEditClose);
        parent.pump();
    }
    // Ends this instance before the fresh ones load, while the parent window still exists.
    host.reset();

    ctx.out.step("open before any sample rate, suspended");
    // This instance is never started. A failed load has reported its own fault, so the step is
    // simply passed over.
    if (auto fresh = ctx.load())
    {
        fresh->dispatch(vst2::effEditOpen, 0, 0, parent.handle());
        idle(*fresh, parent, 3);
        fresh->dispatch(vst2::effEditClose);
    }
    ctx.out.step("open and close without any idle");
    if (auto fresh = ctx.load())
    {
        fresh->dispatch(vst2::effEditOpen, 0, 0, parent.handle());
        fresh->dispatch(vst2::effEditClose);
    }
    ctx.out.step("effClose with the editor open");
    // There is deliberately no effEditClose: the instance is destroyed at the end of this block
    // with its editor open and the parent still alive.
    if (auto fresh = ctx.load())
    {
        fresh->dispatch(vst2::effEditOpen, 0, 0, parent.handle());
        idle(*fresh, parent, 2);
    }
    parent.pump();
    ctx.out.note("rectangle " + beforeText + " before open, " + rectText(after) +
                 " open; 101 opens and closes, one before any sample rate, one never idled, one "
                 "left open at effClose");
}

void checkThreads(CheckContext& ctx)
{
    constexpr int kFrames = 64;
    constexpr auto kDuration = std::chrono::seconds(3);
    auto host = ctx.load();
    if (!host)
        return;
    const vst2::AEffect& e = *host->effect();
    host->start(44100.0f, kFrames);
    // Both chunks are taken before the audio thread exists, so they hold a state nothing was
    // changing. Without chunks they stay empty, and the operations that restore them do nothing.
    const std::vector<unsigned char> bank =
        hasChunks(*host) ? host->chunk(false) : std::vector<unsigned char>{};
    const std::vector<unsigned char> program =
        hasChunks(*host) ? host->chunk(true) : std::vector<unsigned char>{};
    // Null means that the editor takes no part, either because there is none or because no window
    // could be made.
    std::unique_ptr<ParentWindow> parent;
    if (e.flags & vst2::effFlagsHasEditor)
    {
        parent = std::make_unique<ParentWindow>();
        if (!parent->valid())
        {
            ctx.out.skip("the editor is left out: " + parent->reason());
            parent.reset();
        }
    }

    std::atomic<bool> stop{false};
    std::atomic<long> blocks{0};
    OutputScan scan;
    // A generator has plain, unguarded state, so the audio thread gets one of its own. Its seed is
    // drawn before the thread starts, which keeps the noise independent of how the threads
    // interleave.
    const std::uint64_t audioSeed = ctx.rng.split();
    // The thread captures by reference, so the host, the scan and both atomics must live until it
    // is joined. Relaxed order is enough: stop and blocks publish no other data, and the join
    // makes the scan visible.
    std::thread audio(
        [&]
        {
            Rng rng(audioSeed);
            AudioBlock block(e.numInputs, e.numOutputs, kFrames);
            while (!stop.load(std::memory_order_relaxed))
            {
                block.fillNoise(rng, kFrames);
                block.process(*host, kFrames, false);
                scan.scan(block, kFrames, "a block on the audio thread");
                blocks.fetch_add(1, std::memory_order_relaxed);
            }
        });
    long operations = 0, opens = 0;
    bool open = false;
    ctx.out.step("changing everything while the audio thread runs");
    const auto end = std::chrono::steady_clock::now() + kDuration;
    while (std::chrono::steady_clock::now() < end)
    {
        ++operations;
        // Hosts change sample rates rarely; each change re-creates the engine.
        const int pick = ctx.rng.below(1000);
        // Picks 0 and 1 of 1000 change the sample rate. Any other pick with remainder 4 is sent to
        // case 5, so 11 reads a parameter text; that case thus gets about two sevenths of the
        // picks, twice the share of its neighbours.
        switch (pick < 2 ? 4 : pick % 7 == 4 ? 5 : pick % 7)
        {
        case 0:
            ctx.out.call("setParameter");
            if (e.numParams > 0)
                host->setParameter(ctx.rng.below(e.numParams), ctx.rng.unit());
            break;
        case 1:
            ctx.out.call("effSetProgram");
            if (e.numPrograms > 0)
                host->dispatch(vst2::effSetProgram, 0, ctx.rng.below(e.numPrograms));
            break;
        case 2:
            ctx.out.call("effSetChunk of the bank");
            if (!bank.empty())
                host->setChunk(bank, false);
            break;
        case 3:
            ctx.out.call("effSetChunk of the program");
            if (!program.empty())
                host->setChunk(program, true);
            break;
        case 4:
            ctx.out.call("effSetSampleRate");
            host->setSampleRate(ctx.rng.below(2) ? 44100.0f : 48000.0f);
            break;
        case 5:
            ctx.out.call("effGetParamDisplay");
            // The text is discarded; what counts is reading it while the other thread processes.
            if (e.numParams > 0)
                writtenText(*host, vst2::effGetParamDisplay, ctx.rng.below(e.numParams));
            break;
        default:
            if (!parent)
                break;
            // A closed editor is opened; an open one is closed about one time in four and idled
            // otherwise. If the open is refused, the flag stays false and a later pick tries
            // again.
            if (!open)
            {
                ctx.out.call("effEditOpen");
                open = host->dispatch(vst2::effEditOpen, 0, 0, parent->handle()) != 0;
                opens += open;
            }
            else if (ctx.rng.below(4) == 0)
            {
                ctx.out.call("effEditClose");
                host->dispatch(vst2::effEditClose);
                open = false;
            }
            else
            {
                ctx.out.call("effEditIdle");
                idle(*host, *parent, 1);
            }
            break;
        }
    }
    // Clears the name, so that a crash during the wind-down is not put down to the last operation
    // of the loop.
    ctx.out.call("");
    stop = true;
    // Must come before the scan is read, as its counters are not atomic, and before the editor is
    // closed and the host suspended.
    audio.join();
    if (open)
        host->dispatch(vst2::effEditClose);
    host->suspend();
    const long processed = blocks.load();
    ctx.out.addAudioSeconds(static_cast<double>(processed) * kFrames / 44100.0);
    // Blocks that meet a re-creation pass by the engine; that is counted, not judged, here.
    scan.report(ctx.out, "threads", false);
    // Without this, a thread that got stuck in its first block until the end would leave an empty
    // scan and no finding.
    if (processed == 0)
        ctx.out.fault("the audio thread processed no block in 3 s");
    ctx.out.note(format("%ld blocks of %d on the audio thread against %ld host operations "
                        "(%ld editor opens)",
                        processed, kFrames, operations, opens));
}

} // namespace validate
