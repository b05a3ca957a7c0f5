// The bundle's plug-ins render what the VST 2 module renders: seeded noise through every
// factory program, sample for sample, in blocks, in irregular splits and in place.

#include "Lv2Host.h"
#include "PluginHost.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

namespace
{

constexpr int kChannels = 6;
constexpr int kEngineBlock = 8192; // the LV2 engine's block: the VST 2 module is set to it

using Signal = std::vector<std::vector<float>>;

// Half a second of noise on every channel, then a second of silence for the tail.
Signal noise(int channels, double rate, unsigned seed)
{
    const int frames = static_cast<int>(1.5 * rate), loud = static_cast<int>(0.5 * rate);
    std::mt19937 random(seed);
    std::uniform_real_distribution<float> uniform(-0.5f, 0.5f);
    Signal s(channels, std::vector<float>(frames, 0.0f));
    for (auto& c : s)
        std::generate_n(c.begin(), loud, [&] { return uniform(random); });
    return s;
}

// The block lengths that cover frames, cycling through pattern.
std::vector<int> blocks(const std::vector<int>& pattern, int frames)
{
    std::vector<int> out;
    for (std::size_t k = 0; frames > 0; ++k)
    {
        const int n = std::min(pattern[k % pattern.size()], frames);
        out.push_back(n);
        frames -= n;
    }
    return out;
}

// The VST 2 module as a fresh LV2 instance stands: the description's defaults, typed in, the
// engine made at resume; then the program, then the blocks. A stereo input plays on L and R
// with a stereo arrangement, the other channels silent.
Signal renderVst(const Signal& in, int program, double rate, const std::vector<int>& sizes,
                 const std::vector<float>& defaults)
{
    std::string error;
    auto host = PluginHost::load(LUMO_MODULE_PATH, error);
    EXPECT_TRUE(host) << error;
    if (!host)
        return {};
    // The defaults go into another program's live values: loading a program first stores the
    // current one's.
    host->dispatch(vst2::effSetProgram, 0, (program + 1) % 10);
    for (int i = 0; i < static_cast<int>(defaults.size()); ++i)
    {
        char text[32];
        std::snprintf(text, sizeof text, "%.9g", defaults[i]);
        host->dispatch(vst2::effString2Parameter, i, 0, text);
    }
    const int channels = static_cast<int>(in.size());
    vst2::VstSpeakerArrangement stereo = speakerArrangement(2);
    if (channels == 2)
        host->dispatch(vst2::effSetSpeakerArrangement, 0, reinterpret_cast<vst2::intptr>(&stereo),
                       &stereo);
    host->start(static_cast<float>(rate), kEngineBlock);
    host->dispatch(vst2::effSetProgram, 0, program);

    Signal inBuf(kChannels, std::vector<float>(kEngineBlock)), outBuf = inBuf;
    std::vector<float*> inPtrs, outPtrs;
    for (int ch = 0; ch < kChannels; ++ch)
    {
        inPtrs.push_back(inBuf[ch].data());
        outPtrs.push_back(outBuf[ch].data());
    }
    Signal out(channels, std::vector<float>(in[0].size()));
    int offset = 0;
    for (int n : sizes)
    {
        for (int ch = 0; ch < kChannels; ++ch)
            for (int j = 0; j < n; ++j)
                inBuf[ch][j] = ch < channels ? in[ch][offset + j] : 0.0f;
        host->processReplacing(inPtrs.data(), outPtrs.data(), n);
        for (int ch = 0; ch < channels; ++ch)
            std::copy_n(outBuf[ch].begin(), n, out[ch].begin() + offset);
        offset += n;
    }
    return out;
}

// The LV2 plug-in with the program's preset; a zero-length run before every block.
Signal renderLv2(Lv2World& world, const char* uri, const Signal& in, int program, double rate,
                 const std::vector<int>& sizes, bool inPlace)
{
    auto instance = Lv2Instance::create(world, world.plugin(uri), rate);
    EXPECT_TRUE(instance);
    if (!instance)
        return {};
    const std::string preset = std::string(uri) + ":preset:" + std::to_string(program + 1);
    EXPECT_TRUE(instance->applyPreset(world.uri(preset)));
    instance->connectAudio(kEngineBlock, inPlace);
    instance->activate();
    const int channels = instance->numChannels();
    Signal out(channels, std::vector<float>(in[0].size()));
    int offset = 0;
    for (int n : sizes)
    {
        for (int ch = 0; ch < channels; ++ch)
            std::copy_n(in[ch].begin() + offset, n, instance->input(ch).begin());
        instance->run(0);
        instance->run(static_cast<uint32_t>(n));
        for (int ch = 0; ch < channels; ++ch)
            std::copy_n(instance->output(ch), n, out[ch].begin() + offset);
        offset += n;
    }
    return out;
}

std::vector<float> portDefaults(Lv2World& world, const char* uri)
{
    const LilvPlugin* plugin = world.plugin(uri);
    std::vector<float> defaults(lilv_plugin_get_num_ports(plugin));
    lilv_plugin_get_port_ranges_float(plugin, nullptr, nullptr, defaults.data());
    defaults.resize(7);
    return defaults;
}

// The first sample where the renderings differ, as text; empty when they are equal.
std::string firstDifference(const Signal& lv2, const Signal& vst)
{
    if (lv2.size() != vst.size())
        return "channel counts differ";
    for (std::size_t ch = 0; ch < lv2.size(); ++ch)
        for (std::size_t j = 0; j < lv2[ch].size(); ++j)
            if (lv2[ch][j] != vst[ch][j])
                return "channel " + std::to_string(ch) + ", sample " + std::to_string(j) +
                       ": LV2 " + std::to_string(lv2[ch][j]) + ", VST 2 " +
                       std::to_string(vst[ch][j]);
    return "";
}

struct Case
{
    const char* uri;
    int channels;
    int program;
    double rate;
};

std::string caseName(const ::testing::TestParamInfo<Case>& info)
{
    return std::string(info.param.channels == 6 ? "Surround" : "Stereo") + "Program" +
           std::to_string(info.param.program + 1) + "At" +
           std::to_string(static_cast<int>(info.param.rate));
}

std::vector<Case> cases()
{
    std::vector<Case> all;
    for (int p = 0; p < 10; ++p)
    {
        all.push_back({"urn:lumoreverb:surround", 6, p, 48000.0});
        all.push_back({"urn:lumoreverb:stereo", 2, p, 48000.0});
    }
    // Other rates scale every delay: the church program has the longest pre-delay.
    for (double rate : {44100.0, 96000.0})
    {
        all.push_back({"urn:lumoreverb:surround", 6, 6, rate});
        all.push_back({"urn:lumoreverb:stereo", 2, 6, rate});
    }
    return all;
}

class Lv2Render : public ::testing::TestWithParam<Case>
{
protected:
    Lv2World world;
};

TEST_P(Lv2Render, EqualsTheVst2ModuleSampleForSample)
{
    const Case c = GetParam();
    const Signal in = noise(c.channels, c.rate, 1234u + static_cast<unsigned>(c.program));
    const int frames = static_cast<int>(in[0].size());
    const std::vector<float> defaults = portDefaults(world, c.uri);
    struct Mode
    {
        const char* name;
        std::vector<int> pattern;
        bool inPlace;
    };
    const Mode modes[] = {
        {"blocks of 512", {512}, false},
        {"irregular splits", {1, 7, 300, kEngineBlock, 4096, 33, 1000}, false},
        {"in place", {1000, 64, kEngineBlock}, true},
    };
    for (const Mode& m : modes)
    {
        SCOPED_TRACE(m.name);
        const std::vector<int> sizes = blocks(m.pattern, frames);
        const Signal vst = renderVst(in, c.program, c.rate, sizes, defaults);
        const Signal lv2 = renderLv2(world, c.uri, in, c.program, c.rate, sizes, m.inPlace);
        EXPECT_EQ(firstDifference(lv2, vst), "");
    }
}

INSTANTIATE_TEST_SUITE_P(Programs, Lv2Render, ::testing::ValuesIn(cases()), caseName);

} // namespace
