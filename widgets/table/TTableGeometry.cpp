/*
 * Turns cell indexes into pixel frames and pixel positions into indexes, by asking the two size
 * lists for sums and searches. The lists add in double precision, and the results are narrowed to
 * float coordinates here. Span does the work for both ColumnsIn and RowsIn.
 */
#include "widgets/table/TTableGeometry.h"

#include <algorithm>
#include <cmath>
#include <limits>

int32 TTableGeometry::IndexOf(float coordinate)
{
    // Converting a NaN or a float beyond the int32 range to an integer is undefined, so these
    // cases go first.
    if (std::isnan(coordinate))
        return -1;
    // 2^31 and -2^31 are exact floats; the float below 2^31 still fits an int32.
    if (coordinate >= 2147483648.0f)
        return std::numeric_limits<int32>::max();
    if (coordinate < -2147483648.0f)
        return std::numeric_limits<int32>::min();
    return int32(coordinate);
}

BRect TTableGeometry::ItemFrame(int32 column, int32 row) const
{
    const float left = ColumnLeft(column);
    const float top = RowTop(row);
    return BRect(left, top, left + Width(column), top + Height(row));
}

BRect TTableGeometry::RangeFrame(BPoint from, BPoint to, int32 columns, int32 rows) const
{
    const int64 fromColumn = IndexOf(from.x);
    const int64 fromRow = IndexOf(from.y);
    // Widened before adding 1, as IndexOf may answer the largest int32.
    const int64 toColumn = int64(IndexOf(to.x)) + 1;
    const int64 toRow = int64(IndexOf(to.y)) + 1;

    const float left = float(fWidths.SumBefore(fromColumn));
    float right = float(double(left) + fWidths.SumRange(fromColumn, toColumn));
    if (toColumn == columns)
        right += 1;
    const float top = float(fHeights.SumBefore(fromRow));
    float bottom = float(double(top) + fHeights.SumRange(fromRow, toRow));
    if (toRow == rows)
        bottom += 1;
    return BRect(left, top, right, bottom);
}

BPoint TTableGeometry::CellAt(BPoint where, int32 columns, int32 rows) const
{
    return BPoint(float(fWidths.IndexAt(where.x, columns)), float(fHeights.IndexAt(where.y, rows)));
}

TTableGeometry::IndexRange TTableGeometry::ColumnsIn(float left, float right, int32 columns) const
{
    return Span(fWidths, left, right, columns);
}

TTableGeometry::IndexRange TTableGeometry::RowsIn(float top, float bottom, int32 rows) const
{
    return Span(fHeights, top, bottom, rows);
}

TTableGeometry::IndexRange TTableGeometry::Span(const TSizeList& sizes, float from, float to,
                                                int32 count)
{
    if (count <= 0 || !(from <= to))
        return {};
    if (!sizes.IsMonotonic())
        return {0, count - 1};

    // The first entry that ends at or after `from`, and the last that starts at or before
    // `to`: edges are inside a frame, so touching counts.
    const int32 first = std::max(sizes.IndexAt(from, count), 0);
    // IndexAt answers the last entry for a position past the end: with widths 10 and 10 and from =
    // 25 that entry ends at 20, so nothing meets the span.
    if (sizes.SumBefore(int64(first) + 1) < double(from))
        return {};
    // IndexAt gives a shared edge to the entry before it: with widths 10 and 10 it finds entry 0
    // for 10, but just above 10 it finds entry 1, which starts there.
    const double afterTo = std::nextafter(double(to), std::numeric_limits<double>::infinity());
    const int32 last = sizes.IndexAt(afterTo, count);
    return {first, last};
}
