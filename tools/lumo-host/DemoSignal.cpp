/*
 * Builds a four-second 5.1 test signal and measures what comes out of a rendering. Each voice
 * writes through add, which mixes into the shared channel buffers, so overlapping hits sum. The
 * snares and hats draw from one noise generator in turn, so the order of the calls in
 * makeDemoSignal is part of the result. The two measuring functions only read their input and keep
 * no state.
 */
#include "DemoSignal.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace
{

constexpr double kPi = 3.14159265358979323846;
constexpr int kL = 0, kR = 1, kC = 2, kLfe = 3, kLs = 4, kRs = 5;
constexpr double kSeconds = 4.0;

// A small deterministic noise source, -1..1.
class Noise
{
public:
    float next()
    {
        // Unsigned arithmetic wraps modulo 2^32, which the generator relies on; reading the state
        // as signed then centres the output on zero.
        m_state = m_state * 1664525u + 1013904223u;
        return static_cast<float>(static_cast<int32_t>(m_state)) / 2147483648.0f;
    }

private:
    uint32_t m_state = 12345u;
};

using Signal = std::vector<std::vector<float>>;

void add(Signal& s, int channel, int at, float v)
{
    // Samples outside the buffer are dropped, so a voice may run past the end of the signal. The
    // channel index is not checked.
    if (at >= 0 && at < static_cast<int>(s[channel].size()))
        s[channel][at] += v;
}

// A kick: a sine falling from 120 to 50 Hz under a fast decay, in front and on the LFE.
void kick(Signal& s, int rate, double time)
{
    const int start = static_cast<int>(time * rate);
    double phase = 0.0;
    for (int n = 0; n < rate / 2; ++n)
    {
        const double t = static_cast<double>(n) / rate;
        // The phase is summed step by step because the frequency changes with each sample: 120 Hz
        // at t = 0, about 76 Hz at t = 0.04 s.
        phase += 2.0 * kPi * (50.0 + 70.0 * std::exp(-t / 0.04)) / rate;
        const float v = static_cast<float>(0.35 * std::exp(-t / 0.15) * std::sin(phase));
        add(s, kL, start + n, v);
        add(s, kR, start + n, v);
        add(s, kC, start + n, 0.6f * v);
        add(s, kLfe, start + n, v);
    }
}

// A snare: a noise burst with a 190 Hz body, placed between left and right by pan (0..1).
void snare(Signal& s, Noise& noise, int rate, double time, float pan, int left, int right)
{
    const int start = static_cast<int>(time * rate);
    for (int n = 0; n < rate / 4; ++n)
    {
        const double t = static_cast<double>(n) / rate;
        const float v =
            static_cast<float>(0.25 * std::exp(-t / 0.06) * noise.next() +
                               0.15 * std::exp(-t / 0.03) * std::sin(2.0 * kPi * 190.0 * t));
        // The two gains add up to one: pan 0.4 gives 0.6 of the hit to left and 0.4 to right.
        add(s, left, start + n, (1.0f - pan) * v);
        add(s, right, start + n, pan * v);
    }
}

// A hi-hat: a very short burst of differentiated noise.
void hat(Signal& s, Noise& noise, int rate, double time, int channel)
{
    const int start = static_cast<int>(time * rate);
    float last = 0.0f;
    for (int n = 0; n < rate / 20; ++n)
    {
        const double t = static_cast<double>(n) / rate;
        const float x = noise.next();
        // The difference of neighbouring samples weakens the low frequencies and leaves the hiss.
        add(s, channel, start + n, static_cast<float>(0.15 * std::exp(-t / 0.012)) * (x - last));
        last = x;
    }
}

// A short tone in the centre: a fifth, with soft attack and release.
void tone(Signal& s, int rate, double time, double length)
{
    const int start = static_cast<int>(time * rate);
    const int n = static_cast<int>(length * rate);
    const int ramp = rate / 50;
    for (int i = 0; i < n; ++i)
    {
        const double t = static_cast<double>(i) / rate;
        // The smallest of the three terms shapes the tone: a 20 ms rise, a flat top and a 20 ms
        // fall. At 48000 Hz ramp is 960, so sample 480 has half the level.
        const double env =
            std::min({1.0, static_cast<double>(i) / ramp, static_cast<double>(n - i) / ramp});
        const float v = static_cast<float>(env * (0.25 * std::sin(2.0 * kPi * 440.0 * t) +
                                                  0.15 * std::sin(2.0 * kPi * 660.0 * t)));
        add(s, kC, start + i, v);
        add(s, kL, start + i, 0.3f * v);
        add(s, kR, start + i, 0.3f * v);
    }
}

} // namespace

std::vector<std::vector<float>> makeDemoSignal(int sampleRate)
{
    Signal s(6, std::vector<float>(static_cast<std::size_t>(kSeconds * sampleRate), 0.0f));
    Noise noise;
    for (double t : {0.0, 1.0, 2.0})
        kick(s, sampleRate, t);
    snare(s, noise, sampleRate, 0.5, 0.4f, kL, kR);
    snare(s, noise, sampleRate, 1.5, 0.6f, kL, kR);
    snare(s, noise, sampleRate, 2.5, 0.5f, kLs, kRs);
    // Hats fall every quarter second from 0 to 2.75 s, even ones left and odd ones right.
    for (int i = 0; i < 12; ++i)
        hat(s, noise, sampleRate, 0.25 * i, i % 2 ? kR : kL);
    tone(s, sampleRate, 3.0, 0.4);
    return s;
}

Loudness measureLoudness(const std::vector<std::vector<float>>& channels)
{
    float peak = 0.0f;
    double sum = 0.0;
    std::size_t count = 0;
    for (const auto& c : channels)
    {
        for (float x : c)
        {
            peak = std::max(peak, std::fabs(x));
            sum += static_cast<double>(x) * x;
        }
        count += c.size();
    }
    return {peak, count ? std::sqrt(sum / static_cast<double>(count)) : 0.0};
}

double reverberationTime(const std::vector<std::vector<float>>& wet, int sampleRate)
{
    if (wet.empty())
        return 0.0;
    const std::size_t n = wet[0].size();
    // decay[i] is the energy from sample i to the end. The extra last element stays zero, so the
    // backward sum needs no special case. Each channel must be at least as long as the first.
    std::vector<double> decay(n + 1, 0.0);
    for (std::size_t i = n; i-- > 0;)
    {
        double e = 0.0;
        for (const auto& c : wet)
            e += static_cast<double>(c[i]) * c[i];
        decay[i] = decay[i + 1] + e;
    }
    if (decay[0] <= 0.0)
        return 0.0;
    // Least squares over the part of the decay between -5 and -35 dB.
    double sx = 0, sy = 0, sxx = 0, sxy = 0;
    int points = 0;
    bool reached = false;
    for (std::size_t i = 0; i < n; ++i)
    {
        // The tiny offset keeps the logarithm finite where the remaining energy is zero. Levels
        // never rise with i, so the loop can stop at the first one below -35 dB.
        const double level = 10.0 * std::log10(decay[i] / decay[0] + 1e-300);
        if (level > -5.0)
            continue;
        if (level < -35.0)
        {
            reached = true;
            break;
        }
        const double x = static_cast<double>(i) / sampleRate;
        sx += x;
        sy += level;
        sxx += x * x;
        sxy += x * level;
        ++points;
    }
    if (!reached || points < 2)
        return 0.0;
    const double slope = (points * sxy - sx * sy) / (points * sxx - sx * sx); // dB per second
    // A slope of -30 dB per second gives 2 s.
    return slope < 0.0 ? -60.0 / slope : 0.0;
}
