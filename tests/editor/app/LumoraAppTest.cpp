/*
 * Runs the whole editor application in the test process and checks the documents, the grid and the
 * menus it ends up with. A test first writes dictionaries into the temporary tree, then calls
 * Start with or without file names, and may send more files through Open or post a command to the
 * application. Posted commands are handled later, so the harness must be idle before results are
 * read. Documents and views are read between Lock and Unlock on fEditor. Each document is a column
 * and each entry ID a row, and the tests expect columns shown together to hold the same IDs.
 */
#include "editor/app/LumoraApp.h"
#include "tests/editor/app/EditorAppFixture.h"
#include "editor/window/LumoraDictionaryTable.h"
#include "editor/window/LumoraEditor.h"
#include "platform/app/Message.h"
#include "platform/interface/Menu.h"
#include "platform/interface/MenuBar.h"
#include "platform/interface/MenuItem.h"
#include "platform/interface/ScrollBar.h"
#include "platform/interface/ScrollView.h"
#include "tests/support/TempTree.h"
#include "tests/support/TestDictionary.h"
#include "tests/support/ViewHarness.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Keeps the items in menu order, separators included, so a position in the result is also the
// index for ItemAt. A BMenuBar is a BMenu, so this serves the bar and its submenus alike. The
// callers hold the window's lock.
std::vector<std::string> LabelsOf(BMenu* menu)
{
    std::vector<std::string> labels;
    for (int32 i = 0; i < menu->CountItems(); i++)
        labels.emplace_back(menu->ItemAt(i)->Label());
    return labels;
}

class LumoraAppTest : public EditorAppFixture {};

TEST_F(LumoraAppTest, StartsWithOneUntitledDocumentHoldingOneEmptyEntry)
{
    Start();
    ASSERT_TRUE(fEditor->Lock());
    DictionaryList* list = fApplication->GetDictionaryList();
    ASSERT_EQ(list->CountItems(), 1);
    LuDictionary* document = list->ItemAt(0);
    EXPECT_STREQ(document->GetName(), "Untitled 1");
    EXPECT_EQ(document->GetID(), 0x78787878);
    EXPECT_EQ(IdsOf(document), (std::vector<int32>{1}));
    EXPECT_STREQ(document->GetEntryList()->front()->Text(), "");
    EXPECT_FALSE(document->IsDirty());
    // Dimensions puts the columns in x and the rows in y: one document with one entry gives (1,
    // 1).
    EXPECT_EQ(fTable->Dimensions(), BPoint(1, 1));
    EXPECT_EQ(fTable->GetSelectedCell(), BPoint(0, 0));
    EXPECT_EQ(fEditor->CurrentCol(), 0);
    fEditor->Unlock();
}

TEST_F(LumoraAppTest, TheWindowFillsTheScreenLessFiftyAndLaysItsViewsOutBelowTheMenuBar)
{
    Start();
    ASSERT_TRUE(fEditor->Lock());
    // BRect edges are inclusive, so a 1024 by 768 screen ends at 1023, 767, and fifty less is 973,
    // 717.
    EXPECT_EQ(fEditor->Frame(), BRect(50, 50, 973, 717));
    EXPECT_STREQ(fEditor->Title(), "Lumora Editor");
    BView* bar = fEditor->FindView("menubar");
    ASSERT_NE(bar, nullptr);
    // Height is bottom minus top, one less than the rows covered. A bar with bounds from 0 to 18
    // has height 18, so the first free row is 19.
    const float top = bar->Bounds().Height() + 1;
    const BRect bounds = fEditor->Bounds();
    const float right = bounds.right - 14;
    const float bottom = bounds.bottom - 14;
    // Views may sit inside other views, so the frames are compared in window coordinates. A
    // missing view records a failure and yields an empty rectangle; ASSERT_NE cannot be used here
    // because it returns without a value.
    auto frameOf = [this](const char* name) {
        BView* view = fEditor->FindView(name);
        EXPECT_NE(view, nullptr) << name;
        return view != nullptr ? view->ConvertToWindow(view->Bounds()) : BRect();
    };
    // The four frames meet without gap or overlap: the left pair ends at 74 and the right pair
    // starts at 75, the upper pair ends at top + 96 and the lower starts at top + 97.
    EXPECT_EQ(frameOf("labelview"), BRect(0, top, 74, top + 96));
    EXPECT_EQ(frameOf("Header"), BRect(75, top, right, top + 96));
    EXPECT_EQ(frameOf("Sider"), BRect(0, top + 97, 74, bottom));
    EXPECT_EQ(frameOf("Entries"), BRect(75, top + 97, right, bottom));
    fEditor->Unlock();
}

TEST_F(LumoraAppTest, TheMenusReadInEnglish)
{
    Start();
    ASSERT_TRUE(fEditor->Lock());
    // The cast gives null for a missing view as well as for one of another type, so the assertion
    // below covers both.
    auto* bar = dynamic_cast<BMenuBar*>(fEditor->FindView("menubar"));
    ASSERT_NE(bar, nullptr);
    ASSERT_EQ(bar->CountItems(), 4);
    EXPECT_EQ(LabelsOf(bar), (std::vector<std::string>{"File", "Edit", "Font", "Size"}));
    // The separator's label is read from the menu itself, so the expected lists don't depend on
    // what text a separator carries.
    const std::string separator = bar->SubmenuAt(0)->ItemAt(1)->Label();
    EXPECT_EQ(LabelsOf(bar->SubmenuAt(0)),
              (std::vector<std::string>{"About Lumora\u2026", separator, "New", "Open\u2026",
                                        "Close", separator, "Save", "Save All", "Save As\u2026",
                                        "Import PO\u2026", "Export PO\u2026",
                                        separator, "Quit"}));
    EXPECT_EQ(LabelsOf(bar->SubmenuAt(1)),
              (std::vector<std::string>{"Undo", "Redo", separator, "Cut", "Copy", "Paste",
                                        "Clear", separator, "New Entry", "Delete Entry",
                                        "Find\u2026", "Next Problem", "Next Untranslated",
                                        "Statistics\u2026",
                                        separator, "Settings\u2026"}));
    EXPECT_EQ(LabelsOf(bar->SubmenuAt(3)),
              (std::vector<std::string>{"9", "10", "12", "14", "18", "24", "36", "72"}));
    EXPECT_TRUE(bar->SubmenuAt(3)->ItemAt(1)->IsMarked());
    // Separators count as items, so in the Edit menu index 0 is Undo and index 9 is Delete Entry.
    EXPECT_FALSE(bar->SubmenuAt(1)->ItemAt(0)->IsEnabled());
    EXPECT_FALSE(bar->SubmenuAt(1)->ItemAt(9)->IsEnabled());
    // The untitled document made its column current, so the File items that act on it
    // are enabled.
    EXPECT_TRUE(bar->SubmenuAt(0)->ItemAt(4)->IsEnabled());
    fEditor->Unlock();
}

TEST_F(LumoraAppTest, StartsWithTwoFilesSideBySideWithTheirRowsAligned)
{
    Write("Deutsch", {1, 5, 9});
    Write("Francais", {5, 12});
    Start({"Deutsch", "Francais"});
    ASSERT_TRUE(fEditor->Lock());
    DictionaryList* list = fApplication->GetDictionaryList();
    ASSERT_EQ(list->CountItems(), 2);
    EXPECT_STREQ(list->ItemAt(0)->GetFilename(), "Deutsch");
    EXPECT_STREQ(list->ItemAt(1)->GetFilename(), "Francais");
    // Both columns get the union of the IDs: {1, 5, 9} and {5, 12} give {1, 5, 9, 12}. Row 2 is
    // therefore ID 9, which has text in the first column and an empty filler in the second.
    EXPECT_EQ(IdsOf(list->ItemAt(0)), (std::vector<int32>{1, 5, 9, 12}));
    EXPECT_EQ(IdsOf(list->ItemAt(1)), (std::vector<int32>{1, 5, 9, 12}));
    EXPECT_EQ(fTable->Dimensions(), BPoint(2, 4));
    EXPECT_STREQ(fTable->ItemAt(0, 2)->Text(), "Deutsch 9");
    EXPECT_STREQ(fTable->ItemAt(1, 2)->Text(), "");
    EXPECT_STREQ(fTable->ItemAt(1, 3)->Text(), "Francais 12");
    // Filler entries added for alignment must not count as an edit.
    EXPECT_FALSE(list->ItemAt(0)->IsDirty());
    fEditor->Unlock();
}

TEST_F(LumoraAppTest, OpensEachFileOnceAndLeavesFilesThatAreNoDictionaryAlone)
{
    Write("Deutsch", {1, 5, 9});
    fTree.WriteFile("notes.txt", std::string("not a dictionary"));
    Start({"Deutsch"});
    // One name is already open and comes twice more, the other is no dictionary, so the count must
    // stay at one.
    Open({"Deutsch", "notes.txt", "Deutsch"});
    ASSERT_TRUE(fEditor->Lock());
    EXPECT_EQ(fApplication->GetDictionaryList()->CountItems(), 1);
    EXPECT_EQ(fTable->Dimensions(), BPoint(1, 3));
    fEditor->Unlock();
    EXPECT_EQ(fTree.ReadFile("notes.txt").size(), 16u);
}

TEST_F(LumoraAppTest, AnEmptyDictionaryOpenedIntoAnEmptyGridFillsOneRow)
{
    WriteDictionaryFile(fTree.Path("Empty"), TestDictionary());
    Write("Deutsch", {5, 12});
    Start({"Empty"});
    ASSERT_TRUE(fEditor->Lock());
    DictionaryList* list = fApplication->GetDictionaryList();
    ASSERT_EQ(list->CountItems(), 1);
    // A file without entries still gets entry 1, as an untitled document does, and stays
    // unmodified.
    EXPECT_EQ(IdsOf(list->ItemAt(0)), (std::vector<int32>{1}));
    EXPECT_FALSE(list->ItemAt(0)->IsDirty());
    EXPECT_EQ(fTable->Dimensions(), BPoint(1, 1));
    fEditor->Unlock();

    // The rows stay equal to the entries of every column.
    Open({"Deutsch"});
    ASSERT_TRUE(fEditor->Lock());
    // The filler row with ID 1 takes part in the union like an entry read from a file: {1} and {5,
    // 12} give three rows.
    EXPECT_EQ(IdsOf(list->ItemAt(0)), (std::vector<int32>{1, 5, 12}));
    EXPECT_EQ(IdsOf(list->ItemAt(1)), (std::vector<int32>{1, 5, 12}));
    EXPECT_EQ(fTable->Dimensions(), BPoint(2, 3));
    fEditor->Unlock();
}

TEST_F(LumoraAppTest, NewMakesAnUntitledColumnWithTheRowsOfTheFirst)
{
    Write("Deutsch", {1, 5, 9});
    Start({"Deutsch"});
    fApplication->PostMessage(FourCC(" NEW"));
    fHarness.WaitUntilIdle();
    ASSERT_TRUE(fEditor->Lock());
    DictionaryList* list = fApplication->GetDictionaryList();
    ASSERT_EQ(list->CountItems(), 2);
    // The number does not follow the column: this is the second document but the first untitled
    // one.
    EXPECT_STREQ(list->ItemAt(1)->GetName(), "Untitled 1");
    EXPECT_EQ(IdsOf(list->ItemAt(1)), (std::vector<int32>{1, 5, 9}));
    EXPECT_EQ(fTable->Dimensions(), BPoint(2, 3));
    fEditor->Unlock();
}

TEST_F(LumoraAppTest, TheOpenPanelGoesWhenItsFilesArrive)
{
    Write("Deutsch", {1, 2});
    Start();
    EXPECT_EQ(fApplication->CountWindows(), 1);
    fApplication->PostMessage(FourCC("OPEN"));
    fHarness.WaitUntilIdle();
    EXPECT_EQ(fApplication->CountWindows(), 2) << "the panel is up";
    Open({"Deutsch"});
    EXPECT_EQ(fApplication->CountWindows(), 1);
    ASSERT_TRUE(fEditor->Lock());
    // The untitled document from the start stays open beside the file, hence two.
    EXPECT_EQ(fApplication->GetDictionaryList()->CountItems(), 2);
    fEditor->Unlock();
}

} // namespace
