#pragma once

#include "toolkit/CColor.h"
#include "toolkit/CRect.h"
#include "toolkit/CReferenceCounter.h"

#include <cstddef>
#include <cstdint>
#include <memory>

class CDrawContext;

// A picture decoded from PNG, held premultiplied in the form the drawing code paints. A
// resource or byte run that is missing or does not decode gives an unloaded 0 x 0 bitmap.
class CBitmap : public CReferenceCounter
{
public:
    // Decodes the PNG resource of that id (ids 1001 up).
    explicit CBitmap(int32_t resourceId);
    // Decodes encoded PNG bytes (generated pictures, tests); the bytes are not kept.
    CBitmap(const unsigned char* pngBytes, std::size_t size);
    ~CBitmap() override;

    bool isLoaded() const;
    int32_t getWidth() const;
    int32_t getHeight() const;
    // The resource id it was made from, 0 when made from bytes.
    int32_t getResourceId() const { return resourceId_; }

    // Draws the part of the bitmap from offset on into rect of the context, laid over what is
    // there by the bitmap's alpha. Transparently, pixels of the transparent colour are left
    // out as well (for pictures without alpha); with alpha, the bitmap's alpha is scaled by
    // alpha / 255.
    void draw(CDrawContext* context, const CRect& rect, const CPoint& offset = {0, 0}) const;
    void drawTransparent(CDrawContext* context, const CRect& rect,
                         const CPoint& offset = {0, 0}) const;
    void drawAlphaBlend(CDrawContext* context, const CRect& rect, const CPoint& offset,
                        uint8_t alpha) const;
    // The colour that transparent drawing leaves out; magenta (255, 0, 255) by default.
    void setTransparentColor(const CColor& color);
    const CColor& getTransparentColor() const { return transparentColor_; }

private:
    // The decoded pixels; defined in the bitmap's source.
    struct Pixels;

    void decode(const unsigned char* pngBytes, std::size_t size);
    void paint(CDrawContext* context, const CRect& rect, const CPoint& offset, bool keyed,
               double alpha) const;

    int32_t resourceId_ = 0;
    CColor transparentColor_{255, 0, 255, 255};
    std::unique_ptr<Pixels> pixels_;
};
