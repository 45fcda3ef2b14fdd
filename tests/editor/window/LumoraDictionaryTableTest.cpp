/*
 * Exercises the editor's grid by mouse, keyboard and direct calls, and compares its current cell,
 * scroll position and size with what the headers and the editor report. GridTest uses the complete
 * editor window, where grid, headers and menu have to agree. LoneGridTest puts a grid with fixed
 * cell sizes in a plain scroll view, so page steps and scroll ranges can be worked out by hand.
 * Input is followed by a wait until the window is idle, and state is read with the window locked.
 */
#include "editor/window/LumoraDictionaryTable.h"
#include "platform/display/InputDefs.h"
#include "platform/interface/Menu.h"
#include "platform/interface/MenuBar.h"
#include "platform/interface/MenuItem.h"
#include "platform/interface/ScrollBar.h"
#include "platform/interface/ScrollView.h"
#include "platform/interface/Window.h"
#include "tests/editor/window/EditorWindowFixture.h"
#include "tests/table/TableTestViews.h"

#include <gtest/gtest.h>

namespace {

using GridTest = EditorWindowFixture;

TEST_F(GridTest, AClickMakesItsCellCurrentAndTellsBothHeaders)
{
    OpenGrid(3, 5);
    const BRect cell = fTable->ItemFrame(1, 2);
    // A point a little inside the cell, clear of its edges.
    Click(fTable, BPoint(cell.left + 20, cell.top + 5));
    EXPECT_EQ(Current(), BPoint(1, 2));
    ASSERT_TRUE(fEditor->Lock());
    EXPECT_EQ(fHeader->GetSelectedCol(), 1);
    EXPECT_EQ(fSider->GetCurrentRow(), 2);
    EXPECT_EQ(fEditor->CurrentCol(), 1);
    EXPECT_EQ(fEditor->CurrentRow(), 2);
    fEditor->Unlock();
    EXPECT_EQ(fApplication->destroyCalls, 1) << "every click closes an open editor first";

    // The first edge belongs to the first cell.
    Click(fTable, BPoint(0, 0));
    EXPECT_EQ(Current(), BPoint(0, 0));

    // Right of the last column and below the last row nothing is current.
    Click(fTable, BPoint(3 * 150 + 20, 5));
    EXPECT_EQ(Current(), BPoint(0, 0));
    Click(fTable, BPoint(10, fTable->Height() + 10));
    EXPECT_EQ(Current(), BPoint(0, 0));
    // The two clicks that hit no cell count as well: one call for each of the four clicks.
    EXPECT_EQ(fApplication->destroyCalls, 4);
}

TEST_F(GridTest, ArrowsMoveWithinTheGridAndStartAtTheFirstCell)
{
    OpenGrid(3, 3);
    // No cell is current yet. The down arrow therefore gives row 0, not row 1.
    fHarness.PressKey(B_DOWN_ARROW);
    fHarness.WaitUntilIdle();
    EXPECT_EQ(Current(), BPoint(0, 0)) << "with no current cell a move starts at (0, 0)";

    struct Step {
        uint8 key;
        BPoint expected;
    };
    // Each step starts from the cell the one before it left. Moves at an edge stay put and do not
    // wrap round, and Enter keeps the current cell.
    const Step steps[] = {
        {B_LEFT_ARROW, BPoint(0, 0)},  {B_UP_ARROW, BPoint(0, 0)},
        {B_PAGE_UP, BPoint(0, 0)},     {B_RIGHT_ARROW, BPoint(1, 0)},
        {B_RIGHT_ARROW, BPoint(2, 0)}, {B_RIGHT_ARROW, BPoint(2, 0)},
        {B_DOWN_ARROW, BPoint(2, 1)},  {B_DOWN_ARROW, BPoint(2, 2)},
        {B_DOWN_ARROW, BPoint(2, 2)},  {B_UP_ARROW, BPoint(2, 1)},
        {B_LEFT_ARROW, BPoint(1, 1)},  {B_ENTER, BPoint(1, 1)},
    };
    for (const Step& step : steps) {
        fHarness.PressKey(step.key);
        fHarness.WaitUntilIdle();
        EXPECT_EQ(Current(), step.expected) << "key " << int(step.key);
    }
    ASSERT_TRUE(fEditor->Lock());
    // The walk ends at (1, 1), and both headers must have followed it there.
    EXPECT_EQ(fHeader->GetSelectedCol(), 1);
    EXPECT_EQ(fSider->GetCurrentRow(), 1);
    fEditor->Unlock();
}

// The grid alone in a scroll view, with no headers beside it.
class LoneGridTest : public EditorWindowFixture {
protected:
    // A grid of `columns` × `rows` cells of 150 × 20 whose frame is the rectangle.
    void Show(BRect gridFrame, int32 columns, int32 rows)
    {
        // The window is 40 units larger than the grid on the right and at the bottom, which leaves
        // room for the two scroll bars.
        fWindow = new BWindow(BRect(20, 20, 20 + gridFrame.right + 40, 20 + gridFrame.bottom + 40),
                              "grid", B_TITLED_WINDOW, 0);
        fGrid = new LumoraDictionaryTable(gridFrame, columns, rows);
        for (int32 r = 0; r < rows; r++)
            fGrid->SetRowHeight(r, 20);
        // The scroll view takes the grid as its target and child, so only the scroll view is added
        // to the window.
        fScroll = new BScrollView("ScrollView", fGrid, B_FOLLOW_ALL_SIDES, 0, true, true,
                                  B_NO_BORDER);
        fWindow->AddChild(fScroll);
        // Runs once the row heights are set and the grid has its scroll bars, as their ranges
        // depend on both.
        fGrid->AdjustScroller();
        // Without the focus, the key presses would not reach the grid.
        fGrid->MakeFocus(true);
        fWindow->Show();
        fHarness.WaitUntilIdle();
    }
    void Press(uint8 key)
    {
        fHarness.PressKey(key);
        fHarness.WaitUntilIdle();
    }
    BPoint Cell()
    {
        // EXPECT, since the function returns a value and ASSERT cannot be used in it.
        EXPECT_TRUE(fWindow->Lock());
        const BPoint cell = fGrid->GetSelectedCell();
        fWindow->Unlock();
        return cell;
    }
    void Select(BPoint cell)
    {
        ASSERT_TRUE(fWindow->Lock());
        fGrid->SetSelectedCell(cell);
        fWindow->Unlock();
        fHarness.WaitUntilIdle();
    }
    // Tests two opposite corners, which is enough for a rectangle. The cell, its frame and the
    // visible bounds are read under one lock, so they belong to the same moment.
    bool CurrentCellShowsWhole()
    {
        EXPECT_TRUE(fWindow->Lock());
        BPoint cell = fGrid->GetSelectedCell();
        const BRect frame = fGrid->ItemFrame(&cell);
        const BRect bounds = fGrid->Bounds();
        fWindow->Unlock();
        return bounds.Contains(frame.LeftTop()) && bounds.Contains(frame.RightBottom());
    }

    BWindow* fWindow = nullptr;
    LumoraDictionaryTable* fGrid = nullptr;
    BScrollView* fScroll = nullptr;
};

TEST_F(LoneGridTest, PageKeysWalkAPageOfRowsAndKeepTheCellInView)
{
    // The scroll view is 114 high, so a page is 100: five rows of 20.
    Show(BRect(0, 0, 300, 100), 2, 50);
    ASSERT_TRUE(fWindow->Lock());
    // The grid's 100 plus 14 for the horizontal scroll bar.
    EXPECT_EQ(fScroll->Bounds().Height(), 114);
    fWindow->Unlock();
    Select(BPoint(0, 3));
    Press(B_PAGE_DOWN);
    // One page of five rows: 3 + 5 = 8.
    EXPECT_EQ(Cell(), BPoint(0, 8));
    EXPECT_TRUE(CurrentCellShowsWhole());
    Press(B_PAGE_UP);
    EXPECT_EQ(Cell(), BPoint(0, 3));
    EXPECT_TRUE(CurrentCellShowsWhole());
    Select(BPoint(0, 2));
    // Row 2 less five rows would be -3, so the move stops at row 0.
    Press(B_PAGE_UP);
    EXPECT_EQ(Cell(), BPoint(0, 0));

    // Page after page to the end: every jump leaves the current cell whole in view.
    for (int32 page = 0; page < 12; page++) {
        Press(B_PAGE_DOWN);
        EXPECT_TRUE(CurrentCellShowsWhole()) << "after page " << page;
    }
    EXPECT_EQ(Cell(), BPoint(0, 49));
    Press(B_PAGE_DOWN);
    EXPECT_EQ(Cell(), BPoint(0, 49));
}

TEST_F(LoneGridTest, RightIntoAPartlyShownColumnScrollsByItsWidth)
{
    // Two columns of 150 fill the view, and the third begins at x = 300, right on its edge.
    Show(BRect(0, 0, 300, 200), 3, 4);
    Select(BPoint(1, 0));
    Press(B_RIGHT_ARROW);
    EXPECT_EQ(Cell(), BPoint(2, 0));
    ASSERT_TRUE(fWindow->Lock());
    // Scrolling by the column's width moves the visible range to 150 to 450, which shows column 2
    // whole.
    EXPECT_EQ(fScroll->ScrollBar(B_HORIZONTAL)->Value(), 150);
    EXPECT_EQ(fGrid->Bounds().left, 150);
    fWindow->Unlock();
    Press(B_LEFT_ARROW);
    // The first press reaches column 1, whose left edge at 150 is already in view. Only the second
    // has to scroll back to 0.
    Press(B_LEFT_ARROW);
    EXPECT_EQ(Cell(), BPoint(0, 0));
    ASSERT_TRUE(fWindow->Lock());
    EXPECT_EQ(fGrid->Bounds().left, 0) << "backward, the column's left edge meets the view's";
    fWindow->Unlock();
}

TEST_F(LoneGridTest, ScrollBarsSpanWhatDoesNotShow)
{
    struct Case {
        int32 rows;
        float max;
        float bigStep;
    };
    // 25 rows of 20 make 500, of which 300 show, so 200 remain to scroll. Five rows make 100 and
    // fit, so there is nothing to scroll.
    for (const Case& c : {Case{25, 200, 200}, Case{5, 0, 0}}) {
        Show(BRect(0, 0, 300, 300), 1, c.rows);
        ASSERT_TRUE(fWindow->Lock());
        // Starting at -1, a value no check expects, makes an output that was never filled in fail.
        float min = -1, max = -1, small = -1, big = -1;
        fScroll->ScrollBar(B_VERTICAL)->GetRange(&min, &max);
        fScroll->ScrollBar(B_VERTICAL)->GetSteps(&small, &big);
        fWindow->Unlock();
        EXPECT_EQ(min, 0);
        EXPECT_EQ(max, c.max) << c.rows << " rows";
        EXPECT_EQ(big, c.bigStep) << c.rows << " rows";
        ASSERT_TRUE(fWindow->Lock());
        // Quit() is called with the window locked and destroys it, so no Unlock() follows. The
        // next round's Show() makes a new window and replaces the pointers.
        fWindow->Quit();
        fHarness.WaitUntilIdle();
    }
}

// What the headers show after a scroll is what they show when drawn afresh.
TEST_F(GridTest, BothHeadersFollowTheGridWhicheverWayItScrolls)
{
    OpenGrid(5, 60);
    ASSERT_TRUE(fEditor->Lock());
    const BRect header = fHeader->ConvertToWindow(fHeader->Bounds());
    const BRect sider = fSider->ConvertToWindow(fSider->Bounds());
    fEditor->Unlock();
    // Captures both headers as the scroll left them, forces a complete redraw and captures them
    // again. Any difference means that scrolling left stale or missing pixels. `when` names the
    // position in a failure.
    auto settled = [&](const char* when) {
        const std::vector<rgb_color> headerShown = Capture(fHarness, fEditor, header);
        const std::vector<rgb_color> siderShown = Capture(fHarness, fEditor, sider);
        Locked([&] {
            fHeader->Invalidate();
            fSider->Invalidate();
        });
        const auto [headerDiffering, headerFirst] =
            Compare(headerShown, Capture(fHarness, fEditor, header), header);
        EXPECT_EQ(headerDiffering, 0) << when << ": " << headerFirst;
        const auto [siderDiffering, siderFirst] =
            Compare(siderShown, Capture(fHarness, fEditor, sider), sider);
        EXPECT_EQ(siderDiffering, 0) << when << ": " << siderFirst;
    };
    // Makes a cell in column 1 current, so the headers have a highlighted tag to carry along as
    // they scroll.
    Click(fTable, BPoint(160, 30));
    // The positions go right and down, then back left and up, and end at the origin, so strips are
    // uncovered on every side.
    for (BPoint where : {BPoint(100, 400), BPoint(260, 430), BPoint(40, 90), BPoint(0, 0)}) {
        Locked([&] { fTable->ScrollTo(where); });
        ASSERT_TRUE(fEditor->Lock());
        // The column header follows only x and the row header only y. Each keeps its other
        // coordinate at 0.
        EXPECT_EQ(fHeader->Bounds().left, where.x);
        EXPECT_EQ(fHeader->Bounds().top, 0);
        EXPECT_EQ(fSider->Bounds().top, where.y);
        EXPECT_EQ(fSider->Bounds().left, 0);
        fEditor->Unlock();
        settled(("at " + std::to_string(int(where.x)) + "," + std::to_string(int(where.y))).c_str());
    }
}

TEST_F(GridTest, RowsAndColumnsComeAndGoAsTheWindowIsTold)
{
    OpenGrid(1, 5);
    Locked([&] {
        BMenuItem* deleteEntry = nullptr;
        if (auto* bar = dynamic_cast<BMenuBar*>(fEditor->FindView("menubar")))
            deleteEntry = bar->SubmenuAt(1)->ItemAt(9);
        // A failure here leaves only the lambda, and Locked() still unlocks the window.
        ASSERT_NE(deleteEntry, nullptr);
        EXPECT_TRUE(deleteEntry->IsEnabled()) << "added rows enable Delete Entry";

        fTable->SetSelectedCell(BPoint(0, 4));
        // The row count goes 5, 4, 3, 3, 2, 1, 1 through the calls below: an index of -1 removes
        // nothing, and neither does a call on the last row.
        fEditor->DeleteRow(0);
        EXPECT_EQ(fTable->Dimensions(), BPoint(1, 4));
        EXPECT_EQ(fEditor->CurrentRow(), 1) << "row 1 chosen by index before the removal";
        fEditor->DeleteRow(3);
        EXPECT_EQ(fTable->Dimensions(), BPoint(1, 3));
        // Row 3 was the last of four, so the row above it becomes current.
        EXPECT_EQ(fEditor->CurrentRow(), 2);
        fEditor->DeleteRow(-1);
        EXPECT_EQ(fTable->Dimensions(), BPoint(1, 3));
        fEditor->DeleteRow(0);
        EXPECT_TRUE(deleteEntry->IsEnabled());
        fEditor->DeleteRow(0);
        EXPECT_EQ(fTable->Dimensions(), BPoint(1, 1));
        // Delete Entry is switched off as soon as one row is left, since that row cannot be
        // deleted.
        EXPECT_FALSE(deleteEntry->IsEnabled());
        fEditor->DeleteRow(0);
        EXPECT_EQ(fTable->Dimensions(), BPoint(1, 1)) << "the last row stays";

        fEditor->DeleteColumn(0);
        // Removing the only column takes the remaining row with it, so the grid is 0 × 0 and not 0
        // × 1.
        EXPECT_EQ(fTable->Dimensions(), BPoint(0, 0));
        fEditor->AddColumn();
        EXPECT_EQ(fTable->Dimensions(), BPoint(1, 1)) << "a first column brings one row";
    });
}

} // namespace
