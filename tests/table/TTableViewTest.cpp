/*
 * Exercises the table view without a window, checking its cells, sizes, colours and fonts instead
 * of pixels. MakeTable builds a table with known colours, and ColorMap writes the tints and heavy
 * marks of all cells into one string, so a whole table can be compared at once. Much depends on
 * the current cell set by MakeSelection: it decides the row and column tints, the font the table
 * reports and the tint of new cells. The flags set by Select are separate and change no colour.
 */
#include "widgets/table/TTableView.h"
#include "platform/app/Message.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

constexpr rgb_color kWhite = {255, 255, 255, 255};
// New cells that join the current row or column get this colour instead of the selection tint.
constexpr rgb_color kCream = {255, 255, 220, 255};
constexpr rgb_color kHighlight = {250, 200, 80, 255};
constexpr rgb_color kSelection = {200, 220, 250, 255};

rgb_color ColorOf(const TTableView& table, int32 column, int32 row)
{
    // A missing cell gives opaque black, which is none of the colours above and so cannot pass for
    // a white or tinted cell. The tint itself is stored as the cell's high colour.
    rgb_color color = {0, 0, 0, 255};
    const TFStringItem* cell = table.ItemAt(column, row);
    if (cell != nullptr)
        cell->GetHighColor(&color);
    return color;
}

// A table that counts how often it is made the focus.
class CountingTable : public TTableView
{
public:
    using TTableView::TTableView;
    int32 focusCalls = 0;
    void MakeFocus(bool focused) override
    {
        // Counted before the call is forwarded, so the base class still does its own work.
        focusCalls++;
        TTableView::MakeFocus(focused);
    }
};

// The caller owns the table, which is not attached to a window here.
std::unique_ptr<CountingTable> MakeTable(int32 columns, int32 rows)
{
    auto table = std::make_unique<CountingTable>(BRect(0, 0, 399, 299), "table",
                                                 BPoint(float(columns), float(rows)), B_FOLLOW_ALL,
                                                 B_WILL_DRAW);
    // Both colours are set before any selection is made, so that the tints match the letters that
    // ColorMap knows.
    table->SetHighlightColor(kHighlight);
    table->SetSelectionColor(kSelection);
    return table;
}

// The colours of a whole table, column by column, in letters: W white, S selection,
// H highlight, C the tint of new cells.
std::string ColorMap(const TTableView& table)
{
    std::string map;
    const BPoint dimensions = table.Dimensions();
    for (int32 r = 0; r < int32(dimensions.y); r++) {
        for (int32 c = 0; c < int32(dimensions.x); c++) {
            const rgb_color color = ColorOf(table, c, r);
            map += color == kWhite       ? 'W'
                   : color == kSelection ? 'S'
                   : color == kHighlight ? 'H'
                   : color == kCream     ? 'C'
                                         : '?';
            if (table.ItemAt(c, r)->IsHeavy())
                map += '*';
        }
        map += '/';
    }
    return map;
}

} // namespace

TEST(TTableViewTest, EmptyTableGrowsToOneCell)
{
    auto table = MakeTable(0, 0);
    EXPECT_EQ(table->Dimensions(), BPoint(0, 0));
    EXPECT_EQ(table->CountItems(), 0);
    EXPECT_EQ(table->FirstItem(), nullptr);
    EXPECT_EQ(table->LastItem(), nullptr);
    EXPECT_TRUE(table->IsEmpty());
    EXPECT_EQ(table->Width(), 0);
    EXPECT_EQ(table->Height(), 0);

    // A table without cells gets a row along with its first column, so one call leads to a 1 by 1
    // table. AddRow does the same the other way round.
    EXPECT_TRUE(table->AddColumn());
    EXPECT_EQ(table->Dimensions(), BPoint(1, 1));
    EXPECT_EQ(table->Width(0), 150);
    EXPECT_EQ(table->Height(), table->Height(0)) << "exactly one row height";
    EXPECT_FALSE(table->IsEmpty());
    EXPECT_EQ(table->FirstItem(), table->LastItem());
    EXPECT_STREQ(table->FirstItem()->Text(), "");

    auto other = MakeTable(0, 0);
    other->AddRow();
    EXPECT_EQ(other->Dimensions(), BPoint(1, 1));
    EXPECT_EQ(other->Width(), 150);
    EXPECT_EQ(other->Height(), table->Height());

    auto indexed = MakeTable(0, 0);
    indexed->AddColumn(7);
    EXPECT_EQ(indexed->Dimensions(), BPoint(1, 1)) << "an index on an empty table appends";
}

TEST(TTableViewTest, DefaultRowHeightIsTwoPlusWholeLinesReachingTwenty)
{
    font_height height;
    be_plain_font->GetHeight(&height);
    const float line = height.ascent + height.descent + height.leading;
    auto table = MakeTable(1, 1);
    const float rowHeight = table->Height(0);
    // The height is 2 plus n lines, with n the smallest number that reaches 20. For a line of 13
    // that means n = 2 and a height of 28, as one line gives just 15. The last check below follows
    // from it: 28 - 13 is under 20.
    const float lines = (rowHeight - 2) / line;
    EXPECT_GE(rowHeight, 20);
    EXPECT_NEAR(lines, std::round(lines), 1e-4) << "whole lines";
    EXPECT_GE(std::round(lines), 1);
    EXPECT_LT(rowHeight - line, 20) << "no more lines than needed";
}

TEST(TTableViewTest, AddedColumnsAndRowsGoWhereTheyAreAskedAndTakeTheTint)
{
    auto table = MakeTable(2, 3);
    // The two widths differ from each other and from the default of 150, so the checks can tell
    // which column moved where.
    table->SetColumnWidth(0, 100);
    table->SetColumnWidth(1, 200);
    table->SetRowHeight(2, 30);
    table->MakeSelection(1, 2);
    TFStringItem* oldColumnOne = table->ItemAt(1, 0);

    // Inserts before the old column 1, which becomes column 2 with its cells and its width. The
    // cell pointer taken above stays the same, so cells are moved and not rebuilt.
    table->AddColumn(1);
    EXPECT_EQ(table->Dimensions(), BPoint(3, 3));
    EXPECT_EQ(table->Width(0), 100);
    EXPECT_EQ(table->Width(1), 150);
    EXPECT_EQ(table->Width(2), 200);
    EXPECT_EQ(table->ItemAt(2, 0), oldColumnOne);
    EXPECT_EQ(ColorOf(*table, 1, 2), kCream) << "the new column's cell in the current row";
    EXPECT_EQ(ColorOf(*table, 1, 0), kWhite);

    // The arguments are count and index: two rows go in before row 1. The old row 1 becomes row 3,
    // and the old row 2 with its height of 30 becomes row 4.
    table->AddRows(2, 1);
    EXPECT_EQ(table->Dimensions(), BPoint(3, 5));
    const float row = table->Height(0);
    EXPECT_EQ(table->Height(1), row);
    EXPECT_EQ(table->Height(3), row);
    EXPECT_EQ(table->Height(4), 30) << "the old row 2 moved down by two";
    EXPECT_EQ(table->ItemFrame(1, 4).top, table->Height(0) + 3 * table->Height(1));
    // The current cell still says column 1: the new cells in that column are tinted.
    EXPECT_EQ(ColorOf(*table, 1, 1), kCream);
    EXPECT_EQ(ColorOf(*table, 1, 2), kCream);
    EXPECT_EQ(ColorOf(*table, 0, 1), kWhite);
    EXPECT_EQ(ColorOf(*table, 2, 2), kWhite);

    // Without an index the new columns and rows go to the end.
    table->AddColumns(2);
    table->AddRows(1);
    EXPECT_EQ(table->Dimensions(), BPoint(5, 6));
    EXPECT_EQ(table->CountItems(), 30);
    EXPECT_EQ(table->Width(), 100 + 150 + 200 + 150 + 150);
}

TEST(TTableViewTest, RemovingTheLastRowKeepsColumnsAndTheLastColumnEmptiesAll)
{
    auto table = MakeTable(2, 1);
    table->RemoveRow(0);
    EXPECT_EQ(table->Dimensions(), BPoint(2, 0)) << "columns without cells stay";
    EXPECT_EQ(table->Width(), 300);
    EXPECT_EQ(table->Height(), 0);
    EXPECT_TRUE(table->IsEmpty());
    EXPECT_EQ(table->CountItems(), 0);

    auto tall = MakeTable(1, 3);
    // Removing the last column clears the rows too, unlike removing the last row, which leaves the
    // columns and their widths.
    tall->RemoveColumn(0);
    EXPECT_EQ(tall->Dimensions(), BPoint(0, 0));
    EXPECT_EQ(tall->Height(), 0) << "the row heights go with the last column";
    EXPECT_EQ(tall->Height(0), 0);
    // The three rows from before do not come back: the table starts again from one cell.
    tall->AddColumn();
    EXPECT_EQ(tall->Dimensions(), BPoint(1, 1));
}

TEST(TTableViewTest, RemovesTheRangesThatExist)
{
    auto table = MakeTable(5, 6);
    // Gives the widths 10, 20, 30, 40 and 50, so a width tells which column it came from.
    for (int32 c = 0; c < 5; c++)
        table->SetColumnWidth(c, float(10 * (c + 1)));
    TFStringItem* keptColumn = table->ItemAt(4, 0);
    // The arguments are count and index: columns 1 and 2 go, which leaves the widths 10, 40 and 50
    // and turns the old column 4 into column 2.
    table->RemoveColumns(2, 1);
    EXPECT_EQ(table->Dimensions(), BPoint(3, 6));
    EXPECT_EQ(table->Width(1), 40);
    EXPECT_EQ(table->ItemAt(2, 0), keptColumn);
    // Five columns from index 2 are asked for, but just column 2 exists there, so two remain.
    table->RemoveColumns(5, 2);
    EXPECT_EQ(table->Dimensions(), BPoint(2, 6)) << "only the columns that exist go";
    table->RemoveColumn(9);
    table->RemoveColumn(-1);
    EXPECT_EQ(table->Dimensions(), BPoint(2, 6));

    table->SetRowHeight(5, 33);
    TFStringItem* keptRow = table->ItemAt(1, 5);
    // The range starts before the table and is clipped, not shifted: it covers -1, 0 and 1 and
    // does not take row 2 in place of the missing one. The old row 5 thus becomes row 3 and keeps
    // its height.
    table->RemoveRows(3, -1);
    EXPECT_EQ(table->Dimensions(), BPoint(2, 4)) << "rows -1, 0 and 1: two exist";
    EXPECT_EQ(table->ItemAt(1, 3), keptRow);
    EXPECT_EQ(table->Height(3), 33);
    table->RemoveRows(10, 2);
    EXPECT_EQ(table->Dimensions(), BPoint(2, 2));
    table->MakeEmpty();
    EXPECT_EQ(table->Dimensions(), BPoint(0, 0));
    EXPECT_EQ(table->Width(), 0);
    EXPECT_EQ(table->Height(), 0);
}

TEST(TTableViewTest, MakeSelectionRecoloursRowAndColumn)
{
    auto table = MakeTable(4, 7);
    // The whole column 2 and row 3 take the selection tint, and the cell where they cross gets the
    // highlight and the heavy mark.
    table->MakeSelection(2, 3);
    EXPECT_EQ(ColorMap(*table), "WWSW/WWSW/WWSW/SSH*S/WWSW/WWSW/WWSW/");
    EXPECT_EQ(table->focusCalls, 1);

    table->MakeSelection(2, 3);
    EXPECT_EQ(table->focusCalls, 1) << "making the current cell current again does nothing";

    // A move within the column whitens the old row, tints the new one, and moves the mark.
    table->MakeSelection(2, 5);
    // Row 3 is white again apart from column 2, which stays tinted because the current column has
    // not changed.
    EXPECT_EQ(ColorMap(*table), "WWSW/WWSW/WWSW/WWSW/WWSW/SSH*S/WWSW/");

    // A move within the row.
    table->MakeSelection(0, 5);
    EXPECT_EQ(ColorMap(*table), "SWWW/SWWW/SWWW/SWWW/SWWW/H*SSS/SWWW/");

    // Anywhere else.
    table->MakeSelection(3, 1);
    EXPECT_EQ(ColorMap(*table), "WWWS/SSSH*/WWWS/WWWS/WWWS/WWWS/WWWS/");

    table->MakeSelection(-1, -1);
    EXPECT_EQ(ColorMap(*table), "WWWW/WWWW/WWWW/WWWW/WWWW/WWWW/WWWW/");
    EXPECT_EQ(table->Font(), *be_plain_font);
    // The five calls that changed the current cell count, the clearing one included; the repeated
    // (2, 3) does not.
    EXPECT_EQ(table->focusCalls, 5);
}

TEST(TTableViewTest, ColoursFollowTheirSetters)
{
    auto table = MakeTable(3, 3);
    table->MakeSelection(1, 1);
    const rgb_color green = {0, 200, 0, 255};
    const rgb_color blue = {0, 0, 200, 255};
    // The current cell takes the new colour at once, without another MakeSelection.
    table->SetHighlightColor(green);
    EXPECT_EQ(ColorOf(*table, 1, 1), green);
    EXPECT_EQ(table->GetHighlightColor(), green);
    table->SetSelectionColor(blue);
    EXPECT_EQ(ColorOf(*table, 0, 1), blue);
    EXPECT_EQ(ColorOf(*table, 1, 2), blue);
    EXPECT_EQ(ColorOf(*table, 1, 1), green);
    EXPECT_EQ(ColorOf(*table, 0, 0), kWhite);

    // The cell is whitened by hand to show that ColorizeColumn without arguments tints the current
    // column again and leaves the current cell its highlight.
    table->ItemAt(1, 0)->SetHighColor(kWhite);
    table->ColorizeColumn();
    EXPECT_EQ(ColorOf(*table, 1, 0), blue);
    EXPECT_EQ(ColorOf(*table, 1, 1), green);

    // A component keeps just its low eight bits, so 257 becomes 1.
    table->ColorizeRow(2, 256 + 1, 2, 3);
    EXPECT_EQ(ColorOf(*table, 0, 2), (rgb_color{1, 2, 3, 255}));
    table->ColorizeColumn(0, 9, 8, 7);
    EXPECT_EQ(ColorOf(*table, 0, 0), (rgb_color{9, 8, 7, 255}));
    // A row or column that does not exist recolours nothing.
    const std::string before = ColorMap(*table);
    table->ColorizeRow(7, 0, 0, 0);
    table->ColorizeColumn(-1, 0, 0, 0);
    EXPECT_EQ(ColorMap(*table), before);
    // ColorMap writes "?" for both of these colours, so equal maps alone would not show a change
    // from one to another. The exact values are compared as well.
    EXPECT_EQ(ColorOf(*table, 0, 0), (rgb_color{9, 8, 7, 255}));
    EXPECT_EQ(ColorOf(*table, 2, 2), (rgb_color{1, 2, 3, 255}));
}

TEST(TTableViewTest, FindsAndVisitsCells)
{
    auto table = MakeTable(3, 4);
    EXPECT_EQ(table->IndexOf(table->ItemAt(1, 2)), BPoint(1, 2));
    // A cell that was not put into the table gives (-1, -1), the same pair that stands for no
    // current cell.
    TFStringItem stranger("", 0, true);
    EXPECT_EQ(table->IndexOf(&stranger), BPoint(-1, -1));
    EXPECT_FALSE(table->HasItem(&stranger));
    EXPECT_TRUE(table->HasItem(table->LastItem()));
    EXPECT_EQ(table->IndexOf(table->LastItem()), BPoint(2, 3));
    EXPECT_EQ(table->ItemAt(3, 0), nullptr);
    EXPECT_EQ(table->ItemAt(0, -1), nullptr);

    // A lambda that captures nothing can be passed as a plain function pointer, so the counter has
    // to be static. It is reset before use because a static keeps its value if the test runs again
    // in the same process.
    static int32 calls;
    calls = 0;
    table->DoForEach([](TFStringItem*) { return ++calls > 0; });
    EXPECT_EQ(calls, 1) << "the first true ends the walk";

    std::vector<TFStringItem*> visited;
    // This form hands the pointer given as its last argument to each call, which lets the callback
    // fill a local vector without a capture.
    table->DoForEach(
        [](TFStringItem* cell, void* data) {
            static_cast<std::vector<TFStringItem*>*>(data)->push_back(cell);
            return false;
        },
        &visited);
    std::vector<TFStringItem*> expected;
    for (int32 c = 0; c < 3; c++) {
        for (int32 r = 0; r < 4; r++)
            expected.push_back(table->ItemAt(c, r));
    }
    EXPECT_EQ(visited, expected) << "column by column, rows in order";

    visited.clear();
    table->DoForEach(
        [](TFStringItem* cell, void* data) {
            auto* cells = static_cast<std::vector<TFStringItem*>*>(data);
            cells->push_back(cell);
            // The sixth cell ends the walk after the four rows of column 0 and two rows of column
            // 1, and that cell itself is still visited.
            return cells->size() == 6;
        },
        &visited);
    EXPECT_EQ(visited.size(), 6u);
}

TEST(TTableViewTest, FontsOfTheCurrentColumn)
{
    auto table = MakeTable(2, 3);
    BFont big;
    big.SetSize(18);
    table->SetColumnFont(big);
    EXPECT_EQ(table->ItemAt(0, 0)->Font(), *be_plain_font) << "no current column: no change";

    table->MakeSelection(1, 2);
    // The same call as before now has a current column and changes its cells, but not those of
    // column 0. The table then reports this font as its own, through Font and through GetFont.
    table->SetColumnFont(big);
    EXPECT_EQ(table->ItemAt(1, 0)->Font(), big);
    EXPECT_EQ(table->ItemAt(0, 0)->Font(), *be_plain_font);
    EXPECT_EQ(table->Font(), big);
    BFont viewFont;
    table->GetFont(&viewFont);
    EXPECT_EQ(viewFont, big);

    // The current cell is (1, 2), so removing row 2 takes it away and the reported font falls back
    // to the plain one.
    table->RemoveRow(2);
    EXPECT_EQ(table->Font(), *be_plain_font) << "the current cell no longer exists";

    table->FontChanged();
    EXPECT_EQ(table->Height(0), 150) << "the greater of the line height and 150";
    EXPECT_EQ(table->Height(1), 150);
}

TEST(TTableViewTest, SelectionFlagsChangeNothingElse)
{
    auto table = MakeTable(3, 3);
    table->MakeSelection(1, 1);
    table->Select(0, 0, false);
    BPoint cell(2, 2);
    table->Select(&cell, true);
    EXPECT_TRUE(table->IsItemSelected(0, 0));
    EXPECT_TRUE(table->IsItemSelected(&cell));
    EXPECT_FALSE(table->IsItemSelected(1, 0));
    EXPECT_FALSE(table->IsItemSelected(5, 5));
    EXPECT_EQ(ColorOf(*table, 0, 0), kWhite);

    // The arguments are two corners, (1, -3) and (8, 1). The block is clipped to the table, which
    // leaves columns 1 and 2 in rows 0 and 1.
    table->Select(1, -3, 8, 1, false);
    EXPECT_TRUE(table->IsItemSelected(1, 0));
    EXPECT_TRUE(table->IsItemSelected(2, 1));
    EXPECT_FALSE(table->IsItemSelected(1, 2));
    table->Deselect(BPoint(1, 0));
    table->Deselect(2, 1);
    EXPECT_FALSE(table->IsItemSelected(1, 0));
    EXPECT_FALSE(table->IsItemSelected(2, 1));

    // Goes further than clearing the flags: it whitens the cells and gives up the current cell, so
    // the font falls back as well.
    table->DeselectAll();
    EXPECT_FALSE(table->IsItemSelected(0, 0));
    EXPECT_EQ(ColorMap(*table), "WWW/WW*W/WWW/") << "all white; the heavy mark stays";
    EXPECT_EQ(table->Font(), *be_plain_font) << "no current cell any more";
}

TEST(TTableViewTest, SizesFramesAndTotals)
{
    auto table = MakeTable(3, 2);
    const float row = table->Height(0);
    table->SetColumnWidth(1, 40.5f);
    // Neither this column nor row -1 exists, so both calls leave the totals alone: 150 + 40.5 +
    // 150 is 340.5.
    table->SetColumnWidth(5, 99);
    table->SetRowHeight(-1, 99);
    EXPECT_EQ(table->Width(), 340.5f);
    EXPECT_EQ(table->Width(5), 0);
    EXPECT_EQ(table->ItemFrame(2, 1), BRect(190.5f, row, 340.5f, 2 * row));
    // The fractions are cut off, so this names cell (2, 1).
    BPoint cell(2.7f, 1.2f);
    EXPECT_EQ(table->ItemFrame(&cell), table->ItemFrame(2, 1));
    // A cell just past the last column and row lies at the table's far corner and has no size.
    EXPECT_EQ(table->ItemFrame(3, 2), BRect(340.5f, 2 * row, 340.5f, 2 * row));
    int32 width = 0, height = 0;
    table->GetTotalSize(&width, &height);
    // The total is given in whole units and the half is dropped.
    EXPECT_EQ(width, 340);
    EXPECT_EQ(height, int32(2 * row));
}

TEST(TTableViewTest, ArchiveBuildsAnEmptyTableAndMessagesGoToTheInvoker)
{
    BMessage archive;
    // The archive carries nothing but a name, and the table takes that from it. It starts without
    // cells and can be grown like any other.
    archive.AddString("_name", "Entries");
    TTableView table(&archive);
    EXPECT_STREQ(table.Name(), "Entries");
    EXPECT_TRUE(table.IsEmpty());
    EXPECT_EQ(table.Dimensions(), BPoint(0, 0));
    EXPECT_EQ(table.ViewColor(), (rgb_color{220, 220, 220, 255}));
    table.AddColumn();
    EXPECT_EQ(table.Dimensions(), BPoint(1, 1));
    EXPECT_EQ(table.Width(0), 150);

    auto* invocation = new BMessage(FourCC("INVK"));
    table.SetInvocationMessage(invocation);
    // The pointer that comes back is the one passed in, so the message is kept and not copied. It
    // is created with new because an invoker takes ownership of its message.
    EXPECT_EQ(table.Message(), invocation);
    EXPECT_EQ(table.Command(), FourCC("INVK"));
    EXPECT_EQ(table.Invoke(), B_BAD_VALUE) << "no target";
    BMessage selection(FourCC("SELC"));
    table.SetSelectionMessage(&selection);
    // A selection message is not kept: it reads back as null right after being set.
    EXPECT_EQ(table.SelectionMessage(), nullptr);
}
