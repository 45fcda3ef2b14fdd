#include "editor/app/EditorCommands.h"
#include "editor/app/LumoraApp.h"
#include "editor/app/TypingTask.h"
#include "editor/window/LumoraTextView.h"
#include "platform/app/Clipboard.h"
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

std::string SystemClipboardText()
{
    std::string text;
    if (!be_clipboard->Lock())
        return text;
    be_clipboard->Data()->FindString("text/plain", &text);
    be_clipboard->Unlock();
    return text;
}

void SetSystemClipboardText(const char* text)
{
    ASSERT_TRUE(be_clipboard->Lock());
    be_clipboard->Clear();
    be_clipboard->Data()->AddString("text/plain", text);
    be_clipboard->Commit();
    be_clipboard->Unlock();
}

class LumoraAppEditingTest : public EditorAppFixture
{
protected:
    BMenu* EditMenu()
    {
        auto* bar = dynamic_cast<BMenuBar*>(fEditor->FindView("menubar"));
        return bar != nullptr ? bar->SubmenuAt(1) : nullptr;
    }

    // An editor over the grid whose text goes to `target`, opened as the views open theirs.
    LumoraTextView* OpenEditor(LumoraStringUpdate* target, const char* text)
    {
        EXPECT_TRUE(fEditor->Lock());
        fApplication->DestroyEditor();
        auto* editor = new LumoraTextView(target, BRect(2, 2, 140, 18), "Box0",
                                          BRect(0, 0, 138, 16), B_FOLLOW_LEFT | B_FOLLOW_TOP,
                                          B_WILL_DRAW | B_NAVIGABLE);
        editor->SetText(text);
        fTable->AddChild(editor);
        editor->SelectAll();
        editor->MakeFocus(true);
        fApplication->SetEditor(editor);
        fEditor->Unlock();
        return editor;
    }

    void Post(uint32 what)
    {
        fApplication->PostMessage(what);
        fHarness.WaitUntilIdle();
    }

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
        if (size_t(c.row) < c.ids.size()) {
            EXPECT_EQ(std::string(fTable->ItemAt(0, c.row + 1)->Text()),
                      "Deutsch " + std::to_string(c.ids[size_t(c.row)]));
        }
        fEditor->Unlock();
        fHarness.StopApplication();
    }
}

TEST_F(LumoraAppEditingTest, NewEntryWithoutDocumentsAddsNothing)
{
    Start();
    ASSERT_TRUE(fEditor->Lock());
    fApplication->GetDictionaryList()->RemoveItemAt(0);
    fEditor->DeleteColumn(0);
    fEditor->Unlock();
    Post(EditorCommand::kNewEntry);
    ASSERT_TRUE(fEditor->Lock());
    EXPECT_EQ(fApplication->GetDictionaryList()->CountItems(), 0);
    EXPECT_EQ(fTable->Dimensions(), BPoint(0, 0));
    fEditor->Unlock();
}

TEST_F(LumoraAppEditingTest, DeleteEntryRemovesTheCurrentRowFromEveryDocumentButNeverTheLast)
{
    Write("Deutsch", {1, 5, 9, 12});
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
    EXPECT_TRUE(list->ItemAt(1)->IsDirty());
    EXPECT_EQ(fTable->Dimensions(), BPoint(2, 3));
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
    fEditor->Unlock();
}

// Undo and Redo are enabled by the stack's position, and Redo changes nothing but the
// text it restores.
TEST_F(LumoraAppEditingTest, UndoAndRedoSwapTheTextAndFollowTheStackInTheMenu)
{
    EntryCells cells({{1, "xyz"}});
    Start();
    SetSystemClipboardText("keep");
    ASSERT_TRUE(fEditor->Lock());
    EXPECT_FALSE(EditMenu()->ItemAt(0)->IsEnabled());
    EXPECT_FALSE(EditMenu()->ItemAt(1)->IsEnabled());
    auto* task = new TypingTask(cells.GetText(BPoint(0, 0)), BPoint(0, 0), &cells);
    task->Commit("abc");
    fApplication->AddUndoTask(task);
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
    const uint64 stale = first->Serial();
    LumoraTextView* second = OpenEditor(&cells, "xyz");
    ASSERT_NE(second->Serial(), stale);
    ASSERT_TRUE(fEditor->Lock());
    second->SetText("abc");
    fEditor->Unlock();

    BMessage close(EditorCommand::kDestroyEditor);
    close.AddInt64(LumoraTextView::kEditorField, int64(stale));
    fApplication->PostMessage(&close);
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
        EntryCells cells({{1, "xyz"}});
        Start();
        LumoraTextView* editor = OpenEditor(&cells, "xyz");
        ASSERT_TRUE(fEditor->Lock());
        editor->SetText("typed");
        fEditor->Unlock();
        Post(command);
        EXPECT_FALSE(EditorOpen());
        EXPECT_EQ(cells.TextOf(1), command == EditorCommand::kUndo ? "xyz" : "typed");
        fHarness.StopApplication();
    }
}
