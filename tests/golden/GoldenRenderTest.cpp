#include "plugin/LumoReverbPlugIn.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <gtest/gtest.h>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

// The factory programs rendered through the plug-in object in the standard 5.1 arrangement:
// each program's impulse response (a unit impulse on L) and a seeded-noise rendering (noise on
// all six channels, then silence), at 44.1 and 48 kHz. A rendering is pinned by a hash of its
// samples and by features per channel that say what changed when the hash does.
//
// LUMO_GOLDEN_PRINT=1 in the environment prints fresh values in the form of GoldenValues.h.
// Builds without LUMO_GOLDEN_EXACT (another compiler, C library or processor) skip the hash and
// compare the features within kRelTolerance.

namespace
{

constexpr int kChannels = 6;
constexpr int kWindows = 3;

// Per channel: first non-zero frame (-1: none), peak magnitude, RMS, and the energy (sum of
// squares) of the early (first 50 ms), middle (to 500 ms) and late windows.
struct ChannelFeatures
{
    int first;
    double peak;
    double rms;
    double energy[kWindows];
};

struct Golden
{
    const char* name;
    uint64_t hash;
    ChannelFeatures ch[kChannels];
};

#include "GoldenValues.h"

constexpr double kRelTolerance = 1e-4;
constexpr double kAbsTolerance = 1e-10;

struct Render
{
    std::string name;
    int program;
    int rate;
    bool noise;
};

// A fixed generator of its own, so that every standard library gives the same noise.
class Noise
{
public:
    explicit Noise(uint32_t seed) : m_state(seed) {}
    float next()
    {
        m_state = m_state * 1664525u + 1013904223u;
        return static_cast<float>(static_cast<int32_t>(m_state >> 8) - (1 << 23)) /
               static_cast<float>(1 << 24); // -0.5 .. 0.5
    }

private:
    uint32_t m_state;
};

vst2::intptr quietHost(vst2::AEffect*, vst2::int32 opcode, vst2::int32, vst2::intptr, void*, float)
{
    return opcode == vst2::audioMasterVersion ? vst2::kVstVersion : 0;
}

// Impulse: 2 s in blocks of 512. Noise: 0.5 s of noise then 1 s of silence, in irregular
// blocks that include single frames.
std::vector<std::vector<float>> render(const Render& r)
{
    auto p = std::make_unique<LumoReverbPlugIn>(&quietHost);
    p->initialize();
    p->setSampleRate(static_cast<float>(r.rate));
    p->setBlockSize(512);
    p->setProgram(r.program);
    p->resume();

    const int frames = r.noise ? r.rate * 3 / 2 : r.rate * 2;
    std::vector<std::vector<float>> in(kChannels, std::vector<float>(frames, 0.0f));
    std::vector<std::vector<float>> out(kChannels, std::vector<float>(frames, 0.0f));
    if (r.noise)
    {
        Noise n(static_cast<uint32_t>(r.program * 1000 + r.rate));
        for (int j = 0; j < r.rate / 2; ++j)
            for (int ch = 0; ch < kChannels; ++ch)
                in[ch][j] = n.next();
    }
    else
        in[0][0] = 1.0f;

    const int impulseBlocks[] = {512};
    const int noiseBlocks[] = {512, 7, 300, 64, 1, 129};
    const int* blocks = r.noise ? noiseBlocks : impulseBlocks;
    const int numBlocks = r.noise ? 6 : 1;
    float* inPtrs[kChannels];
    float* outPtrs[kChannels];
    for (int off = 0, b = 0; off < frames; ++b)
    {
        const int k = std::min(blocks[b % numBlocks], frames - off);
        for (int ch = 0; ch < kChannels; ++ch)
        {
            inPtrs[ch] = in[ch].data() + off;
            outPtrs[ch] = out[ch].data() + off;
        }
        p->processReplacing(inPtrs, outPtrs, k);
        off += k;
    }
    return out;
}

// FNV-1a over the bit patterns of the samples, channel after channel.
uint64_t hashOf(const std::vector<std::vector<float>>& y)
{
    uint64_t h = 14695981039346656037ull;
    for (const std::vector<float>& ch : y)
        for (float s : ch)
        {
            uint32_t bits;
            std::memcpy(&bits, &s, sizeof bits);
            for (int k = 0; k < 4; ++k)
            {
                h ^= (bits >> (8 * k)) & 0xFFu;
                h *= 1099511628211ull;
            }
        }
    return h;
}

ChannelFeatures featuresOf(const std::vector<float>& y, int rate)
{
    ChannelFeatures f = {-1, 0.0, 0.0, {0.0, 0.0, 0.0}};
    const int ends[kWindows] = {rate / 20, rate / 2, static_cast<int>(y.size())};
    double sum = 0.0;
    for (int j = 0, w = 0; j < static_cast<int>(y.size()); ++j)
    {
        const double s = y[j];
        if (f.first < 0 && s != 0.0)
            f.first = j;
        f.peak = std::max(f.peak, std::fabs(s));
        while (j >= ends[w])
            ++w;
        f.energy[w] += s * s;
        sum += s * s;
    }
    f.rms = std::sqrt(sum / static_cast<double>(y.size()));
    return f;
}

bool near(double golden, double value)
{
    return std::fabs(golden - value) <=
           kRelTolerance * std::max(std::fabs(golden), std::fabs(value)) + kAbsTolerance;
}

std::vector<Render> renders()
{
    std::vector<Render> list;
    for (int rate : {44100, 48000})
        for (bool noise : {false, true})
            for (int p = 0; p < LumoReverbPlugIn::kNumPrograms; ++p)
                list.push_back({std::string(noise ? "Noise" : "Impulse") + "Program" +
                                    std::to_string(p + 1) + "At" + std::to_string(rate),
                                p, rate, noise});
    return list;
}

void print(const std::string& name, uint64_t hash, const std::vector<ChannelFeatures>& ch)
{
    std::printf("    {\"%s\", 0x%016llxull, {\n", name.c_str(),
                static_cast<unsigned long long>(hash));
    for (const ChannelFeatures& f : ch)
        std::printf("        {%d, %.9g, %.9g, {%.9g, %.9g, %.9g}},\n", f.first, f.peak, f.rms,
                    f.energy[0], f.energy[1], f.energy[2]);
    std::printf("    }},\n");
}

class GoldenRender : public ::testing::TestWithParam<Render>
{
};

TEST_P(GoldenRender, MatchesItsGolden)
{
    const Render& r = GetParam();
    const std::vector<std::vector<float>> y = render(r);
    const uint64_t hash = hashOf(y);
    std::vector<ChannelFeatures> features;
    for (const std::vector<float>& ch : y)
        features.push_back(featuresOf(ch, r.rate));
    const char* printing = std::getenv("LUMO_GOLDEN_PRINT");
    if (printing != nullptr && printing[0] == '1')
    {
        print(r.name, hash, features);
        return;
    }

    const Golden* g = std::find_if(std::begin(kGoldens), std::end(kGoldens),
                                   [&](const Golden& x) { return r.name == x.name; });
    ASSERT_NE(g, std::end(kGoldens)) << "no golden for " << r.name;
    for (int ch = 0; ch < kChannels; ++ch)
    {
        const ChannelFeatures& e = g->ch[ch];
        const ChannelFeatures& a = features[ch];
        EXPECT_EQ(a.first, e.first) << "channel " << ch << ": first non-zero frame";
        EXPECT_TRUE(near(e.peak, a.peak)) << "channel " << ch << ": peak " << a.peak;
        EXPECT_TRUE(near(e.rms, a.rms)) << "channel " << ch << ": RMS " << a.rms;
        for (int w = 0; w < kWindows; ++w)
            EXPECT_TRUE(near(e.energy[w], a.energy[w]))
                << "channel " << ch << ": energy of window " << w << " " << a.energy[w];
    }
#ifdef LUMO_GOLDEN_EXACT
    EXPECT_EQ(hash, g->hash) << "the samples differ from the golden rendering";
#endif
}

INSTANTIATE_TEST_SUITE_P(FactoryPrograms, GoldenRender, ::testing::ValuesIn(renders()),
                         [](const ::testing::TestParamInfo<Render>& info)
                         { return info.param.name; });

} // namespace
