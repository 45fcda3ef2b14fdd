#pragma once

#include "platform/kernel/Types.h"

#include <optional>

// The search of the Find command over texts laid out as the grid shows them: columns
// (one per open document) of rows (one per entry). Subclasses say what the columns hold.
//
// The search runs down the current column from the row below the current cell, then
// through each following column from the top, and stops at the first text that holds the
// pattern (bytes, case-sensitive). It never wraps round: rows above the current cell and
// columns to its left are not searched. An empty pattern matches the first text looked
// at.
//
// A large search reads its texts in several threads at once, each a run of them, while
// the caller waits: the subclass's operations must only read, and the caller must keep
// the texts from changing until FindNext returns.
class DocumentSearch {
public:
    struct Cell {
        int32 column = -1;
        int32 row = -1;
        bool operator==(const Cell&) const = default;
    };

    virtual ~DocumentSearch() = default;

    // The first match after `current`; with no current column (-1) the search starts at
    // the top of the first column. Nothing when no text matches.
    std::optional<Cell> FindNext(const char* pattern, Cell current) const;

protected:
    virtual int32 CountColumns() const = 0;
    // 0 for a column that has no rows or is missing.
    virtual int32 CountRows(int32 column) const = 0;
    // Null counts as the empty text.
    virtual const char* TextAt(int32 column, int32 row) const = 0;
};
