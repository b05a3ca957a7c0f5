#pragma once

#include "params/Transform.h"

#include <memory>

// A piecewise-linear function through points of strictly increasing x, one linear Transform
// per neighbouring pair, held at the first and last y outside the points. Construction
// allocates; interpolate does not. One thread at a time.
class CLinearInterpolator
{
public:
    // points[i] = {x, y}. Fewer than two points (or none given) are refused: the interpolator
    // is then empty and answers 0.
    CLinearInterpolator(const float (*points)[2], int count);
    CLinearInterpolator(const CLinearInterpolator&) = delete;
    CLinearInterpolator& operator=(const CLinearInterpolator&) = delete;
    virtual ~CLinearInterpolator() = default;

    // The first segment that contains x answers.
    float interpolate(float x);

    bool isEmpty() const { return m_nSegments == 0; }

private:
    std::unique_ptr<Transform[]> m_pSegments;
    int m_nSegments = 0;
};
