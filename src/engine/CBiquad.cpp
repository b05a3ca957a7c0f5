#include "engine/CBiquad.h"

#include <cmath>
#include <utility>

CBiquad::CBiquad(int type, float frequency, int sampleRate)
    : m_nType(type), m_fPeriod(static_cast<float>(1.0 / static_cast<double>(sampleRate))),
      m_fFrequency(frequency)
{
    design();
}

void CBiquad::setGain(float dB)
{
    if (dB != m_fGain) // also true when either is not a number
    {
        m_fGain = dB;
        design();
    }
}

void CBiquad::process(const float* in, float* out, int count)
{
    // Locals spare the loop from reloading members after each store through out.
    const Coefficients c = m_coeff;
    float x1 = m_fX1;
    float x2 = m_fX2;
    float y1 = m_fY1;
    float y2 = m_fY2;
    for (int i = 0; i < count; ++i)
        out[i] = equation(c, in[i], x1, x2, y1, y2);
    m_fX1 = x1;
    m_fX2 = x2;
    m_fY1 = y1;
    m_fY2 = y2;
    flush();
}

void CBiquad::reset()
{
    m_fX1 = 0.0f;
    m_fX2 = 0.0f;
    m_fY1 = 0.0f;
    m_fY2 = 0.0f;
}

// Shelf of gain G dB at the corner fc: an analog second-order prototype whose gain at fc is l,
// mapped with the bilinear transform at the pre-warped corner. A cut is the inverse of the boost.
void CBiquad::design()
{
    const float G = m_fGain;
    if (G >= -0.3f && G <= 0.3f)
    {
        m_coeff = {1.0f, 0.0f, 0.0f, 0.0f, 0.0f};
        return;
    }
    const bool low = m_nType == kLowShelf;
    const double T = m_fPeriod;
    const double pi = 3.14159265358979323846;
    // Pre-warping: at 48000 Hz a corner of 12000 Hz gives tan(pi / 4) = 1 and wa = 96000. The
    // corner has to lie below half the sample rate, where the tangent is still positive.
    const float wa = static_cast<float>(2.0 / T * std::tan(pi * m_fFrequency * T));
    const float f = low ? 0.1f * wa : 30.0f * wa;
    // Uses the magnitude only, so -6 dB is designed as a boost of g = 1.995 and inverted at the
    // end.
    const float g = std::pow(10.0f, std::fabs(G) / 20.0f);
    // Keeps 1 < l < g for every gain that gets here: 2 dB gives g = 1.259 and l = 1.234, and above
    // 3 dB g exceeds 1.412 while l stays 1.402.
    const float l = std::fabs(G) > 3.0f ? 1.402f : 0.98f * g;

    const double gd = g;
    const double L = static_cast<double>(l) * l;
    const double m = gd * gd;
    const double wa2 = static_cast<double>(wa) * wa;
    const double f2 = static_cast<double>(f) * f;
    const double twoG3 = 2.0 * gd * gd * gd;
    double r;
    if (low)
        r = (L - m) * wa2 * f2 /
            (((m - 2.0 * gd - 1.0) * L - twoG3) * wa2 * f2 + (1.0 - L) * m * wa2 * wa2 +
             (m - L) * m * f2 * f2);
    else
        r = (L - m) * wa2 * f2 /
            (((m + 2.0 * gd - 1.0) * L - twoG3) * wa2 * f2 + (m - L) * m * wa2 * wa2 -
             (L - 1.0) * m * f2 * f2);
    const double u = std::sqrt(m / ((gd - 1.0) * (gd - 1.0) + 1.0 / r));
    const double v = std::sqrt(r);

    const double w = 2.0 * f * T;
    const double D = f2 * T * T;
    double b0, b1, b2, a0, a1, a2;
    if (low)
    {
        // The coefficient sums give the end gains: 4uvA over 4uvD is g at 0 Hz, and 16uv over 16uv
        // is 1 at half the sample rate.
        const double A = gd * D;
        b0 = u * (w + v * (A + 4.0));
        b1 = 2.0 * u * v * (A - 4.0);
        b2 = u * (v * (A + 4.0) - w);
        a0 = v * (u * (D + 4.0) + w);
        a1 = 2.0 * u * v * (D - 4.0);
        a2 = v * (u * (D + 4.0) - w);
    }
    else
    {
        // Here the gain sits on the constant 4 instead, which gives 1 at 0 Hz and g at half the
        // sample rate.
        const double A = D;
        b0 = u * (w + v * (A + 4.0 * gd));
        b1 = 2.0 * u * v * (A - 4.0 * gd);
        b2 = u * (v * (A + 4.0 * gd) - w);
        a0 = v * (u * (A + 4.0) + w);
        a1 = 2.0 * u * v * (A - 4.0);
        a2 = v * (u * (A + 4.0) - w);
    }
    if (G < 0.0f)
    {
        // Exchanging numerator and denominator yields the reciprocal response.
        std::swap(b0, a0);
        std::swap(b1, a1);
        std::swap(b2, a2);
    }
    // Normalising comes after the exchange, because a0 may by then be the former b0.
    m_coeff = {static_cast<float>(b0 / a0), static_cast<float>(b1 / a0),
               static_cast<float>(b2 / a0), static_cast<float>(a1 / a0),
               static_cast<float>(a2 / a0)};
}
