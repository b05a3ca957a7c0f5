/*
 * Runs three reverb tanks at once, one per vector lane: front, surround, centre and an idle fourth
 * lane held at 0. follow sizes the storage after a tank and takes its settings, pack moves the
 * tanks' sound into the lanes, process advances all of them together and unpack writes the sound
 * back. One set of ring indices serves every lane, so pack refuses tanks whose lines are not in
 * step. During plain runs the indices lag behind, with the progress counted in m_nStretchAt until
 * settle applies it.
 */
#include "engine/CReverbLanes.h"

#include "engine/CReverbTank.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <new>

namespace
{

using Lanes = FloatLanes;

// The front and surround tanks run their shelves sample by sample, each with its state flush;
// the centre tank filters a whole run and flushes after it. A threshold of 0 flushes nothing.
const Lanes kShelfFlushEachSample(CBiquad::kFlush, CBiquad::kFlush, 0.0f, CBiquad::kFlush);
// The complement of the thresholds above: only lane 2, the centre, is flushed by this one.
const Lanes kShelfFlushAfterRun(0.0f, 0.0f, CBiquad::kFlush, 0.0f);

// Runs shorter than this work on the states where they are kept. Longer ones copy them into
// locals: a few more instructions, but about a tenth less time a frame.
constexpr int kShortRun = 32;

// Goes through memory because the lane number is a run-time value here, while the lane member
// takes it as a template argument.
float laneOf(const Lanes& x, int lane)
{
    float f[Lanes::kLanes];
    std::memcpy(f, &x, sizeof f);
    return f[lane];
}

// Puts the same value of tanks 0, 1 and 2 into lanes 0, 1 and 2.
template <typename Get>
Lanes gather(const ReverbNetwork<float> (&n)[CReverbLanes::kNumTanks], Get get)
{
    return Lanes(get(n[0]), get(n[1]), get(n[2]), 0.0f);
}

// Read distance and, during a crossfade, the distance of the fade's source: what places a
// ring's output relative to its write index.
bool inStep(const DelayRing<float>& a, const DelayRing<float>& b)
{
    // Unsigned wrap-around and the mask give the distance across the ring's end: write 2, read
    // 1022 and mask 1023 give 4.
    const auto behind = [](const DelayRing<float>& g, int index)
    { return (static_cast<unsigned>(g.nWrite) - static_cast<unsigned>(index)) & g.nMask; };
    // Distances are compared and not indices, since pack can turn a ring but cannot give lanes
    // different delays. The fade source counts only while a fade has a length; otherwise a
    // leftover index would cause a needless refusal.
    return a.nMask == b.nMask && a.nCapacity == b.nCapacity &&
           behind(a, a.nRead) == behind(b, b.nRead) && a.nFadeLength == b.nFadeLength &&
           a.nFadeCount == b.nFadeCount && a.fFadeStep == b.fFadeStep &&
           (a.nFadeLength == 0 || behind(a, a.nFadeFrom) == behind(b, b.nFadeFrom));
}

// Ring r of a tank's lines, in the order of ReverbNetworkLayout.
void commitRing(CVarDelayLine* lines, CAllpass* allpasses, CVarDelayLine& outA, CVarDelayLine& outB,
                int r, const DelayRing<float>& ring)
{
    if (r < ReverbNetworkLayout::kRingAllpass)
        lines[r].commit(ring);
    else if (r < ReverbNetworkLayout::kRingOutA)
    {
        CAllpass& a = allpasses[r - ReverbNetworkLayout::kRingAllpass];
        // The allpass commit also sets z, so its present state is handed back to leave it
        // unchanged.
        a.commit(ring, a.getState());
    }
    else
        (r == ReverbNetworkLayout::kRingOutA ? outA : outB).commit(ring);
}

} // namespace

// Has to number the lines as commitRing does, because ring r is read through one and written back
// through the other.
const CVarDelayLine& CReverbLanes::lineOf(const CReverbTank& tank, int r)
{
    if (r < kRingAllpass)
        return tank.m_lines[r];
    if (r < kRingOutA)
        return tank.m_allpasses[r - kRingAllpass].line();
    return r == kRingOutA ? tank.m_outDelayA : tank.m_outDelayB;
}

bool CReverbLanes::follow(const CReverbTank& tank)
{
    for (int r = 0; r < kNumRings; ++r)
    {
        // As much storage as the tank's line, so that the lanes allocate when it does.
        const CVarDelayLine& line = lineOf(tank, r);
        const DelayRing<float>& g = line.ring();
        const int storage = line.getStorage();
        if (storage != m_nStorage[r])
        {
            // A failed allocation is recorded as storage 0. takeSettings then disables the ring
            // and answers false, and the next follow tries again because the sizes still differ.
            m_storage[r].reset(storage > 0 ? new (std::nothrow) Lanes[storage]() : nullptr);
            m_nStorage[r] = m_storage[r] ? storage : 0;
        }
        else if (g.nCapacity != m_net.ring[r].nCapacity && m_storage[r])
            std::fill_n(m_storage[r].get(), g.size(), Lanes(0.0f)); // the line grew: silent
    }
    // Has to come last: the growth test above compares with the capacities that m_net still holds
    // from the previous settings.
    return takeSettings(tank);
}

// Takes indices, coefficients, taps and gains from one tank for all lanes, and leaves the filter
// states and ring contents alone. Indices that process has advanced must be committed to the tank
// beforehand, or they are overwritten here with older ones.
bool CReverbLanes::takeSettings(const CReverbTank& tank)
{
    const ReverbNetwork<float> n = tank.load();
    bool ok = tank.m_lines[kLineA1].hasBuffer();
    for (int r = 0; r < kNumRings; ++r)
    {
        const DelayRing<float>& g = n.ring[r];
        DelayRing<Lanes>& l = m_net.ring[r];
        if (g.nCapacity == 0 || m_nStorage[r] < g.size())
        {
            ok = false;
            // Capacity 0 marks the ring as disabled, and commitIndices and unpack then pass over
            // it.
            l = {nullptr, 0u, 0, 0, 0, 0, 0, 0, 1.0f};
            continue;
        }
        l = {m_storage[r].get(), g.nMask,       g.nCapacity,  g.nWrite,   g.nRead,
             g.nFadeFrom,        g.nFadeLength, g.nFadeCount, g.fFadeStep};
    }
    for (int i = 0; i < kNumAllpasses; ++i)
        m_net.gk[i] = n.gk[i];
    m_net.lowCoeffA = n.lowCoeffA;
    m_net.lowCoeffB = n.lowCoeffB;
    m_net.decay = n.decay;
    std::copy_n(n.taps, kNumTaps, m_net.taps);
    // A single float fills all lanes, so the tanks are expected to share one shelf design; pack
    // compares only their rings.
    const CBiquad::Coefficients& lo = tank.m_loShelf.getCoefficients();
    const CBiquad::Coefficients& hi = tank.m_hiShelf.getCoefficients();
    m_shelves.lo = {lo.b0, lo.b1, lo.b2, lo.a1, lo.a2};
    m_shelves.hi = {hi.b0, hi.b1, hi.b2, hi.a1, hi.a2};
    m_wet = tank.m_fWet;
    m_dry = tank.m_fDry;
    m_bPlain = m_net.isPlain();
    // A stretch computed from the former indices no longer holds, so process has to ask for a new
    // one.
    m_nStretchAt = 0;
    m_nStretchLeft = 0;
    return ok;
}

// On a false answer the tanks are untouched, but the lanes may already carry the first tank's
// settings.
bool CReverbLanes::pack(Tanks tanks)
{
    if (!takeSettings(*tanks[0]))
        return false;
    ReverbNetwork<float> n[kNumTanks];
    for (int k = 0; k < kNumTanks; ++k)
        n[k] = tanks[k]->load();
    // All rings are checked before the first sample is copied, so a refusal never leaves the lanes
    // half filled.
    for (int r = 0; r < kNumRings; ++r)
        for (int k = 1; k < kNumTanks; ++k)
            if (!inStep(n[0].ring[r], n[k].ring[r]))
                return false;

    // Each tank's ring is turned so that its write index meets the first tank's.
    for (int r = 0; r < kNumRings; ++r)
    {
        const unsigned mask = n[0].ring[r].nMask;
        const float* from[kNumTanks];
        unsigned turn[kNumTanks];
        for (int k = 0; k < kNumTanks; ++k)
        {
            from[k] = n[k].ring[r].pBuffer;
            // With mask 1023 and write indices 100 in the first tank and 40 in this one, the turn
            // is -60 as unsigned: slot 100 reads from 40, and slot 10 from 974.
            turn[k] = static_cast<unsigned>(n[k].ring[r].nWrite - n[0].ring[r].nWrite);
        }
        Lanes* to = m_storage[r].get();
        for (unsigned p = 0; p <= mask; ++p)
            to[p] = Lanes(from[0][p], from[1][(p + turn[1]) & mask], from[2][(p + turn[2]) & mask],
                          0.0f);
    }
    for (int i = 0; i < kNumAllpasses; ++i)
        m_net.z[i] = gather(n, [i](const ReverbNetwork<float>& x) { return x.z[i]; });
    m_net.lowA = gather(n, [](const ReverbNetwork<float>& x) { return x.lowA; });
    m_net.lowB = gather(n, [](const ReverbNetwork<float>& x) { return x.lowB; });
    m_net.feedbackA = gather(n, [](const ReverbNetwork<float>& x) { return x.feedbackA; });
    m_net.feedbackB = gather(n, [](const ReverbNetwork<float>& x) { return x.feedbackB; });
    CBiquad::State lo[kNumTanks];
    CBiquad::State hi[kNumTanks];
    for (int k = 0; k < kNumTanks; ++k)
    {
        lo[k] = tanks[k]->m_loShelf.getState();
        hi[k] = tanks[k]->m_hiShelf.getState();
    }
    const auto lanesOf = [](const CBiquad::State(&s)[kNumTanks]) -> CBiquad::StateOf<Lanes>
    {
        return {Lanes(s[0].x1, s[1].x1, s[2].x1, 0.0f), Lanes(s[0].x2, s[1].x2, s[2].x2, 0.0f),
                Lanes(s[0].y1, s[1].y1, s[2].y1, 0.0f), Lanes(s[0].y2, s[1].y2, s[2].y2, 0.0f)};
    };
    m_shelves.loState = lanesOf(lo);
    m_shelves.hiState = lanesOf(hi);
    // The other tanks take over the first one's indices, to which their sound is now aligned.
    // Their own buffers are not turned, so they may not match these indices until unpack rewrites
    // them.
    commitIndices(tanks);
    return true;
}

void CReverbLanes::unpack(Tanks tanks)
{
    // Brings the tanks to the positions the lanes have reached, so that the contents copied below
    // fit their indices and need no turning back.
    commitIndices(tanks);
    for (int k = 0; k < kNumTanks; ++k)
    {
        CReverbTank& t = *tanks[k];
        const ReverbNetwork<float> n = t.load();
        for (int r = 0; r < kNumRings; ++r)
        {
            const DelayRing<float>& g = n.ring[r];
            // A ring that was disabled, or whose capacity has changed since the settings were
            // taken, keeps the tank's own contents.
            if (g.nCapacity == 0 || m_net.ring[r].nCapacity != g.nCapacity ||
                m_nStorage[r] < g.size())
                continue;
            const Lanes* from = m_storage[r].get();
            for (int p = 0; p < g.size(); ++p)
                g.pBuffer[p] = laneOf(from[p], k);
        }
        // The ring passed in is the one just committed, so only z changes.
        for (int i = 0; i < kNumAllpasses; ++i)
            t.m_allpasses[i].commit(t.m_allpasses[i].ring(), laneOf(m_net.z[i], k));
        t.m_lowpassA.setState(laneOf(m_net.lowA, k));
        t.m_lowpassB.setState(laneOf(m_net.lowB, k));
        t.m_fFeedbackA = laneOf(m_net.feedbackA, k);
        t.m_fFeedbackB = laneOf(m_net.feedbackB, k);
        const auto stateOf = [k](const CBiquad::StateOf<Lanes>& s) -> CBiquad::State {
            return {laneOf(s.x1, k), laneOf(s.x2, k), laneOf(s.y1, k), laneOf(s.y2, k)};
        };
        t.m_loShelf.setState(stateOf(m_shelves.loState));
        t.m_hiShelf.setState(stateOf(m_shelves.hiState));
    }
}

// Hands positions and fade progress to all three tanks without copying any sound, which makes it
// far cheaper than unpack.
void CReverbLanes::commitIndices(Tanks tanks)
{
    // Needed first, since the indices may lag by the samples already run in the current stretch.
    settle();
    for (int r = 0; r < kNumRings; ++r)
    {
        const DelayRing<Lanes>& l = m_net.ring[r];
        if (l.nCapacity == 0)
            continue;
        // The buffer pointer is null because lane storage cannot serve as a ring of single floats.
        const DelayRing<float> g = {nullptr,     l.nMask,       l.nCapacity,  l.nWrite,   l.nRead,
                                    l.nFadeFrom, l.nFadeLength, l.nFadeCount, l.fFadeStep};
        for (CReverbTank* t : tanks)
            commitRing(t->m_lines, t->m_allpasses, t->m_outDelayA, t->m_outDelayB, r, g);
    }
}

// Silences the sound only; indices, coefficients and gains stay, so processing can go on without
// new settings.
void CReverbLanes::clear()
{
    for (int r = 0; r < kNumRings; ++r)
        if (m_storage[r])
            std::fill_n(m_storage[r].get(), m_nStorage[r], Lanes(0.0f));
    for (Lanes& z : m_net.z)
        z = 0.0f;
    m_net.lowA = m_net.lowB = m_net.feedbackA = m_net.feedbackB = 0.0f;
    m_shelves.loState = {};
    m_shelves.hiState = {};
}

// Applies the samples run since the stretch began and ends the stretch. Code that reads or
// replaces the ring indices relies on this having happened.
void CReverbLanes::settle()
{
    m_net.advance(m_nStretchAt);
    m_nStretchAt = 0;
    m_nStretchLeft = 0;
}

void CReverbLanes::process(const float* feed, const float* delayed, float* const out[5], int count)
{
    if (m_bPlain)
    {
        for (int done = 0; done < count;)
        {
            // A stretch can outlast a call, so what is left of the last one is used up first. The
            // indices must be settled before the next is computed from them.
            if (m_nStretchLeft == 0)
            {
                settle();
                m_nStretchLeft = m_net.stretch(INT_MAX, m_stretch);
            }
            // With 64 samples to do and 40 left in the stretch, 40 run in locals; the other 24
            // follow in a new stretch and, being under kShortRun, work on the members.
            const int k = std::min(m_nStretchLeft, count - done);
            if (k < kShortRun)
                run<true, false>(feed, delayed, out, done, k, m_nStretchAt);
            else
                run<true, true>(feed, delayed, out, done, k, m_nStretchAt);
            m_nStretchAt += k;
            m_nStretchLeft -= k;
            done += k;
        }
    }
    else
    {
        // Here the rings advance sample by sample, so no stretch is involved. If the network has
        // become plain by the end, the next call takes the faster path.
        run<false, true>(feed, delayed, out, 0, count, 0);
        m_bPlain = m_net.isPlain();
    }
    // The centre tank's shelves flush their states after the run.
    const Lanes flush = kShelfFlushAfterRun;
    // Done once per call and not once per stretch, so that the way a chunk is split adds no
    // flushes to the centre tank.
    m_shelves.loState.y1 = flushBelow(m_shelves.loState.y1, flush);
    m_shelves.loState.y2 = flushBelow(m_shelves.loState.y2, flush);
    m_shelves.hiState.y1 = flushBelow(m_shelves.hiState.y1, flush);
    m_shelves.hiState.y2 = flushBelow(m_shelves.hiState.y2, flush);
}

// Samples done .. done + k - 1 of the chunk; a plain run addresses them at stretchAt on. Local:
// the states and coefficients are copied into locals, so that they stay in registers (a plain
// run needs no ring); a short run works on the members, since the copies would cost more.
template <bool Plain, bool Local>
void CReverbLanes::run(const float* feed, const float* delayed, float* const out[5], int done,
                       int k, int stretchAt)
{
    if constexpr (Local)
    {
        Network n;
        // A plain run leaves the rings alone, so only the state is copied in and out. Any other
        // run moves the ring indices and needs the whole network both ways.
        if constexpr (Plain)
            n.takeState(m_net);
        else
            n = m_net;
        Shelves shelves = m_shelves;
        runSamples<Plain>(n, shelves, feed, delayed, out, done, k, stretchAt);
        if constexpr (Plain)
            m_net.takeState(n);
        else
            m_net = n;
        m_shelves = shelves;
    }
    else
        runSamples<Plain>(m_net, m_shelves, feed, delayed, out, done, k, stretchAt);
}

// Works on whichever network and shelves it is given, members or local copies, and changes nothing
// else of the object, so both forms of run share this loop.
template <bool Plain>
[[gnu::always_inline]] inline void
CReverbLanes::runSamples(Network& n, Shelves& f, const float* feed, const float* delayed,
                         float* const out[5], int done, int k, int stretchAt) const
{
    const Network::Stretch& st = m_stretch;
    const Lanes wet = m_wet;
    const Lanes dry = m_dry;
    const Lanes flush = kShelfFlushEachSample;
    float* frontL = out[0] + done;
    float* frontR = out[1] + done;
    float* surroundL = out[2] + done;
    float* surroundR = out[3] + done;
    float* centre = out[4] + done;
    feed += done;
    delayed += done;
    for (int j = 0; j < k; ++j)
    {
        // The unfiltered input of each tank; the dry sums read it.
        const Lanes x(feed[j], delayed[j], feed[j], 0.0f);
        Lanes s =
            CBiquad::equation(f.lo, x, f.loState.x1, f.loState.x2, f.loState.y1, f.loState.y2);
        // Only the stored states are flushed; s goes on to the high shelf as computed, just as
        // CBiquad::tick returns its value from before the flush.
        f.loState.y1 = flushBelow(f.loState.y1, flush);
        f.loState.y2 = flushBelow(f.loState.y2, flush);
        s = CBiquad::equation(f.hi, s, f.hiState.x1, f.hiState.x2, f.hiState.y1, f.hiState.y2);
        f.hiState.y1 = flushBelow(f.hiState.y1, flush);
        f.hiState.y2 = flushBelow(f.hiState.y2, flush);
        Lanes a, b;
        // Addresses count from the start of the stretch, so a run that resumes one adds the
        // samples already done.
        n.template tick<Plain>(st, stretchAt + j, s, a, b);
        // All three mixes are formed for every lane, and the stores below pick what each tank
        // needs: left and right for front and surround, mono for the centre.
        const Lanes left = dry * x + wet * a;
        const Lanes right = dry * x + wet * b;
        // The wet part is the mean of both sides: wet 1, dry 0, a = 0.4 and b = 0.2 give 0.3. The
        // dry input is already mono and is not halved.
        const Lanes mono = (wet * b * 0.5f + wet * a * 0.5f) + dry * x;
        frontL[j] = left.lane<kFront>();
        frontR[j] = right.lane<kFront>();
        // In the order the tanks run one by one, should two roles share a channel.
        centre[j] = mono.lane<kCentre>();
        surroundL[j] = left.lane<kSurround>();
        surroundR[j] = right.lane<kSurround>();
    }
}
