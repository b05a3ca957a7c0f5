/*
 * Plans a linear ramp as a step count and a signed increment, which advance() then consumes in one
 * addition, never past the last step.
 */
#include "dsp/SmoothParameter.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <limits>

namespace standardLib
{

template <typename T> void SmoothParameter<T>::setTarget(T value)
{
    m_target = value;
    m_nStepIndex = 0;
    m_start = m_current;
    const T d = value - m_current;
    // From 0 to 1 at resolution 0.3 the quotient 3.33 gives 3 steps, so the ramp ends near 0.9.
    m_nSteps = stepCount(static_cast<double>(d / m_resolution));
    m_increment = d > 0 ? m_resolution : -m_resolution;
}

template <typename T> void SmoothParameter<T>::reset(T value)
{
    m_current = value;
    m_target = value;
    m_nSteps = 0;
    m_nStepIndex = 0;
}

template <typename T> T SmoothParameter<T>::advance(int n)
{
    if (m_nStepIndex < m_nSteps)
    {
        const int k = std::max(0, std::min(n, m_nSteps - m_nStepIndex));
        m_nStepIndex += k;
        m_current = m_current + static_cast<T>(k) * m_increment;
    }
    return m_current;
}

template <typename T> void SmoothParameter<T>::setResolution(T step)
{
    m_resolution = step > 0 ? step : std::numeric_limits<float>::epsilon();
}

template <typename T> int SmoothParameter<T>::stepCount(double quotient)
{
    const double a = std::fabs(quotient);
    // Converting a not-a-number or an out-of-range double to int is undefined, hence both guards.
    if (std::isnan(a))
        return 0;
    return a < static_cast<double>(INT_MAX) ? static_cast<int>(a) : INT_MAX;
}

template class SmoothParameter<float>;

} // namespace standardLib
