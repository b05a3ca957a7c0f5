/*
 * Saves a plug-in's state as chunks, changes the state, sets the chunks back and compares
 * parameters, names and rendered sound with what was there before. It then feeds the plug-in
 * chunks of wrong sizes, random content and foreign formats, and StateJudge looks at what each one
 * leaves behind. The judge gathers its results over all these chunks and reports them once at the
 * end. Random choices come from ctx.rng in a fixed order, so an added or removed draw changes the
 * later ones for the same seed.
 */
#include "Validate.h"

#include <cmath>
#include <cstdio>
#include <cstring>

// The check of saved state: chunks taken and given back restore everything exactly, and chunks
// of any size or content leave a defined state.
namespace validate
{
namespace
{

// One burst is 16 * 512 = 8192 frames, about 0.19 seconds at 44100 Hz.
constexpr int kBurstBlocks = 16, kBurstFrames = 512;

// Words that break careless readers, in both byte orders: NaNs, infinities, the largest float,
// a subnormal, minus zero, huge integers.
constexpr std::uint32_t kNastyWords[] = {0x7FC00000u, 0xFFFFFFFFu, 0x7F800000u, 0xFF800000u,
                                         0x7F7FFFFFu, 0x00000001u, 0x80000000u, 0x4B000000u,
                                         0xC61C4000u, 0x7FFFFFFFu};

// Fills the chunk with random bytes, then writes eight nasty words over it at offsets that are
// multiples of four. Words may land on each other, so fewer than eight can remain. With 10 bytes
// the offsets are 0 and 4, and the last two bytes stay random; below 4 bytes no word is written,
// and size 0 gives an empty chunk.
std::vector<unsigned char> randomChunk(Rng& rng, std::size_t size)
{
    std::vector<unsigned char> bytes(size);
    for (auto& b : bytes)
        b = static_cast<unsigned char>(rng.next() >> 56);
    for (int k = 0; k < 8 && size >= 4; ++k)
    {
        const std::uint32_t w = kNastyWords[rng.below(std::size(kNastyWords))];
        const std::size_t at = 4 * static_cast<std::size_t>(rng.below(static_cast<int>(size / 4)));
        // 0x7FC00000 is stored as 7F C0 00 00 when big is set and as 00 00 C0 7F otherwise, so a
        // reader of either byte order meets the real value.
        const bool big = rng.below(2) == 0;
        for (int j = 0; j < 4; ++j)
            bytes[at + j] = static_cast<unsigned char>(w >> (big ? 24 - 8 * j : 8 * j));
    }
    return bytes;
}

// Banks as other plug-ins and hosts write them: an opaque bank file and a parameter bank file
// with their headers, and a text state.
std::vector<std::vector<unsigned char>> foreignBanks(Rng& rng, std::size_t size)
{
    // Builds a header of 160 bytes: seven words, 128 zero bytes and the body's length. Numbers are
    // stored with the highest byte first.
    auto header = [](const char* magic, const char* kind, std::size_t body)
    {
        std::vector<unsigned char> b(magic, magic + 4);
        auto put = [&](std::uint32_t w)
        {
            for (int j = 24; j >= 0; j -= 8)
                b.push_back(static_cast<unsigned char>(w >> j));
        };
        // The size field leaves out the first word and itself, 8 of the header's 160 bytes: a body
        // of 1000 bytes gives 1152 in a file of 1160.
        put(static_cast<std::uint32_t>(body + 152));
        b.insert(b.end(), kind, kind + 4);
        put(2);
        put(static_cast<std::uint32_t>(vst2::fourCharCode("Dfly")));
        put(1);
        put(10);
        b.resize(b.size() + 128);
        put(static_cast<std::uint32_t>(body));
        return b;
    };
    std::vector<std::vector<unsigned char>> banks;
    std::vector<unsigned char> opaque = header("CcnK", "FBCh", size);
    const std::vector<unsigned char> body = randomChunk(rng, size);
    opaque.insert(opaque.end(), body.begin(), body.end());
    banks.push_back(opaque);
    std::vector<unsigned char> parameters = header("CcnK", "FxBk", size);
    // Four bytes of 0x3F read as the float 0.747 in either byte order, so the body holds plausible
    // parameter values under a foreign header.
    parameters.resize(parameters.size() + size, 0x3F);
    banks.push_back(parameters);
    const char* text = "<?xml version=\"1.0\"?><state plugin=\"other\"><param id=\"0\" "
                       "value=\"0.5\"/></state>";
    // The added 1 takes the terminating zero into the chunk.
    banks.emplace_back(text, text + std::strlen(text) + 1);
    // Another plug-in's bank of exactly this plug-in's size.
    std::vector<unsigned char> sameSize(size);
    // Read with the highest byte first, each word is the float 0.5. When size is no multiple of
    // four, the last bytes stay zero.
    for (std::size_t i = 0; i + 4 <= size; i += 4)
        std::memcpy(&sameSize[i], "\x3F\x00\x00\x00", 4);
    banks.push_back(sameSize);
    return banks;
}

// Judges the state a chunk left: finite parameters inside 0..1, terminated program names within
// the convention, finite output from then on.
class StateJudge
{
public:
    // Keeps references to the context and the host, so both must outlive the judge.
    StateJudge(CheckContext& ctx, PluginHost& host)
        : m_ctx(ctx), m_host(host),
          m_block(host.effect()->numInputs, host.effect()->numOutputs, 256)
    {
    }

    // Sets one chunk, then looks at the parameters, the program name and four blocks of output.
    // However many of these go wrong, the chunk counts once as undefined, with a single reason.
    // The state is left as the chunk made it; restoring it is up to the caller.
    void judge(const std::vector<unsigned char>& chunk, bool isPreset, const std::string& what)
    {
        ++m_tried;
        m_ctx.out.step(what);
        m_host.setChunk(chunk, isPreset);
        std::string wrong;
        for (int i = 0; i < m_host.effect()->numParams && wrong.empty(); ++i)
        {
            const float v = m_host.getParameter(i);
            // Finiteness is tested first because a NaN fails both range comparisons below and
            // would pass for a value inside 0..1.
            if (!std::isfinite(v))
                wrong = format("parameter %d reads %g", i, v);
            else if ((v < 0.0f || v > 1.0f) && m_outside++ == 0)
                m_firstOutside = format("parameter %d reads %.9g after %s", i, v, what.c_str());
        }
        const TextWrite name = writtenText(m_host, vst2::effGetProgramName);
        if (!name.terminated)
            wrong = "the program name has no terminating zero";
        else if (name.touched > vst2::kVstMaxProgNameLen && m_longNames++ == 0)
            m_firstLongName = format("\"%s\" takes %zu bytes after %s", name.text.c_str(),
                                     name.touched, what.c_str());
        // Values that no parameter shows may still spoil the sound, so noise is run through the
        // plug-in as well.
        for (int k = 0; k < 4; ++k)
        {
            m_block.fillNoise(m_ctx.rng, 256);
            m_block.process(m_host, 256, false);
            m_scan.scan(m_block, 256, what);
            if (m_scan.nonFinite() && wrong.empty())
                wrong = "the output is not finite";
        }
        // keep is reached only for the first undefined chunk, so a judge writes at most one file
        // however many chunks fail.
        if (!wrong.empty() && m_undefined++ == 0)
            m_firstUndefined = what + ": " + wrong + " (" + keep(chunk) + ")";
    }

    // To be called once, after the last judge: it adds the totals to the findings, and a second
    // call would add them again.
    void report()
    {
        m_scan.report(m_ctx.out, "after chunks");
        if (m_undefined > 0)
            m_ctx.out.fault(format("%ld chunks left an undefined state; the first, %s", m_undefined,
                                   m_firstUndefined.c_str()));
        if (m_outside > 0)
            m_ctx.out.convention(format("%ld chunks left parameters outside 0..1; the first, %s",
                                        m_outside, m_firstOutside.c_str()));
        if (m_longNames > 0)
            m_ctx.out.convention(format("%ld chunks left a program name over 24 bytes; the "
                                        "first, %s",
                                        m_longNames, m_firstLongName.c_str()));
        m_ctx.out.addChunks(m_tried);
        // Each chunk was followed by 4 blocks of 256 frames, so 216 chunks make 216 * 1024 /
        // 44100, about 5 seconds.
        m_ctx.out.addAudioSeconds(m_tried * 4.0 * 256 / 44100.0);
    }

    int tried() const { return m_tried; }

private:
    // The chunk as a file, to reproduce with and to add to the fuzz corpus.
    std::string keep(const std::vector<unsigned char>& chunk) const
    {
        // m_tried was already raised for this chunk, so numbers start at 1. The same seed and
        // number give the same path, and a later run overwrites the file.
        const std::string path = format("/tmp/lumo-validate-chunk-%llu-%d.bin",
                                        static_cast<unsigned long long>(m_ctx.seed), m_tried);
        if (FILE* f = std::fopen(path.c_str(), "wb"))
        {
            std::fwrite(chunk.data(), 1, chunk.size(), f);
            std::fclose(f);
            return "kept in " + path;
        }
        return "not kept";
    }

    CheckContext& m_ctx;
    PluginHost& m_host;
    AudioBlock m_block;
    OutputScan m_scan;
    int m_tried = 0;
    long m_undefined = 0, m_outside = 0, m_longNames = 0;
    // Each text is filled when its counter leaves zero, so the report quotes one example of each
    // kind.
    std::string m_firstUndefined, m_firstOutside, m_firstLongName;
};

// Answers "state " and 1 to 16 letters, 7 to 22 characters in all. That stays within 24 bytes with
// the terminating zero, so a plug-in need not shorten it.
std::string randomName(Rng& rng)
{
    std::string name = "state ";
    for (int n = 1 + rng.below(16); n > 0; --n)
        name += static_cast<char>('a' + rng.below(26));
    return name;
}

// Compares the bits, not the values: 0 and minus zero differ, while identical NaNs are equal.
// Answers the first difference, or an empty string. b must have at least the channels and frames
// of a.
std::string burstDifference(const std::vector<std::vector<float>>& a,
                            const std::vector<std::vector<float>>& b)
{
    for (std::size_t c = 0; c < a.size(); ++c)
        for (std::size_t i = 0; i < a[c].size(); ++i)
            if (std::memcmp(&a[c][i], &b[c][i], sizeof(float)) != 0)
                return format("channel %zu, frame %zu: %.9g against %.9g", c, i, a[c][i], b[c][i]);
    return {};
}

// Parameters that do not come back are a fault; a name that does not is a breach, since hosts
// also keep program names of their own. Answers what differs.
std::string restored(CheckContext& ctx, const Snapshot& saved, const Snapshot& now,
                     const char* what)
{
    // With the saved name put in, this comparison cannot fail because of the name, which is judged
    // separately below.
    Snapshot values = now;
    values.programName = saved.programName;
    const std::string d = difference(saved, values);
    if (!d.empty())
        ctx.out.fault(std::string(what) + " chunk set back does not restore the state: " + d);
    else if (now.programName != saved.programName)
        ctx.out.convention(std::string(what) + " chunk set back does not restore the name: \"" +
                           saved.programName + "\" is \"" + now.programName + "\"");
    // The name counts again here, so a lost name also keeps the caller from noting a full restore.
    return difference(saved, now);
}

// The parameters alone, for plug-ins whose state hosts save as parameter values.
void parameterState(CheckContext& ctx, PluginHost& host)
{
    ctx.out.skip("no chunks (effFlagsProgramChunks clear); parameter values checked instead");
    randomise(host, ctx.rng);
    const Snapshot saved = snapshot(host, false);
    // Moves the values away from the saved ones; otherwise a plug-in that ignores setParameter
    // would seem to restore them.
    randomise(host, ctx.rng);
    for (int i = 0; i < host.effect()->numParams; ++i)
        host.setParameter(i, saved.parameters[i]);
    const std::string d = difference(saved, snapshot(host, false));
    if (!d.empty())
        ctx.out.convention("parameter values set back do not restore the state: " + d);
}

} // namespace

void checkState(CheckContext& ctx)
{
    auto host = ctx.load();
    if (!host)
        return;
    host->start(44100.0f, kBurstFrames);
    if (!hasChunks(*host))
    {
        parameterState(ctx, *host);
        return;
    }
    const bool named = host->effect()->numPrograms > 0;
    // Drawn once and used for each burst, so all of them play the same noise.
    const std::uint64_t burstSeed = ctx.rng.split();
    auto burst = [&]
    {
        // Suspend and resume should clear tails left by earlier sound, so that two bursts differ
        // only through the plug-in's state.
        host->suspend();
        host->resume();
        Rng rng(burstSeed);
        return renderNoise(*host, rng, kBurstBlocks, kBurstFrames);
    };

    ctx.out.step("randomising and taking the chunks");
    randomise(*host, ctx.rng);
    if (named)
        host->dispatch(vst2::effSetProgramName, 0, 0, randomName(ctx.rng).data());
    // Names, values and both chunks are taken with no change between them, so they describe one
    // state.
    const std::vector<std::string> names = programNames(*host);
    const Snapshot saved = snapshot(*host, false);
    const std::vector<unsigned char> bank = host->chunk(false);
    const std::vector<unsigned char> program = host->chunk(true);
    // The early return also protects the size - 1 further down, which would wrap round to a huge
    // number for an empty chunk.
    if (bank.empty() || program.empty())
    {
        ctx.out.fault(format("effGetChunk answers %zu bytes for the bank and %zu for the "
                             "program",
                             bank.size(), program.size()));
        return;
    }
    ctx.out.step("rendering before");
    const auto before = burst();

    ctx.out.step("randomising again and setting the bank back");
    // Without a different state in between, a plug-in that ignores the chunk would appear to
    // restore it.
    randomise(*host, ctx.rng);
    if (named)
        host->dispatch(vst2::effSetProgramName, 0, 0, randomName(ctx.rng).data());
    host->setChunk(bank, false);
    const std::string bankBack = restored(ctx, saved, snapshot(*host, false), "the bank");
    if (programNames(*host) != names)
        ctx.out.convention("the bank set back does not restore every program name");
    ctx.out.step("rendering after");
    const auto after = burst();
    const std::string sound = burstDifference(before, after);
    if (!sound.empty())
    {
        // A third burst from the same state tells the causes apart. If it differs from the second,
        // the plug-in's output varies by itself and the chunk cannot be blamed; if it matches, the
        // restored state is what sounds different.
        if (!burstDifference(after, burst()).empty())
            ctx.out.skip("the output after suspend and resume is not reproducible: bit identity "
                         "not judged");
        else
            ctx.out.fault("the output after the bank was set back differs from before (" + sound +
                          ")");
    }

    ctx.out.step("randomising again and setting the program back");
    randomise(*host, ctx.rng);
    if (named)
        host->dispatch(vst2::effSetProgramName, 0, 0, randomName(ctx.rng).data());
    host->setChunk(program, true);
    const std::string programBack = restored(ctx, saved, snapshot(*host, false), "the program");
    // Claimed only when both chunks restored parameters and name and the sound after the bank was
    // identical. The program chunk is not rendered.
    if (bankBack.empty() && sound.empty() && programBack.empty())
        ctx.out.note(format("bank of %zu and program of %zu bytes restore parameters, names and "
                            "output bit for bit",
                            bank.size(), program.size()));

    // Chunks a host or a damaged file may deliver.
    host->setChunk(bank, false);
    StateJudge judge(ctx, *host);
    long refusedSizes = 0, wrongSizes = 0;
    for (const bool isPreset : {false, true})
    {
        const std::size_t size = isPreset ? program.size() : bank.size();
        // For a chunk of 1000 bytes these are 0, 1, 4, 999, 1001 and 2000 bytes, so off-by-one
        // size tests are met from both sides.
        for (const std::size_t wrong :
             {std::size_t{0}, std::size_t{1}, std::size_t{4}, size - 1, size + 1, 2 * size})
        {
            const Snapshot base = snapshot(*host, true);
            judge.judge(randomChunk(ctx.rng, wrong), isPreset,
                        format("a %s chunk of %zu bytes", isPreset ? "program" : "bank", wrong));
            ++wrongSizes;
            // An unchanged snapshot is taken as a refusal. A refusal is only counted for the
            // closing note; accepting a wrong size is no fault in itself.
            if (difference(base, snapshot(*host, true)).empty())
                ++refusedSizes;
            // Gives each wrong size the same good state to start from. The random chunks below are
            // not separated like this, so each meets what the one before left.
            host->setChunk(bank, false);
        }
        // These have the right size and so get past a plug-in's size test to the code that reads
        // the content.
        for (int k = 0; k < 100; ++k)
            judge.judge(
                randomChunk(ctx.rng, size), isPreset,
                format("random %s chunk %d of %zu bytes", isPreset ? "program" : "bank", k, size));
    }
    for (const auto& foreign : foreignBanks(ctx.rng, bank.size()))
        judge.judge(foreign, false, format("another plug-in's bank of %zu bytes", foreign.size()));
    judge.report();
    // The 2 stands for the plug-in's own bank and program chunks, which did not go through the
    // judge.
    ctx.out.note(format("%ld of %ld chunks of a wrong size changed nothing; %d chunks tried",
                        refusedSizes, wrongSizes, judge.tried() + 2));
    ctx.out.addChunks(2);
    host->suspend();
}

} // namespace validate
