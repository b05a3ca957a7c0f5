#pragma once

namespace standardLib
{

// Turns a jump of a control value into a ramp of equal steps, one step per next(). A ramp is a
// whole number of steps and stops short of the target by less than one step; it never jumps.
// This linear smoother steps by +-resolution value units. One thread.
template <typename T> class SmoothParameter
{
public:
    explicit SmoothParameter(T resolution) : m_resolution(resolution) {}
    virtual ~SmoothParameter() = default;

    // Starts a new ramp from the current value.
    virtual void setTarget(T value);
    // Jumps to value and ends any ramp.
    virtual void reset(T value);
    // Takes n steps at once; ends where n calls of next() end, up to rounding.
    virtual T advance(int n);
    virtual T next()
    {
        if (m_nStepIndex < m_nSteps)
        {
            m_current = m_current + m_increment;
            ++m_nStepIndex;
        }
        return m_current;
    }
    // A step of 0 or less becomes the single-precision epsilon.
    virtual void setResolution(T step);

    T getCurrent() const { return m_current; }
    T getTarget() const { return m_target; }
    T getStart() const { return m_start; }
    T getIncrement() const { return m_increment; }
    T getResolution() const { return m_resolution; }
    int getSteps() const { return m_nSteps; }
    int getStepIndex() const { return m_nStepIndex; }

protected:
    // |quotient| truncated toward zero, saturated to the int range; not a number gives 0.
    static int stepCount(double quotient);

    int m_nSteps = 0;
    int m_nStepIndex = 0;
    T m_resolution;
    T m_increment = 0;
    T m_current = 0;
    T m_start = 0;
    T m_target = 0;
};

extern template class SmoothParameter<float>;

} // namespace standardLib
