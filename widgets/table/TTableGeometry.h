#pragma once

#include "platform/interface/Point.h"
#include "platform/interface/Rect.h"
#include "platform/kernel/Types.h"
#include "widgets/table/TSizeList.h"

// Where the cells of a table lie: the column widths and row heights, and every frame, sum
// and range made of them. Column c spans from the sum of the widths before it to that sum
// plus its own width, row r likewise with the heights; neighbours share their edge
// coordinate. An index without a size entry counts as size 0.
//
// The number of columns and rows that hold cells is the table's business: queries that
// depend on it take it as an argument.
class TTableGeometry
{
public:
    // Indexes that exist on one axis, first .. last; empty when last < first.
    struct IndexRange
    {
        int32 first = 0;
        int32 last = -1;
        bool IsEmpty() const { return last < first; }
    };

    // A cell coordinate carried in a float, truncated toward zero. Values out of the int32
    // range saturate and a NaN becomes -1, so that no index computation overflows.
    static int32 IndexOf(float coordinate);

    TSizeList& Widths() { return fWidths; }
    const TSizeList& Widths() const { return fWidths; }
    TSizeList& Heights() { return fHeights; }
    const TSizeList& Heights() const { return fHeights; }

    float Width() const { return float(fWidths.Total()); }
    float Width(int32 column) const { return fWidths.ItemAt(column); }
    float Height() const { return float(fHeights.Total()); }
    float Height(int32 row) const { return fHeights.ItemAt(row); }

    float ColumnLeft(int32 column) const { return float(fWidths.SumBefore(column)); }
    float RowTop(int32 row) const { return float(fHeights.SumBefore(row)); }
    BRect ItemFrame(int32 column, int32 row) const;

    // The block from cell `from` to cell `to` with one more column and one more row, and one
    // pixel more to the right or below when that extra column or row is past the last one
    // (so that the grey edge is covered).
    BRect RangeFrame(BPoint from, BPoint to, int32 columns, int32 rows) const;

    // The cell a position falls in, as a click finds it: the last column whose left edge
    // lies left of x and the last row whose top lies above y, among `columns` columns and
    // `rows` rows; -1 where the position lies at or before the first edge.
    BPoint CellAt(BPoint where, int32 columns, int32 rows) const;

    // The columns among the first `columns` whose span may meet left .. right (edges
    // included), and the rows likewise. While every size is 0 or more the range holds
    // exactly the ones that meet it; otherwise it holds all, and the caller tests each.
    IndexRange ColumnsIn(float left, float right, int32 columns) const;
    IndexRange RowsIn(float top, float bottom, int32 rows) const;

private:
    static IndexRange Span(const TSizeList& sizes, float from, float to, int32 count);

    TSizeList fWidths;
    TSizeList fHeights;
};
