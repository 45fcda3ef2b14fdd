/*
 * Drives a running editor with posted commands, mouse clicks and keys, then checks the documents,
 * the grid, the Edit menu, the undo stack and the clipboard. The first group of tests posts
 * commands and places text editors by hand over cells kept in memory; the second builds on the
 * same helpers but opens its editors through the grid and the headers. Files are written before
 * the application starts, because it loads them on the way up. Input is handled asynchronously, so
 * a test waits until the application is idle before it relies on the outcome. Documents and grid
 * are read with the window locked, and the lock is released before the next command is posted.
 */
#include "editor/app/EditorCommands.h"
#include "editor/app/LumoraApp.h"
#include "editor/app/TypingTask.h"
#include "editor/window/LumoraTextView.h"
#include "platform/app/Clipboard.h"
#include "platform/storage/Entry.h"
#include "platform/interface/Menu.h"
#include "platform/interface/MenuBar.h"
#include "platform/interface/MenuItem.h"
#include "tests/editor/app/EditorAppFixture.h"
#include "tests/editor/app/TestCells.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

namespace {

// An empty result can mean that the lock failed, that the clipboard holds no plain text, or that
// the text is empty.
std::string SystemClipboardText()
{
    std::string text;
    if (!be_clipboard->Lock())
        return text;
    be_clipboard->Data()->FindString("text/plain", &text);
    be_clipboard->Unlock();
    return text;
}

// Returns void because the ASSERT macros need it; a failed lock ends only this helper, and the
// calling test goes on.
void SetSystemClipboardText(const char* text)
{
    ASSERT_TRUE(be_clipboard->Lock());
    // Without Clear, AddString would append a second value under the same name, and FindString
    // would still return the first. Nothing reaches other readers of the clipboard until Commit.
    be_clipboard->Clear();
    be_clipboard->Data()->AddString("text/plain", text);
    be_clipboard->Commit();
    be_clipboard->Unlock();
}

class LumoraAppEditingTest : public EditorAppFixture
{
protected:
    // The menu is found by its place in the bar, and tests address its items by index: 0 is Undo,
    // 1 is Redo, 9 is Delete Entry. Callers hold the window lock.
    BMenu* EditMenu()
    {
        auto* bar = dynamic_cast<BMenuBar*>(fEditor->FindView("menubar"));
        return bar != nullptr ? bar->SubmenuAt(1) : nullptr;
    }

    // An editor over the grid whose text goes to `target`, opened as the views open theirs.
    LumoraTextView* OpenEditor(LumoraStringUpdate* target, const char* text)
    {
        // One lock covers the whole exchange, so the application never sees the old editor gone
        // and the new one half set up. The target must outlive the editor, which writes its text
        // there when it is closed.
        EXPECT_TRUE(fEditor->Lock());
        // An editor still open is closed here, so pointers to it from an earlier call are no
        // longer valid.
        fApplication->DestroyEditor();
        auto* editor = new LumoraTextView(target, BRect(2, 2, 140, 18), "Box0",
                                          BRect(0, 0, 138, 16), B_FOLLOW_LEFT | B_FOLLOW_TOP,
                                          B_WILL_DRAW | B_NAVIGABLE);
        editor->SetText(text);
        fTable->AddChild(editor);
        editor->SelectAll();
        editor->MakeFocus(true);
        // Registers the view as the open editor; the Edit commands and DestroyEditor work on the
        // one set here.
        fApplication->SetEditor(editor);
        fEditor->Unlock();
        return editor;
    }

    // PostMessage returns before the command is handled; the wait lets the caller check the result
    // right away.
    void Post(uint32 what)
    {
        fApplication->PostMessage(what);
        fHarness.WaitUntilIdle();
    }

    // Looks only for "Box0", the name OpenEditor gives its view.
    bool EditorOpen()
    {
        EXPECT_TRUE(fEditor->Lock());
        const bool open = fEditor->FindView("Box0") != nullptr;
        fEditor->Unlock();
        return open;
    }
};

} // namespace

TEST_F(LumoraAppEditingTest, NewEntryGivesEveryDocumentTheNextFreeId)
{
    struct Case
    {
        std::vector<int32> ids;
        int32 expected;
        int32 row;
    };
    // The new ID is the highest plus one while that fits, so 9 leads to 10. With INT32_MAX in use
    // the lowest free positive ID is taken: 2 beside 1, and 4 beside 1, 2 and 3. A lone negative
    // ID leads to 1, not to its successor. The row is where the new ID falls in signed order.
    const Case cases[] = {
        {{1, 5, 9}, 10, 3},
        {{int32(0x80000001)}, 1, 1},
        {{1, INT32_MAX}, 2, 1},
        {{1, 2, 3, INT32_MAX}, 4, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        Write("Deutsch", c.ids);
        Write("Francais", c.ids);
        Start({"Deutsch", "Francais"});
        Post(EditorCommand::kNewEntry);
        ASSERT_TRUE(fEditor->Lock());
        DictionaryList* list = fApplication->GetDictionaryList();
        for (int32 column = 0; column < 2; column++) {
            const std::vector<int32> ids = IdsOf(list->ItemAt(column));
            ASSERT_EQ(ids.size(), c.ids.size() + 1);
            EXPECT_EQ(ids[size_t(c.row)], c.expected);
            EXPECT_FALSE(list->ItemAt(column)->IsDirty()) << "empty entries are not written";
        }
        EXPECT_EQ(fTable->Dimensions().y, float(c.ids.size() + 1));
        // The rows below a new ID in the middle show their own texts.
        EXPECT_STREQ(fTable->ItemAt(0, c.row)->Text(), "");
        // When the new entry is the last row there is nothing below it to compare. Otherwise the
        // old entry of that row has moved down by one: for {1, INT32_MAX} the text of INT32_MAX is
        // now in row 2.
        if (size_t(c.row) < c.ids.size()) {
            EXPECT_EQ(std::string(fTable->ItemAt(0, c.row + 1)->Text()),
                      "Deutsch " + std::to_string(c.ids[size_t(c.row)]));
        }
        fEditor->Unlock();
        // Each case needs a fresh start, since the next one writes the same two files with other
        // IDs.
        fHarness.StopApplication();
    }
}

TEST_F(LumoraAppEditingTest, NewEntryWithoutDocumentsAddsNothing)
{
    Start();
    ASSERT_TRUE(fEditor->Lock());
    // Started without files, the application still holds one document. The list and the grid are
    // separate, so the document leaves the list first and its column is deleted after it.
    fApplication->GetDictionaryList()->RemoveItemAt(0);
    fEditor->DeleteColumn(0);
    fEditor->Unlock();
    Post(EditorCommand::kNewEntry);
    ASSERT_TRUE(fEditor->Lock());
    EXPECT_EQ(fApplication->GetDictionaryList()->CountItems(), 0);
    EXPECT_EQ(fTable->Dimensions(), BPoint(0, 0));
    EXPECT_FALSE(EditMenu()->ItemAt(9)->IsEnabled()) << "Delete Entry, with no rows left";
    fEditor->Unlock();
}

TEST_F(LumoraAppEditingTest, DeleteEntryRemovesTheCurrentRowFromEveryDocumentButNeverTheLast)
{
    Write("Deutsch", {1, 5, 9, 12});
    // This document has only ID 5; opening it beside the other fills in 1, 9 and 12 as empty
    // entries. Row 2 is therefore ID 9 in both columns, and deleting it leaves 1, 5 and 12.
    Write("Francais", {5});
    Start({"Deutsch", "Francais"});
    ASSERT_TRUE(fEditor->Lock());
    fEditor->SetCurrentRow(2);
    fEditor->Unlock();
    Post(EditorCommand::kDeleteEntry);
    ASSERT_TRUE(fEditor->Lock());
    DictionaryList* list = fApplication->GetDictionaryList();
    EXPECT_EQ(IdsOf(list->ItemAt(0)), (std::vector<int32>{1, 5, 12}));
    EXPECT_EQ(IdsOf(list->ItemAt(1)), (std::vector<int32>{1, 5, 12}));
    EXPECT_TRUE(list->ItemAt(0)->IsDirty());
    // The entry deleted here was only an empty filler, yet the document counts as changed.
    EXPECT_TRUE(list->ItemAt(1)->IsDirty());
    EXPECT_EQ(fTable->Dimensions(), BPoint(2, 3));
    EXPECT_TRUE(EditMenu()->ItemAt(9)->IsEnabled());
    fEditor->Unlock();
    fHarness.StopApplication();

    Write("Single", {7});
    Start({"Single"});
    Post(EditorCommand::kDeleteEntry);
    ASSERT_TRUE(fEditor->Lock());
    LuDictionary* single = fApplication->GetDictionaryList()->ItemAt(0);
    EXPECT_EQ(IdsOf(single), (std::vector<int32>{7}));
    EXPECT_FALSE(single->IsDirty());
    EXPECT_EQ(fTable->Dimensions(), BPoint(1, 1));
    EXPECT_FALSE(EditMenu()->ItemAt(9)->IsEnabled()) << "Delete Entry, on the last row";
    fEditor->Unlock();
}

// Undo and Redo are enabled by the stack's position, and Redo changes nothing but the
// text it restores.
TEST_F(LumoraAppEditingTest, UndoAndRedoSwapTheTextAndFollowTheStackInTheMenu)
{
    // The cells stand in for the grid as the target of the undo step, so the text can change
    // without touching a document. They are declared before the start to outlive the application's
    // use of them.
    EntryCells cells({{1, "xyz"}});
    Start();
    SetSystemClipboardText("keep");
    ASSERT_TRUE(fEditor->Lock());
    EXPECT_FALSE(EditMenu()->ItemAt(0)->IsEnabled());
    EXPECT_FALSE(EditMenu()->ItemAt(1)->IsEnabled());
    auto* task = new TypingTask(cells.GetText(BPoint(0, 0)), BPoint(0, 0), &cells);
    task->Commit("abc");
    fApplication->AddUndoTask(task);
    // No message has been handled since the step was added, so AddUndoTask itself must update the
    // menu.
    EXPECT_TRUE(EditMenu()->ItemAt(0)->IsEnabled());
    EXPECT_FALSE(EditMenu()->ItemAt(1)->IsEnabled());
    fEditor->Unlock();

    Post(EditorCommand::kUndo);
    ASSERT_TRUE(fEditor->Lock());
    EXPECT_EQ(cells.TextOf(1), "xyz");
    EXPECT_FALSE(EditMenu()->ItemAt(0)->IsEnabled());
    EXPECT_TRUE(EditMenu()->ItemAt(1)->IsEnabled());
    EXPECT_STREQ(EditMenu()->ItemAt(0)->Label(), "Undo");
    fEditor->Unlock();

    Post(EditorCommand::kRedo);
    ASSERT_TRUE(fEditor->Lock());
    EXPECT_EQ(cells.TextOf(1), "abc");
    EXPECT_TRUE(EditMenu()->ItemAt(0)->IsEnabled());
    EXPECT_FALSE(EditMenu()->ItemAt(1)->IsEnabled());
    EXPECT_FALSE(fApplication->GetDictionaryList()->ItemAt(0)->IsDirty());
    fEditor->Unlock();
    EXPECT_EQ(SystemClipboardText(), "keep");
}

TEST_F(LumoraAppEditingTest, CutCopyPasteAndClearActOnTheOpenEditor)
{
    EntryCells cells({{1, "hello"}});
    Start();
    LumoraTextView* editor = OpenEditor(&cells, "hello");
    // Takes and releases the lock on its own, so the command posted next can reach the window.
    auto select = [&](int32 start, int32 end) {
        ASSERT_TRUE(fEditor->Lock());
        editor->Select(start, end);
        fEditor->Unlock();
    };
    auto text = [&] {
        EXPECT_TRUE(fEditor->Lock());
        std::string shown = editor->Text();
        fEditor->Unlock();
        return shown;
    };

    SetSystemClipboardText("keep");
    // The text goes from "hello" to "hlo" when "el" is cleared, to "lo" when "h" is cut, and to
    // "lolo" when the copied "lo" is pasted at the end.
    select(1, 3);
    Post(EditorCommand::kClear);
    EXPECT_EQ(text(), "hlo");
    EXPECT_EQ(SystemClipboardText(), "keep") << "Clear leaves the system clipboard";

    select(0, 1);
    Post(EditorCommand::kCut);
    EXPECT_EQ(text(), "lo");
    EXPECT_EQ(SystemClipboardText(), "h");
    select(0, 2);
    Post(EditorCommand::kCopy);
    EXPECT_EQ(SystemClipboardText(), "lo");
    // An empty selection behind the last character makes the paste insert; with "lo" still
    // selected it would replace the text and leave "lo".
    select(2, 2);
    Post(EditorCommand::kPaste);
    EXPECT_EQ(text(), "lolo");
    EXPECT_EQ(cells.TextOf(1), "hello") << "nothing is committed yet";
    fHarness.StopApplication();
    EXPECT_EQ(cells.TextOf(1), "lolo") << "the quit commits the open editor";
}

// Enter posts 'DEDT' and a click may close the editor and open the next before it
// arrives: the message then closes nothing.
TEST_F(LumoraAppEditingTest, DestroyEditorClosesOnlyTheEditorThatAskedAndCommitsIt)
{
    EntryCells cells({{1, "xyz"}});
    Start();
    LumoraTextView* first = OpenEditor(&cells, "xyz");
    // The number is read now because opening the second editor destroys the first.
    const uint64 stale = first->Serial();
    LumoraTextView* second = OpenEditor(&cells, "xyz");
    ASSERT_NE(second->Serial(), stale);
    ASSERT_TRUE(fEditor->Lock());
    second->SetText("abc");
    fEditor->Unlock();

    BMessage close(EditorCommand::kDestroyEditor);
    close.AddInt64(LumoraTextView::kEditorField, int64(stale));
    fApplication->PostMessage(&close);
    // The same command without an editor number must close nothing either, so both messages have
    // to leave the second editor open and its text uncommitted.
    fApplication->PostMessage(EditorCommand::kDestroyEditor);
    fHarness.WaitUntilIdle();
    EXPECT_TRUE(EditorOpen());
    EXPECT_EQ(cells.TextOf(1), "xyz");

    BMessage own(EditorCommand::kDestroyEditor);
    own.AddInt64(LumoraTextView::kEditorField, int64(second->Serial()));
    fApplication->PostMessage(&own);
    fHarness.WaitUntilIdle();
    EXPECT_FALSE(EditorOpen());
    EXPECT_EQ(cells.TextOf(1), "abc");
}

// Every command that moves the current cell or touches the documents commits the open
// editor first, to the cell it was opened for.
TEST_F(LumoraAppEditingTest, CommandsOnDocumentsCommitTheOpenEditorFirst)
{
    for (const uint32 command : {EditorCommand::kNew, EditorCommand::kNewEntry,
                                 EditorCommand::kDeleteEntry, EditorCommand::kUndo,
                                 EditorCommand::kRedo, EditorCommand::kOpen}) {
        SCOPED_TRACE(command);
        // Declared before Start in each round, so the target is still there when the editor
        // commits or the application stops.
        EntryCells cells({{1, "xyz"}});
        Start();
        LumoraTextView* editor = OpenEditor(&cells, "xyz");
        ASSERT_TRUE(fEditor->Lock());
        editor->SetText("typed");
        fEditor->Unlock();
        Post(command);
        EXPECT_FALSE(EditorOpen());
        // Committing records an undo step. The Undo command then takes back that very step, which
        // restores "xyz"; Redo finds nothing to redo after a fresh commit and leaves "typed".
        EXPECT_EQ(cells.TextOf(1), command == EditorCommand::kUndo ? "xyz" : "typed");
        fHarness.StopApplication();
    }
}

// --- Editing in the grid and the headers, with the mouse and keys.

namespace {

// Adds helpers for tests that work through the grid as a user does. Each helper that reads state
// takes the window lock itself and releases it before returning.
class InPlaceEditingTest : public LumoraAppEditingTest
{
protected:
    // The point is in the grid's coordinates. Header tests borrow only its x and row tag tests
    // only its y, combined with a fixed offset inside the other view.
    BPoint CellCenter(int32 column, int32 row)
    {
        EXPECT_TRUE(fEditor->Lock());
        const BRect frame = fTable->ItemFrame(column, row);
        fEditor->Unlock();
        return BPoint((frame.left + frame.right) / 2, (frame.top + frame.bottom) / 2);
    }

    // Waiting after each click makes two calls on one cell act as two separate steps: the first
    // selects it, the second opens its editor.
    void ClickCell(int32 column, int32 row)
    {
        fHarness.Click(fTable, CellCenter(column, row));
        fHarness.WaitUntilIdle();
    }

    LuDictionary* Document(int32 column) { return fApplication->GetDictionaryList()->ItemAt(column); }

    // Searches by ID, not by row, so the result holds after rows are inserted or re-sorted.
    // "(none)" means the document lacks the ID, while an entry without text gives "".
    std::string TextOf(int32 column, int32 id)
    {
        EXPECT_TRUE(fEditor->Lock());
        std::string text = "(none)";
        for (const auto& entry : *Document(column)->GetEntryList()) {
            if (entry->GetID() == id)
                text = entry->Text() != nullptr ? entry->Text() : "";
        }
        fEditor->Unlock();
        return text;
    }

    // Counts every step on the stack, including those already undone and kept for Redo.
    int32 UndoSteps()
    {
        EXPECT_TRUE(fEditor->Lock());
        const int32 count = fApplication->GetUndoStack().CountItems();
        fEditor->Unlock();
        return count;
    }

    // Cell editors are named after their row, as in "Box1", and those in the column header after
    // column and field, as in "0ID". The pointer is good only until that editor closes.
    LumoraTextView* OpenEditorView(const char* name)
    {
        EXPECT_TRUE(fEditor->Lock());
        auto* editor = dynamic_cast<LumoraTextView*>(fEditor->FindView(name));
        fEditor->Unlock();
        return editor;
    }

    std::pair<int32, int32> Selection(LumoraTextView* editor)
    {
        int32 start = -1, end = -1;
        EXPECT_TRUE(fEditor->Lock());
        editor->GetSelection(&start, &end);
        fEditor->Unlock();
        return {start, end};
    }
};

} // namespace

// Typing "abc" over "Deutsch 5" and pressing Enter writes the entry and records two steps:
// the first undo leaves "abc", the second restores the text.
TEST_F(InPlaceEditingTest, ASecondClickOpensTheEditorAndEnterCommitsTheTypedText)
{
    Write("Deutsch", {1, 5, 9});
    Start({"Deutsch"});
    ClickCell(0, 1);
    EXPECT_EQ(OpenEditorView("Box1"), nullptr) << "the first click only selects";
    ClickCell(0, 1);
    LumoraTextView* editor = OpenEditorView("Box1");
    ASSERT_NE(editor, nullptr);
    // All nine characters of "Deutsch 5" are selected, so typing replaces the text instead of
    // adding to it.
    EXPECT_EQ(Selection(editor), std::make_pair(0, 9));

    fHarness.Type("abc");
    fHarness.PressKey(B_ENTER);
    fHarness.WaitUntilIdle();
    EXPECT_EQ(OpenEditorView("Box1"), nullptr);
    EXPECT_EQ(TextOf(0, 5), "abc");
    ASSERT_TRUE(fEditor->Lock());
    EXPECT_TRUE(Document(0)->IsDirty());
    EXPECT_STREQ(fTable->ItemAt(0, 1)->Text(), "abc");
    EXPECT_TRUE(EditMenu()->ItemAt(0)->IsEnabled());
    fEditor->Unlock();
    EXPECT_EQ(UndoSteps(), 2);

    Post(EditorCommand::kUndo);
    EXPECT_EQ(TextOf(0, 5), "abc");
    Post(EditorCommand::kUndo);
    EXPECT_EQ(TextOf(0, 5), "Deutsch 5");
    ASSERT_TRUE(fEditor->Lock());
    EXPECT_STREQ(fTable->ItemAt(0, 1)->Text(), "Deutsch 5");
    EXPECT_FALSE(EditMenu()->ItemAt(0)->IsEnabled());
    fEditor->Unlock();
    // Two steps were undone, so it takes two to bring the typed text back.
    Post(EditorCommand::kRedo);
    Post(EditorCommand::kRedo);
    EXPECT_EQ(TextOf(0, 5), "abc");
}

TEST_F(InPlaceEditingTest, OpeningAndLeavingWithoutTypingLeavesTheDocumentClean)
{
    Write("Deutsch", {1, 5, 9});
    Start({"Deutsch"});
    ClickCell(0, 1);
    ClickCell(0, 1);
    ASSERT_NE(OpenEditorView("Box1"), nullptr);
    // A click on another cell closes the open editor and moves the selection to row 2. Tab closes
    // the next editor below; neither way out may record a step when nothing was typed.
    ClickCell(0, 2);
    fHarness.PressKey(B_ENTER); // Enter on the grid opens the editor over the current cell
    fHarness.WaitUntilIdle();
    ASSERT_NE(OpenEditorView("Box2"), nullptr);
    fHarness.PressKey(B_TAB);
    fHarness.WaitUntilIdle();
    EXPECT_EQ(OpenEditorView("Box2"), nullptr);
    ASSERT_TRUE(fEditor->Lock());
    EXPECT_FALSE(Document(0)->IsDirty());
    fEditor->Unlock();
    EXPECT_EQ(UndoSteps(), 0);
}

// The step finds the entry by its document and ID: rows opened above it, or the document
// moving to another column, do not send the undo to another entry.
TEST_F(InPlaceEditingTest, UndoAfterAnOpenAddedRowsAboveRestoresTheSameEntry)
{
    Write("Deutsch", {1, 5, 9});
    Write("Francais", {2, 3});
    Start({"Deutsch"});
    ClickCell(0, 2);
    ClickCell(0, 2);
    fHarness.Type("neun");
    fHarness.PressKey(B_ENTER);
    fHarness.WaitUntilIdle();
    ASSERT_EQ(TextOf(0, 9), "neun");
    Open({"Francais"});
    ASSERT_TRUE(fEditor->Lock());
    // ID 9 was in row 2 when it was edited and is in row 4 now, while row 2 holds ID 3. An undo
    // that went by row would put the old text into entry 3.
    ASSERT_EQ(IdsOf(Document(0)), (std::vector<int32>{1, 2, 3, 5, 9}));
    fEditor->Unlock();

    // One typed edit makes two steps, so it takes two undos to get the stored text back.
    Post(EditorCommand::kUndo);
    Post(EditorCommand::kUndo);
    EXPECT_EQ(TextOf(0, 9), "Deutsch 9");
    EXPECT_EQ(TextOf(0, 3), "");
    EXPECT_EQ(TextOf(1, 9), "");
    ASSERT_TRUE(fEditor->Lock());
    EXPECT_STREQ(fTable->ItemAt(0, 4)->Text(), "Deutsch 9");
    fEditor->Unlock();
}

TEST_F(InPlaceEditingTest, UndoOfAnEntryDeletedSincePassesItOver)
{
    Write("Deutsch", {1, 5, 9});
    Start({"Deutsch"});
    ClickCell(0, 0);
    ClickCell(0, 0);
    fHarness.Type("eins");
    fHarness.PressKey(B_ENTER);
    ClickCell(0, 2);
    ClickCell(0, 2);
    fHarness.Type("neun");
    fHarness.PressKey(B_ENTER);
    fHarness.WaitUntilIdle();
    Post(EditorCommand::kDeleteEntry); // row 2, entry 9
    Post(EditorCommand::kUndo);
    Post(EditorCommand::kUndo);
    // The two undos must skip both steps of the deleted entry 9 to reach those of entry 1. Had the
    // skipped steps used them up, this text would still be "eins".
    EXPECT_EQ(TextOf(0, 1), "Deutsch 1");
    EXPECT_EQ(TextOf(0, 5), "Deutsch 5");
    EXPECT_EQ(TextOf(0, 9), "(none)");
}

TEST_F(InPlaceEditingTest, WritingARowTheDocumentLacksWritesNothing)
{
    Write("Deutsch", {1, 5, 9});
    Start({"Deutsch"});
    ASSERT_TRUE(fEditor->Lock());
    // Row 7 lies past the three entries; the write must neither create an entry nor mark the
    // document.
    fTable->SetText("abc", BPoint(0, 7));
    EXPECT_EQ(IdsOf(Document(0)), (std::vector<int32>{1, 5, 9}));
    EXPECT_FALSE(Document(0)->IsDirty());
    EXPECT_EQ(fTable->GetText(BPoint(0, 7)), nullptr);
    fEditor->Unlock();
}

// Enter posts 'DEDT'; a click at once closes the editor itself and may open the next one
// before the message arrives. Nothing is closed twice (the sanitizer runs watch).
TEST_F(InPlaceEditingTest, EnterFollowedAtOnceByAClickClosesTheEditorOnce)
{
    Write("Deutsch", {1, 5, 9});
    Start({"Deutsch"});
    ClickCell(0, 1);
    ClickCell(0, 1);
    fHarness.Type("abc");
    // Computed before Enter is pressed, because it needs the window lock and would otherwise come
    // between the key and the click.
    const BPoint target = CellCenter(0, 1);
    fHarness.PressKey(B_ENTER);
    fHarness.Click(fTable, target);
    fHarness.WaitUntilIdle();
    EXPECT_EQ(TextOf(0, 5), "abc");
    fHarness.Type("xyz");
    fHarness.WaitUntilIdle();
    // Closes whichever editor is open, if there is one, so that its text is committed before it is
    // read.
    fApplication->DestroyEditor();
    // Whether the click came before the 'DEDT' or after, the last editor either took the
    // typing or there was none to take it.
    const std::string last = TextOf(0, 5);
    EXPECT_TRUE(last == "abc" || last == "xyz") << last;
}

// The name, ID and author of a column are three cells of it: an undo of one never
// reaches another, whichever editor was opened since.
TEST_F(InPlaceEditingTest, TheColumnHeaderEditsNameIdAndAuthorAndUndoKeepsThemApart)
{
    Write("Deutsch", {1, 5});
    Start({"Deutsch"});
    BView* header = fHarness.FindView(fEditor, "Header");
    ASSERT_NE(header, nullptr);
    const float x = CellCenter(0, 0).x;
    // The height of the click picks the field: 30 is the name, 50 the ID and 80 the author. Name
    // and author editors share the view name "0Name", so that name cannot tell their undo steps
    // apart.
    auto edit = [&](float y, const char* name, const char* typed) {
        fHarness.Click(header, BPoint(x, y));
        fHarness.WaitUntilIdle();
        LumoraTextView* editor = OpenEditorView(name);
        ASSERT_NE(editor, nullptr) << name;
        fHarness.Type(typed);
        fHarness.PressKey(B_ENTER);
        fHarness.WaitUntilIdle();
    };
    edit(30, "0Name", "Deutsch (Schweiz)");
    edit(50, "0ID", "gsw");
    edit(80, "0Name", "Urs");
    ASSERT_TRUE(fEditor->Lock());
    EXPECT_STREQ(Document(0)->GetName(), "Deutsch (Schweiz)");
    // The three letters fill the upper bytes, 0x67, 0x73 and 0x77, and the last byte stays zero.
    EXPECT_EQ(Document(0)->GetID(), 0x67737700);
    EXPECT_STREQ(Document(0)->GetAuthor(), "Urs");
    fEditor->Unlock();

    // Three edits left six steps. The first two undos take back the author alone, and the four
    // below cover the ID and then the name.
    Post(EditorCommand::kUndo);
    Post(EditorCommand::kUndo);
    ASSERT_TRUE(fEditor->Lock());
    EXPECT_STREQ(Document(0)->GetAuthor(), "");
    EXPECT_STREQ(Document(0)->GetName(), "Deutsch (Schweiz)");
    fEditor->Unlock();
    for (int32 i = 0; i < 4; i++)
        Post(EditorCommand::kUndo);
    ASSERT_TRUE(fEditor->Lock());
    EXPECT_EQ(Document(0)->GetID(), 0x64657500);
    EXPECT_STREQ(Document(0)->GetName(), "Deutsch");
    EXPECT_STREQ(Document(0)->GetAuthor(), "");
    fEditor->Unlock();
}

// A language ID with a zero first byte shows as "": leaving its editor untouched must not
// write "" back, which would make the ID 0.
TEST_F(InPlaceEditingTest, LeavingALanguageIdEditorUntouchedKeepsTheId)
{
    TestDictionary odd;
    odd.name = "Odd";
    odd.code = 0x00656E67;
    odd.Entry(1, "one");
    WriteDictionaryFile(fTree.Path("Odd"), odd);
    Start({"Odd"});
    BView* header = fHarness.FindView(fEditor, "Header");
    fHarness.Click(header, BPoint(CellCenter(0, 0).x, 50));
    fHarness.WaitUntilIdle();
    ASSERT_NE(OpenEditorView("0ID"), nullptr);
    fHarness.PressKey(B_ENTER);
    fHarness.WaitUntilIdle();
    ASSERT_TRUE(fEditor->Lock());
    // The stored ID must survive unchanged, and with no step recorded an undo cannot alter it
    // either.
    EXPECT_EQ(Document(0)->GetID(), 0x00656E67);
    EXPECT_FALSE(Document(0)->IsDirty());
    fEditor->Unlock();
    EXPECT_EQ(UndoSteps(), 0);
}

// A used ID is refused before anything is written: the editor stays open with the text
// selected. A new ID renumbers the entry in every document, the rows re-sort and the
// selection follows the entry; undo finds it again by its new ID.
TEST_F(InPlaceEditingTest, TheRowHeaderRefusesAUsedIdAndRenumbersAcrossDocuments)
{
    Write("Deutsch", {1, 5, 9});
    Write("Francais", {1, 5, 9});
    Start({"Deutsch", "Francais"});
    BView* sider = fHarness.FindView(fEditor, "Sider");
    ASSERT_NE(sider, nullptr);
    // Row 0 is selected from the start: a click on its tag edits its ID.
    fHarness.Click(sider, BPoint(30, CellCenter(0, 0).y));
    fHarness.WaitUntilIdle();
    LumoraTextView* editor = OpenEditorView("Box0");
    ASSERT_NE(editor, nullptr);

    fHarness.Type("9");
    fHarness.PressKey(B_ENTER);
    fHarness.WaitUntilIdle();
    // Comparing the pointer shows that the same editor stayed open, not that one was closed and
    // another opened.
    ASSERT_EQ(OpenEditorView("Box0"), editor) << "refused: still open";
    // The refused "9" is selected as a whole, so the next typing replaces it.
    EXPECT_EQ(Selection(editor), std::make_pair(0, 1));
    EXPECT_EQ(UndoSteps(), 0);
    ASSERT_TRUE(fEditor->Lock());
    EXPECT_EQ(IdsOf(Document(0)), (std::vector<int32>{1, 5, 9}));
    EXPECT_FALSE(Document(0)->IsDirty());
    fEditor->Unlock();

    fHarness.Type("0x1a");
    fHarness.PressKey(B_ENTER);
    fHarness.WaitUntilIdle();
    EXPECT_EQ(OpenEditorView("Box0"), nullptr);
    ASSERT_TRUE(fEditor->Lock());
    // 0x1a is read as hexadecimal, 26. Entry 1 becomes the highest ID and moves from row 0 to row
    // 2, taking its text along in both documents.
    EXPECT_EQ(IdsOf(Document(0)), (std::vector<int32>{5, 9, 26}));
    EXPECT_EQ(IdsOf(Document(1)), (std::vector<int32>{5, 9, 26}));
    EXPECT_STREQ((*Document(1)->GetEntryList())[2]->Text(), "Francais 1");
    EXPECT_STREQ(fTable->ItemAt(1, 2)->Text(), "Francais 1");
    EXPECT_EQ(fTable->GetSelectedCell().y, 2) << "the selection follows the entry";
    EXPECT_TRUE(Document(1)->IsDirty());
    fEditor->Unlock();

    Post(EditorCommand::kUndo);
    Post(EditorCommand::kUndo);
    ASSERT_TRUE(fEditor->Lock());
    EXPECT_EQ(IdsOf(Document(1)), (std::vector<int32>{1, 5, 9}));
    EXPECT_STREQ(fTable->ItemAt(1, 0)->Text(), "Francais 1");
    fEditor->Unlock();
}

// After a column move the step follows its document; after the document closed, the step
// is passed over and dropped.
TEST_F(InPlaceEditingTest, UndoFollowsAMovedColumnAndDropsTheStepOfAClosedOne)
{
    Write("Deutsch", {1, 5});
    Write("Francais", {1, 5});
    Start({"Deutsch", "Francais"});
    ClickCell(0, 1);
    ClickCell(0, 1);
    fHarness.Type("fuenf");
    fHarness.PressKey(B_ENTER);
    fHarness.WaitUntilIdle();
    ClickCell(1, 1);
    ClickCell(1, 1);
    fHarness.Type("cinq");
    fHarness.PressKey(B_ENTER);
    fHarness.WaitUntilIdle();
    ASSERT_TRUE(fEditor->Lock());
    // Kept to recognise the document by identity, as its column changes twice below.
    LuDictionary* deutsch = Document(0);
    ASSERT_TRUE(fApplication->GetDictionaryList()->MoveItem(0, 1));
    // The list is changed first and the window then follows it. All of it happens under one lock,
    // so no command runs while list and columns disagree.
    fEditor->Reconcile();
    // Francais, now in column 0, closes.
    fApplication->GetDictionaryList()->RemoveItemAt(0);
    // With Francais gone from the list and the grid, Deutsch is back in column 0.
    fEditor->DeleteColumn(0);
    ASSERT_EQ(Document(0), deutsch);
    fEditor->Unlock();

    for (int32 i = 0; i < 3; i++)
        Post(EditorCommand::kUndo);
    EXPECT_EQ(TextOf(0, 5), "Deutsch 5");
    // Four steps were recorded. The two of the closed document were removed, while the two of
    // Deutsch are undone but still counted.
    EXPECT_EQ(UndoSteps(), 2) << "the closed document's steps are gone";
    ASSERT_TRUE(fEditor->Lock());
    EXPECT_STREQ(fTable->ItemAt(0, 1)->Text(), "Deutsch 5");
    fEditor->Unlock();
}

// Save looks at the dirty flag only after the open editor committed: a clean document with
// a typed, uncommitted text is written with it.
TEST_F(InPlaceEditingTest, SaveCommitsTheOpenEditorBeforeItLooksAtTheDocument)
{
    Write("Deutsch", {1, 5});
    Start({"Deutsch"});
    ClickCell(0, 1);
    ClickCell(0, 1);
    fHarness.Type("fuenf");
    fHarness.WaitUntilIdle();
    Post(EditorCommand::kSave);
    EXPECT_EQ(OpenEditorView("Box1"), nullptr);
    ASSERT_TRUE(fEditor->Lock());
    EXPECT_FALSE(Document(0)->IsDirty()) << "saved";
    fEditor->Unlock();
    // Reads the file back into a separate document, so the check sees what was written and not
    // what the application holds in memory. Index 1 is entry 5.
    LuDictionary saved(new BEntry(fTree.Path("Deutsch").c_str()));
    EXPECT_STREQ((*saved.GetEntryList())[1]->Text(), "fuenf");
}
