/*
 * Checks BRect's arithmetic on plain values. The edges belong to the rectangle, so width is right
 * minus left and a rectangle whose edges coincide still covers one pixel. Insets and intersections
 * that leave nothing come back with crossed edges instead of being clamped, and IsValid is how a
 * caller tells them apart.
 */
#include "platform/interface/Rect.h"

#include <gtest/gtest.h>

TEST(RectTest, EdgesAreInclusive)
{
    BRect rect(0, 0, 20, 20);
    EXPECT_FLOAT_EQ(rect.Width(), 20);
    EXPECT_FLOAT_EQ(rect.Height(), 20);
    EXPECT_TRUE(rect.Contains(BPoint(20, 20)));
    EXPECT_TRUE(rect.Contains(BPoint(0, 0)));
    EXPECT_FALSE(rect.Contains(BPoint(20.5f, 10)));
    EXPECT_FALSE(rect.Contains(BPoint(-0.5f, 10)));
    EXPECT_TRUE(rect.IsValid());
    EXPECT_FALSE(BRect().IsValid());
    EXPECT_TRUE(BRect(5, 5, 5, 5).IsValid()) << "a one-pixel rectangle is valid";
    EXPECT_FALSE(BRect(5, 5, 4, 5).IsValid());
}

TEST(RectTest, InsetAndOffset)
{
    struct Case {
        BRect start;
        float dx, dy;
        BRect inset;
        BRect offset;
    };
    // The second case tells the two operations apart: an inset of -5 pushes the edges outwards to
    // 5 and 25, an offset of -5 moves both left to 5 and 15. In the third, insetting by 3 gives
    // left 3 and right 4 - 3 = 1, so the edges cross.
    const Case cases[] = {
        {{0, 0, 150, 22}, 2, 2, {2, 2, 148, 20}, {2, 2, 152, 24}},
        {{10, 10, 20, 20}, -5, 0, {5, 10, 25, 20}, {5, 10, 15, 20}},
        {{0, 0, 4, 4}, 3, 3, {3, 3, 1, 1}, {3, 3, 7, 7}},
    };
    for (const Case& test : cases) {
        BRect inset = test.start;
        inset.InsetBy(test.dx, test.dy);
        EXPECT_EQ(inset, test.inset);
        EXPECT_EQ(test.start.InsetByCopy(test.dx, test.dy), test.inset);
        BRect moved = test.start;
        moved.OffsetBy(test.dx, test.dy);
        EXPECT_EQ(moved, test.offset);
    }
    BRect shrunk(0, 0, 4, 4);
    shrunk.InsetBy(3, 3);
    EXPECT_FALSE(shrunk.IsValid()) << "insetting past the middle leaves nothing";

    BRect frame(20, 30, 509, 305);
    // The size is kept while the corner moves: 509 - 20 = 489, so the right edge lands on 50 + 489
    // = 539.
    frame.OffsetTo(50, 50);
    EXPECT_EQ(frame, BRect(50, 50, 539, 325));
    EXPECT_EQ(BRect(3, 4, 10, 12).OffsetToCopy(0, 0), BRect(0, 0, 7, 8));
}

TEST(RectTest, IntersectionAndUnion)
{
    struct Case {
        BRect a, b;
        bool intersects;
        // The raw result of &, the larger left and top with the smaller right and bottom, even
        // when the two do not meet: left 11 with right 10 in the third case.
        BRect common;
        BRect both;
    };
    const Case cases[] = {
        {{0, 0, 10, 10}, {5, 5, 15, 15}, true, {5, 5, 10, 10}, {0, 0, 15, 15}},
        // Neighbouring cells share their edge, so they touch on one line of pixels.
        {{0, 0, 150, 20}, {150, 0, 300, 20}, true, {150, 0, 150, 20}, {0, 0, 300, 20}},
        {{0, 0, 10, 10}, {11, 0, 20, 10}, false, {11, 0, 10, 10}, {0, 0, 20, 10}},
        {{0, 0, 10, 10}, {2, 2, 3, 3}, true, {2, 2, 3, 3}, {0, 0, 10, 10}},
        {{0, 0, 10, 10}, {0, 20, 10, 30}, false, {0, 20, 10, 10}, {0, 0, 10, 30}},
    };
    for (const Case& test : cases) {
        EXPECT_EQ(test.a.Intersects(test.b), test.intersects);
        EXPECT_EQ(test.b.Intersects(test.a), test.intersects);
        EXPECT_EQ(test.a & test.b, test.common);
        EXPECT_EQ((test.a & test.b).IsValid(), test.intersects);
        EXPECT_EQ(test.a | test.b, test.both);
    }
    EXPECT_FALSE(BRect().Intersects(BRect(-10, -10, 10, 10)))
        << "an invalid rectangle meets nothing, not even one around it";
    EXPECT_TRUE(BRect(0, 0, 10, 10).Contains(BRect(0, 0, 10, 10)));
    EXPECT_FALSE(BRect(0, 0, 10, 10).Contains(BRect(0, 0, 10, 11)));
}
