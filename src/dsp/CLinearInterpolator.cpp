/*
 * Builds one linear segment per pair of neighbouring points and finds the right one by searching
 * from the first.
 */
#include "dsp/CLinearInterpolator.h"

#include <new>

CLinearInterpolator::CLinearInterpolator(const float (*points)[2], int count)
{
    if (points == nullptr || count < 2)
        return;
    m_pSegments.reset(new (std::nothrow) Transform[count - 1]);
    if (!m_pSegments)
        return;
    // Set only once the array exists, so a count of 0 marks the empty interpolator.
    m_nSegments = count - 1;
    for (int i = 0; i < m_nSegments; ++i)
        m_pSegments[i].setRange(points[i][0], points[i + 1][0], points[i][1], points[i + 1][1]);
}

float CLinearInterpolator::interpolate(float x)
{
    if (m_nSegments == 0)
        return 0.0f;
    for (int i = 0; i < m_nSegments; ++i)
    {
        Transform& s = m_pSegments[i];
        if (s.getXmin() <= x && x <= s.getXmax())
            return s.forward(x);
    }
    if (x < m_pSegments[0].getXmin())
    {
        const float first = m_pSegments[0].getXmin();
        return m_pSegments[0].forward(first);
    }
    // For points (0, 0), (1, 10) and (3, 20), x = 5 ends here and gives 20.
    Transform& last = m_pSegments[m_nSegments - 1];
    const float end = last.getXmax();
    return last.forward(end);
}
