/*
 * Runs one sequence against the calling thread's width cache: a miss calls the measuring callback,
 * a repeat is answered from the store, and working with a second font drops the widths of the
 * first. The steps share that cache, so their order matters.
 */
#include "widgets/table/TStringWidthCache.h"

#include <gtest/gtest.h>

TEST(TStringWidthCacheTest, MeasuresEachRunOnceForItsFont)
{
    TStringWidthCache& cache = TStringWidthCache::ForThisThread();
    BFont plain;
    int32 measured = 0;
    auto measure = [&measured] {
        measured++;
        return 42.5f;
    };
    // The callback runs for the first of these two calls and not for the second, which leaves the
    // counter at 1.
    EXPECT_EQ(cache.Width(plain, "some run", measure), 42.5f);
    EXPECT_EQ(cache.Width(plain, "some run", measure), 42.5f);
    EXPECT_EQ(measured, 1);

    float width = 0;
    EXPECT_FALSE(cache.Find(plain, "some ru", &width)) << "a shorter run is another run";
    BFont big;
    big.SetSize(20);
    EXPECT_FALSE(cache.Find(big, "some run", &width)) << "widths belong to their font";
    cache.Remember(big, "some run", 80);
    EXPECT_TRUE(cache.Find(big, "some run", &width));
    EXPECT_EQ(width, 80);
    EXPECT_FALSE(cache.Find(plain, "some run", &width)) << "another font started afresh";

    // Runs with bytes past a zero, or that are not whole characters, are keys as they are.
    const char bytes[] = {'a', '\0', 'b'};
    cache.Remember(big, std::string_view(bytes, 3), 7);
    EXPECT_FALSE(cache.Find(big, "a", &width));
    EXPECT_TRUE(cache.Find(big, std::string_view(bytes, 3), &width));
}
