/*
 * Renders one reverberation tank block by block and turns its settings into delay lengths, tap
 * positions and a decay gain. The setters only change members, so a new value is heard from the
 * next process call on. That call copies indices, states and settings into a Network value, runs
 * the variant picked at construction from the channel counts, and stores the changed parts back.
 * The shelves stay outside that value, so each variant advances their states itself.
 */
#include "engine/CReverbTank.h"

#include <algorithm>
#include <cmath>

namespace
{
// Lengths and distances in samples at 44.1 kHz.
constexpr int kLineBase[CReverbTank::kNumLines] = {4217, 4453, 3163, 3719};
constexpr int kAllpassBase[CReverbTank::kNumAllpasses] = {379, 277, 908, 672, 2656, 1800};
// Indexed like kAllpassBase: entry i of both tables describes the same allpass, so they must be
// reordered together.
constexpr float kAllpassCoefficient[CReverbTank::kNumAllpasses] = {0.625f, 0.625f, 0.7f,
                                                                   0.7f,   0.5f,   0.5f};
constexpr int kTapBase[CReverbTank::kNumTaps] = {263, 2971, 1993, 1997, 1063,
                                                 353, 3631, 2111, 2677, 127};
// At 44.1 kHz this covers a pre-delay of about 113 ms; a longer one needs more storage, which
// reserve can set aside beforehand.
constexpr int kOutDelayCapacity = 5000;
// Crossfade length in samples, the same at every sample rate. The constructor also takes it as the
// initial length of both pre-delay lines.
constexpr int kFade = 1024;
// No line is ever asked for more samples than this; keeps the conversions defined.
constexpr float kMaxSamples = 1073741824.0f;

// A sample count truncated toward zero; out-of-range values saturate, not a number gives 0.
int samples(float v)
{
    // Negated so that NaN, which fails every ordered comparison, lands here together with the very
    // low values; converting NaN or a value outside the range of int would be undefined. The limit
    // of 2^30 also leaves room for the 1 that preDelayLength adds.
    if (!(v > -kMaxSamples))
        return v != v ? 0 : -static_cast<int>(kMaxSamples);
    return v < kMaxSamples ? static_cast<int>(v) : static_cast<int>(kMaxSamples);
}

} // namespace

CReverbTank::CReverbTank(int sampleRate, int numInputs, int numOutputs)
    : m_nSampleRate(sampleRate), m_fRateFactor(static_cast<float>(sampleRate) / 44100.0f),
      m_loShelf(CBiquad::kLowShelf, 800.0f, sampleRate),
      m_hiShelf(CBiquad::kHighShelf, 1000.0f, sampleRate),
      m_loShelf2(CBiquad::kLowShelf, 800.0f, sampleRate),
      m_hiShelf2(CBiquad::kHighShelf, 1000.0f, sampleRate)
{
    const float x = m_fRateFactor;
    for (int i = 0; i < kNumLines; ++i)
    {
        // Stays fixed after construction: setSize multiplies this base afresh each time, so
        // repeated size changes pile up no rounding. At 48 kHz, 4217 gives 4589, and a size factor
        // of 0.8 then gives 3671.
        m_nLineLength[i] = samples(static_cast<float>(kLineBase[i]) * x);
        m_lines[i].init(m_nLineLength[i]);
        m_lines[i].setLength(samples(static_cast<float>(m_nLineLength[i]) * x), 0);
    }
    for (int i = 0; i < kNumTaps; ++i)
        m_nTaps[i] = samples(static_cast<float>(kTapBase[i]) * x);
    m_outDelayA.init(kOutDelayCapacity);
    m_outDelayA.setLength(kFade, 0);
    m_outDelayB.init(kOutDelayCapacity);
    m_outDelayB.setLength(kFade, 0);
    for (int i = 0; i < kNumAllpasses; ++i)
    {
        // Kept as a float, unlike the line lengths, so truncation happens only once the size is
        // applied. At 48 kHz, 379 becomes 412.517, and a factor of 0.8 gives 330; truncating first
        // would give 329.
        m_fAllpassLength[i] = static_cast<float>(kAllpassBase[i]) * x;
        m_allpasses[i].init(samples(m_fAllpassLength[i]));
        m_allpasses[i].setLength(samples(x * m_fAllpassLength[i]), 0);
        m_allpasses[i].setCoefficient(kAllpassCoefficient[i]);
    }
    // Anything but one input selects the stereo variant, whatever numOutputs says. Index 0 holds
    // the general form and index 1 the plain one, the order process relies on.
    if (numInputs != 1)
    {
        m_variants[0] = &CReverbTank::processStereo<false>;
        m_variants[1] = &CReverbTank::processStereo<true>;
    }
    else if (numOutputs == 1)
    {
        m_variants[0] = &CReverbTank::processMono<false>;
        m_variants[1] = &CReverbTank::processMono<true>;
    }
    else
    {
        m_variants[0] = &CReverbTank::processMonoToStereo<false>;
        m_variants[1] = &CReverbTank::processMonoToStereo<true>;
    }
    // Every state starts at 0 and every line is allocated silent: nothing to reset.
}

void CReverbTank::reserve(float v, float ms)
{
    // Lengths grow with the size factor and the pre-delay, so those at v and ms are the
    // longest.
    const float size = sizeFactor(v);
    // The same products as in setSize, so truncation agrees and the reserved length is exactly the
    // one setSize asks for at v. Taps need nothing here, being plain offsets.
    for (int i = 0; i < kNumLines; ++i)
        m_lines[i].reserve(samples(static_cast<float>(m_nLineLength[i]) * size));
    for (int i = 0; i < kNumAllpasses; ++i)
        m_allpasses[i].reserve(samples(m_fAllpassLength[i] * size));
    m_outDelayA.reserve(preDelayLength(ms));
    m_outDelayB.reserve(preDelayLength(ms));
}

int CReverbTank::preDelayLength(float ms) const
{
    // The added sample keeps the length at 1 for a pre-delay of 0. At 48 kHz, 10 ms gives 480 + 1
    // = 481.
    return samples(static_cast<float>(m_nSampleRate) * ms * 0.001f) + 1;
}

void CReverbTank::setPreDelay(float ms)
{
    const int length = preDelayLength(ms);
    m_outDelayA.setLength(length, kFade);
    m_outDelayB.setLength(length, kFade);
}

void CReverbTank::setTime(float t)
{
    m_fTime = t;
    updateDecay();
}

void CReverbTank::setSize(float v)
{
    // Must come first: updateDecay and the three loops below all read the new factor.
    m_fSize = sizeFactor(v);
    updateDecay();
    const float x = m_fRateFactor;
    for (int i = 0; i < kNumTaps; ++i)
        m_nTaps[i] = samples(static_cast<float>(kTapBase[i]) * x * m_fSize);
    for (int i = 0; i < kNumLines; ++i)
        m_lines[i].setLength(samples(static_cast<float>(m_nLineLength[i]) * m_fSize), kFade);
    for (int i = 0; i < kNumAllpasses; ++i)
        m_allpasses[i].setLength(samples(m_fAllpassLength[i] * m_fSize), kFade);
}

void CReverbTank::setDensity(float d)
{
    // Only stored; load applies it to a copy of the coefficients, so successive calls replace each
    // other instead of multiplying up.
    m_fDensity = d;
}

void CReverbTank::setLoDamp(float dB)
{
    // Both inputs' shelves are kept alike, although only the stereo variant runs the second pair.
    m_loShelf.setGain(dB);
    m_loShelf2.setGain(dB);
}

void CReverbTank::setHiDamp(float dB)
{
    m_hiShelf.setGain(dB);
    m_hiShelf2.setGain(dB);
}

void CReverbTank::setWet(float g)
{
    m_fWet = 0.5f * g;
    m_fDry = 1.0f;
}

void CReverbTank::reset()
{
    // The feedback values and lowpass states circulate with the lines; one left standing would
    // feed sound back into the emptied network.
    m_fFeedbackA = 0.0f;
    m_fFeedbackB = 0.0f;
    for (CAllpass& a : m_allpasses)
        a.reset();
    m_outDelayA.clear();
    m_outDelayB.clear();
    for (CVarDelayLine& l : m_lines)
        l.clear();
    m_lowpassA.reset();
    m_lowpassB.reset();
    m_loShelf.reset();
    m_hiShelf.reset();
    m_loShelf2.reset();
    m_hiShelf2.reset();
}

void CReverbTank::process(float** in, float** out, int count)
{
    if (count <= 0)
        return;
    Network n = load();
    (this->*m_variants[n.isPlain() ? 1 : 0])(n, in, out, count);
    store(n);
}

// Decay gain from the time and the size: c = 0.6 t + 0.3, (1 - (1.35 - size)^5 c) 0.634 c^3,
// at least 0.1.
void CReverbTank::updateDecay()
{
    // With t = 0.6 and size 0.8, c is 0.66 and the gain about 0.176. A small size makes the
    // bracket negative: at size 0.12 and t = 1 it is about -1.5, which the floor of 0.1 catches.
    const double c = 0.6f * m_fTime + 0.3f;
    const double d =
        (1.0 - std::pow(1.35 - static_cast<double>(m_fSize), 5) * c) * 0.634 * std::pow(c, 3);
    m_fDecay = static_cast<float>(d);
    if (m_fDecay < 0.1f)
        m_fDecay = 0.1f;
}

CReverbTank::Network CReverbTank::load() const
{
    Network n;
    for (int i = 0; i < kNumLines; ++i)
        n.ring[kRingLine + i] = m_lines[i].ring();
    for (int i = 0; i < kNumAllpasses; ++i)
    {
        n.ring[kRingAllpass + i] = m_allpasses[i].ring();
        n.z[i] = m_allpasses[i].getState();
        n.gk[i] = m_allpasses[i].getCoefficient();
    }
    // Scales the copy only. store does not write gk back, so the density is not applied again on
    // every block.
    n.gk[kDiffuser1] = m_fDensity * n.gk[kDiffuser1];
    n.gk[kDiffuser2] = m_fDensity * n.gk[kDiffuser2];
    n.ring[kRingOutA] = m_outDelayA.ring();
    n.ring[kRingOutB] = m_outDelayB.ring();
    n.lowA = m_lowpassA.getState();
    n.lowB = m_lowpassB.getState();
    n.lowCoeffA = m_lowpassA.getCoefficient();
    n.lowCoeffB = m_lowpassB.getCoefficient();
    n.feedbackA = m_fFeedbackA;
    n.feedbackB = m_fFeedbackB;
    n.decay = m_fDecay;
    for (int i = 0; i < kNumTaps; ++i)
        n.taps[i] = m_nTaps[i];
    return n;
}

// Returns just what a run changes; taps, decay and coefficients belong to the setters.
void CReverbTank::store(const Network& n)
{
    for (int i = 0; i < kNumLines; ++i)
        m_lines[i].commit(n.ring[kRingLine + i]);
    for (int i = 0; i < kNumAllpasses; ++i)
        m_allpasses[i].commit(n.ring[kRingAllpass + i], n.z[i]);
    m_outDelayA.commit(n.ring[kRingOutA]);
    m_outDelayB.commit(n.ring[kRingOutB]);
    m_lowpassA.setState(n.lowA);
    m_lowpassB.setState(n.lowB);
    m_fFeedbackA = n.feedbackA;
    m_fFeedbackB = n.feedbackB;
}

// The shelves filter the whole block into the output first; the dry sum reads the unfiltered
// input.
template <bool Plain> void CReverbTank::processMono(Network& n, float** in, float** out, int count)
{
    // Leaves before the shelves run, so the output stays unwritten and their states do not move.
    if (!m_lines[kLineA1].hasBuffer())
        return;
    const float* x = in[0];
    float* y = out[0];
    m_loShelf.process(x, y, count);
    m_hiShelf.process(y, y, count);
    const float wet = m_fWet;
    const float dry = m_fDry;
    n.run<Plain>(
        count, [&](const Network::Stretch& st, int i, int j) __attribute__((always_inline)) {
            float a, b;
            n.tick<Plain>(st, i, y[j], a, b);
            // Averages A and B: with wet 0.5, a = 0.4 and b = 0.2 this adds 0.15 to the dry
            // sample. CReverbLanes promises bit-identical output, so regrouping these products
            // here alone could break that.
            y[j] = (wet * b * 0.5f + wet * a * 0.5f) + dry * x[j];
        });
}

// The shelves run sample by sample, each a run of one sample with its state flush.
template <bool Plain>
void CReverbTank::processMonoToStereo(Network& n, float** in, float** out, int count)
{
    const float* x = in[0];
    float* left = out[0];
    float* right = out[1];
    CBiquad lo = m_loShelf;
    CBiquad hi = m_hiShelf;
    const float wet = m_fWet;
    const float dry = m_fDry;
    n.run<Plain>(
        count, [&](const Network::Stretch& st, int i, int j) __attribute__((always_inline)) {
            const float input = x[j];
            float a, b;
            n.tick<Plain>(st, i, hi.tick(lo.tick(input)), a, b);
            left[j] = dry * input + wet * a;
            right[j] = dry * input + wet * b;
        });
    // The lambda advanced the local copies; without this the next block would start from stale
    // filter states.
    m_loShelf = lo;
    m_hiShelf = hi;
}

// Each input has its own shelves, run over the whole block into its output first; the network
// is fed with their mean.
template <bool Plain>
void CReverbTank::processStereo(Network& n, float** in, float** out, int count)
{
    const float* x0 = in[0];
    const float* x1 = in[1];
    float* y0 = out[0];
    float* y1 = out[1];
    m_loShelf.process(x0, y0, count);
    m_hiShelf.process(y0, y0, count);
    m_loShelf2.process(x1, y1, count);
    m_hiShelf2.process(y1, y1, count);
    const float wet = m_fWet;
    const float dry = m_fDry;
    n.run<Plain>(
        count, [&](const Network::Stretch& st, int i, int j) __attribute__((always_inline)) {
            float a, b;
            // Reads both filtered samples before the lines below overwrite them with the result.
            // The dry part stays per channel, while the reverberation comes from both inputs.
            n.tick<Plain>(st, i, y0[j] * 0.5f + y1[j] * 0.5f, a, b);
            y0[j] = x0[j] * dry + wet * a;
            y1[j] = x1[j] * dry + wet * b;
        });
}
