/*
 * Checks the column header and the row header of the editor window: what they draw, and what
 * clicking or dragging on them does to the grid, the documents and the menus. Drawing is checked
 * by sampling pixels at positions worked out from the column widths, row heights and 24-pixel
 * bands. Behaviour is checked by sending input or messages, waiting until the window is idle and
 * then reading the grid, headers and document list under the window's lock, which has to be
 * released before the next input.
 */
#include "editor/app/EntryFormat.h"
#include "platform/app/Message.h"
#include "platform/interface/Menu.h"
#include "platform/interface/MenuBar.h"
#include "platform/interface/MenuItem.h"
#include "tests/editor/window/EditorWindowFixture.h"
#include "tests/table/TableTestViews.h"

#include <gtest/gtest.h>

namespace {

constexpr rgb_color kBackground = {220, 220, 220, 255};
constexpr rgb_color kFileBand = {230, 230, 255, 255};
constexpr rgb_color kSelected = {190, 190, 190, 255};
constexpr rgb_color kButtonFace = {200, 200, 240, 255};
constexpr rgb_color kButtonLight = {235, 235, 245, 255};
constexpr rgb_color kButtonShadow = {150, 150, 200, 255};
constexpr rgb_color kGrey = {128, 128, 128, 255};
constexpr rgb_color kBlack = {0, 0, 0, 255};

class HeadersTest : public EditorWindowFixture {
protected:
    // The coordinates are the view's own, and the colour comes back as text, so a failed
    // comparison prints readable values.
    std::string At(BView* view, float x, float y)
    {
        return Describe(fHarness.ColorAt(view, BPoint(x, y)));
    }
    // Gives null when the menu bar is not found.
    BMenu* Menu(int32 index)
    {
        auto* bar = dynamic_cast<BMenuBar*>(fEditor->FindView("menubar"));
        return bar != nullptr ? bar->SubmenuAt(index) : nullptr;
    }
    // How many pixels of a row of the view, from `left` to `right`, differ from `color`.
    int32 Differing(BView* view, float y, float left, float right, rgb_color color)
    {
        // Each comparison adds 0 or 1. Both `left` and `right` are included.
        int32 differing = 0;
        for (float x = left; x <= right; x++)
            differing += fHarness.ColorAt(view, BPoint(x, y)) != color;
        return differing;
    }
};

TEST_F(HeadersTest, TagsShowTheirBandsAndTheSelectedColumnStandsOut)
{
    OpenGrid(3, 4);
    Locked([&] {
        LuDictionary* named = fDictionaries.ItemAt(0);
        named->SetName("Deutsch");
        // Column 0 gets a name and an author, column 1 gets neither, and column 2 keeps what the
        // fixture gave it.
        named->SetAuthor("Jana");
        LuDictionary* unnamed = fDictionaries.ItemAt(1);
        unnamed->SetName("");
        unnamed->SetAuthor("");
        // The documents were changed directly, so the header is asked to redraw.
        fHeader->Invalidate();
    });
    // x = 200 is in column 1, which runs from 150 to 300, and y = 60 is below the file-name band.
    Click(fHeader, BPoint(200, 60));
    ASSERT_TRUE(fEditor->Lock());
    EXPECT_EQ(fHeader->GetSelectedCol(), 1);
    EXPECT_EQ(fTable->GetSelectedCell().x, 1);
    fEditor->Unlock();

    // Column 0: the file-name band, the others grey, black lines between the bands and a
    // grey-black-grey separator at each column edge.
    EXPECT_EQ(At(fHeader, 10, 2), Describe(kFileBand));
    EXPECT_EQ(At(fHeader, 10, 36), Describe(kBackground));
    for (float y : {24, 48, 72, 96})
        EXPECT_EQ(At(fHeader, 10, y), Describe(kBlack)) << "line at " << y;
    // The separator is three pixels wide and centred on the column edge at x = 150.
    EXPECT_EQ(At(fHeader, 149, 36), Describe(kGrey));
    EXPECT_EQ(At(fHeader, 150, 36), Describe(kBlack));
    EXPECT_EQ(At(fHeader, 151, 36), Describe(kGrey));
    EXPECT_EQ(At(fHeader, 0, 36), Describe(kBlack));

    // Column 1 is selected: grey below, a raised button in the file-name band.
    EXPECT_EQ(At(fHeader, 200, 60), Describe(kSelected));
    EXPECT_EQ(At(fHeader, 200, 10), Describe(kButtonFace));
    EXPECT_EQ(At(fHeader, 200, 0), Describe(kButtonLight));
    // x = 152 is the first pixel clear of the separator at 149 to 151, so the button's light left
    // edge shows there.
    EXPECT_EQ(At(fHeader, 152, 10), Describe(kButtonLight));
    EXPECT_EQ(At(fHeader, 200, 23), Describe(kButtonShadow));
    // The next separator takes 299 to 301 and hides the button's right edge, so its plain face is
    // the last thing seen.
    EXPECT_EQ(At(fHeader, 298, 10), Describe(kButtonFace)) << "the separator covers x = 299";

    // A document without name or author leaves those bands empty.
    EXPECT_EQ(Differing(fHeader, 36, 153, 297, kSelected), 0);
    EXPECT_EQ(Differing(fHeader, 84, 153, 297, kSelected), 0);
    // Three neighbouring pixel rows are added up, so the check does not depend on where a single
    // row crosses the letters.
    EXPECT_GT(Differing(fHeader, 36, 3, 147, kBackground) + Differing(fHeader, 37, 3, 147, kBackground) +
                  Differing(fHeader, 38, 3, 147, kBackground),
              0)
        << "the language name of column 0 shows";

    // Right of the last tag the strip stays plain.
    EXPECT_EQ(At(fHeader, 460, 10), Describe(kBackground));
    EXPECT_EQ(At(fHeader, 460, 60), Describe(kBackground));
    fHarness.SavePng(fEditor, std::string(LUMORA_TEST_TMPDIR) + "/editor-headers.png");
}

TEST_F(HeadersTest, TheColumnSelectionSetsTheFileItemsAndTheFontMarks)
{
    OpenGrid(2, 3);
    BMenuItem* close = Menu(0)->ItemAt(4);
    EXPECT_FALSE(close->IsEnabled());
    // x = 160 is in column 1, so this click also selects that column.
    Click(fTable, BPoint(160, 5));
    ASSERT_TRUE(fEditor->Lock());
    EXPECT_TRUE(close->IsEnabled());
    EXPECT_TRUE(Menu(0)->ItemAt(6)->IsEnabled());
    EXPECT_TRUE(Menu(0)->ItemAt(8)->IsEnabled());
    fEditor->Unlock();

    // A size for the current column marks only its item and reaches only that column.
    BMessage size(LumoraEditor::kFontSize);
    size.AddInt32("fontsize", 14);
    // The message is handled in the window's own thread, hence the wait before the menu and the
    // cells are read.
    fEditor->PostMessage(&size);
    fHarness.WaitUntilIdle();
    ASSERT_TRUE(fEditor->Lock());
    for (int32 i = 0; i < Menu(3)->CountItems(); i++)
        EXPECT_EQ(Menu(3)->ItemAt(i)->IsMarked(), std::string(Menu(3)->ItemAt(i)->Label()) == "14");
    // Row 2 was not the one clicked: the size applies to the whole column, while column 0 keeps
    // the plain font's size.
    EXPECT_EQ(fTable->ItemAt(1, 2)->Font().Size(), 14);
    EXPECT_EQ(fTable->ItemAt(0, 2)->Font().Size(), be_plain_font->Size());
    fHeader->SetSelectedCol(-1);
    // The lock is released during the wait, so the window can handle anything the cleared
    // selection sets off before the item is read.
    fEditor->Unlock();
    fHarness.WaitUntilIdle();
    ASSERT_TRUE(fEditor->Lock());
    EXPECT_FALSE(close->IsEnabled()) << "no selected column";
    fEditor->Unlock();
}

TEST_F(HeadersTest, TheFontMenuMarksTheFamilyChosenByItsIndex)
{
    OpenGrid(1, 2);
    Click(fTable, BPoint(10, 5));
    ASSERT_TRUE(fEditor->Lock());
    BMenu* fonts = Menu(2);
    ASSERT_NE(fonts, nullptr);
    ASSERT_GT(fonts->CountItems(), 0) << "the machine has font families";
    BMenuItem* last = fonts->ItemAt(fonts->CountItems() - 1);
    int32 index = -1;
    last->Message()->FindInt32("fontindex", &index);
    const std::string family = last->Label();
    fEditor->Unlock();

    // Posting the item's own message has the effect of choosing it. The message is copied, so the
    // item keeps its own.
    fEditor->PostMessage(last->Message());
    fHarness.WaitUntilIdle();
    ASSERT_TRUE(fEditor->Lock());
    // Exactly one family may be marked, the one chosen.
    for (int32 i = 0; i < fonts->CountItems(); i++)
        EXPECT_EQ(fonts->ItemAt(i)->IsMarked(), fonts->ItemAt(i) == last) << i;
    font_family chosen = "";
    font_style style = "";
    fTable->ItemAt(0, 1)->Font().GetFamilyAndStyle(&chosen, &style);
    // One side is a std::string, so this compares the characters. The cell read is in row 1, not
    // the clicked row 0.
    EXPECT_EQ(family, chosen);
    fEditor->Unlock();
}

TEST_F(HeadersTest, DraggingAColumnEdgeResizesItNoNarrowerThan75)
{
    OpenGrid(3, 2);
    // The edge is at 150 and is caught two pixels to its left. The new width is where the mouse
    // lets go, 260, with no correction for those two pixels.
    Drag(fHeader, BPoint(148, 60), BPoint(260, 60));
    ASSERT_TRUE(fEditor->Lock());
    EXPECT_EQ(fTable->Width(0), 260);
    EXPECT_EQ(fHeader->GetSelectedCol(), -1) << "a resize selects nothing";
    fEditor->Unlock();
    // The edge is now at 260. Letting go at 20 would make the column 20 wide, so the lower limit
    // of 75 applies.
    Drag(fHeader, BPoint(258, 10), BPoint(20, 10));
    ASSERT_TRUE(fEditor->Lock());
    EXPECT_EQ(fTable->Width(0), 75);
    // Right of the last edge the zone still resizes the last column.
    fEditor->Unlock();
    // The edges are now at 75, 225 and 375, and the press is 3 pixels right of the last. Letting
    // go at 425 gives column 2 a width of 425 - 225 = 200.
    Drag(fHeader, BPoint(75 + 150 + 150 + 3, 60), BPoint(75 + 150 + 200, 60));
    ASSERT_TRUE(fEditor->Lock());
    EXPECT_EQ(fTable->Width(2), 200);
    EXPECT_EQ(fTable->Width(1), 150);
    fEditor->Unlock();
}

TEST_F(HeadersTest, MovingAColumnCarriesItsDocumentAndLeavesTheWidths)
{
    OpenGrid(3, 2);
    Locked([&] {
        // Three different widths make it visible whether a width stays with its position or
        // travels with the document.
        fTable->SetColumnWidth(0, 150);
        fTable->SetColumnWidth(1, 100);
        fTable->SetColumnWidth(2, 200);
    });
    std::vector<LuDictionary*> documents = {fDictionaries.ItemAt(0), fDictionaries.ItemAt(1),
                                            fDictionaries.ItemAt(2)};
    // Column 0 is selected first, then dragged by the button in its file-name band. The drop at x
    // = 400 is in column 2, which runs from 250 to 450.
    Click(fHeader, BPoint(75, 60));
    Drag(fHeader, BPoint(75, 10), BPoint(400, 10));
    ASSERT_TRUE(fEditor->Lock());
    // The documents behind the moved one each step one place to the left, so the order 0, 1, 2
    // becomes 1, 2, 0.
    EXPECT_EQ(fDictionaries.ItemAt(0), documents[1]);
    EXPECT_EQ(fDictionaries.ItemAt(1), documents[2]);
    EXPECT_EQ(fDictionaries.ItemAt(2), documents[0]);
    // The selection goes with the moved column.
    EXPECT_EQ(fHeader->GetSelectedCol(), 2);
    EXPECT_STREQ(fTable->ItemAt(2, 1)->Text(), "0:2") << "the cells follow their documents";
    EXPECT_EQ(fTable->Width(0), 150);
    EXPECT_EQ(fTable->Width(1), 100);
    EXPECT_EQ(fTable->Width(2), 200);
    fEditor->Unlock();

    // Dropped left of everything, the column goes first; no document is lost.
    Drag(fHeader, BPoint(300, 10), BPoint(-40, 10));
    ASSERT_TRUE(fEditor->Lock());
    EXPECT_EQ(fDictionaries.CountItems(), 3);
    EXPECT_EQ(fDictionaries.ItemAt(0), documents[0]);
    EXPECT_EQ(fDictionaries.ItemAt(1), documents[1]);
    EXPECT_EQ(fDictionaries.ItemAt(2), documents[2]);
    EXPECT_EQ(fHeader->GetSelectedCol(), 0);
    fEditor->Unlock();
}

TEST_F(HeadersTest, TheRowHeaderShowsIdsAndTheSelectedRow)
{
    // As a signed number 0x80000001 is -2147483647, so sorting gives -2147483647, 26, 40 and puts
    // ID 26 in row 1.
    Open({{26, int32(0x80000001), 40}});
    Locked([&] { SortEntries(*fDictionaries.ItemAt(0)->GetEntryList()); });
    const float row = fTable->Height(0);
    // Four pixels below the first row's edge, and so in row 1.
    Click(fSider, BPoint(30, row + 4));
    ASSERT_TRUE(fEditor->Lock());
    EXPECT_EQ(fTable->GetSelectedCell(), BPoint(0, 1));
    EXPECT_EQ(fSider->GetCurrentRow(), 1);
    EXPECT_EQ(fSider->GetCurrentID(), "26");
    // With format 1 the same ID reads as hexadecimal with eight digits, 26 becoming 0x0000001a.
    // The application is asked for the format when the ID is read, so the row header needs no
    // notice of the change.
    fApplication->entryFormat = 1;
    EXPECT_EQ(fSider->GetCurrentID(), "0x0000001a");
    fApplication->entryFormat = 0;
    fSider->SetSelectedRow(0);
    EXPECT_EQ(fSider->GetCurrentID(), "-2147483647");
    fSider->Invalidate();
    // The window cannot redraw while the test holds its lock, so it is released before the wait
    // and the samples.
    fEditor->Unlock();
    fHarness.WaitUntilIdle();

    // A separator one pixel below each row edge, the selected row shaded, an edge at the
    // right, and the ID drawn in the tag.
    EXPECT_EQ(At(fSider, 30, row), Describe(kGrey));
    EXPECT_EQ(At(fSider, 30, row + 1), Describe(kBlack));
    EXPECT_EQ(At(fSider, 30, row + 2), Describe(kGrey));
    EXPECT_EQ(At(fSider, 70, 4), Describe(kSelected));
    EXPECT_EQ(At(fSider, 70, row + 6), Describe(kBackground));
    EXPECT_EQ(At(fSider, 74, row + 6), Describe(kBlack));
    // Counts over the full height of row 0, so the test need not know at which height the digits
    // are drawn.
    int32 ink = 0;
    for (float y = 0; y < row; y++)
        ink += Differing(fSider, y, 5, 60, kSelected);
    EXPECT_GT(ink, 10) << "the ID shows";
}

TEST_F(HeadersTest, DraggingARowEdgeResizesItNoLowerThan15)
{
    OpenGrid(1, 4);
    const float row = fTable->Height(0);
    // The edge is caught two pixels above its position. The new height is again where the mouse
    // lets go, row + 30, not row + 32.
    Drag(fSider, BPoint(30, row - 2), BPoint(30, row + 30));
    ASSERT_TRUE(fEditor->Lock());
    EXPECT_EQ(fTable->Height(0), row + 30);
    fEditor->Unlock();
    // Letting go at y = 3 asks for a height of 3, and the row stops at 15.
    Drag(fSider, BPoint(30, row + 30), BPoint(30, 3));
    ASSERT_TRUE(fEditor->Lock());
    EXPECT_EQ(fTable->Height(0), 15);
    // (-1, -1) is the grid's value for no current cell.
    EXPECT_EQ(fTable->GetSelectedCell(), BPoint(-1, -1)) << "a resize selects nothing";
    fEditor->Unlock();
}

} // namespace
