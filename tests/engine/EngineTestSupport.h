#pragma once

#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

// Six (or fewer) channels of audio with the pointer arrays an engine takes.
class Channels
{
public:
    Channels(int numChannels, int frames)
        : m_data(static_cast<std::size_t>(numChannels), std::vector<float>(frames, 0.0f))
    {
        point();
    }
    Channels(const Channels& other) : m_data(other.m_data) { point(); }
    Channels& operator=(const Channels&) = delete;

    float** ptrs() { return m_ptrs.data(); }
    // The pointers advanced to frame offset.
    float** at(int offset)
    {
        m_offset.resize(m_ptrs.size());
        for (std::size_t ch = 0; ch < m_ptrs.size(); ++ch)
            m_offset[ch] = m_ptrs[ch] + offset;
        return m_offset.data();
    }
    std::vector<float>& operator[](int ch) { return m_data[ch]; }
    const std::vector<float>& operator[](int ch) const { return m_data[ch]; }
    int channels() const { return static_cast<int>(m_data.size()); }
    int frames() const { return static_cast<int>(m_data[0].size()); }

    void fill(float v)
    {
        for (auto& c : m_data)
            for (float& x : c)
                x = v;
    }
    // Seeded noise in -0.5..0.5 on every channel.
    void noise(uint32_t seed)
    {
        std::mt19937 rng(seed);
        std::uniform_real_distribution<float> d(-0.5f, 0.5f);
        for (auto& c : m_data)
            for (float& x : c)
                x = d(rng);
    }
    bool allFinite() const
    {
        for (const auto& c : m_data)
            for (float x : c)
                if (!std::isfinite(x))
                    return false;
        return true;
    }

private:
    void point()
    {
        m_ptrs.clear();
        for (auto& c : m_data)
            m_ptrs.push_back(c.data());
    }

    std::vector<std::vector<float>> m_data;
    std::vector<float*> m_ptrs;
    std::vector<float*> m_offset;
};

// Equal as values: +0 and -0 count as the same, two NaNs too.
inline bool sameValue(float a, float b)
{
    return a == b || (std::isnan(a) && std::isnan(b));
}

// The tank's size input for a Size parameter value in percent.
inline float sizeInput(float percent)
{
    return (percent + 10.0f) * 0.008181f;
}
