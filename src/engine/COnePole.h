#pragma once

#include "dsp/FloatLanes.h"

// One-pole lowpass y <- (y - x) c + x, that is c y + (1 - c) x. States below the flush
// threshold become exactly 0.
class COnePole
{
public:
    static constexpr float kFlush = 1.666e-5f;

    float tick(float x) { return step(x, m_fCoefficient, m_fState); }
    // One step on a state held in locals of a process loop, over a float or lanes of floats.
    template <typename Sample> static Sample step(Sample x, Sample c, Sample& y)
    {
        y = flushBelow((y - x) * c + x, Sample(kFlush));
        return y;
    }

    void setCoefficient(float c) { m_fCoefficient = c; }
    float getCoefficient() const { return m_fCoefficient; }
    float getState() const { return m_fState; }
    void setState(float y) { m_fState = y; }
    void reset() { m_fState = 0.0f; }

private:
    float m_fState = 0.0f;
    float m_fCoefficient = 0.54f;
};
