#pragma once

// Maps a value from the interval [xmin, xmax] onto [ymin, ymax], linearly or logarithmically,
// and back. Neither variant clamps: values outside the x range extrapolate.
// All arithmetic is single precision.
class Transform
{
public:
    explicit Transform(bool logarithmic = false);
    Transform(float xmin, float xmax, float ymin, float ymax, bool logarithmic = false);
    virtual ~Transform() = default;

    virtual float forward(const float& x);
    virtual float inverse(const float& y);
    virtual void setRange(float xmin, float xmax, float ymin, float ymax);
    virtual float getXmin();
    virtual float getXmax();

protected:
    virtual float forwardLinear(const float& x);
    virtual float forwardLog(const float& x);
    virtual float inverseLinear(const float& y);
    // log10(y) of a y that is not positive gives -inf or NaN; a slope of 0 (empty y range)
    // divides by zero. Both follow IEEE arithmetic and never trap.
    virtual float inverseLog(const float& y);
    virtual void setRangeLinear(float xmin, float xmax, float ymin, float ymax);
    // In the logarithmic variant ymin and ymax hold log10 of the given bounds.
    virtual void setRangeLog(float xmin, float xmax, float ymin, float ymax);

    float xmin = 0.0f;
    float xmax = 1.0f;
    float ymin = 0.0f;
    float ymax = 1.0f;
    float slope = 1.0f;

private:
    using Mapping = float (Transform::*)(const float&);
    using RangeSetter = void (Transform::*)(float, float, float, float);
    Mapping m_forward;
    Mapping m_inverse;
    RangeSetter m_setRange;
};
