/*
 * Checks how CBitmap takes in PNG bytes and how reference-counted objects end their lives. The
 * bitmap tests build PNG data in memory, damage or rewrite it where needed, and expect bad input
 * to give an unloaded bitmap of size zero. The counter tests use Probe, whose destructor sets a
 * flag owned by the test, so a deletion can be seen without touching the dead object.
 */
#include "PngBytes.h"

#include "toolkit/CBitmap.h"

#include <gtest/gtest.h>
#include <png.h>
#include <zlib.h>

TEST(Bitmap, DecodesSizeFromPngBytes)
{
    const auto png = testing_png::solid(7, 3, 10, 20, 30);
    CBitmap bitmap(png.data(), png.size());
    EXPECT_TRUE(bitmap.isLoaded());
    EXPECT_EQ(bitmap.getWidth(), 7);
    EXPECT_EQ(bitmap.getHeight(), 3);
    EXPECT_EQ(bitmap.getResourceId(), 0);
}

TEST(Bitmap, MissingOrBrokenPicturesAreUnloadedAndEmpty)
{
    CBitmap missing(999999);
    EXPECT_FALSE(missing.isLoaded());
    EXPECT_EQ(missing.getResourceId(), 999999);
    EXPECT_EQ(missing.getWidth(), 0);
    EXPECT_EQ(missing.getHeight(), 0);

    auto png = testing_png::solid(4, 4, 1, 2, 3);
    const unsigned char junk[] = {1, 2, 3, 4, 5};
    CBitmap garbage(junk, sizeof junk);
    CBitmap truncated(png.data(), png.size() / 2);
    CBitmap none(nullptr, 0);
    for (const CBitmap* b : {&garbage, &truncated, &none})
    {
        EXPECT_FALSE(b->isLoaded());
        EXPECT_EQ(b->getWidth(), 0);
        EXPECT_EQ(b->getHeight(), 0);
    }
}

TEST(Bitmap, HeaderAskingForTooManyPixelsIsRefused)
{
    // A valid 1 x 1 picture whose header is rewritten to 20000 x 20000 (with a fresh CRC):
    // 1.6 GB of pixels, refused before anything is allocated.
    auto png = testing_png::solid(1, 1, 1, 2, 3);
    // Writes v with its highest byte first, as PNG stores integers: 20000 is 0x4E20 and becomes 00
    // 00 4E 20.
    auto put32 = [&png](std::size_t at, uint32_t v)
    {
        for (int i = 0; i < 4; ++i)
            png[at + static_cast<std::size_t>(i)] = static_cast<unsigned char>(v >> (24 - 8 * i));
    };
    // The 8-byte signature and the chunk's length and type come first, so the width sits at 16 and
    // the height at 20.
    put32(16, 20000);
    put32(20, 20000);
    // The CRC covers the chunk type and its 13 data bytes, 17 in all from offset 12, so both sizes
    // must be written before it is computed.
    put32(29, static_cast<uint32_t>(crc32(0, png.data() + 12, 17)));
    png_image header{};
    header.version = PNG_IMAGE_VERSION;
    // libpng accepts the header, so the refusal below is not due to a malformed one.
    ASSERT_TRUE(png_image_begin_read_from_memory(&header, png.data(), png.size()));
    EXPECT_EQ(header.width, 20000u);
    png_image_free(&header);
    CBitmap huge(png.data(), png.size());
    EXPECT_FALSE(huge.isLoaded());
    EXPECT_EQ(huge.getWidth(), 0);
}

namespace
{
// Tells through gone when it deletes itself.
struct Probe : CReferenceCounter
{
    explicit Probe(bool& gone) : gone_(gone) {}
    ~Probe() override { gone_ = true; }
    bool& gone_;
};
} // namespace

TEST(ReferenceCounter, StartsAtOneAndDeletesItselfAtZero)
{
    bool gone = false;
    auto* probe = new Probe(gone);
    EXPECT_EQ(probe->getNbReference(), 1);
    probe->remember();
    EXPECT_EQ(probe->getNbReference(), 2);
    probe->forget();
    EXPECT_FALSE(gone);
    probe->forget();
    EXPECT_TRUE(gone);
}

TEST(ReferenceCounter, ShareReferenceKeepsTheNewObjectAndLetsTheOldOneGo)
{
    bool firstGone = false;
    bool secondGone = false;
    auto* first = new Probe(firstGone);
    auto* second = new Probe(secondGone);
    Probe* slot = nullptr;
    shareReference(slot, first);
    EXPECT_EQ(slot, first);
    EXPECT_EQ(first->getNbReference(), 2);
    // The same object again: remembered before it is forgotten, so it stays.
    shareReference(slot, first);
    EXPECT_EQ(first->getNbReference(), 2);
    // Leaves the slot's reference as the last one, so sharing the same object again would delete
    // it if forgetting came first.
    first->forget(); // the creator's reference
    shareReference(slot, first);
    EXPECT_FALSE(firstGone);
    EXPECT_EQ(first->getNbReference(), 1);
    shareReference(slot, second);
    EXPECT_TRUE(firstGone);
    EXPECT_EQ(slot, second);
    EXPECT_EQ(second->getNbReference(), 2);
    second->forget();
    shareReference(slot, nullptr);
    EXPECT_TRUE(secondGone);
    EXPECT_EQ(slot, nullptr);
}
