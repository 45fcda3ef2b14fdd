/*
 * Opens a window with a table in it and reads pixels back, so the tests see what was drawn and
 * also what was left alone. The fixture's Open builds and shows the table, Change passes an edit
 * to the shared harness helper, and ExpectPixels and Inside sample the result. Several tests alter
 * cells without invalidating them and then take an old colour on screen as proof that a cell was
 * not repainted. Most coordinates rely on columns 150 wide and rows 20 high.
 */
#include "tests/support/ViewHarness.h"
#include "tests/table/TableTestViews.h"
#include "widgets/table/TTableView.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

constexpr rgb_color kWhite = {255, 255, 255, 255};
constexpr rgb_color kBlack = {0, 0, 0, 255};
constexpr rgb_color kGrey = {128, 128, 128, 255};
// Shows wherever neither a cell nor the grey edge is drawn.
constexpr rgb_color kBackground = {220, 220, 220, 255};
constexpr rgb_color kRed = {255, 0, 0, 255};
constexpr rgb_color kHighlight = {250, 200, 80, 255};
constexpr rgb_color kSelection = {200, 220, 250, 255};

struct PixelCheck
{
    int32 x, y;
    rgb_color color;
};

// A table filling a 500 × 200 window, its rows 20 high so that every edge is a whole
// pixel (the default height is a fraction of the plain font's line).
class TTableViewDrawTest : public testing::Test
{
protected:
    // A row height of 0 or less keeps the table's default heights. Rows added after this call also
    // have the default, since the loop covers just the rows that exist now.
    TTableView* Open(int32 columns, int32 rows, float rowHeight = 20)
    {
        // The right and bottom of a BRect are inclusive, so 20 to 519 is 500 pixels and 20 to 219
        // is 200.
        fWindow = new BWindow(BRect(20, 20, 519, 219), "table", B_TITLED_WINDOW, 0);
        fTable = new TTableView(fWindow->Bounds(), "table", BPoint(float(columns), float(rows)),
                                B_FOLLOW_ALL, B_WILL_DRAW);
        if (rowHeight > 0) {
            for (int32 r = 0; r < rows; r++)
                fTable->SetRowHeight(r, rowHeight);
        }
        fTable->SetHighlightColor(kHighlight);
        fTable->SetSelectionColor(kSelection);
        fWindow->AddChild(fTable);
        fWindow->Show();
        // The first drawing has to be finished before a test reads pixels or makes its own change,
        // or it could sample a half-drawn window.
        fHarness.WaitUntilIdle();
        return fTable;
    }

    void Change(const std::function<void()>& change) { ::Change(fHarness, fWindow, change); }

    void ExpectPixels(const std::vector<PixelCheck>& checks, const char* when)
    {
        for (const PixelCheck& check : checks) {
            EXPECT_EQ(Describe(fHarness.ColorAt(fWindow, check.x, check.y)), Describe(check.color))
                << when << ": at " << check.x << "," << check.y;
        }
    }

    // The colour in the middle of cell (c, r) of 150 × 20 cells, clear of any text.
    rgb_color Inside(int32 column, int32 row)
    {
        // The position is taken in the window, not in the table: after scrolling, row 0 here is
        // the topmost row on screen. This works as long as the scroll offset is a multiple of 20.
        return fHarness.ColorAt(fWindow, column * 150 + 140, row * 20 + 10);
    }

    ViewHarness fHarness;
    BWindow* fWindow = nullptr;
    TTableView* fTable = nullptr;
};

} // namespace

TEST_F(TTableViewDrawTest, GridLinesGreyEdgeAndTints)
{
    // Three columns and two rows end at x 450 and y 40, so the grey edge is expected at 451 and 41
    // and the background from 452 and 42.
    Open(3, 2);
    Change([&] { fTable->MakeSelection(1, 1); });
    ExpectPixels(
        {
            // One-pixel black lines on the shared edges.
            {0, 10, kBlack},
            {150, 10, kBlack},
            {300, 10, kBlack},
            {450, 10, kBlack},
            {75, 0, kBlack},
            {75, 20, kBlack},
            {75, 40, kBlack},
            // The grey edge one pixel right of and below the last cells, then the view.
            {451, 0, kGrey},
            {451, 41, kGrey},
            {200, 41, kGrey},
            {0, 41, kGrey},
            {452, 10, kBackground},
            {200, 42, kBackground},
            // The current cell's row and column tinted, the cell itself highlighted and
            // framed twice.
            {140, 10, kWhite},
            {290, 10, kSelection},
            {140, 30, kSelection},
            {440, 30, kSelection},
            {290, 30, kHighlight},
            {151, 21, kBlack},
            {299, 39, kBlack},
            {152, 22, kHighlight},
            {298, 38, kHighlight},
        },
        "after MakeSelection(1, 1)");
}

TEST_F(TTableViewDrawTest, FirstColumnComesAndLastRowAndColumnGo)
{
    Open(0, 0);
    ExpectPixels(
        {{1, 0, kGrey}, {0, 1, kGrey}, {1, 1, kGrey}, {0, 0, kBackground}, {2, 2, kBackground}},
        "the empty table shows only its edge");

    // The default row height, 2 and whole lines of the plain font, need not be whole.
    float rowHeight = 0;
    // The height is read inside the change, after AddColumn, because the empty table has no row 0
    // until the first column brings one.
    Change([&] {
        fTable->AddColumn();
        rowHeight = fTable->Height(0);
        fTable->InvalidateRange(BPoint(0, 0), BPoint(0, 0));
    });
    // An edge at a fraction is expected on the nearest pixel: a height of 20.4 gives 20 and 20.6
    // gives 21.
    const int32 bottom = int32(rowHeight + 0.5f);
    ExpectPixels({{0, 12, kBlack},
                  {150, 12, kBlack},
                  {75, 0, kBlack},
                  {75, bottom, kBlack},
                  {75, 12, kWhite},
                  {75, bottom - 1, kWhite},
                  {151, 12, kGrey},
                  {75, int32(rowHeight + 1 + 0.5f), kGrey},
                  {152, 12, kBackground},
                  {75, bottom + 3, kBackground}},
                 "one column of one row");

    // Invalidating the whole view makes the pixels show the final state, whatever RemoveRow
    // repaints by itself.
    Change([&] {
        fTable->RemoveRow(0);
        fTable->Invalidate();
    });
    // The column keeps its width of 150 while the height is 0, so the edge lies at x 151 and y 1.
    ExpectPixels({{75, 1, kGrey},
                  {151, 0, kGrey},
                  {151, 1, kGrey},
                  {75, 0, kBackground},
                  {75, 12, kBackground},
                  {152, 1, kBackground}},
                 "a column without cells");

    Change([&] {
        fTable->RemoveColumn(0);
        fTable->Invalidate();
    });
    ExpectPixels({{1, 0, kGrey}, {0, 1, kGrey}, {75, 1, kBackground}, {151, 0, kBackground}},
                 "nothing left");
}

TEST_F(TTableViewDrawTest, MakeSelectionRepaintsExactlyWhatChanged)
{
    Open(3, 5);
    // The first selection must be on screen before the second is made: the test is about the old
    // row 1 being whitened and the old frame being removed.
    Change([&] { fTable->MakeSelection(2, 1); });
    Change([&] { fTable->MakeSelection(2, 3); });
    // A string is a row and a letter a column: W white, S selection tint, H highlight. Column 2
    // keeps its tint because both selections lie in it.
    const char* expected[] = {"WWS", "WWS", "WWS", "SSH", "WWS"};
    for (int32 r = 0; r < 5; r++) {
        for (int32 c = 0; c < 3; c++) {
            const char kind = expected[r][c];
            const rgb_color color = kind == 'W' ? kWhite : kind == 'S' ? kSelection : kHighlight;
            EXPECT_EQ(Describe(Inside(c, r)), Describe(color)) << "cell " << c << "," << r;
        }
    }
    ExpectPixels({{301, 61, kBlack}, {302, 62, kHighlight}, {301, 21, kSelection}},
                 "the heavy frame moved from (2, 1) to (2, 3)");

    // No cell has these indexes, so this clears the current cell and all tints.
    Change([&] { fTable->MakeSelection(-1, -1); });
    for (int32 r = 0; r < 5; r++) {
        for (int32 c = 0; c < 3; c++)
            EXPECT_EQ(Describe(Inside(c, r)), Describe(kWhite)) << "cell " << c << "," << r;
    }
    ExpectPixels({{301, 61, kWhite}}, "no heavy frame");
}

TEST_F(TTableViewDrawTest, InvalidateRangeCoversTheBlockAndOneMore)
{
    Open(3, 3);
    // Colour every cell without telling the view: only what is invalidated shows it.
    Change([&] {
        // Returning false lets the walk go on to the next cell, so all nine become red in memory
        // while the screen still shows them white.
        fTable->DoForEach([](TFStringItem* cell) {
            cell->SetHighColor(kRed);
            return false;
        });
        fTable->InvalidateRange(BPoint(0, 0), BPoint(0, 0));
    });
    for (int32 r = 0; r < 3; r++) {
        for (int32 c = 0; c < 3; c++) {
            // Invalidating cell (0, 0) also covers the next column and row, which makes a block of
            // two by two.
            const bool covered = c <= 1 && r <= 1;
            EXPECT_EQ(Describe(Inside(c, r)), Describe(covered ? kRed : kWhite))
                << "cell " << c << "," << r;
        }
    }

    // The block ends at the last column and row, so nothing follows it but the edge. Cell (2, 1)
    // has been red in memory since the step above, and its white pixels show that the row before
    // the block was not redrawn.
    Change([&] { fTable->InvalidateRange(BPoint(2, 2), BPoint(2, 2)); });
    EXPECT_EQ(Describe(Inside(2, 2)), Describe(kRed));
    EXPECT_EQ(Describe(Inside(2, 1)), Describe(kWhite));
    ExpectPixels({{451, 50, kGrey}, {400, 61, kGrey}}, "the edge is drawn again with the block");
}

TEST_F(TTableViewDrawTest, ColorizeRowRepaintsOnlyCellsThatChange)
{
    Open(2, 2);
    // Leaves out the grid lines at 0, 150 and 20, so only the inside of cell (0, 0) is compared.
    const BRect cell(1, 1, 149, 19);
    const std::vector<rgb_color> before = Capture(fHarness, fWindow, cell);
    // A text given without a redraw shows once the cell is drawn again.
    Change([&] {
        // The new text acts as a probe: if the cell were drawn again, the letters would change its
        // pixels. Giving the row the white it already has must not cause that.
        fTable->ItemAt(0, 0)->SetText("XXXX");
        fTable->ColorizeRow(0, 255, 255, 255);
    });
    EXPECT_EQ(Compare(Capture(fHarness, fWindow, cell), before, cell).first, 0)
        << "the cell already was white: it was not drawn again";

    Change([&] { fTable->ColorizeRow(0, 200, 255, 200); });
    EXPECT_GT(Compare(Capture(fHarness, fWindow, cell), before, cell).first, 20);
    EXPECT_EQ(Describe(Inside(0, 0)), Describe(rgb_color{200, 255, 200, 255}));
    EXPECT_EQ(Describe(Inside(1, 0)), Describe(rgb_color{200, 255, 200, 255}));
    EXPECT_EQ(Describe(Inside(0, 1)), Describe(kWhite));
}

TEST_F(TTableViewDrawTest, DrawsTheVisibleCellsOfALargeTable)
{
    constexpr int32 kRows = 100000;
    Open(2, kRows);
    Change([&] {
        fTable->ItemAt(0, 50000)->SetHighColor(kRed);
        fTable->ItemAt(1, 50009)->SetHighColor(kRed);
        // Row 50,000 starts at 1,000,000, which a float holds exactly. It lands at the top of the
        // window, so row n on screen is row 50,000 + n of the table and row 50,009 is the tenth
        // one visible.
        fTable->ScrollTo(0.0f, 50000.0f * 20);
    });
    EXPECT_EQ(Describe(Inside(0, 0)), Describe(kRed)) << "row 50,000 at the top";
    EXPECT_EQ(Describe(Inside(1, 0)), Describe(kWhite));
    EXPECT_EQ(Describe(Inside(1, 9)), Describe(kRed));
    EXPECT_EQ(Describe(Inside(0, 9)), Describe(kWhite));
    ExpectPixels({{0, 0, kBlack}, {150, 50, kBlack}, {300, 50, kBlack}, {301, 50, kGrey}},
                 "scrolled to the middle");

    // Recolouring whole columns repaints the rows on screen.
    Change([&] { fTable->MakeSelection(1, 50003); });
    EXPECT_EQ(Describe(Inside(1, 0)), Describe(kSelection));
    // This cell was red before; the column's tint replaces a colour that was set by hand.
    EXPECT_EQ(Describe(Inside(1, 9)), Describe(kSelection));
    EXPECT_EQ(Describe(Inside(0, 3)), Describe(kSelection));
    EXPECT_EQ(Describe(Inside(1, 3)), Describe(kHighlight));
    // A move within the row whitens column 1 apart from the cell in row 50,003, which changes from
    // highlight to tint.
    Change([&] { fTable->MakeSelection(0, 50003); });
    EXPECT_EQ(Describe(Inside(1, 0)), Describe(kWhite));
    EXPECT_EQ(Describe(Inside(1, 9)), Describe(kWhite));
    EXPECT_EQ(Describe(Inside(0, 8)), Describe(kSelection));
    EXPECT_EQ(Describe(Inside(1, 3)), Describe(kSelection));
    EXPECT_EQ(Describe(Inside(0, 3)), Describe(kHighlight));
}
