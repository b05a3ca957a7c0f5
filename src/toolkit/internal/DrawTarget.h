#pragma once

#include "platform/Window.h"
#include "toolkit/CDrawContext.h"

#include <cstdint>
#include <memory>

// What the drawing back end does for a context: draws into one pixel buffer (32 bits a pixel,
// premultiplied, as platform::PixelBuffer says), in that buffer's pixels (the context has
// applied its offset). Shapes cover exact pixels, without antialiasing; text is antialiased
// where the back end can. For toolkit sources only; the build links one back end.
class DrawTarget
{
public:
    virtual ~DrawTarget() = default;

    // Limits all further drawing to clip, which lies inside the buffer.
    virtual void setClip(const CRect& clip) = 0;
    // Replaces every pixel inside the clip by color.
    virtual void clear(const CColor& color) = 0;
    // [left, right) x [top, bottom).
    virtual void fillRect(const CRect& rect, const CColor& color) = 0;
    // A frame of the line width on the rectangle's inner edge.
    virtual void strokeRect(const CRect& rect, const CColor& color, int32_t width) = 0;
    // From pixel centre to pixel centre, with square ends.
    virtual void strokeLine(const CPoint& from, const CPoint& to, const CColor& color,
                            int32_t width) = 0;
    // The closed polygon through the pixel corners given (at least two).
    virtual void fillPolygon(const CPoint* points, int32_t count, const CColor& color) = 0;
    virtual void strokePolygon(const CPoint* points, int32_t count, const CColor& color,
                               int32_t width) = 0;
    // UTF-8 text aligned horizontally and centred vertically in rect, clipped to it.
    virtual void drawText(const char* text, const CRect& rect, CHoriTxtAlign align,
                          const CFontDesc& font, const CColor& color) = 0;
    // The advance of the UTF-8 text in whole pixels, rounded up.
    virtual int32_t textWidth(const char* text, const CFontDesc& font) = 0;
    // Draws image with its pixel (0, 0) at origin, inside area only (and the clip): blended
    // over by its alpha scaled by alpha (0..1), touching only the image's own pixels...
    virtual void blendImage(const platform::PixelBuffer& image, const CPoint& origin,
                            const CRect& area, double alpha) = 0;
    // ...or replacing every pixel of area, with transparent black where the image ends.
    virtual void copyImage(const platform::PixelBuffer& image, const CPoint& origin,
                           const CRect& area) = 0;
    // Finishes what is drawn, so that the buffer's bytes can be read.
    virtual void flush() = 0;
};

// The back end's target over pixels owned by the caller, which must outlive it; the clip
// covers the whole buffer.
std::unique_ptr<DrawTarget> makeDrawTarget(const platform::PixelBuffer& pixels);

// The back end's own start-up and shut-down, which DrawSession calls: start answers whether
// the back end can draw.
bool startDrawing();
void stopDrawing();
