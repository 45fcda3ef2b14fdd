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
    // The vectors are moved in and owned here, but the texts stay bare pointers, so whatever they
    // point at must outlive the object. String literals do.
    explicit Columns(std::vector<std::vector<const char*>> columns) : fColumns(std::move(columns))
    {
    }

protected:
    int32 CountColumns() const override { return int32(fColumns.size()); }
    int32 CountRows(int32 column) const override { return int32(fColumns[size_t(column)].size()); }
    // Both indexes go straight into the vectors without a range check. FindNext must therefore ask
    // just for columns below CountColumns and rows below CountRows of that same column; an empty
    // column has no row to ask for.
    const char* TextAt(int32 column, int32 row) const override
    {
        return fColumns[size_t(column)][size_t(row)];
    }

private:
    std::vector<std::vector<const char*>> fColumns;
};

} // namespace

// GoogleTest finds PrintTo by argument-dependent lookup in the namespace of the printed type, and
// that lookup does not reach into an unnamed namespace. So it stands between the two unnamed ones,
// and a failed comparison reads like "(1, 0)".
void PrintTo(const Cell& cell, std::ostream* out)
{
    *out << "(" << cell.column << ", " << cell.row << ")";
}

namespace {

TEST(DocumentSearchTest, WalksDownTheColumnThenTheNextOnesAndNeverWraps)
{
    Columns columns({{"Open", "Save", "Quit", "Print", "Close", "Save As"},
                     {"Save", "Sichern", "Speichern"}});
    // The search begins below (0, 2), so the "Save" in row 1 is already behind it, and the first
    // text containing the pattern is "Save As" in row 5.
    std::optional<Cell> found = columns.FindNext("Save", {0, 2});
    ASSERT_EQ(found, (Cell{0, 5}));
    found = columns.FindNext("Save", *found);
    ASSERT_EQ(found, (Cell{1, 0}));
    // Row 1 of column 0 lies above where the search began: no wrap-around.
    EXPECT_EQ(columns.FindNext("Save", *found), std::nullopt);
}

TEST(DocumentSearchTest, Cases)
{
    // Column 1 is empty and column 2 opens with a null text, so a search that leaves column 0
    // meets both gaps.
    Columns columns({{"Save", "Save", "save"}, {}, {nullptr, "Saved"}});
    struct Case {
        const char* what;
        const char* pattern;
        Cell current;
        std::optional<Cell> found;
    };
    // A null text counts as an empty one: from (0, 2) the empty pattern skips column 1 and matches
    // (2, 0). In the last case the row is the largest int32, so a next row computed as row + 1
    // would overflow.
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

// Large enough that the search runs in several threads: the first match in search order
// wins wherever the runs of the threads begin and end.
TEST(DocumentSearchTest, ALargeSearchFindsTheFirstMatchInOrder)
{
    constexpr int32 kRows = 100000;
    std::vector<std::vector<const char*>> texts(4, std::vector<const char*>(kRows, "Open"));
    // One column of seven rows between long ones makes 300007 texts in all, so a position in the
    // search cannot be turned into a cell by dividing by a fixed column length.
    texts[2].resize(7, "Open");
    auto with = [&](std::vector<Cell> matches) {
        std::vector<std::vector<const char*>> copy = texts;
        for (Cell cell : matches)
            copy[size_t(cell.column)][size_t(cell.row)] = "Save";
        return Columns(copy);
    };
    struct Case {
        const char* what;
        std::vector<Cell> matches;
        Cell current;
        std::optional<Cell> found;
    };
    // With two matches, (1, 99999) is text 199999 in search order and (3, 50000) is text 250007,
    // so the first must win even if another thread finds the second sooner.
    const std::vector<Case> cases = {
        {"none", {}, {-1, -1}, std::nullopt},
        {"the very first text", {{0, 0}, {3, 5}}, {-1, -1}, Cell{0, 0}},
        {"the very last text", {{3, kRows - 1}}, {-1, -1}, Cell{3, kRows - 1}},
        {"the earlier of two in different runs", {{3, 50000}, {1, 99999}}, {-1, -1}, Cell{1, 99999}},
        {"after a short column", {{2, 3}, {3, 0}}, {2, 3}, Cell{3, 0}},
        {"one above the current cell is passed over", {{1, 10}, {1, 90000}}, {1, 10},
         Cell{1, 90000}},
        {"columns to the left are not searched", {{0, 50}}, {1, 0}, std::nullopt},
        {"every text matches", {}, {0, kRows - 1}, Cell{1, 0}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        Columns columns = with(test.matches);
        // No matches but an expected cell means the "every text matches" case, which searches for
        // the filler "Open". The "none" case expects nothing and keeps "Save".
        const char* pattern = test.matches.empty() && test.found ? "Open" : "Save";
        EXPECT_EQ(columns.FindNext(pattern, test.current), test.found);
    }
}

TEST(DocumentSearchTest, TextsAreBytesOfUtf8)
{
    Columns columns({{"Öffnen…", "Schließen", "Über Lumora"}});
    // Ö, ß and Ü all begin with the byte 0xC3 in UTF-8, so each row holds that byte and only
    // comparing the second one too gives the right row.
    EXPECT_EQ(columns.FindNext("ß", {-1, -1}), (Cell{0, 1}));
    EXPECT_EQ(columns.FindNext("…", {0, 0}), std::nullopt);
    EXPECT_EQ(columns.FindNext("Ü", {-1, -1}), (Cell{0, 2}));
}

} // namespace
