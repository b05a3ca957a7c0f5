#include "PngBytes.h"

#include "toolkit/CBitmap.h"

#include <gtest/gtest.h>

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

TEST(ReferenceCounter, StartsAtOneAndDeletesItselfAtZero)
{
    struct Probe : CReferenceCounter
    {
        explicit Probe(bool& gone) : gone_(gone) {}
        ~Probe() override { gone_ = true; }
        bool& gone_;
    };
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
