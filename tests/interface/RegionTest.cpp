/*
 * Checks BRegion against a simple model: regions and rectangles are spelled out as sets of whole
 * pixels, and a set operation on a region must give the same pixels as that operation on the sets.
 * How a region divides itself into rectangles is left open, except that they may not overlap. The
 * remaining tests cover rounding, empty results and moving.
 */
#include "platform/interface/Region.h"

#include <gtest/gtest.h>

#include <set>
#include <utility>

namespace {

using PixelSet = std::set<std::pair<int32, int32>>;

// Inserting a pixel a second time reports false, which fails the test that called this but lets
// the walk finish, so the returned set is complete either way.
PixelSet Pixels(const BRegion& region)
{
    PixelSet pixels;
    for (int32 i = 0; i < region.CountRects(); i++) {
        clipping_rect rect = region.RectAtInt(i);
        for (int32 y = rect.top; y <= rect.bottom; y++)
            for (int32 x = rect.left; x <= rect.right; x++)
                EXPECT_TRUE(pixels.insert({x, y}).second) << "rectangles overlap at " << x
                                                          << "," << y;
    }
    return pixels;
}

PixelSet Pixels(const BRect& rect)
{
    PixelSet pixels;
    clipping_rect p = PixelsOf(rect);
    for (int32 y = p.top; y <= p.bottom; y++)
        for (int32 x = p.left; x <= p.right; x++)
            pixels.insert({x, y});
    return pixels;
}

} // namespace

TEST(RegionTest, RectanglesBecomeWholePixels)
{
    struct Case {
        BRect rect;
        clipping_rect pixels;
    };
    // Halves round upwards, also below zero: 26.5 becomes 27, -0.5 becomes 0 and -1.5 becomes -1.
    // Rounding halves away from zero would give -1 and -2 for the last two.
    const Case cases[] = {
        {{0, 0, 20, 20}, {0, 0, 20, 20}},
        {{0, 26.5f, 70, 45}, {0, 27, 70, 45}},
        {{2.4f, 2.6f, 9.5f, 9.49f}, {2, 3, 10, 9}},
        {{-0.5f, -1.5f, 0, 0}, {0, -1, 0, 0}},
    };
    for (const Case& test : cases)
        EXPECT_EQ(PixelsOf(test.rect), test.pixels);
    EXPECT_EQ(BRegion(BRect(0, 0, 20, 20)).Area(), 21 * 21);
}

TEST(RegionTest, SetOperationsMatchPixelSets)
{
    const BRect a(0, 0, 10, 10);
    const BRect b(5, 5, 15, 15);
    // A strip two pixels wide that crosses a and runs below it but misses b, so in the union the
    // frame's bottom, 20, comes from it and its right edge, 15, from b.
    const BRect c(3, 0, 4, 20);

    PixelSet pa = Pixels(a), pb = Pixels(b), pc = Pixels(c);

    BRegion unionRegion(a);
    unionRegion.Include(b);
    unionRegion.Include(c);
    PixelSet expected = pa;
    expected.insert(pb.begin(), pb.end());
    expected.insert(pc.begin(), pc.end());
    EXPECT_EQ(Pixels(unionRegion), expected);
    EXPECT_EQ(unionRegion.Frame(), BRect(0, 0, 15, 20));

    BRegion difference(a);
    difference.Exclude(c);
    difference.Exclude(BRect(9, 9, 30, 30));
    expected.clear();
    // Because a ends at 10, the second exclusion takes away just the corner pixels from 9 to 10 on
    // both axes.
    for (auto pixel : pa)
        if (!pc.count(pixel) && !(pixel.first >= 9 && pixel.second >= 9))
            expected.insert(pixel);
    EXPECT_EQ(Pixels(difference), expected);
    EXPECT_FALSE(difference.Contains(BPoint(3, 5)));
    EXPECT_TRUE(difference.Contains(BPoint(2, 5)));
    EXPECT_FALSE(difference.Contains(10, 10));
    EXPECT_TRUE(difference.Contains(10, 8));

    // Two separate parts, of which the second starts at 20, past b's right edge at 15, and so has
    // to vanish entirely.
    BRegion common(a);
    common.Include(BRect(20, 0, 30, 10));
    BRegion other(b);
    common.IntersectWith(&other);
    EXPECT_EQ(Pixels(common), Pixels(BRect(5, 5, 10, 10)));
}

TEST(RegionTest, EmptyRegions)
{
    BRegion region;
    EXPECT_EQ(region.CountRects(), 0);
    EXPECT_FALSE(region.Frame().IsValid());
    region.Include(BRect());
    EXPECT_TRUE(region.IsEmpty()) << "an invalid rectangle adds nothing";

    region.Set(BRect(0, 0, 5, 5));
    region.Exclude(BRect(0, 0, 5, 5));
    EXPECT_TRUE(region.IsEmpty());

    region.Set(BRect(0, 0, 5, 5));
    // The argument is the region being changed, so reading it while its rectangles are being
    // replaced could leave pieces behind.
    region.Exclude(&region);
    EXPECT_TRUE(region.IsEmpty()) << "excluding itself empties the region";

    region.Set(BRect(0, 0, 5, 5));
    region.Include(BRect(1, 1, 2, 2));
    EXPECT_EQ(region.CountRects(), 1) << "covered pixels are not added twice";
    // A null region counts as an empty one, and intersecting with it leaves nothing.
    region.IntersectWith(nullptr);
    EXPECT_TRUE(region.IsEmpty());
}

TEST(RegionTest, OffsetMovesEveryRect)
{
    BRegion region(BRect(0, 0, 4, 4));
    region.Include(BRect(10, 10, 12, 12));
    // The second rectangle's corner goes from (10, 10) to (13, 8); (10, 8) would be inside only if
    // y alone had moved.
    region.OffsetBy(3, -2);
    EXPECT_EQ(region.Frame(), BRect(3, -2, 15, 10));
    EXPECT_TRUE(region.Contains(13, 8));
    EXPECT_FALSE(region.Contains(10, 8));
}
