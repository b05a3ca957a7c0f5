#pragma once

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

    // Draws the part of the bitmap from offset on into rect of the context. Plainly, its
    // pixels replace the context's, alpha included; transparently, they are laid over them by
    // their alpha; with alpha, laid over with their alpha scaled by alpha / 255.
    void draw(CDrawContext* context, const CRect& rect, const CPoint& offset = {0, 0}) const;
    void drawTransparent(CDrawContext* context, const CRect& rect,
                         const CPoint& offset = {0, 0}) const;
    void drawAlphaBlend(CDrawContext* context, const CRect& rect, const CPoint& offset,
                        uint8_t alpha) const;

    // The drawing code's own access to the pixels; opaque outside toolkit sources.
    struct Pixels;
    const Pixels* pixels() const { return pixels_.get(); }

private:
    void decode(const unsigned char* pngBytes, std::size_t size);
    void paint(CDrawContext* context, const CRect& rect, const CPoint& offset, bool over,
               double alpha) const;

    int32_t resourceId_ = 0;
    std::unique_ptr<Pixels> pixels_;
};
