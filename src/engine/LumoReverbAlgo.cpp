#include "engine/LumoReverbAlgo.h"

#include "dsp/FloatLanes.h"
#include "dsp/SampleCopy.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace
{

constexpr float kMaxShelfGain = 47.0f; // dB

// A feed beyond this magnitude comes only from non-finite or absurd input; it would drive the
// tanks into overflow, after which they never recover.
constexpr float kFeedLimit = 1e20f;

// The longest pre-delay the lines hold without growing: the top of the PreDelay parameter.
constexpr float kReservedPreDelay = 250.0f; // ms

// The surround reverb starts later than the front by a delay in ms that grows with Size.
constexpr float kSizeToDelayPoints[][2] = {
    {20.0f, 1.0f}, {50.0f, 1.5f}, {70.0f, 7.5f}, {100.0f, 30.0f}};

// The feed of sample j summed again with non-finite inputs counted as 0, within the limit.
[[gnu::noinline]] float sanitizedFeed(const float* const* x, int n, float scale, int j)
{
    float sum = 0.0f;
    for (int k = 0; k < n; ++k)
        sum += std::isfinite(x[k][j]) ? x[k][j] : 0.0f;
    return std::clamp(sum * scale, -kFeedLimit, kFeedLimit);
}

// feed = (x[0] + x[1] + ... + x[N-1]) scale, summed in that order, four frames at a time in
// lanes that compute what the plain sum computes. A feed that is not finite or beyond the limit
// is made again without the non-finite inputs, so that the tanks are never poisoned.
template <int N> void downmix(const float* const* x, float scale, float* feed, int count)
{
    auto plain = [x, scale, feed](int j)
    {
        float sum = x[0][j];
        for (int k = 1; k < N; ++k)
            sum += x[k][j];
        const float f = sum * scale;
        feed[j] = std::fabs(f) <= kFeedLimit ? f : sanitizedFeed(x, N, scale, j);
    };
    int j = 0;
    for (; j + FloatLanes::kLanes <= count; j += FloatLanes::kLanes)
    {
        FloatLanes sum = FloatLanes::load(x[0] + j);
        for (int k = 1; k < N; ++k)
            sum = sum + FloatLanes::load(x[k] + j);
        const FloatLanes f = sum * scale;
        if (allWithin(f, kFeedLimit))
            f.store(feed + j);
        else
            for (int i = j; i < j + FloatLanes::kLanes; ++i)
                plain(i);
    }
    for (; j < count; ++j)
        plain(j);
}

// Clamps a setter's input; false for a value that is not finite, which the setter ignores.
bool bounded(float& v, float lo, float hi)
{
    if (!std::isfinite(v))
        return false;
    v = std::clamp(v, lo, hi);
    return true;
}

// The tanks' size setting for Size in percent.
float tankSize(float percent)
{
    return (percent + 10.0f) * 0.008181f;
}

} // namespace

LumoReverbAlgo::LumoReverbAlgo(int numIn, float sampleRate, int numOut, int blockSize)
    : CAlgoBasis(numIn, sampleRate, numOut, blockSize), standardLib::CLimitSamples<float>(
                                                            numIn, blockSize,
                                                            numOut == 0 ? numIn : numOut),
      m_mixSmoother(0.01f), m_front(static_cast<int>(sampleRate), 1, 2),
      m_surround(static_cast<int>(sampleRate), 1, 2), m_centre(static_cast<int>(sampleRate), 1, 1),
      m_pFeed(std::make_unique<float[]>(static_cast<std::size_t>(blockSize))),
      m_pDelayedFeed(std::make_unique<float[]>(static_cast<std::size_t>(blockSize))),
      m_surroundDelay(1, 0, blockSize), m_bSurroundDelayValid(m_surroundDelay.isValid()),
      m_sizeToDelay(kSizeToDelayPoints, 4), m_nExcluded(0), m_mixedChannels{}, m_bTankWrites{},
      m_bFrontRuns(false), m_bSurroundRuns(false), m_bCentreRuns(false), m_bAllTanksRun(false),
      m_fDownmixScale(1.0f / static_cast<float>(numIn - 1)),
      m_fMixScale(static_cast<float>(numIn - 1))
{
    // Every length that Size and PreDelay ask for grows within storage set aside here, so that
    // no setter allocates; lengths grow with both, so those at the top are the longest.
    for (CReverbTank* t : {&m_front, &m_surround, &m_centre})
    {
        t->setWet(1.0f);
        t->reserve(tankSize(100.0f), kReservedPreDelay);
    }
    m_lanes.follow(m_front);
    m_surroundDelay.reserve(surroundDelay(100.0f));
    m_bSurroundDelayValid = m_surroundDelay.isValid();
    const int none[kNumSlots] = {-1, -1, -1, -1, -1, -1};
    setRouting(none);
}

LumoReverbAlgo::~LumoReverbAlgo() = default;

void LumoReverbAlgo::resume()
{
    CAlgoBasis::resume();
    silenceTails();
}

void LumoReverbAlgo::suspend()
{
    CAlgoBasis::suspend();
    silenceTails();
}

void LumoReverbAlgo::silenceTails()
{
    changeTanks([](CReverbTank& t) { t.reset(); });
    m_lanes.clear();
    m_surroundDelay.clear();
}

template <typename Change> void LumoReverbAlgo::changeTanks(Change&& change)
{
    CReverbTank* const tanks[] = {&m_front, &m_surround, &m_centre};
    if (m_bLanes)
        m_lanes.commitIndices(tanks);
    for (CReverbTank* t : tanks)
        change(*t);
    // The lanes follow the tanks' new settings even while they wait, so that they are ready.
    if (!m_lanes.follow(m_front) && m_bLanes)
    {
        m_lanes.unpack(tanks);
        m_bLanes = false;
    }
}

void LumoReverbAlgo::processBlock(float** in, float** out, int count)
{
    standardLib::CLimitSamples<float>::process(in, out, count);
}

void LumoReverbAlgo::setRouting(const int* roleMap)
{
    const int numIn = CAlgoBasis::m_nNumIn;
    std::array<bool, kNumSlots> carriesRole{};
    for (int k = 0; k < kNumSlots; ++k)
    {
        const int ch = roleMap != nullptr && k < numIn ? roleMap[k] : -1;
        m_roleMap[k] = ch >= 0 && ch < numIn ? ch : -1;
        if (m_roleMap[k] >= 0)
            carriesRole[m_roleMap[k]] = true;
    }

    // The channel left out of feed and mix: the LFE, else the last channel without a role,
    // else the last channel.
    m_nExcluded = numIn - 1;
    if (m_roleMap[kSlotLfe] >= 0)
        m_nExcluded = m_roleMap[kSlotLfe];
    else
        for (int ch = numIn - 1; ch >= 0; --ch)
            if (!carriesRole[ch])
            {
                m_nExcluded = ch;
                break;
            }
    int n = 0;
    for (int ch = 0; ch < numIn; ++ch)
        if (ch != m_nExcluded)
            m_mixedChannels[n++] = ch;

    m_bFrontRuns = m_roleMap[kSlotL] >= 0 && m_roleMap[kSlotR] >= 0;
    m_bSurroundRuns = m_roleMap[kSlotLs] >= 0 && m_roleMap[kSlotRs] >= 0;
    m_bCentreRuns = m_roleMap[kSlotC] >= 0;
    m_bTankWrites.fill(false);
    const auto writes = [this](bool runs, int slot)
    {
        if (runs)
            m_bTankWrites[m_roleMap[slot]] = true;
    };
    writes(m_bFrontRuns, kSlotL);
    writes(m_bFrontRuns, kSlotR);
    writes(m_bSurroundRuns, kSlotLs);
    writes(m_bSurroundRuns, kSlotRs);
    writes(m_bCentreRuns, kSlotC);
    m_bTankWrites[m_nExcluded] = false;
    // The mixed channels that a tank writes first, then the others; the order within each
    // group matters only while the mix ramps, and then the channel order is taken.
    m_nNumWet = 0;
    for (int k = 0; k < n; ++k)
        if (m_bTankWrites[m_mixedChannels[k]])
            m_mixedWetFirst[m_nNumWet++] = m_mixedChannels[k];
    for (int k = 0, d = m_nNumWet; k < n; ++k)
        if (!m_bTankWrites[m_mixedChannels[k]])
            m_mixedWetFirst[d++] = m_mixedChannels[k];
    // A slot without a channel has no running tank; its pointer is never written through.
    for (int r = 0; r < kSlotLfe; ++r)
        m_tankChannels[r] = std::max(m_roleMap[r], 0);

    // A tank outside the routing keeps its state untouched: the lanes hand the states back.
    m_bAllTanksRun = m_bFrontRuns && m_bSurroundRuns && m_bCentreRuns;
    if (m_bLanes && !m_bAllTanksRun)
    {
        CReverbTank* const tanks[] = {&m_front, &m_surround, &m_centre};
        m_lanes.unpack(tanks);
        m_bLanes = false;
    }
}

void LumoReverbAlgo::processChunk(float** in, float** out, int count)
{
    const int numMixed = CAlgoBasis::m_nNumIn - 1;
    float* feed = m_pFeed.get();

    // Down-mix: the mixed channels summed in channel order, times 1 / (numIn - 1).
    const float* mixed[kNumSlots - 1];
    for (int k = 0; k < numMixed; ++k)
        mixed[k] = in[m_mixedChannels[k]];
    switch (numMixed)
    {
    case 1:
        downmix<1>(mixed, m_fDownmixScale, feed, count);
        break;
    case 2:
        downmix<2>(mixed, m_fDownmixScale, feed, count);
        break;
    case 3:
        downmix<3>(mixed, m_fDownmixScale, feed, count);
        break;
    case 4:
        downmix<4>(mixed, m_fDownmixScale, feed, count);
        break;
    default:
        downmix<5>(mixed, m_fDownmixScale, feed, count);
        break;
    }

    // The tanks write the role slots L, R, Ls, Rs and C.
    float* routedOut[kSlotLfe];
    for (int r = 0; r < kSlotLfe; ++r)
        routedOut[r] = out[m_tankChannels[r]];
    processTanks(feed, routedOut, count);

    // Mix: every channel but the excluded one, in channel order, takes count smoother steps.
    // A steady smoother stays steady, so the mix gain is then one value for the whole chunk.
    if (mixIsSteady())
    {
        const float s = m_mixSmoother.getCurrent();
        for (int k = 0; k < m_nNumWet; ++k)
            mixSteady(s, in[m_mixedWetFirst[k]], out[m_mixedWetFirst[k]], count);
        for (int k = m_nNumWet; k < numMixed; ++k)
            standardLib::copySamples(out[m_mixedWetFirst[k]], in[m_mixedWetFirst[k]], count);
    }
    else
        for (int k = 0; k < numMixed; ++k)
        {
            const int ch = m_mixedChannels[k];
            if (m_bTankWrites[ch])
                mixWetChannel(in[ch], out[ch], count);
            else
                copyDryChannel(in[ch], out[ch], count);
        }
    standardLib::copySamples(out[m_nExcluded], in[m_nExcluded], count);
}

// The tanks write the channels of their roles: front and centre from the feed, the surround
// tank from the feed delayed by the surround pre-delay. With all three routed they run in
// lanes.
void LumoReverbAlgo::processTanks(float* feed, float** routedOut, int count)
{
    float* feedIn[1] = {feed};
    if (m_bAllTanksRun && (m_bLanes || enterLanes()))
    {
        float* delayed[1] = {m_pDelayedFeed.get()};
        // A delay that lost its buffers does not process: the feed then goes on undelayed.
        if (m_bSurroundDelayValid)
            m_surroundDelay.process(feedIn, 0, delayed, 0, count);
        else
            standardLib::copySamples(delayed[0], feed, count);
        // The lanes' outputs are the role slots L, R, Ls, Rs, C.
        static_assert(kSlotL == 0 && kSlotR == 1 && kSlotLs == 2 && kSlotRs == 3 && kSlotC == 4);
        m_lanes.process(feed, delayed[0], routedOut, count);
        return;
    }
    if (m_bFrontRuns)
        m_front.process(feedIn, &routedOut[kSlotL], count);
    if (m_bCentreRuns)
        m_centre.process(feedIn, &routedOut[kSlotC], count);
    if (m_bSurroundRuns)
    {
        m_surroundDelay.process(feedIn, 0, feedIn, 0, count);
        m_surround.process(feedIn, &routedOut[kSlotLs], count);
    }
}

bool LumoReverbAlgo::enterLanes()
{
    CReverbTank* const tanks[] = {&m_front, &m_surround, &m_centre};
    m_bLanes = m_lanes.pack(tanks);
    return m_bLanes;
}

bool LumoReverbAlgo::mixIsSteady() const
{
    // Past the end of its ramp the smoother's next() keeps the value as it is.
    return m_mixSmoother.getStepIndex() >= m_mixSmoother.getSteps();
}

// The tank output holds feed + reverberation; 0.16666 is the historic constant, not 1/6.
inline void LumoReverbAlgo::mixSteady(float s, const float* in, float* out, int count) const
{
    const float scale = m_fMixScale;
    int j = 0;
    for (; j + FloatLanes::kLanes <= count; j += FloatLanes::kLanes)
        (FloatLanes(s) * FloatLanes::load(out + j) * scale * 0.16666f + FloatLanes::load(in + j))
            .store(out + j);
    for (; j < count; ++j)
        out[j] = s * out[j] * scale * 0.16666f + in[j];
}

void LumoReverbAlgo::mixWetChannel(const float* in, float* out, int count)
{
    if (mixIsSteady())
    {
        mixSteady(m_mixSmoother.getCurrent(), in, out, count);
        return;
    }
    const float scale = m_fMixScale;
    for (int j = 0; j < count; ++j)
    {
        const float s = m_mixSmoother.next();
        out[j] = s * out[j] * scale * 0.16666f + in[j];
    }
}

void LumoReverbAlgo::copyDryChannel(const float* in, float* out, int count)
{
    standardLib::copySamples(out, in, count);
    if (mixIsSteady())
        return;
    for (int j = 0; j < count; ++j)
        m_mixSmoother.next();
}

void LumoReverbAlgo::setPreDelay(float ms)
{
    if (!bounded(ms, 0.0f, 10000.0f))
        return;
    changeTanks([ms](CReverbTank& t) { t.setPreDelay(ms); });
}

void LumoReverbAlgo::setTime(float position)
{
    if (!bounded(position, 0.0f, 1.0f))
        return;
    // The tank's time setting is the complement of the position: Time is an absorption.
    changeTanks([position](CReverbTank& t) { t.setTime(1.0f - position); });
}

void LumoReverbAlgo::setSize(float percent)
{
    if (!bounded(percent, 0.0f, 100.0f))
        return;
    const float size = tankSize(percent);
    changeTanks([size](CReverbTank& t) { t.setSize(size); });
    // Always re-sized, even to the same length: the surround pre-delay restarts from silence.
    m_surroundDelay.setDelay(surroundDelay(percent));
    m_bSurroundDelayValid = m_surroundDelay.isValid();
}

int LumoReverbAlgo::surroundDelay(float percent)
{
    const float ms = m_sizeToDelay.interpolate(percent * 0.8f + 4.0f);
    return static_cast<int>(ms * CAlgoBasis::m_fSampleRate * 0.001f);
}

void LumoReverbAlgo::setDensity(float percent)
{
    if (!bounded(percent, 0.0f, 100.0f))
        return;
    changeTanks([percent](CReverbTank& t) { t.setDensity(percent * 0.01f); });
}

void LumoReverbAlgo::setLoDamp(float dB)
{
    if (!bounded(dB, -kMaxShelfGain, kMaxShelfGain))
        return;
    changeTanks([dB](CReverbTank& t) { t.setLoDamp(dB); });
}

void LumoReverbAlgo::setHiDamp(float dB)
{
    if (!bounded(dB, -kMaxShelfGain, kMaxShelfGain))
        return;
    changeTanks([dB](CReverbTank& t) { t.setHiDamp(dB); });
}

void LumoReverbAlgo::setMix(float percent)
{
    if (!bounded(percent, 0.0f, 100.0f))
        return;
    m_mixSmoother.setTarget(percent * 0.01f);
}
