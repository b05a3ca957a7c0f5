/*
 * Keeps two sample buffers as pixel offsets from a middle line and paints them over a copy of the
 * background. setCurveData converts unit values to offsets once, while the scale and the zero line
 * are applied at drawing time, so a new scale needs no new data. Each draw builds the whole
 * picture offscreen and copies it to the control in one go. layoutCurve has to run first, as the
 * buffers and the drawing depend on its sizes.
 */
#include "controls/CCurve.h"

#include "toolkit/CBitmap.h"
#include "toolkit/COffscreenContext.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace
{
// Alpha 0: trace B and the zero line stay invisible until a colour is set for them.
constexpr CColor kDefaultColorB{180, 0, 0, 0};
} // namespace

CCurve::CCurve(const CRect& size_, CControlListener* listener_, int32_t tag_, CBitmap* background,
               int32_t style)
    : CControl(size_, listener_, tag_, background), m_nStyle(style)
{
    layoutCurve();
    const auto start = static_cast<float>(m_nHeight / 2);
    // The length set here stays: setCurveData writes in place and never resizes, so its clamp
    // against the trace size is what keeps the writes in bounds.
    m_traceA.assign(static_cast<std::size_t>(m_nWidth), start);
    m_traceB.assign(static_cast<std::size_t>(m_nWidth), start);
}

CCurve::~CCurve() = default;

void CCurve::layoutCurve()
{
    m_colorB = kDefaultColorB;
    m_backOffset = size.getTopLeft();
    // A rectangle whose sides are swapped has no area to draw in.
    m_nWidth = std::max(size.width(), 0);
    m_nHeight = std::max(size.height(), 0);
    m_nCount = m_nWidth;
    m_nX0 = 0;
    m_fScale = 1.0f;
    m_nZeroY = m_nHeight / 2;
}

void CCurve::setCurveColor(int32_t which, const CColor& color)
{
    (which == 0 ? m_colorA : m_colorB) = color;
    setDirty();
}

void CCurve::setCurveData(int32_t which, const float* values, int32_t n)
{
    std::vector<float>& trace = which == 0 ? m_traceA : m_traceB;
    const auto half = static_cast<float>(m_nHeight / 2 - 1);
    // A null pointer or a negative n copies nothing; columns that get no value keep their old
    // offset, apart from the last one.
    const int32_t count =
        values == nullptr ? 0 : std::clamp(n, 0, static_cast<int32_t>(trace.size()));
    // The sign flips because screen y grows downwards. At height 100 half is 49, so value 1 is
    // stored as -49 and, at scale 1, drawn at trunc(-48.5) + 50 = row 2.
    for (int32_t i = 0; i < count; ++i)
        trace[i] = -(half * values[i]);
    if (!trace.empty())
        trace.back() = 0.0f;
    setDirty();
}

void CCurve::setCurveScale(float scale)
{
    if (scale == m_fScale)
        return;
    m_fScale = scale;
    setDirty();
}

void CCurve::drawBackground(COffscreenContext& offscreen) const
{
    if (pBackground != nullptr)
        pBackground->draw(&offscreen, CRect(0, 0, m_nWidth, m_nHeight), m_backOffset);
}

void CCurve::showOffscreen(COffscreenContext& offscreen, CDrawContext* context)
{
    offscreen.copyFrom(context, CRect(size.getTopLeft(), m_nWidth, m_nHeight));
    setDirty(false);
}

void CCurve::drawTrace(CDrawContext& context, const std::vector<float>& trace,
                       const CColor& color) const
{
    const int32_t count = std::min(m_nCount, static_cast<int32_t>(trace.size()));
    if (count < 1)
        return;
    const bool anchored = (m_nStyle & kDrawZeroLine) != 0;
    auto y = [&](int32_t i)
    { return static_cast<int32_t>(std::trunc(trace[i] * m_fScale + 0.5f)) + m_nZeroY; };
    context.setFrameColor(color);
    context.moveTo(CPoint(m_nX0, anchored ? m_nZeroY : y(0)));
    // Stops one column short of the end. With 100 columns it reaches column 98, and column 99 is
    // drawn only when anchored, as the return to the zero line.
    for (int32_t i = 0; i <= count - 2; ++i)
        context.lineTo(CPoint(m_nX0 + i, y(i)));
    if (anchored)
        context.lineTo(CPoint(count - 1, m_nZeroY));
}

void CCurve::draw(CDrawContext* context)
{
    COffscreenContext offscreen(m_nWidth, m_nHeight);
    drawBackground(offscreen);
    // Painted from back to front: the zero line, then trace B, then trace A on top.
    if ((m_nStyle & kDrawZeroLine) != 0)
    {
        offscreen.setFrameColor(m_colorB);
        offscreen.drawLine(CPoint(m_nX0, m_nZeroY), CPoint(m_nWidth - 1, m_nZeroY));
    }
    if ((m_nStyle & kDrawTraceB) != 0)
        drawTrace(offscreen, m_traceB, m_colorB);
    if ((m_nStyle & kDrawTraceA) != 0)
        drawTrace(offscreen, m_traceA, m_colorA);
    showOffscreen(offscreen, context);
}

bool CCurve::isTypeOf(const char* className) const
{
    return (className != nullptr && std::strcmp(className, "CCurve") == 0) ||
           CControl::isTypeOf(className);
}
