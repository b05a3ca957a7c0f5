#pragma once

#include "toolkit/CColor.h"
#include "toolkit/CControl.h"

#include <vector>

class COffscreenContext;

// Up to two traces, one sample a pixel column, drawn over the part of the background bitmap
// that lies behind the control. A trace holds pixel offsets from the zero line; screen y grows
// downwards, so values above the line are negative. Thread: the editor's.
class CCurve : public CControl
{
public:
    // Style bits.
    enum : int32_t
    {
        kDrawTraceA = 1 << 0,
        kDrawTraceB = 1 << 1,
        // The zero line, on which both traces then start and end.
        kDrawZeroLine = 1 << 2,
    };

    // background: the bitmap the control's area is cut from (the editor's background), at
    // the control's top-left corner.
    CCurve(const CRect& size, CControlListener* listener, int32_t tag, CBitmap* background,
           int32_t style);
    ~CCurve() override;

    void draw(CDrawContext* context) override;
    bool isTypeOf(const char* className) const override;
    CView* newCopy() const override { return new CCurve(*this); }

    // which 0: trace A; any other: trace B and the zero line.
    virtual void setCurveColor(int32_t which, const CColor& color);
    // values in -1..1 (1 at the top), one a column from the left; values beyond the width are
    // ignored. The last column is always set to the zero line.
    virtual void setCurveData(int32_t which, const float* values, int32_t n);
    virtual void setCurveScale(float scale);

    const CColor& getCurveColor(int32_t which) const { return which == 0 ? m_colorA : m_colorB; }
    const std::vector<float>& getCurveData(int32_t which) const
    {
        return which == 0 ? m_traceA : m_traceB;
    }
    float getCurveScale() const { return m_fScale; }
    int32_t getStyle() const { return m_nStyle; }
    int32_t getZeroY() const { return m_nZeroY; }

protected:
    // Everything but the traces, for the control's rectangle: colour B, back offset, size,
    // column count (the width), first column, zero line and scale.
    void layoutCurve();
    // Fills the offscreen with the background bitmap's part behind the control.
    void drawBackground(COffscreenContext& offscreen) const;
    // Copies the finished offscreen into the control's rectangle of context.
    void showOffscreen(COffscreenContext& offscreen, CDrawContext* context);

    CColor m_colorA = kWhiteCColor;
    CColor m_colorB;
    CPoint m_backOffset;
    int32_t m_nX0 = 0;
    int32_t m_nZeroY = 0;
    int32_t m_nCount = 0;
    std::vector<float> m_traceA;
    std::vector<float> m_traceB;
    float m_fScale = 1.0f;
    int32_t m_nStyle;
    int32_t m_nWidth = 0;
    int32_t m_nHeight = 0;

private:
    void drawTrace(CDrawContext& context, const std::vector<float>& trace,
                   const CColor& color) const;
};
