/*
 * Computes ramps that are even in decibels: setTarget() turns the ratio of target to current value
 * into a step count and a factor, which advance() applies as a single power.
 */
#include "dsp/SmoothLog.h"

#include <algorithm>
#include <cmath>

namespace standardLib
{

template <typename T> SmoothLog<T>::SmoothLog(T resolution) : SmoothParameter<T>(resolution)
{
    this->m_current = 1;
    this->m_start = 1;
    this->m_target = 1;
}

template <typename T> void SmoothLog<T>::setTarget(T value)
{
    if (value < static_cast<T>(m_minimum))
        value = static_cast<T>(m_minimum);
    this->m_target = value;
    this->m_start = this->m_current;
    const T ratio = value / this->m_current;
    const double dB = 20.0 * std::log(static_cast<double>(ratio)) / std::log(m_base);
    this->m_nSteps = this->stepCount(dB / static_cast<double>(this->m_resolution));
    // In base 10 a resolution of 1 dB gives 10^0.05, about 1.122 per step upward and 0.891
    // downward.
    const double exponent = static_cast<double>(this->m_resolution) * 0.05;
    this->m_increment = static_cast<T>(std::pow(m_base, dB > 0 ? exponent : -exponent));
    this->m_nStepIndex = 0;
}

template <typename T> T SmoothLog<T>::advance(int n)
{
    const int calls = std::max(n, 0);
    const int steps = this->m_nSteps;
    const int index = this->m_nStepIndex;
    // The last step moves only the index, as in next(): 5 steps from index 0 make 4
    // multiplications.
    const int multiplications = std::max(0, std::min(calls, steps - 1 - index));
    this->m_nStepIndex = index + std::min(calls, steps - index);
    const double power = std::pow(static_cast<double>(this->m_increment), multiplications);
    this->m_current = this->m_current * static_cast<T>(power);
    return this->m_current;
}

template class SmoothLog<float>;

} // namespace standardLib
