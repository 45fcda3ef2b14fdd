#include "editor/app/DocumentSearch.h"

#include <cstring>

std::optional<DocumentSearch::Cell> DocumentSearch::FindNext(const char* pattern,
                                                             Cell current) const
{
    if (pattern == nullptr)
        pattern = "";
    int32 column = current.column < 0 ? 0 : current.column;
    // Wide enough that the row after any current row exists.
    int64 row = current.column < 0 || current.row < 0 ? 0 : int64(current.row) + 1;
    const int32 columns = CountColumns();
    for (; column < columns; column++, row = 0) {
        const int32 rows = CountRows(column);
        for (; row < rows; row++) {
            const char* text = TextAt(column, int32(row));
            if (std::strstr(text != nullptr ? text : "", pattern) != nullptr)
                return Cell{column, int32(row)};
        }
    }
    return std::nullopt;
}
