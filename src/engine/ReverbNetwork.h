#pragma once

#include "dsp/DelayRing.h"
#include "engine/CAllpass.h"
#include "engine/COnePole.h"

#include <algorithm>

// The parts of one plate-style network and how its taps read its lines.
struct ReverbNetworkLayout
{
    // Tank lines, in the order of the network's halves.
    enum Line
    {
        kLineA1,
        kLineB1,
        kLineA2,
        kLineB2,
        kNumLines
    };
    enum Allpass
    {
        kDiffuser1,
        kDiffuser2,
        kAllpassA1,
        kAllpassB1,
        kAllpassA2,
        kAllpassB2,
        kNumAllpasses
    };
    // Taps tA1..tA5 form signal A, tB1..tB5 signal B.
    enum Tap
    {
        kTapA1,
        kTapA2,
        kTapA3,
        kTapA4,
        kTapA5,
        kTapB1,
        kTapB2,
        kTapB3,
        kTapB4,
        kTapB5,
        kNumTaps
    };
    // The rings of a network in one array: the tank lines, the allpass lines, the pre-delays.
    static constexpr int kRingLine = 0;
    static constexpr int kRingAllpass = kRingLine + kNumLines;
    static constexpr int kRingOutA = kRingAllpass + kNumAllpasses;
    static constexpr int kRingOutB = kRingOutA + 1;
    static constexpr int kNumRings = kRingOutB + 1;
    // The line each tap reads.
    static constexpr Line kTapLine[kNumTaps] = {kLineA1, kLineA1, kLineB1, kLineA2, kLineB2,
                                                kLineB1, kLineB1, kLineA1, kLineB2, kLineA2};
};

// The state one sample of the network touches, over a sample type: a float for one network, or
// lanes that run several networks of the same lengths, taps and coefficients at once, each lane
// computing exactly what the float network computes for its input.
template <typename Sample> struct ReverbNetwork : ReverbNetworkLayout
{
    DelayRing<Sample> ring[kNumRings];
    Sample z[kNumAllpasses];
    Sample gk[kNumAllpasses]; // coefficient x multiplier (the density for the diffusers)
    Sample lowA;
    Sample lowB;
    Sample lowCoeffA;
    Sample lowCoeffB;
    Sample feedbackA;
    Sample feedbackB;
    Sample decay;
    int taps[kNumTaps];

    // Where a plain run reads and writes each ring and reads each tap, for a stretch of samples
    // in which no index wraps: sample i of the stretch uses element i.
    struct Stretch
    {
        const Sample* read[kNumRings];
        Sample* write[kNumRings];
        const Sample* tap[kNumTaps];
    };

    // One sample through diffusers, both halves, taps and pre-delays; s is the filtered input.
    // Plain: no crossfade runs, every ring holds more than one sample and every tap lies within
    // its line, so sample i of the stretch st is addressed directly; otherwise the rings tick.
    template <bool Plain>
    [[gnu::always_inline]] void tick(const Stretch& st, int i, Sample s, Sample& outA, Sample& outB)
    {
        auto line = [&](int r, Sample x)
        {
            if constexpr (Plain)
            {
                const Sample y = st.read[r][i];
                st.write[r][i] = x;
                return y;
            }
            else
                return ring[r].tick(x);
        };
        auto tap = [&](int t)
        {
            if constexpr (Plain)
                return st.tap[t][i];
            else
                return ring[kRingLine + kTapLine[t]].tap(taps[t]);
        };
        auto allpass = [&](int k, Sample x)
        {
            return CAllpass::step(x, gk[k], z[k],
                                  [&line, k](Sample v) { return line(kRingAllpass + k, v); });
        };

        const Sample d = allpass(kDiffuser2, allpass(kDiffuser1, s));

        Sample a = allpass(kAllpassA1, feedbackB * decay + d);
        a = line(kRingLine + kLineA1, a);
        a = COnePole::step(a, lowCoeffA, lowA);
        a = allpass(kAllpassA2, a);
        a = line(kRingLine + kLineA2, a);
        feedbackA = a;

        Sample b = allpass(kAllpassB1, feedbackA * decay + d);
        b = line(kRingLine + kLineB1, b);
        b = COnePole::step(b, lowCoeffB, lowB);
        b = allpass(kAllpassB2, b);
        b = line(kRingLine + kLineB2, b);
        feedbackB = b;

        const Sample sumA = (tap(kTapA2) + tap(kTapA1) - tap(kTapA3)) + (tap(kTapA4) - tap(kTapA5));
        const Sample sumB = (tap(kTapB2) + tap(kTapB1) - tap(kTapB3)) + (tap(kTapB4) - tap(kTapB5));
        outA = line(kRingOutA, sumA);
        outB = line(kRingOutB, sumB);
    }

    // The pointers of the next stretch of at most count samples; answers its length (>= 1).
    int stretch(int count, Stretch& st) const
    {
        int k = count;
        for (int r = 0; r < kNumRings; ++r)
        {
            const DelayRing<Sample>& g = ring[r];
            k = std::min(k, std::min(g.room(g.nRead), g.room(g.nWrite)));
            st.read[r] = g.pBuffer + g.nRead;
            st.write[r] = g.pBuffer + g.nWrite;
        }
        for (int t = 0; t < kNumTaps; ++t)
        {
            const DelayRing<Sample>& g = ring[kRingLine + kTapLine[t]];
            const int index = g.tapIndex(taps[t]);
            k = std::min(k, g.room(index));
            st.tap[t] = g.pBuffer + index;
        }
        return k;
    }

    // The filter states, coefficients and feedbacks of other, without rings and taps.
    void takeState(const ReverbNetwork& other)
    {
        for (int k = 0; k < kNumAllpasses; ++k)
        {
            z[k] = other.z[k];
            gk[k] = other.gk[k];
        }
        lowA = other.lowA;
        lowB = other.lowB;
        lowCoeffA = other.lowCoeffA;
        lowCoeffB = other.lowCoeffB;
        feedbackA = other.feedbackA;
        feedbackB = other.feedbackB;
        decay = other.decay;
    }

    void advance(int n)
    {
        for (DelayRing<Sample>& r : ring)
            r.advance(n);
    }

    // Calls sample(st, i, j) for the samples j = 0 .. count - 1 of a block, where i is j's
    // position in its stretch. Callers mark their sample bodies always-inline, so that each
    // run is one loop without calls.
    template <bool Plain, typename Body> [[gnu::always_inline]] void run(int count, Body&& sample)
    {
        if constexpr (Plain)
        {
            for (int done = 0; done < count;)
            {
                Stretch st;
                const int k = stretch(count - done, st);
                for (int i = 0; i < k; ++i)
                    sample(st, i, done + i);
                advance(k);
                done += k;
            }
        }
        else
        {
            const Stretch st = {};
            for (int j = 0; j < count; ++j)
                sample(st, 0, j);
        }
    }

    // Plain: no crossfade runs, every ring holds more than one sample and every tap lies within
    // its line.
    bool isPlain() const
    {
        bool ok = true;
        for (const DelayRing<Sample>& g : ring)
            ok = ok && g.nCapacity > 1 && g.nFadeLength == 0;
        for (int t = 0; t < kNumTaps; ++t)
            ok = ok && taps[t] >= 1 && taps[t] <= ring[kRingLine + kTapLine[t]].nCapacity;
        return ok;
    }
};
