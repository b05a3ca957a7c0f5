#pragma once

#include "dsp/FloatLanes.h"

// Second-order filter with normalised coefficients (a0 = 1), designed here as a low or high
// shelf. The corner frequency is in Hz, the gain in dB; a gain within +-0.3 dB is an exact
// pass-through.
class CBiquad
{
public:
    enum Type
    {
        kLowShelf = 1,
        kHighShelf = 3,
    };

    // Over a float, or over lanes of floats that run several filters of these coefficients.
    template <typename Sample> struct CoefficientsOf
    {
        Sample b0, b1, b2, a1, a2;
    };
    using Coefficients = CoefficientsOf<float>;
    // The last two inputs and outputs.
    template <typename Sample> struct StateOf
    {
        Sample x1, x2, y1, y2;
    };
    using State = StateOf<float>;

    // Output states below this magnitude become exactly 0 after a run.
    static constexpr float kFlush = static_cast<float>(1.0 / 60000.0);

    // Designed at 0 dB; the state is silent.
    CBiquad(int type, float frequency, int sampleRate);

    // Redesigns when the gain differs from the stored one (or either is not a number); the
    // state stays.
    void setGain(float dB);
    // y = b0 x + b1 x1 + b2 x2 - a1 y1 - a2 y2 over count samples; in and out may be the same
    // array. After the run, output states below 1/60000 become exactly 0.
    void process(const float* in, float* out, int count);
    // A run of one sample: the state flush follows it.
    float tick(float x)
    {
        const float y = equation(m_coeff, x, m_fX1, m_fX2, m_fY1, m_fY2);
        flush();
        return y;
    }
    void reset();

    float getGain() const { return m_fGain; }
    const Coefficients& getCoefficients() const { return m_coeff; }
    State getState() const { return {m_fX1, m_fX2, m_fY1, m_fY2}; }
    void setState(const State& s)
    {
        m_fX1 = s.x1;
        m_fX2 = s.x2;
        m_fY1 = s.y1;
        m_fY2 = s.y2;
    }

    // One sample of the difference equation, the states shifted; no flush.
    template <typename Sample>
    static Sample equation(const CoefficientsOf<Sample>& c, Sample x, Sample& x1, Sample& x2,
                           Sample& y1, Sample& y2)
    {
        const Sample y = c.b0 * x + c.b1 * x1 + c.b2 * x2 - c.a1 * y1 - c.a2 * y2;
        x2 = x1;
        x1 = x;
        y2 = y1;
        y1 = y;
        return y;
    }

private:
    void flush()
    {
        m_fY1 = flushBelow(m_fY1, kFlush);
        m_fY2 = flushBelow(m_fY2, kFlush);
    }
    void design();

    int m_nType;
    float m_fPeriod;
    float m_fFrequency;
    float m_fGain = 0.0f;
    Coefficients m_coeff = {1.0f, 0.0f, 0.0f, 0.0f, 0.0f};
    float m_fX1 = 0.0f;
    float m_fX2 = 0.0f;
    float m_fY1 = 0.0f;
    float m_fY2 = 0.0f;
};
