#pragma once

#include "platform/kernel/Types.h"

#include <vector>

// The sizes along one axis of a table (the column widths or the row heights), one entry per
// column or row, with the sums that every frame is made of.
//
// An index without an entry counts as size 0 in every query, so a frame beyond the table
// has zero width or height. Sums are kept in a tree of partial sums in double precision, so
// a query costs O(log n) and never drifts however often sizes change; for sizes that are
// whole or binary fractions of a pixel (all the sizes a table is given) they are the exact
// sums. Changing one size costs O(log n), appending one amortised O(log n); inserting or
// removing in the middle rebuilds the sums in O(n), as moving the cells of that row does.
class TSizeList
{
public:
    int32 CountItems() const { return fCount; }

    // The size of one entry; 0 when the index has none.
    float ItemAt(int32 index) const;
    // Does nothing when the index has no entry.
    void SetItemAt(int32 index, float size);

    void AddItem(float size);
    // Inserts `count` entries of `size` at `index`; an index beyond the end appends, a
    // negative one does nothing.
    void AddItems(int32 index, int32 count, float size);
    // Removes the entries index .. index + count - 1 that exist.
    void RemoveItems(int32 index, int32 count);
    void MakeEmpty();

    // The sum of all entries.
    double Total() const { return fCount > 0 ? fTree[1] : 0; }
    // The sum of the entries 0 .. index - 1 (all of them when index is past the end).
    double SumBefore(int64 index) const;
    // The sum of the entries from .. to, both inclusive; 0 when to < from.
    double SumRange(int64 from, int64 to) const;

    // Where a position falls, walking the entries from 0: adds sizes while fewer than
    // `limit` entries were taken and the sum is below `position`, and answers the number
    // taken minus one. So a position at or left of 0 gives -1, one past the end limit - 1,
    // and a position on an edge shared by two entries the first of them.
    int32 IndexAt(double position, int32 limit) const;

    // True while every size is 0 or more, so that sums grow with the index.
    bool IsMonotonic() const { return fIrregular == 0; }

private:
    void Rebuild();
    void Grow(int32 count);
    void UpdateLeaf(int32 index);

    int32 fCount = 0;
    // Leaves at fTree[fCapacity + i] hold the sizes, every inner node the sum of its two
    // children; fCapacity is a power of two (or 0), unused leaves are 0.
    int32 fCapacity = 0;
    std::vector<double> fTree;
    // Entries that are negative or not a number make the sums non-monotonic, so that
    // IndexAt cannot descend the tree; while there are any it walks like the plain loop.
    int32 fIrregular = 0;
};
