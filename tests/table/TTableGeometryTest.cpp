/*
 * Checks how column widths and row heights turn into cell frames, clicked cells and redraw ranges.
 * Fixed cases pin the edge rules with numbers, while a seeded random run and a negative-size case
 * make the same edits to the model and to plain vectors and compare both through
 * ExpectSameAsPlain. Each edit has to be made on both sides, because that comparison starts by
 * requiring equal entry counts. No window is needed: the model works on plain numbers, points and
 * rectangles.
 */
#include "widgets/table/TTableGeometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <vector>

namespace {

// The table's geometry as plainly as it can be said: one size per index, every sum taken
// afresh from index 0, a missing size counting 0. The model under test must answer the same.
struct PlainSizes
{
    std::vector<float> sizes;

    float At(int64 index) const
    {
        return index >= 0 && index < int64(sizes.size()) ? sizes[size_t(index)] : 0;
    }
    float SumBefore(int64 index) const
    {
        // An index past the end stops at the last size and gives the total; a negative index gives
        // 0.
        float sum = 0;
        for (int64 i = 0; i < index && i < int64(sizes.size()); i++)
            sum += At(i);
        return sum;
    }
    // Both ends are inclusive, and a negative start is raised to 0. The int64 parameters let a
    // caller pass an int32 index plus one without overflow.
    float SumRange(int64 from, int64 to) const
    {
        float sum = 0;
        for (int64 i = std::max<int64>(from, 0); i <= to && i < int64(sizes.size()); i++)
            sum += At(i);
        return sum;
    }
    // The walk of a click: add sizes while fewer than `limit` are taken and the sum is
    // below the position.
    int32 IndexAt(float position, int32 limit) const
    {
        // With widths of 150, position 150 takes one size: the sum is then 150, no longer below
        // the position, so the result is 0. Position 150.5 takes a second and gives 1, and
        // position 0 takes none and gives -1. Past the last size At adds 0, so a far position runs
        // on to the limit and gives limit - 1.
        float sum = 0;
        int32 index = 0;
        while (index < limit && sum < position)
            sum += At(index++);
        return index - 1;
    }
};

struct PlainTable
{
    PlainSizes widths;
    PlainSizes heights;

    BRect ItemFrame(int32 column, int32 row) const
    {
        const float left = widths.SumBefore(column);
        const float top = heights.SumBefore(row);
        return BRect(left, top, left + widths.At(column), top + heights.At(row));
    }
    // The frame takes in the column and row after the block, and one pixel more on a side where
    // the block itself ends at the table's last index. With three columns of 150, column 1 gives
    // 150 to 450, since column 2 is added without the pixel. Column 2 gives 300 to 451, since
    // there is no column 3 to add but the edge counts.
    BRect RangeFrame(int32 fromColumn, int32 fromRow, int32 toColumn, int32 toRow, int32 columns,
                     int32 rows) const
    {
        const float left = widths.SumBefore(fromColumn);
        float right = left + widths.SumRange(fromColumn, int64(toColumn) + 1);
        // The sum is done in int64 so that the largest int32 index does not overflow. The
        // comparison uses the caller's column count, not the number of stored widths.
        if (int64(toColumn) + 1 == columns)
            right += 1;
        const float top = heights.SumBefore(fromRow);
        float bottom = top + heights.SumRange(fromRow, int64(toRow) + 1);
        if (int64(toRow) + 1 == rows)
            bottom += 1;
        return BRect(left, top, right, bottom);
    }
};

// Sizes are appended to the geometry but replace those in the plain table, so the geometry must be
// empty on entry for the two to match.
void Fill(TTableGeometry& geometry, PlainTable& plain, const std::vector<float>& widths,
          const std::vector<float>& heights)
{
    for (float width : widths)
        geometry.Widths().AddItem(width);
    for (float height : heights)
        geometry.Heights().AddItem(height);
    plain.widths.sizes = widths;
    plain.heights.sizes = heights;
}

// Indexes in and around a list of `count` entries: both ends, the middle and beyond.
std::vector<int32> SampleIndexes(int32 count)
{
    // For small counts some of these repeat or turn negative, for example count - 2 is -2 for an
    // empty list. Callers must accept such indexes.
    return {-2, -1, 0, 1, 2, count / 4, count / 2, count - 2, count - 1, count, count + 1};
}

// Every answer of the model against the plain sums, for indexes in and around the table.
void ExpectSameAsPlain(const TTableGeometry& geometry, const PlainTable& plain, int32 columns,
                       int32 rows)
{
    const int32 widthCount = int32(plain.widths.sizes.size());
    const int32 heightCount = int32(plain.heights.sizes.size());
    // A failed ASSERT leaves this helper at once. The checks below would otherwise report a long
    // series of differences that follow from the unequal counts.
    ASSERT_EQ(geometry.Widths().CountItems(), widthCount);
    ASSERT_EQ(geometry.Heights().CountItems(), heightCount);
    EXPECT_EQ(geometry.Width(), plain.widths.SumBefore(widthCount));
    EXPECT_EQ(geometry.Height(), plain.heights.SumBefore(heightCount));

    // Holds one entry more than there are columns: the last is the total width, and an empty list
    // still gives a single 0. That keeps lefts.back() valid below.
    std::vector<float> lefts;
    for (int32 c = 0; c <= widthCount; c++)
        lefts.push_back(plain.widths.SumBefore(c));
    for (int32 c = -2; c <= widthCount + 2; c++) {
        EXPECT_EQ(geometry.Width(c), plain.widths.At(c)) << "column " << c;
        for (int32 r : SampleIndexes(heightCount))
            EXPECT_EQ(geometry.ItemFrame(c, r), plain.ItemFrame(c, r)) << c << ", " << r;
    }
    for (int32 r = -2; r <= heightCount + 2; r++)
        EXPECT_EQ(geometry.Height(r), plain.heights.At(r)) << "row " << r;

    for (int32 from : SampleIndexes(widthCount)) {
        for (int32 to : SampleIndexes(widthCount)) {
            // The remainder keeps the sign of its left operand, so an end of -2 also tries row -2,
            // while large column indexes fold back into rows 0 to 3.
            const int32 toRow = to % 4;
            EXPECT_EQ(geometry.RangeFrame(BPoint(float(from), 0), BPoint(float(to), float(toRow)),
                                          columns, rows),
                      plain.RangeFrame(from, 0, to, toRow, columns, rows))
                << from << ".." << to;
        }
    }

    // Every edge, the points just beside it and half-way between edges.
    std::vector<float> positions = {-1, 0, 0.5f};
    for (float edge : lefts)
        positions.insert(positions.end(), {edge - 0.5f, edge, edge + 0.25f, edge + 1});
    for (float x : positions) {
        // The limits cover no columns at all, the table's own count, and two more than there are
        // widths, where the walk continues over sizes of 0.
        for (int32 limit : {0, columns, widthCount + 2}) {
            EXPECT_EQ(geometry.Widths().IndexAt(x, limit), plain.widths.IndexAt(x, limit))
                << "x " << x << " limit " << limit;
        }
        EXPECT_EQ(
            geometry.CellAt(BPoint(x, x), columns, rows),
            BPoint(float(plain.widths.IndexAt(x, columns)), float(plain.heights.IndexAt(x, rows))));
        // The columns that a redraw of x .. x + span must visit are exactly those whose
        // frames meet it.
        for (float span : {0.0f, 200.0f, -1.0f}) {
            const TTableGeometry::IndexRange range = geometry.ColumnsIn(x, x + span, columns);
            for (int32 c = 0; c < columns; c++) {
                // A column without a stored width lies at the total width and is 0 wide.
                const float left = c < widthCount ? lefts[size_t(c)] : lefts.back();
                const BRect frame(left, 0, left + plain.widths.At(c), 0);
                const bool meets = frame.Intersects(BRect(x, 0, x + span, 0));
                const bool inRange = c >= range.first && c <= range.last;
                // While the edges only grow, the columns that meet the update are contiguous and
                // the range must be exact. With a negative size the edges run backwards and the
                // matches can have gaps, so the range may hold extra columns but must not miss
                // one.
                if (geometry.Widths().IsMonotonic()) {
                    EXPECT_EQ(inRange, meets) << "column " << c << " at " << x << "+" << span;
                } else if (meets) {
                    EXPECT_TRUE(inRange) << "column " << c << " at " << x << "+" << span;
                }
            }
        }
    }
}

} // namespace

TEST(TTableGeometryTest, MissingEntriesCountZero)
{
    TTableGeometry geometry;
    EXPECT_EQ(geometry.Width(), 0);
    EXPECT_EQ(geometry.Width(0), 0);
    EXPECT_EQ(geometry.ItemFrame(3, 7), BRect(0, 0, 0, 0));

    // The arguments are index, count and size: two columns of 150 and three rows of 20, so 300 by
    // 60 in total.
    geometry.Widths().AddItems(0, 2, 150);
    geometry.Heights().AddItems(0, 3, 20);
    EXPECT_EQ(geometry.Width(), 300);
    EXPECT_EQ(geometry.Height(), 60);
    EXPECT_EQ(geometry.ItemFrame(1, 2), BRect(150, 40, 300, 60));
    EXPECT_EQ(geometry.ItemFrame(2, 3), BRect(300, 60, 300, 60))
        << "a frame beyond the table has no width or height";
    EXPECT_EQ(geometry.ItemFrame(-1, -1), BRect(0, 0, 0, 0));

    geometry.Widths().SetItemAt(5, 99);
    geometry.Heights().SetItemAt(-1, 99);
    EXPECT_EQ(geometry.Width(), 300) << "setting a size that has no entry does nothing";
    EXPECT_EQ(geometry.Height(), 60);
}

TEST(TTableGeometryTest, RangeCoversOneMoreColumnAndRowAndTheEdge)
{
    // Three columns of 150 make 450 and four rows of 22 make 88, so the whole table with its edge
    // ends at 451 and 89. The block at (1, 1) takes in column 2 and row 2 and ends at 450 and 66;
    // reaching the last column through the added one does not bring the edge.
    TTableGeometry geometry;
    geometry.Widths().AddItems(0, 3, 150);
    geometry.Heights().AddItems(0, 4, 22);

    // The whole table reaches one pixel past the last cells, where the grey edge lies.
    EXPECT_EQ(geometry.RangeFrame(BPoint(0, 0), BPoint(2, 3), 3, 4), BRect(0, 0, 451, 89));
    // A block inside the table takes in the column and row after it, without the edge.
    EXPECT_EQ(geometry.RangeFrame(BPoint(1, 1), BPoint(1, 1), 3, 4), BRect(150, 22, 450, 66));
    // Only a block that ends in the last column or row reaches the edge on that side.
    EXPECT_EQ(geometry.RangeFrame(BPoint(1, 2), BPoint(1, 2), 3, 4), BRect(150, 44, 450, 88));
    EXPECT_EQ(geometry.RangeFrame(BPoint(2, 3), BPoint(2, 3), 3, 4), BRect(300, 66, 451, 89));
    EXPECT_EQ(geometry.RangeFrame(BPoint(1.9f, 0.5f), BPoint(1.9f, 0.5f), 3, 4),
              BRect(150, 0, 450, 44))
        << "cell coordinates are truncated";
}

TEST(TTableGeometryTest, ClickFindsTheCellLikeTheWalk)
{
    TTableGeometry geometry;
    geometry.Widths().AddItems(0, 3, 150);
    geometry.Heights().AddItems(0, 2, 20);
    struct Case
    {
        // Points carry a cell as column in x and row in y, with -1 for a position before the first
        // one.
        BPoint where;
        BPoint cell;
    };
    const Case cases[] = {
        {{0, 0}, {-1, -1}},        // on the first edges: before every cell
        {{1, 1}, {0, 0}},          //
        {{150, 20}, {0, 0}},       // a shared edge belongs to the first of the two
        {{150.5f, 20.5f}, {1, 1}}, //
        {{449, 39}, {2, 1}},       //
        {{1000, 1000}, {2, 1}},    // past the end: the last column and row
        {{-5, 10}, {-1, 0}},       //
    };
    for (const Case& test : cases)
        EXPECT_EQ(geometry.CellAt(test.where, 3, 2), test.cell)
            << test.where.x << ", " << test.where.y;
    // The three widths add up to 450 and never reach 1000, so the walk runs to its limit of 5 and
    // gives column 4; the rows likewise run to 9 and give 8.
    EXPECT_EQ(geometry.CellAt(BPoint(1000, 1000), 5, 9), BPoint(4, 8))
        << "columns without a width still count up to the limit";
}

TEST(TTableGeometryTest, RangesOfARedrawHoldOnlyWhatMeetsIt)
{
    TTableGeometry geometry;
    geometry.Widths().AddItems(0, 20, 150);
    geometry.Heights().AddItems(0, 100000, 20);

    // Row 49,999 covers 999,980 to 1,000,000 and touches the top of the update. Row 50,039 starts
    // at 1,000,780, while row 50,040 would start at 1,000,800, just below the last line.
    const TTableGeometry::IndexRange rows = geometry.RowsIn(1000000, 1000799, 100000);
    EXPECT_EQ(rows.first, 49999) << "row 49,999 ends on the first line of the update";
    EXPECT_EQ(rows.last, 50039);
    // Column 6 starts at 900 and is still inside; column 7 starts at 1050.
    const TTableGeometry::IndexRange columns = geometry.ColumnsIn(0, 999, 20);
    EXPECT_EQ(columns.first, 0);
    EXPECT_EQ(columns.last, 6);
    EXPECT_TRUE(geometry.ColumnsIn(3001, 4000, 20).IsEmpty()) << "right of the last column";
    EXPECT_TRUE(geometry.ColumnsIn(10, 5, 20).IsEmpty()) << "an invalid update meets nothing";
    EXPECT_EQ(geometry.ColumnsIn(3000, 4000, 20).first, 19) << "the right edge is inside";
}

TEST(TTableGeometryTest, AnswersLikeThePlainSumsThroughEveryChange)
{
    // Whole and binary-fraction sizes, zeros among them: the plain float sums are exact
    // for these, so both must agree to the bit.
    const float sizes[] = {0, 1, 20, 22, 150, 7.5f, 12.25f, 0.125f};
    // The fixed seed gives the same sequence of edits on each run, so a failing step can be
    // reproduced.
    std::mt19937 random(7);
    // Gives 0 to below - 1. The argument must be above 0, which is why the callers below add 1 or
    // 2 to a count that may be 0.
    auto pick = [&](int32 below) { return int32(random() % uint32(below)); };
    auto anySize = [&] { return sizes[pick(int32(std::size(sizes)))]; };

    TTableGeometry geometry;
    PlainTable plain;
    for (int32 step = 0; step < 300; step++) {
        PlainSizes& plainSizes = step % 2 ? plain.widths : plain.heights;
        TSizeList& sizes = step % 2 ? geometry.Widths() : geometry.Heights();
        const int32 count = sizes.CountItems();
        // The values 3 and 4 both land in the default branch, so setting a size is twice as likely
        // as any one of the other edits.
        switch (pick(5)) {
        case 0: {
            const float size = anySize();
            sizes.AddItem(size);
            plainSizes.sizes.push_back(size);
            break;
        }
        case 1: {
            // The index may equal the count, which appends.
            const int32 index = pick(count + 1);
            const int32 added = 1 + pick(12);
            const float size = anySize();
            sizes.AddItems(index, added, size);
            plainSizes.sizes.insert(plainSizes.sizes.begin() + index, size_t(added), size);
            break;
        }
        case 2: {
            // The index may lie at or one past the end, where nothing is removed. The vector needs
            // the guard below, since erasing from beyond its end is undefined.
            const int32 index = pick(count + 2);
            const int32 removed = 1 + pick(8);
            sizes.RemoveItems(index, removed);
            if (index < count) {
                plainSizes.sizes.erase(plainSizes.sizes.begin() + index,
                                       plainSizes.sizes.begin() + std::min(count, index + removed));
            }
            break;
        }
        default: {
            // Runs from -1 to the count, so both first invalid indexes are tried as well as the
            // valid ones.
            const int32 index = pick(count + 2) - 1;
            const float size = anySize();
            sizes.SetItemAt(index, size);
            if (index >= 0 && index < count)
                plainSizes.sizes[size_t(index)] = size;
            break;
        }
        }
        // Comparing is far slower than editing, so it is done after steps 24, 49 and so on up to
        // 299, twelve times in all.
        if (step % 25 == 24) {
            SCOPED_TRACE(step);
            const int32 columns = int32(plain.widths.sizes.size());
            ExpectSameAsPlain(geometry, plain, columns, columns ? 3 : 0);
        }
    }
}

TEST(TTableGeometryTest, NegativeSizesStillAnswerLikeThePlainSums)
{
    // Nothing in the editor makes a negative size, but a caller may; the click walk and the
    // redraw ranges must not rely on sums that only grow.
    TTableGeometry geometry;
    PlainTable plain;
    // The column edges lie at 0, 150, 50, 200, 200 and 240, so the second column ends left of
    // where it starts.
    Fill(geometry, plain, {150, -100, 150, 0, 40}, {20, 20});
    ExpectSameAsPlain(geometry, plain, 5, 2);
    EXPECT_FALSE(geometry.Widths().IsMonotonic());

    // With the negative size gone the model must report growing sums again, and the exact range
    // check applies in the comparison that follows.
    geometry.Widths().SetItemAt(1, 100);
    plain.widths.sizes[1] = 100;
    EXPECT_TRUE(geometry.Widths().IsMonotonic());
    ExpectSameAsPlain(geometry, plain, 5, 2);

    geometry.Widths().SetItemAt(2, std::numeric_limits<float>::quiet_NaN());
    EXPECT_FALSE(geometry.Widths().IsMonotonic());
    // After 150 and 100 the sum is 250, and adding the third size makes it not a number. Comparing
    // that with 1000 is false, so the walk ends with three sizes taken and gives 2.
    EXPECT_EQ(geometry.CellAt(BPoint(1000, 0), 5, 2).x, 2)
        << "the walk stops at a size that is not a number, as the plain loop does";
    geometry.Widths().RemoveItems(2, 1);
    EXPECT_TRUE(geometry.Widths().IsMonotonic());
}

TEST(TTableGeometryTest, CoordinatesBecomeIndexesSafely)
{
    // Fractions are cut towards zero, so -0.9 becomes 0. Values outside the int32 range must be
    // clamped before the conversion, which C++ otherwise leaves undefined.
    EXPECT_EQ(TTableGeometry::IndexOf(2.9f), 2);
    EXPECT_EQ(TTableGeometry::IndexOf(-0.9f), 0);
    EXPECT_EQ(TTableGeometry::IndexOf(-1.5f), -1);
    EXPECT_EQ(TTableGeometry::IndexOf(1e20f), std::numeric_limits<int32>::max());
    EXPECT_EQ(TTableGeometry::IndexOf(-1e20f), std::numeric_limits<int32>::min());
    EXPECT_EQ(TTableGeometry::IndexOf(std::nanf("")), -1);

    TTableGeometry geometry;
    geometry.Widths().AddItems(0, 2, 150);
    geometry.Heights().AddItems(0, 2, 20);
    EXPECT_EQ(geometry.RangeFrame(BPoint(0, 0), BPoint(1e20f, 1e20f), 2, 2), BRect(0, 0, 300, 40))
        << "a huge end index takes in the rest of the table without overflowing";
}
