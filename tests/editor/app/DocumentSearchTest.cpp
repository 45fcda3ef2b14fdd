// The Find command's search over columns of texts, on plain data.

#include "editor/app/DocumentSearch.h"

#include <gtest/gtest.h>
#include <optional>
#include <ostream>
#include <vector>

namespace {

using Cell = DocumentSearch::Cell;

// Columns of texts; a null text stands for an entry without one.
class Columns : public DocumentSearch {
public:
    explicit Columns(std::vector<std::vector<const char*>> columns) : fColumns(std::move(columns))
    {
    }

protected:
    int32 CountColumns() const override { return int32(fColumns.size()); }
    int32 CountRows(int32 column) const override { return int32(fColumns[size_t(column)].size()); }
    const char* TextAt(int32 column, int32 row) const override
    {
        return fColumns[size_t(column)][size_t(row)];
    }

private:
    std::vector<std::vector<const char*>> fColumns;
};

} // namespace

void PrintTo(const Cell& cell, std::ostream* out)
{
    *out << "(" << cell.column << ", " << cell.row << ")";
}

namespace {

TEST(DocumentSearchTest, WalksDownTheColumnThenTheNextOnesAndNeverWraps)
{
    Columns columns({{"Open", "Save", "Quit", "Print", "Close", "Save As"},
                     {"Save", "Sichern", "Speichern"}});
    std::optional<Cell> found = columns.FindNext("Save", {0, 2});
    ASSERT_EQ(found, (Cell{0, 5}));
    found = columns.FindNext("Save", *found);
    ASSERT_EQ(found, (Cell{1, 0}));
    // Row 1 of column 0 lies above where the search began: no wrap-around.
    EXPECT_EQ(columns.FindNext("Save", *found), std::nullopt);
}

TEST(DocumentSearchTest, Cases)
{
    Columns columns({{"Save", "Save", "save"}, {}, {nullptr, "Saved"}});
    struct Case {
        const char* what;
        const char* pattern;
        Cell current;
        std::optional<Cell> found;
    };
    const std::vector<Case> cases = {
        {"the current cell itself is never a match", "Save", {0, 0}, Cell{0, 1}},
        {"bytes compare case-sensitively", "save", {0, 0}, Cell{0, 2}},
        {"no upper-case match below", "SAVE", {0, 0}, std::nullopt},
        {"without a current column the first cell counts", "Save", {-1, -1}, Cell{0, 0}},
        {"a current column without a row starts at its top", "Save", {0, -1}, Cell{0, 0}},
        {"an empty pattern matches the next cell", "", {0, 2}, Cell{2, 0}},
        {"an empty column is passed over", "Saved", {0, 2}, Cell{2, 1}},
        {"a part of a text matches", "ave", {2, 0}, Cell{2, 1}},
        {"after the last cell there is nothing", "", {2, 1}, std::nullopt},
        {"a current cell past the columns finds nothing", "", {7, 0}, std::nullopt},
        {"a current row past its column goes on with the next", "Saved", {0, 50}, Cell{2, 1}},
        {"the last row number there is", "Saved", {1, 0x7fffffff}, Cell{2, 1}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        EXPECT_EQ(columns.FindNext(test.pattern, test.current), test.found);
    }
}

TEST(DocumentSearchTest, TextsAreBytesOfUtf8)
{
    Columns columns({{"Öffnen…", "Schließen", "Über Lumora"}});
    EXPECT_EQ(columns.FindNext("ß", {-1, -1}), (Cell{0, 1}));
    EXPECT_EQ(columns.FindNext("…", {0, 0}), std::nullopt);
    EXPECT_EQ(columns.FindNext("Ü", {-1, -1}), (Cell{0, 2}));
}

} // namespace
