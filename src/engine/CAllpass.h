#pragma once

#include "dsp/CVarDelayLine.h"
#include "dsp/FloatLanes.h"

// Allpass section around a variable delay line: v = z gk + x, y = z - gk v, z <- line(v). The
// state z is the line output of the previous sample, so a line of length L gives a loop delay
// of L + 1 samples. States below the flush threshold become exactly 0.
class CAllpass
{
public:
    static constexpr float kFlush = 1.666e-5f;

    void init(int capacity) { m_line.init(capacity); }
    void reserve(int maxLength) { m_line.reserve(maxLength); }
    void setLength(int length, int fadeLength) { m_line.setLength(length, fadeLength); }
    void setCoefficient(float g) { m_fCoefficient = g; }
    // k multiplies the coefficient (the density for diffusers, 1 in the tank).
    float tick(float x, float k)
    {
        return step(x, k * m_fCoefficient, m_fState, [this](float v) { return m_line.tick(v); });
    }
    // State cleared and line silenced; lengths and coefficient stay.
    void reset();

    // One step on a state z held in locals of a process loop, over a float or lanes of
    // floats; delay(v) passes v through the line and answers its output; gk is the effective
    // coefficient.
    template <typename Sample, typename Delay>
    static Sample step(Sample x, Sample gk, Sample& z, Delay&& delay)
    {
        const Sample v = z * gk + x;
        const Sample y = z - gk * v;
        z = flushBelow(delay(v), Sample(kFlush));
        return y;
    }

    float getCoefficient() const { return m_fCoefficient; }
    float getState() const { return m_fState; }
    const CVarDelayLine& line() const { return m_line; }
    const CVarDelayLine::Ring& ring() const { return m_line.ring(); }
    void commit(const CVarDelayLine::Ring& ring, float z);

private:
    CVarDelayLine m_line;
    float m_fState = 0.0f;
    float m_fCoefficient = 0.0f;
};
