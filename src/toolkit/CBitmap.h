#pragma once

#include "toolkit/CReferenceCounter.h"

#include <cstddef>
#include <cstdint>
#include <memory>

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

    // The drawing code's own access to the pixels; opaque outside toolkit sources.
    struct Pixels;
    const Pixels* pixels() const { return pixels_.get(); }

private:
    void decode(const unsigned char* pngBytes, std::size_t size);

    int32_t resourceId_ = 0;
    std::unique_ptr<Pixels> pixels_;
};
