// The Find command in the running program: the find window, its button, the search over
// the open documents and where it leaves the current cell.

#include "editor/app/EditorCommands.h"
#include "editor/app/FindWindow.h"
#include "editor/app/LumoraApp.h"
#include "editor/window/LumoraDictionaryTable.h"
#include "editor/window/LumoraEditor.h"
#include "editor/window/LumoraStringUpdate.h"
#include "editor/window/LumoraTextView.h"
#include "platform/display/DisplayServer.h"
#include "tests/editor/app/EditorProgramFixture.h"

#include <gtest/gtest.h>
#include <string>
#include <utility>
#include <vector>

namespace {

using Cell = std::pair<int32, int32>;

// The texts of the first open document as an in-place editor writes them.
class DocumentCells : public LumoraStringUpdate {
public:
    // The editor passes each cell as a BPoint whose y is the row. The column is ignored, since
    // both text methods go to document 0.
    DocumentCells(LumoraApp* application, int32 row) : fApplication(application), fRow(row) {}

    // The row is used as an index without a bounds check, so a caller must pass a row the first
    // document has.
    void SetText(const char* text, BPoint cell) override
    {
        (*fApplication->GetDictionaryList()->ItemAt(0)->GetEntryList())[size_t(cell.y)]->SetText(
            text);
    }
    const char* GetText(BPoint cell) override
    {
        return (*fApplication->GetDictionaryList()->ItemAt(0)->GetEntryList())[size_t(cell.y)]
            ->Text();
    }
    // Reports the row given at construction in column 0, whatever cell the grid has as its current
    // one.
    BPoint CurrentCell() override { return BPoint(0, float(fRow)); }

private:
    LumoraApp* fApplication;
    int32 fRow;
};

// Each search runs as a user would start it: a command opens the window, keys fill its field and a
// click starts the search.
class LumoraAppFindTest : public EditorProgramFixture {
protected:
    // Opens the find window with Find… and types the text into it.
    FindWindow* OpenFind(const std::string& text)
    {
        Command(EditorCommand::kFind);
        FindWindow* window = OnlyWindowOf<FindWindow>();
        // An empty text sends no keys, so the field stays as the window opened. A null window is
        // passed back for the test to assert on, because a helper's fatal failure would not stop
        // its caller.
        if (window != nullptr && !text.empty()) {
            fHarness.Type(text);
            fHarness.WaitUntilIdle();
        }
        return window;
    }

    void PressFind(FindWindow* window)
    {
        // The click only starts the search. Waiting for idle lets the request pass through the
        // application before the test reads the current cell.
        fHarness.Click(fHarness.FindView(window, "findbutton"), BPoint(10, 5));
        fHarness.WaitUntilIdle();
    }
};

// From row 2 the search passes "Print" and "Close" and stops at "Save As" in row 5, as a match may
// be part of a text. The next press goes on in column 1 at row 0. "Sichern" and "Speichern" do not
// hold "Save", so the third press finds nothing.
TEST_F(LumoraAppFindTest, FindsDownTheColumnThenTheNextAndBeepsAtTheEnd)
{
    WriteDictionary("English", kEnglish, {"Open", "Save", "Quit", "Print", "Close", "Save As"});
    WriteDictionary("Deutsch", kGerman, {"Save", "Sichern", "Speichern"});
    Start({"English", "Deutsch"});
    SetCurrentCell(0, 2);
    FindWindow* window = OpenFind("Save");
    ASSERT_NE(window, nullptr);

    // The display server counts beeps for the whole process, so the tests compare with a count
    // taken beforehand and not with zero.
    const int32 beeps = DisplayServer::Default().BeepCount();
    PressFind(window);
    EXPECT_EQ(CurrentCell(), Cell(0, 5));
    PressFind(window);
    EXPECT_EQ(CurrentCell(), Cell(1, 0));
    EXPECT_EQ(DisplayServer::Default().BeepCount(), beeps);
    // Column 0 row 1 lies above where the search began: no wrap-around, a beep.
    PressFind(window);
    EXPECT_EQ(CurrentCell(), Cell(1, 0));
    EXPECT_EQ(DisplayServer::Default().BeepCount(), beeps + 1);
}

TEST_F(LumoraAppFindTest, AnEmptyTextFindsTheNextCellAndCaseCounts)
{
    WriteDictionary("English", kEnglish, {"Save", "Open", "save"});
    Start({"English"});
    SetCurrentCell(0, 0);
    FindWindow* window = OpenFind("");
    ASSERT_NE(window, nullptr);
    PressFind(window);
    EXPECT_EQ(CurrentCell(), Cell(0, 1));
    // The find window still has the keyboard, so the keys fill its empty field. The search then
    // goes on from row 1, where only "save" lies below. Its small s is no match, so the cell stays
    // and a beep sounds.
    fHarness.Type("Save");
    fHarness.WaitUntilIdle();
    const int32 beeps = DisplayServer::Default().BeepCount();
    PressFind(window);
    EXPECT_EQ(CurrentCell(), Cell(0, 1));
    EXPECT_EQ(DisplayServer::Default().BeepCount(), beeps + 1);
}

TEST_F(LumoraAppFindTest, AMatchFarBelowIsScrolledFullyIntoView)
{
    std::vector<std::string> texts;
    for (int i = 0; i < 700; i++)
        texts.push_back("Entry " + std::to_string(i));
    // The word stands inside the text, and row 520 of 700 has rows on both sides, so the grid must
    // scroll to show it.
    texts[520] = "The needle";
    WriteDictionary("English", kEnglish, texts);
    Start({"English"});
    SetCurrentCell(0, 0);
    FindWindow* window = OpenFind("needle");
    ASSERT_NE(window, nullptr);
    PressFind(window);
    EXPECT_EQ(CurrentCell(), Cell(0, 520));

    // Frame and bounds are read under one lock, so a scroll cannot fall between them. ItemFrame
    // and Bounds share the table's coordinates and can be compared directly.
    fTable->LockLooper();
    BRect cell = fTable->ItemFrame(0, 520);
    BRect visible = fTable->Bounds();
    fTable->UnlockLooper();
    EXPECT_TRUE(visible.Contains(cell)) << "cell " << cell.top << " to " << cell.bottom
                                        << ", visible " << visible.top << " to "
                                        << visible.bottom;
    fHarness.SavePng(fEditor, std::string(LUMORA_TEST_TMPDIR) + "/found-cell.png");
}

TEST_F(LumoraAppFindTest, FindBringsTheOneWindowForwardAndAQueuedRequestOfAClosedOneIsDropped)
{
    WriteDictionary("English", kEnglish, {"Open", "Save", "Save"});
    Start({"English"});
    SetCurrentCell(0, 0);
    FindWindow* window = OpenFind("Save");
    ASSERT_NE(window, nullptr);
    Command(EditorCommand::kFind);
    // Comparing with the first pointer shows that the second command kept the same window and did
    // not replace it.
    EXPECT_EQ(WindowsOf<FindWindow>(), std::vector<FindWindow*>{window});

    // The request waits in the application's queue while the window closes.
    const int32 beeps = DisplayServer::Default().BeepCount();
    // Holding the application's lock keeps it from handling the posted request until the window
    // has gone. Quit needs the window locked and destroys it, so no unlock of the window follows.
    ASSERT_TRUE(fApplication->Lock());
    fApplication->PostMessage(EditorCommand::kDoFind);
    ASSERT_TRUE(window->Lock());
    window->Quit();
    fApplication->Unlock();
    fHarness.WaitUntilIdle();
    // Row 1 holds "Save", so a search that had still run would have moved the cell to row 1.
    EXPECT_EQ(CurrentCell(), Cell(0, 0));
    EXPECT_EQ(DisplayServer::Default().BeepCount(), beeps);
    EXPECT_TRUE(WindowsOf<FindWindow>().empty());

    // A new window works as the first did.
    window = OpenFind("Save");
    ASSERT_NE(window, nullptr);
    PressFind(window);
    EXPECT_EQ(CurrentCell(), Cell(0, 1));
}

// Row 1 holds "Quit" in the document while "Save now" stands in an open editor. Pressing Find must
// store that text and close the editor, then search below row 1, so the match is row 2 and not the
// text just stored.
TEST_F(LumoraAppFindTest, AnOpenEditIsCommittedBeforeTheSearch)
{
    WriteDictionary("English", kEnglish, {"Open", "Quit", "Save"});
    Start({"English"});
    SetCurrentCell(0, 1);
    DocumentCells cells(fApplication, 1);
    ASSERT_TRUE(fEditor->Lock());
    // The editor keeps writing through cells, which lives on the test's stack, so it must be
    // closed before the test returns. The view itself belongs to the table once it is added as a
    // child.
    auto* editor = new LumoraTextView(&cells, BRect(2, 2, 140, 18), "Box0", BRect(0, 0, 138, 16),
                                      B_FOLLOW_LEFT | B_FOLLOW_TOP, B_WILL_DRAW | B_NAVIGABLE);
    editor->SetText("Save now");
    fTable->AddChild(editor);
    // The application learns of the open edit only through this call, as the test built the editor
    // without a click in the grid.
    fApplication->SetEditor(editor);
    fEditor->Unlock();

    FindWindow* window = OpenFind("Save");
    ASSERT_NE(window, nullptr);
    PressFind(window);
    EXPECT_EQ(CurrentCell(), Cell(0, 2));
    ASSERT_TRUE(fEditor->Lock());
    EXPECT_EQ(fEditor->FindView("Box0"), nullptr) << "the editor is closed";
    EXPECT_STREQ((*fApplication->GetDictionaryList()->ItemAt(0)->GetEntryList())[1]->Text(),
                 "Save now");
    fEditor->Unlock();
}

TEST_F(LumoraAppFindTest, TheFindWindowSpeaksTheDefaultLanguage)
{
    // Set before Start, so the window is built in German from the outset and not relabelled later.
    SetDefaultLanguage(kGerman);
    Start();
    FindWindow* window = OpenFind("");
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(Title(window), "Suchen…");
}

} // namespace
