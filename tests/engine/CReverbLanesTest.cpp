#include "engine/CReverbLanes.h"
#include "EngineTestSupport.h"
#include "engine/CReverbTank.h"

#include <cstdint>
#include <cstring>
#include <functional>
#include <gtest/gtest.h>
#include <limits>
#include <random>
#include <vector>

namespace
{

// The three tanks run by lanes (as the engine runs them, bringing the lanes along at every
// setter) against three plain tanks that run one by one: the front and surround tanks mono in,
// stereo out, the centre tank mono.
class LaneRig
{
public:
    explicit LaneRig(int rate)
        : m_homes{{rate, 1, 2}, {rate, 1, 2}, {rate, 1, 1}}, m_plain{{rate, 1, 2},
                                                                     {rate, 1, 2},
                                                                     {rate, 1, 1}}
    {
        set([](CReverbTank& t) { t.setWet(1.0f); });
        EXPECT_TRUE(m_lanes.pack(tanks()));
    }

    void set(const std::function<void(CReverbTank&)>& change)
    {
        m_lanes.commitIndices(tanks());
        for (int k = 0; k < 3; ++k)
        {
            change(m_homes[k]);
            change(m_plain[k]);
        }
        EXPECT_TRUE(m_lanes.follow(m_homes[0]));
    }

    // feed into the front and centre tanks, delayed into the surround tank; the frames from
    // offset on in pieces of `pieces` (repeated), with before(piece) ahead of each piece.
    void run(const std::vector<float>& feed, const std::vector<float>& delayed,
             const std::vector<int>& pieces, const std::function<void(int)>& before = {})
    {
        const int total = static_cast<int>(feed.size());
        for (auto& ch : m_lanesOut)
            ch.assign(total, 0.0f);
        for (auto& ch : m_plainOut)
            ch.assign(total, 0.0f);
        for (int done = 0, p = 0; done < total; ++p)
        {
            if (before)
                before(p);
            const int k = std::min(pieces[p % pieces.size()], total - done);
            float* f = const_cast<float*>(feed.data()) + done;
            float* d = const_cast<float*>(delayed.data()) + done;
            float* const outs[5] = {at(m_lanesOut[0], done), at(m_lanesOut[1], done),
                                    at(m_lanesOut[2], done), at(m_lanesOut[3], done),
                                    at(m_lanesOut[4], done)};
            m_lanes.process(f, d, outs, k);
            float* front[2] = {at(m_plainOut[0], done), at(m_plainOut[1], done)};
            float* surround[2] = {at(m_plainOut[2], done), at(m_plainOut[3], done)};
            float* centre[1] = {at(m_plainOut[4], done)};
            m_plain[0].process(&f, front, k);
            m_plain[1].process(&d, surround, k);
            m_plain[2].process(&f, centre, k);
            done += k;
        }
    }

    // Every output sample of the lanes equals the plain tanks' to the bit.
    void expectSameBits() const
    {
        for (int ch = 0; ch < 5; ++ch)
            for (std::size_t j = 0; j < m_plainOut[ch].size(); ++j)
            {
                uint32_t a, b;
                std::memcpy(&a, &m_lanesOut[ch][j], sizeof a);
                std::memcpy(&b, &m_plainOut[ch][j], sizeof b);
                ASSERT_EQ(a, b) << "output " << ch << " frame " << j << ": " << m_lanesOut[ch][j]
                                << " vs " << m_plainOut[ch][j];
            }
    }

    // The lanes hand their state back; the homes then go on as the plain tanks do.
    void unpackAndRunHomes(const std::vector<float>& feed)
    {
        m_lanes.unpack(tanks());
        const int n = static_cast<int>(feed.size());
        std::vector<float> a(n), b(n), c(n), d(n);
        float* f = const_cast<float*>(feed.data());
        for (CReverbTank* set : {m_homes, m_plain})
        {
            float* stereo[2] = {a.data(), b.data()};
            float* mono[1] = {c.data()};
            set[0].process(&f, stereo, n);
            set[2].process(&f, mono, n);
            std::vector<float> got = a;
            got.insert(got.end(), b.begin(), b.end());
            got.insert(got.end(), c.begin(), c.end());
            if (set == m_homes)
                d = got;
            else
                EXPECT_EQ(d, got);
        }
    }

private:
    static float* at(std::vector<float>& v, int offset) { return v.data() + offset; }
    CReverbTank* const (&tanks())[3]
    {
        m_ptrs[0] = &m_homes[0];
        m_ptrs[1] = &m_homes[1];
        m_ptrs[2] = &m_homes[2];
        return m_ptrs;
    }

    CReverbTank m_homes[3];
    CReverbTank m_plain[3];
    CReverbTank* m_ptrs[3] = {};
    CReverbLanes m_lanes;
    std::vector<float> m_lanesOut[5];
    std::vector<float> m_plainOut[5];
};

std::vector<float> noise(int count, unsigned seed)
{
    std::mt19937 rng(seed);
    std::uniform_real_distribution<float> dist(-0.5f, 0.5f);
    std::vector<float> v(count);
    for (float& s : v)
        s = dist(rng);
    return v;
}

// A program's values as the engine hands them to its tanks.
struct Room
{
    float preDelay, timePosition, size, density, loDamp, hiDamp;
};

void setRoom(LaneRig& rig, const Room& r)
{
    rig.set([&](CReverbTank& t) { t.setPreDelay(r.preDelay); });
    rig.set([&](CReverbTank& t) { t.setTime(1.0f - r.timePosition); });
    rig.set([&](CReverbTank& t) { t.setSize(sizeInput(r.size)); });
    rig.set([&](CReverbTank& t) { t.setHiDamp(r.hiDamp); });
    rig.set([&](CReverbTank& t) { t.setLoDamp(r.loDamp); });
    rig.set([&](CReverbTank& t) { t.setDensity(r.density * 0.01f); });
}

// The factory programs' values.
const Room kPrograms[] = {
    {0.0f, 0.0f, 29.5f, 71.5f, 0.0f, 0.0f},        {0.0f, 0.194f, 29.5f, 100.0f, 12.0f, -20.2f},
    {0.0f, 0.0f, 51.1f, 67.4f, 0.0f, 0.0f},        {0.0f, 0.153f, 51.1f, 100.0f, 12.0f, -15.6f},
    {0.0f, 0.0f, 100.0f, 100.0f, 0.0f, 0.0f},      {0.0f, 0.199f, 100.0f, 71.9f, 12.0f, -18.2f},
    {226.3f, 0.407f, 100.0f, 100.0f, 3.1f, -2.1f}, {104.1f, 0.363f, 68.1f, 32.1f, -10.0f, -7.7f},
    {0.0f, 0.411f, 19.3f, 37.0f, -18.0f, -8.5f},   {0.0f, 0.255f, 15.9f, 72.3f, 0.0f, -13.2f},
};

class LanesPrograms : public ::testing::TestWithParam<int>
{
};

// Each program set from the construction values, so the first samples run its crossfades.
TEST_P(LanesPrograms, EqualThePlainTanksBitForBit)
{
    LaneRig rig(48000);
    setRoom(rig, kPrograms[GetParam()]);
    rig.run(noise(20000, 1), noise(20000, 2), {512});
    rig.expectSameBits();
}

INSTANTIATE_TEST_SUITE_P(Factory, LanesPrograms, ::testing::Range(0, 10));

struct SplitCase
{
    int rate;
    std::vector<int> pieces;
};

class LanesSplits : public ::testing::TestWithParam<SplitCase>
{
};

// A size change and pre-delay changes while earlier crossfades still run, in pieces that cut
// through the stretches of unwrapped storage at every place.
TEST_P(LanesSplits, WithChangesMidStreamEqualThePlainTanks)
{
    const SplitCase c = GetParam();
    LaneRig rig(c.rate);
    setRoom(rig, kPrograms[7]);
    int piece = 0;
    rig.run(noise(45000, 3), noise(45000, 4), c.pieces,
            [&](int p)
            {
                piece = p;
                if (p == 3)
                    rig.set([](CReverbTank& t) { t.setSize(sizeInput(35.0f)); });
                if (p == 5)
                    rig.set([](CReverbTank& t) { t.setPreDelay(3.0f); });
                if (p == 6)
                    rig.set([](CReverbTank& t) { t.setSize(sizeInput(90.0f)); });
                if (p == 9)
                    rig.set([](CReverbTank& t) { t.setPreDelay(150.0f); });
            });
    ASSERT_GT(piece, 9);
    rig.expectSameBits();
}

INSTANTIATE_TEST_SUITE_P(Pieces, LanesSplits,
                         ::testing::Values(SplitCase{44100, {1}}, SplitCase{44100, {3}},
                                           SplitCase{96000, {64}}, SplitCase{96000, {4097}},
                                           SplitCase{48000, {700, 1, 3, 64, 4097, 13}}));

TEST(Lanes, AutomationOfEveryCheapSetterEveryBlockEqualsThePlainTanks)
{
    LaneRig rig(44100);
    setRoom(rig, kPrograms[2]);
    rig.run(noise(25000, 5), noise(25000, 6), {64, 1, 200},
            [&](int p)
            {
                const float f = static_cast<float>(p % 17) / 16.0f;
                rig.set([f](CReverbTank& t) { t.setDensity(f); });
                rig.set([f](CReverbTank& t) { t.setTime(1.0f - f); });
                rig.set([f](CReverbTank& t) { t.setLoDamp(f * 24.0f - 12.0f); });
                rig.set([f](CReverbTank& t) { t.setHiDamp(-24.0f * f); });
            });
    rig.expectSameBits();
}

// The engine never feeds them, but the lanes must not differ even there: each lane computes
// what its tank computes, not-a-numbers and subnormal numbers included.
TEST(Lanes, NonFiniteAndSubnormalFeedsGiveTheSameBits)
{
    LaneRig rig(44100);
    setRoom(rig, kPrograms[6]);
    std::vector<float> feed = noise(12000, 7), delayed = noise(12000, 8);
    feed[100] = std::numeric_limits<float>::quiet_NaN();
    delayed[200] = std::numeric_limits<float>::infinity();
    feed[300] = -std::numeric_limits<float>::infinity();
    for (int j = 400; j < 500; ++j)
        feed[j] = delayed[j] = std::numeric_limits<float>::denorm_min() * static_cast<float>(j);
    rig.run(feed, delayed, {512, 7});
    rig.expectSameBits();
}

TEST(Lanes, UnpackHandsTheTanksTheirStateBack)
{
    LaneRig rig(48000);
    setRoom(rig, kPrograms[4]);
    rig.run(noise(9000, 9), noise(9000, 10), {300});
    rig.expectSameBits();
    rig.unpackAndRunHomes(noise(3000, 11));
}

} // namespace
