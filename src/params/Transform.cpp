/*
 * Maps x along a straight line given by xmin, ymin and slope; the logarithmic variant draws that
 * line in log10 space and raises 10 to the result. The constructor picks forward, inverse and
 * range setter as a matching set of member pointers, and the public methods call through them.
 * Setting the range derives the one slope that both directions share.
 */
#include "params/Transform.h"

#include <cmath>

Transform::Transform(bool logarithmic)
    : m_forward(logarithmic ? &Transform::forwardLog : &Transform::forwardLinear),
      m_inverse(logarithmic ? &Transform::inverseLog : &Transform::inverseLinear),
      m_setRange(logarithmic ? &Transform::setRangeLog : &Transform::setRangeLinear)
{
}

Transform::Transform(float xmin_, float xmax_, float ymin_, float ymax_, bool logarithmic)
    : Transform(logarithmic)
{
    setRange(xmin_, xmax_, ymin_, ymax_);
}

float Transform::forward(const float& x)
{
    return (this->*m_forward)(x);
}
float Transform::inverse(const float& y)
{
    return (this->*m_inverse)(y);
}

void Transform::setRange(float xmin_, float xmax_, float ymin_, float ymax_)
{
    (this->*m_setRange)(xmin_, xmax_, ymin_, ymax_);
}

float Transform::getXmin()
{
    return xmin;
}
float Transform::getXmax()
{
    return xmax;
}

float Transform::forwardLinear(const float& x)
{
    return (x - xmin) * slope + ymin;
}

float Transform::forwardLog(const float& x)
{
    return std::pow(10.0f, (x - xmin) * slope + ymin);
}

float Transform::inverseLinear(const float& y)
{
    return (y - ymin) / slope + xmin;
}

float Transform::inverseLog(const float& y)
{
    return (std::log10(y) - ymin) / slope + xmin;
}

void Transform::setRangeLinear(float xmin_, float xmax_, float ymin_, float ymax_)
{
    xmin = xmin_;
    xmax = xmax_;
    ymin = ymin_;
    ymax = ymax_;
    const float width = xmax - xmin;
    // An empty x range takes slope 1 in place of a division by zero.
    slope = width == 0.0f ? 1.0f : (ymax - ymin) / width;
}

void Transform::setRangeLog(float xmin_, float xmax_, float ymin_, float ymax_)
{
    xmin = xmin_;
    xmax = xmax_;
    // Bounds 20 and 20000 over x from 0 to 1 give ymin 1.301 and slope 3, so x = 0.5 maps to
    // 10^2.801, about 632.
    ymin = std::log10(ymin_);
    ymax = std::log10(ymax_);
    slope = (ymax - ymin) / (xmax - xmin);
}
