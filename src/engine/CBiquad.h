#pragma once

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

    struct Coefficients
    {
        float b0, b1, b2, a1, a2;
    };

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

private:
    static constexpr float kFlush = static_cast<float>(1.0 / 60000.0);

    static float equation(const Coefficients& c, float x, float& x1, float& x2, float& y1,
                          float& y2)
    {
        const float y = c.b0 * x + c.b1 * x1 + c.b2 * x2 - c.a1 * y1 - c.a2 * y2;
        x2 = x1;
        x1 = x;
        y2 = y1;
        y1 = y;
        return y;
    }
    void flush()
    {
        m_fY1 = m_fY1 < kFlush && m_fY1 > -kFlush ? 0.0f : m_fY1;
        m_fY2 = m_fY2 < kFlush && m_fY2 > -kFlush ? 0.0f : m_fY2;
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
