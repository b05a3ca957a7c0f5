#pragma once

#include "toolkit/CColor.h"
#include "toolkit/CFontDesc.h"
#include "toolkit/CRect.h"

#include <cstdint>
#include <memory>

namespace platform
{
struct PixelBuffer;
}

enum CDrawStyle : int32_t
{
    kDrawStroked = 0,
    kDrawFilled = 1,
    kDrawFilledAndStroked = 2,
};

enum CHoriTxtAlign : int32_t
{
    kLeftText = 0,
    kCenterText = 1,
    kRightText = 2,
};

// Draws into pixels: the frame's window content or an offscreen surface. Coordinates are
// pixels of the target moved by the offset (containers draw their children in their own
// coordinates); the clip rectangle is in target pixels. Shapes are drawn without
// antialiasing so that they cover exact pixels; text is antialiased.
class CDrawContext
{
public:
    // Draws into pixels owned by someone else, which must outlive the context.
    explicit CDrawContext(const platform::PixelBuffer& pixels);
    virtual ~CDrawContext();
    CDrawContext(const CDrawContext&) = delete;
    CDrawContext& operator=(const CDrawContext&) = delete;

    int32_t getWidth() const;
    int32_t getHeight() const;

    void setFrameColor(const CColor& color) { frameColor_ = color; }
    const CColor& getFrameColor() const { return frameColor_; }
    void setFillColor(const CColor& color) { fillColor_ = color; }
    const CColor& getFillColor() const { return fillColor_; }
    void setFontColor(const CColor& color) { fontColor_ = color; }
    const CColor& getFontColor() const { return fontColor_; }
    void setFont(const CFontDesc& font) { font_ = font; }
    const CFontDesc& getFont() const { return font_; }
    void setLineWidth(int32_t width) { lineWidth_ = width; }
    int32_t getLineWidth() const { return lineWidth_; }

    // Lines in the frame colour and line width, from pixel centre to pixel centre.
    void moveTo(const CPoint& point);
    void lineTo(const CPoint& point);
    void drawLine(const CPoint& from, const CPoint& to);
    // Filled in the fill colour over [left, right) x [top, bottom); stroked on the rectangle's
    // inner edge in the frame colour.
    void drawRect(const CRect& rect, CDrawStyle style = kDrawStroked);
    void fillRect(const CRect& rect) { drawRect(rect, kDrawFilled); }
    // A polygon through the pixel corners given; filled without outline by default.
    void drawPolygon(const CPoint* points, int32_t count, CDrawStyle style = kDrawFilled);
    // UTF-8 text in the font and font colour, aligned horizontally and centred vertically in
    // rect, clipped to it.
    void drawString(const char* text, const CRect& rect, CHoriTxtAlign align = kCenterText);
    int32_t getStringWidth(const char* text);

    void setClipRect(const CRect& clip);
    CRect getClipRect() const { return clip_; }
    void resetClipRect();
    void setOffset(const CPoint& offset) { offset_ = offset; }
    const CPoint& getOffset() const { return offset_; }

    // The drawing code's own access; opaque outside toolkit sources.
    struct Impl;
    Impl& impl() { return *impl_; }

protected:
    // Draws into pixels of its own, width x height (at least 1 x 1), transparent black.
    CDrawContext(int32_t width, int32_t height);

private:
    explicit CDrawContext(std::unique_ptr<Impl> impl);

    std::unique_ptr<Impl> impl_;
    CColor frameColor_ = kBlackCColor;
    CColor fillColor_ = kWhiteCColor;
    CColor fontColor_ = kBlackCColor;
    CFontDesc font_;
    int32_t lineWidth_ = 1;
    CRect clip_;
    CPoint offset_;
    CPoint penPosition_;
};
