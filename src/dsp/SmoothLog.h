#pragma once

#include "dsp/SmoothParameter.h"

namespace standardLib
{

// Ramps exponentially, a fixed number of decibels (the resolution) per step, which suits
// gains. Targets below the minimum are raised to it, so the value never reaches 0. A ramp of
// N steps multiplies N - 1 times. Starts at 1.
template <typename T> class SmoothLog : public SmoothParameter<T>
{
public:
    explicit SmoothLog(T resolution);

    void setTarget(T value) override;
    T advance(int n) override;
    T next() override
    {
        if (this->m_nStepIndex < this->m_nSteps)
            ++this->m_nStepIndex;
        if (this->m_nStepIndex < this->m_nSteps)
            this->m_current = this->m_increment * this->m_current;
        return this->m_current;
    }
    // Base of the decibel computation (10).
    virtual void setBase(double base) { m_base = base; }
    // Smallest target accepted (1e-6).
    virtual void setMinimum(double minimum) { m_minimum = minimum; }

private:
    double m_base = 10.0;
    double m_minimum = 1e-6;
};

extern template class SmoothLog<float>;

} // namespace standardLib
