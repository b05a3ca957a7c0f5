/*
 * Puts a plug-in through what a host does without opening an editor, and records the answers as
 * faults, conventions, notes or skips. The checks take their instances from ctx.load(), which has
 * already reported the error when it gives null, so they simply return then. A step is sent before
 * risky calls, which leaves the name of the last attempt behind if the plug-in crashes. The texts
 * pass through writtenText into a TextKind, which gathers lengths and first offenders until
 * report(). State is compared by taking a snapshot, acting, and asking difference() for the first
 * change. Restoring the program or the locale is part of the checks, since later steps rely on it.
 */
#include "Validate.h"

#include "ModuleLoader.h"

#include <chrono>
#include <climits>
#include <clocale>
#include <cmath>
#include <cstring>

// The checks of what a host sees without a window: the entry, the parameters and their texts,
// the programs, two instances and the locale.
namespace validate
{
namespace
{

// The steady clock never runs backwards, so a change of the system time cannot make an interval
// negative.
double millisecondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
        .count();
}

// The longest text of one kind and the first one over its limit.
struct TextKind
{
    TextKind(const char* what_, std::size_t limit_) : what(what_), limit(limit_) {}

    // Only the pointer is kept, so the text must outlive this object; the callers here pass
    // literals.
    const char* what;
    std::size_t limit; // bytes with the terminating zero
    // Counts what was written to the buffer, which can be more than the visible text and its zero.
    std::size_t longest = 0;
    int over = 0;
    std::string firstOver;
    // Empty means that none has been seen, so take() needs a non-empty name to record one.
    std::string firstUnterminated;

    // The three tests are independent: one text can raise the longest figure, lack its zero and be
    // over the limit at once.
    void take(const TextWrite& t, const std::string& whose)
    {
        longest = std::max(longest, t.touched);
        if (!t.terminated && firstUnterminated.empty())
            firstUnterminated = whose;
        // The increment runs only for a text over the limit, so over counts them all while the
        // message is built for the first alone. With a limit of 8, a text of 7 letters and its
        // zero passes and one of 8 letters takes 9 bytes and is counted.
        if (t.touched > limit && over++ == 0)
            firstOver =
                format("%s \"%s\" takes %zu bytes", whose.c_str(), t.text.c_str(), t.touched);
    }

    // A missing zero is a fault because a host would read on past the text; a text that is merely
    // too long is only a convention.
    void report(Findings& out) const
    {
        if (!firstUnterminated.empty())
            out.fault(format("%s: %s has no terminating zero", what, firstUnterminated.c_str()));
        if (over > 0)
            out.convention(format("%ss: %d over %zu bytes, the first %s", what, over, limit,
                                  firstOver.c_str()));
    }

    // Gives the longest text against its limit, such as "label 5/8", whether or not anything was
    // over.
    std::string figure() const { return format("%s %zu/%zu", what, longest, limit); }
};

// The finite test must come first: a NaN compares false with both 0 and 1 and would slip through
// the range test. Infinities are faults here too, not range conventions.
void checkParameterValue(Findings& out, PluginHost& host, int i, const char* after)
{
    const float v = host.getParameter(i);
    if (!std::isfinite(v))
        out.fault(format("parameter %d reads %g after %s", i, v, after));
    else if (v < 0.0f || v > 1.0f)
        out.convention(format("parameter %d reads %.9g, outside 0..1, after %s", i, v, after));
}

// Typed displays: the display of a typed value reads back as that value.
void roundTrips(CheckContext& ctx, PluginHost& host, TextKind& displays)
{
    const int n = host.effect()->numParams;
    ctx.out.step("effString2Parameter with a null text");
    // The answer to a null text serves only the wording of the skip below; it does not decide
    // whether typing is tried.
    const bool announced = host.dispatch(vst2::effString2Parameter, 0, 0, nullptr) != 0;
    int tried = 0, refused = 0, mismatched = 0;
    std::string firstMismatch;
    // The random value is drawn anew for each parameter, so seven values are tried on each, and
    // with 10 parameters tried ends at 70.
    for (int i = 0; i < n; ++i)
        for (float v : {0.0f, 0.1f, 0.37f, 0.5f, 0.9f, 1.0f, ctx.rng.unit()})
        {
            ctx.out.step(format("typing the display of parameter %d at %g", i, v));
            host.setParameter(i, v);
            checkParameterValue(ctx.out, host, i, format("setParameter(%g)", v).c_str());
            const TextWrite shown = writtenText(host, vst2::effGetParamDisplay, i);
            displays.take(shown, format("parameter %d's display", i));
            // The opcode gets a writable copy rather than the string's own storage. The array
            // starts as zeros and the copy stops one byte short, so the text is terminated even
            // when it is cut.
            char typed[512] = {};
            std::strncpy(typed, shown.text.c_str(), sizeof(typed) - 1);
            ++tried;
            // An answer of 0 means the text was not taken, so the old value still stands and
            // comparing displays would prove nothing.
            if (host.dispatch(vst2::effString2Parameter, i, 0, typed) == 0)
            {
                ++refused;
                continue;
            }
            checkParameterValue(ctx.out, host, i, "effString2Parameter");
            const std::string back = writtenText(host, vst2::effGetParamDisplay, i).text;
            // Texts are compared, not values, because a display may round: 0.37 shown as "0.4"
            // comes back as another value, yet passes when it shows "0.4" again.
            if (back != shown.text && mismatched++ == 0)
                firstMismatch = format("parameter %d: typed \"%s\" reads back as \"%s\"", i,
                                       shown.text.c_str(), back.c_str());
        }
    if (mismatched > 0)
        ctx.out.convention(format("%d of %d typed displays read back differently; %s", mismatched,
                                  tried - refused, firstMismatch.c_str()));
    // Without parameters both counts are 0, which also ends as a skip.
    if (refused == tried)
        ctx.out.skip(format("no text entry (effString2Parameter answers 0%s)",
                            announced ? " though a null text answers 1" : ""));
    else
        ctx.out.note(format("%d typed round trips", tried - refused));
}

// Indices outside every range: nothing the host can see changes, and nothing crashes.
void outOfRange(CheckContext& ctx, PluginHost& host)
{
    const vst2::AEffect& e = *host.effect();
    // The small snapshot is compared after each call; the one with the bank chunk is compared only
    // once, after all the calls. Both must be taken before the first call.
    const Snapshot base = snapshot(host, false);
    const Snapshot baseWithBank = snapshot(host, true);
    int changes = 0;
    std::string firstChange;
    // The base is never renewed, so after one lasting change the later calls count as changes too.
    // Only the first description surely names the call at fault.
    auto compare = [&](const std::string& what)
    {
        const std::string d = difference(base, snapshot(host, false));
        if (!d.empty() && changes++ == 0)
            firstChange = what + ": " + d;
    };
    // The step goes out before the action, so that a crash inside the plug-in can be traced to
    // this call and index.
    auto call = [&](const std::string& what, auto&& action)
    {
        ctx.out.step(what);
        action();
        compare(what);
    };
    // A count of 10 gives 10, 11, 1000, -1 and the two ends of int. The first is the usual
    // off-by-one, and the ends can overflow index arithmetic inside a plug-in.
    auto badIndices = [](int count)
    { return std::vector<int>{count, count + 1, 1000, -1, INT_MIN, INT_MAX}; };

    for (int i : badIndices(e.numParams))
    {
        for (const auto& text : {std::pair{vst2::effGetParamName, "effGetParamName"},
                                 {vst2::effGetParamLabel, "effGetParamLabel"},
                                 {vst2::effGetParamDisplay, "effGetParamDisplay"}})
            call(format("%s index %d", text.second, i), [&] { writtenText(host, text.first, i); });
        call(format("effCanBeAutomated index %d", i),
             [&] { host.dispatch(vst2::effCanBeAutomated, i); });
        call(format("effString2Parameter index %d", i),
             [&]
             {
                 // A plain number as text, in a writable array, so that a plug-in which ignores
                 // the index has something to apply and the change shows.
                 char text[16] = "0.5";
                 host.dispatch(vst2::effString2Parameter, i, 0, text);
             });
        call(format("effGetParameterProperties index %d", i),
             [&]
             {
                 // The plug-in writes its answer here, so the buffer must be writable; its
                 // contents are not looked at, only the state afterwards.
                 unsigned char properties[1024] = {};
                 host.dispatch(vst2::effGetParameterProperties, i, 0, properties);
             });
        call(format("setParameter index %d", i), [&] { host.setParameter(i, 0.5f); });
        call(format("getParameter index %d", i), [&] { host.getParameter(i); });
    }
    for (int p : badIndices(e.numPrograms))
    {
        // The program travels in the value argument, with the index left at 0, unlike the
        // parameter calls above.
        call(format("effSetProgram %d", p), [&] { host.dispatch(vst2::effSetProgram, 0, p); });
        call(format("effGetProgramNameIndexed index %d", p),
             [&] { writtenText(host, vst2::effGetProgramNameIndexed, p); });
    }
    // The channel counts are read from the record, so inputs and outputs are each tried just past
    // their own end.
    for (const auto& pins :
         {std::tuple{vst2::effGetInputProperties, "effGetInputProperties", e.numInputs},
          {vst2::effGetOutputProperties, "effGetOutputProperties", e.numOutputs}})
        for (int i : badIndices(std::get<2>(pins)))
            call(format("%s index %d", std::get<1>(pins), i),
                 [&]
                 {
                     unsigned char properties[1024] = {};
                     host.dispatch(std::get<0>(pins), i, 0, properties);
                 });
    // Catches a change that shows only in the bank chunk. Without chunks both banks are empty and
    // this repeats the comparison of parameters, program and name.
    const std::string bank = difference(baseWithBank, snapshot(host, true));
    if (!bank.empty() && changes++ == 0)
        firstChange = "out-of-range indices: " + bank;
    if (changes > 0)
        ctx.out.fault(format("%d out-of-range calls changed the state; the first, %s", changes,
                             firstChange.c_str()));
    else
        ctx.out.note("out-of-range indices change nothing");
}

} // namespace

// Opens and closes twice, one instance at a time, so that the second open shows whether the
// plug-in survives its own close, and how long an open takes then.
void checkOpenClose(CheckContext& ctx)
{
    ctx.out.step("the first open");
    auto start = std::chrono::steady_clock::now();
    auto host = ctx.load();
    if (!host)
        return;
    const double cold = millisecondsSince(start);
    // Refers to the record of the living instance, so it must not be used after the reset below.
    const vst2::AEffect& e = *host->effect();
    if (e.processReplacing == nullptr)
        ctx.out.fault("the record has no processReplacing");
    if (!(e.flags & vst2::effFlagsCanReplacing))
        ctx.out.convention("effFlagsCanReplacing is not set");
    // The cap of 256 applies to channels only: 256 inputs pass and 257 do not. Parameters and
    // programs are faulted only when negative, as large counts are possible.
    if (e.numInputs < 0 || e.numOutputs < 0 || e.numInputs > 256 || e.numOutputs > 256 ||
        e.numParams < 0 || e.numPrograms < 0)
        ctx.out.fault(format("implausible counts: %d inputs, %d outputs, %d parameters, %d "
                             "programs",
                             e.numInputs, e.numOutputs, e.numParams, e.numPrograms));
    ctx.out.note(format("%d in, %d out, %d parameters, %d programs, flags 0x%X", e.numInputs,
                        e.numOutputs, e.numParams, e.numPrograms, static_cast<unsigned>(e.flags)));
    ctx.out.step("effClose after the first open");
    // The first instance must be gone before the next load, or the second open would measure a
    // second instance beside a living one.
    host.reset();

    ctx.out.step("the second open");
    start = std::chrono::steady_clock::now();
    host = ctx.load();
    if (!host)
        return;
    const double warm = millisecondsSince(start);
    ctx.out.step("effClose after the second open");
    host.reset();
    ctx.out.note(format("open cold %.1f ms, warm %.1f ms", cold, warm));

    ctx.out.step("the entry with a host that answers 0 to audioMasterVersion");
    // Here a refusal is the expected answer: null gives a note, and a plug-in gives a convention.
    if (PluginHost::entryAnswersNull(ctx.path, vst2::kNoHostVersion))
        ctx.out.note("no plug-in for a host without a version");
    else
        ctx.out.convention("the entry answers a plug-in to a host that answers 0 to "
                           "audioMasterVersion");
}

// The order matters: the texts and values are read first as they stand after opening, then typing
// changes the parameters, and the out-of-range calls come last with their own snapshot of whatever
// state is left.
void checkParameters(CheckContext& ctx)
{
    auto host = ctx.load();
    if (!host)
        return;
    const int n = host->effect()->numParams;
    TextKind effect{"effect name", vst2::kVstMaxEffectNameLen};
    TextKind vendor{"vendor", vst2::kVstMaxVendorStrLen};
    TextKind product{"product", vst2::kVstMaxProductStrLen};
    TextKind names{"name", vst2::kVstMaxParamNameLen};
    TextKind labels{"label", vst2::kVstMaxParamStrLen};
    // Also handed to roundTrips, so its figures cover the displays at the tried values as well as
    // those after opening.
    TextKind displays{"display", vst2::kVstMaxParamStrLen};
    ctx.out.step("the effect, vendor and product names");
    effect.take(writtenText(*host, vst2::effGetEffectName), "the effect name");
    vendor.take(writtenText(*host, vst2::effGetVendorString), "the vendor");
    product.take(writtenText(*host, vst2::effGetProductString), "the product");
    int automatable = 0;
    for (int i = 0; i < n; ++i)
    {
        ctx.out.step(format("the texts of parameter %d", i));
        names.take(writtenText(*host, vst2::effGetParamName, i), format("parameter %d", i));
        labels.take(writtenText(*host, vst2::effGetParamLabel, i), format("parameter %d", i));
        displays.take(writtenText(*host, vst2::effGetParamDisplay, i),
                      format("parameter %d's display", i));
        checkParameterValue(ctx.out, *host, i, "open");
        // The comparison adds 1 for any non-zero answer, so an answer other than 1 does not
        // distort the count.
        automatable += host->dispatch(vst2::effCanBeAutomated, i) != 0;
    }
    roundTrips(ctx, *host, displays);
    // Reporting waits until the round trips are done, because they can still find a longer
    // display.
    for (const TextKind* kind : {&effect, &vendor, &product, &names, &labels, &displays})
        kind->report(ctx.out);
    ctx.out.note(format("%d of %d automatable", automatable, n));
    ctx.out.note("longest texts with the zero: " + names.figure() + ", " + labels.figure() + ", " +
                 displays.figure() + ", " + effect.figure() + ", " + vendor.figure() + ", " +
                 product.figure());
    outOfRange(ctx, *host);
}

// Visits every program in order, returns to the starting one, then jumps about at random and
// returns again. Both returns are compared with the same initial snapshot, and the names are
// compared with those of the first visit.
void checkPrograms(CheckContext& ctx)
{
    auto host = ctx.load();
    if (!host)
        return;
    const int n = host->effect()->numPrograms;
    // Leaving here also keeps the random choice below from taking a remainder by zero.
    if (n == 0)
    {
        ctx.out.skip("no programs");
        return;
    }
    // Taken without the bank, so only the parameters, the current program and its name have to
    // come back.
    const Snapshot initial = snapshot(*host, false);
    const vst2::intptr current = initial.program;
    TextKind programNames{"program name", vst2::kVstMaxProgNameLen};
    std::vector<std::string> names;
    int indexedDiffer = 0;
    for (int p = 0; p < n; ++p)
    {
        ctx.out.step(format("switching to program %d", p));
        host->dispatch(vst2::effSetProgram, 0, p);
        const vst2::intptr now = host->dispatch(vst2::effGetProgram);
        if (now != p)
            ctx.out.convention(
                format("effSetProgram %d leaves program %ld current", p, static_cast<long>(now)));
        // Reads the name of whatever program is current now, which is p only if the switch took
        // effect.
        const TextWrite name = writtenText(*host, vst2::effGetProgramName);
        programNames.take(name, format("program %d", p));
        names.push_back(name.text);
        char indexed[512] = {};
        // An answer of 0 is taken as no indexed name and is not counted as a difference.
        if (host->dispatch(vst2::effGetProgramNameIndexed, p, -1, indexed) != 0 &&
            indexed != name.text)
            ++indexedDiffer;
    }
    if (indexedDiffer > 0)
        ctx.out.convention(format("effGetProgramNameIndexed differs from the switched name for "
                                  "%d programs",
                                  indexedDiffer));
    // Must precede the snapshot: the loop has left the last program current, and difference()
    // would report that at once.
    host->dispatch(vst2::effSetProgram, 0, current);
    const std::string back = difference(initial, snapshot(*host, false));
    if (!back.empty())
        ctx.out.convention("switching through every program and back: " + back);

    std::string visited;
    for (int k = 0; k < 5; ++k)
    {
        // Draws may repeat or hit the current program. The order is kept in visited so that a
        // finding can name the path that led to it.
        const int p = ctx.rng.below(n);
        if (k > 0)
            visited += ',';
        visited += std::to_string(p);
        ctx.out.step(format("switching to random program %d", p));
        host->dispatch(vst2::effSetProgram, 0, p);
    }
    ctx.out.step("switching back to the first program");
    host->dispatch(vst2::effSetProgram, 0, current);
    const std::string again = difference(initial, snapshot(*host, false));
    if (!again.empty())
        ctx.out.convention("after programs " + visited + " and back: " + again);
    ctx.out.step("the names once more");
    // The qualifier is needed because the local TextKind of the same name hides the function. The
    // call switches through all programs again and restores the current one.
    const std::vector<std::string> after = validate::programNames(*host);
    for (int p = 0; p < n; ++p)
        if (after[p] != names[p])
        {
            // Unlike a state that does not come back, a changed name is a fault: nothing here
            // renames a program. The loop stops at the first to avoid one finding per program.
            ctx.out.fault(format("program %d's name \"%s\" became \"%s\" after switching", p,
                                 names[p].c_str(), after[p].c_str()));
            break;
        }
    programNames.report(ctx.out);
    ctx.out.note(format("%d programs, random %s and back; %s", n, visited.c_str(),
                        programNames.figure().c_str()));
}

// Looks for state shared between instances in three ways: editing A while watching B, comparing
// B's sound beside A with that of an instance alone, and closing A while B goes on. It then closes
// everything and loads the module anew.
void checkInstances(CheckContext& ctx)
{
    // 40 blocks of 256 frames are 10240 frames, about 0.23 seconds at 44100 Hz.
    constexpr int kBlocks = 40, kFrames = 256;
    auto a = ctx.load();
    auto b = ctx.load();
    if (!a || !b)
        return;
    // Both start alike, and the later instance C gets the same rate and block size, without which
    // its output could not be compared with B's.
    for (PluginHost* h : {a.get(), b.get()})
        h->start(44100.0f, kFrames);
    // Taken after start() and before A is touched, so a difference can come only from what is done
    // to A, or from B changing by itself.
    const Snapshot bBefore = snapshot(*b, true);
    ctx.out.step("changing instance A");
    randomise(*a, ctx.rng);
    if (a->effect()->numPrograms > 1)
        a->dispatch(vst2::effSetProgram, 0, a->effect()->numPrograms - 1);
    // Switching the program can replace the values set before it, so A is randomised again to be
    // away from its stored settings while it renders.
    randomise(*a, ctx.rng);
    const std::string changed = difference(bBefore, snapshot(*b, true));
    if (!changed.empty())
        ctx.out.fault("changing instance A changed instance B: " + changed);

    // A renders noise while B renders silence; B must sound as an instance alone does.
    ctx.out.step("A and B processing in turn");
    const vst2::AEffect e = *a->effect(); // a copy: A closes before the end
    AudioBlock blockA(e.numInputs, e.numOutputs, kFrames),
        blockB(e.numInputs, e.numOutputs, kFrames);
    // Keeps B's whole output, one run of kBlocks * kFrames samples per channel, for comparison
    // after A is gone.
    std::vector<std::vector<float>> outB(e.numOutputs);
    OutputScan scan;
    for (int k = 0; k < kBlocks; ++k)
    {
        blockA.fillNoise(ctx.rng, kFrames);
        // A gets noise and B silence in alternating calls, so a buffer or filter state shared by
        // both would leak A's signal into B.
        blockA.process(*a, kFrames, false);
        scan.scan(blockA, kFrames, format("instance A block %d", k));
        blockB.fillSilence(kFrames);
        blockB.process(*b, kFrames, false);
        for (int c = 0; c < e.numOutputs; ++c)
            outB[c].insert(outB[c].end(), blockB.output(c), blockB.output(c) + kFrames);
    }
    ctx.out.step("closing A while B lives");
    // B is used right after A closes, to show whether A released anything B still needs. The
    // results of the block and the snapshot are not compared; the calls themselves are the test.
    a.reset();
    blockB.fillSilence(kFrames);
    blockB.process(*b, kFrames, false);
    snapshot(*b, true);

    ctx.out.step("a third instance alone");
    auto c = ctx.load();
    if (!c)
        return;
    c->start(44100.0f, kFrames);
    // C starts fresh and gets the same silent blocks as B did from its start, so block k of one
    // matches block k of the other. Block 3 begins at sample 768 of B's record.
    for (int k = 0; k < kBlocks; ++k)
    {
        blockB.fillSilence(kFrames);
        blockB.process(*c, kFrames, false);
        // The comparison is of bits, with no tolerance: even 0.0 against -0.0 counts as different.
        for (int ch = 0; ch < e.numOutputs; ++ch)
            if (std::memcmp(blockB.output(ch), outB[ch].data() + k * kFrames,
                            sizeof(float) * kFrames) != 0)
            {
                ctx.out.fault(format("instance B's output while A processed differs from an "
                                     "instance alone (block %d, channel %d)",
                                     k, ch));
                // The break leaves only the channel loop; raising k ends the block loop too, so
                // just the first difference is reported.
                k = kBlocks;
                break;
            }
    }
    // Three renders of 40 blocks, by A, B and C, make 30720 frames or about 0.7 seconds.
    ctx.out.addAudioSeconds(3.0 * kBlocks * kFrames / 44100.0);

    ctx.out.step("unloading the module");
    // B and C are the last instances alive here, so both must close before asking whether the
    // module is still loaded.
    b.reset();
    c.reset();
    if (moduleLoader::isLoaded(ctx.path))
        ctx.out.note("the module stays in memory after its last instance closed");
    else
        ctx.out.note("unloaded and loaded again");
    ctx.out.step("loading the module again");
    auto d = ctx.load();
    if (!d)
        return;
    // Another rate than before, so the reloaded module does not merely repeat its earlier setup.
    d->start(48000.0f, kFrames);
    for (int k = 0; k < 10; ++k)
    {
        blockA.fillNoise(ctx.rng, kFrames);
        blockA.process(*d, kFrames, false);
        scan.scan(blockA, kFrames, format("the reloaded module, block %d", k));
    }
    ctx.out.addAudioSeconds(10.0 * kFrames / 48000.0);
    d->suspend();
    scan.report(ctx.out, "two instances");
    ctx.out.note("two instances independent");
}

// Shows the same values under the C locale and under one with a decimal comma, then compares the
// texts. It also checks that the plug-in leaves the process locale as the host set it.
void checkLocale(CheckContext& ctx)
{
    const char* comma = nullptr;
    // Linux names, then the Windows C runtime's.
    for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "fr_FR.utf8",
                             "German_Germany.1252", "French_France.1252"})
        if (std::setlocale(LC_ALL, name) != nullptr)
        {
            // setlocale returns null for a locale that is not installed and changes nothing, so
            // the first success is one that can be set again later.
            comma = name;
            break;
        }
    // The search has already switched the process to the locale it found, so this is needed for
    // the first pass to run under C.
    std::setlocale(LC_ALL, "C");
    if (comma == nullptr)
    {
        ctx.out.skip("no locale with a decimal comma is installed (de_DE.UTF-8)");
        return;
    }
    // The same instance's texts under the C locale and under a host's decimal comma.
    auto host = ctx.load();
    if (!host)
        return;
    const int n = host->effect()->numParams;
    // Gives one text per value and a second one when typing it is accepted, so 2 parameters give
    // between 6 and 12 texts. The plug-in is fed its own display, so under a comma locale it must
    // read back whatever form it writes.
    auto texts = [&]
    {
        std::vector<std::string> shown;
        for (int i = 0; i < n; ++i)
            for (float v : {0.0f, 0.37f, 1.0f})
            {
                host->setParameter(i, v);
                shown.push_back(writtenText(*host, vst2::effGetParamDisplay, i).text);
                char typed[512] = {};
                std::strncpy(typed, shown.back().c_str(), sizeof(typed) - 1);
                if (host->dispatch(vst2::effString2Parameter, i, 0, typed) != 0)
                    shown.push_back(writtenText(*host, vst2::effGetParamDisplay, i).text);
            }
        return shown;
    };
    ctx.out.step("texts under the C locale");
    const std::vector<std::string> plain = texts();
    // Saved under C and given back under the comma locale, so a chunk that holds numbers as text
    // has to be read across the two. Empty means there is nothing to give back.
    const std::vector<unsigned char> bank =
        hasChunks(*host) ? host->chunk(false) : std::vector<unsigned char>{};
    std::setlocale(LC_ALL, comma);
    // Copied into a string because later setlocale calls may overwrite the returned text. The
    // system's own spelling is kept, as it may differ from the name asked for.
    const std::string set = std::setlocale(LC_ALL, nullptr);
    ctx.out.step(std::string("texts under ") + comma);
    const std::vector<std::string> local = texts();
    if (!bank.empty())
        host->setChunk(bank, false);
    const char* now = std::setlocale(LC_ALL, nullptr);
    if (now == nullptr || set != now)
        ctx.out.fault(format("the plug-in changed the host's locale %s to %s", set.c_str(),
                             now != nullptr ? now : "(none)"));
    // The locale belongs to the whole process, so it is reset before the early return below, or
    // later checks would run with a decimal comma.
    std::setlocale(LC_ALL, "C");
    // The lists can differ in length when typing is accepted under one locale only, so the loop
    // stops at the shorter.
    for (std::size_t k = 0; k < plain.size() && k < local.size(); ++k)
        if (plain[k] != local[k])
        {
            ctx.out.convention(format("texts follow the process locale: \"%s\" under C is "
                                      "\"%s\" under %s",
                                      plain[k].c_str(), local[k].c_str(), comma));
            return;
        }
    ctx.out.note(format("texts and typed values the same under C and %s", comma));
}

} // namespace validate
