#include "editor/window/LumoraTextView.h"
#include "editor/app/EditorCommands.h"
#include "editor/app/UndoStack.h"
#include "editor/window/LumoraAppInterface.h"
#include "editor/window/LumoraStringUpdate.h"
#include "platform/app/Application.h"
#include "platform/app/Message.h"
#include "platform/display/InputDefs.h"
#include "platform/interface/Window.h"
#include "tests/support/ViewHarness.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

// Texts in cells of a plain view, as the grid and the headers keep theirs. Every SetText
// is logged.
class TextCells : public BView, public LumoraStringUpdate
{
public:
    TextCells() : BView(BRect(0, 0, 299, 99), "cells", B_FOLLOW_ALL_SIDES, B_WILL_DRAW) {}

    std::map<std::pair<float, float>, std::string> texts;
    std::set<std::string> refused;
    std::vector<std::string> written;
    BPoint current = BPoint(1, 2);

    void SetText(const char* text, BPoint cell) override
    {
        written.push_back(text);
        texts[{cell.x, cell.y}] = text;
    }
    const char* GetText(BPoint cell) override
    {
        const auto found = texts.find({cell.x, cell.y});
        return found == texts.end() ? nullptr : found->second.c_str();
    }
    BPoint CurrentCell() override { return current; }
    bool AcceptsText(const char* text, BPoint) override { return refused.count(text) == 0; }
};

// The few things the editor asks of the application: record the editor, close it on
// 'DEDT', keep the undo steps.
class EditorApplication : public BApplication, public LumoraAppInterface
{
public:
    EditorApplication() : BApplication("application/x-vnd.lumora-test") {}

    BWindow* window = nullptr;
    LumoraTextView* editor = nullptr;
    UndoStack undo;
    std::vector<int64> closeRequests;

    void MessageReceived(BMessage* message) override
    {
        if (message->what != EditorCommand::kDestroyEditor) {
            BApplication::MessageReceived(message);
            return;
        }
        int64 serial = 0;
        message->FindInt64(LumoraTextView::kEditorField, &serial);
        window->Lock();
        closeRequests.push_back(serial);
        window->Unlock();
        DestroyEditor();
    }

    void DestroyEditor() override
    {
        window->Lock();
        if (editor != nullptr) {
            editor->RemoveSelf();
            delete editor;
            editor = nullptr;
        }
        window->Unlock();
    }
    void SetEditor(LumoraTextView* opened) override { editor = opened; }
    void AddUndoTask(LuTask* task) override { undo.AddTask(task); }
    int32 EntryNumberFormat() const override { return 0; }
    bool IsQuitting() const override { return false; }
    void ForgetEdWin() override {}
};

class LumoraTextViewTest : public testing::Test
{
protected:
    void SetUp() override
    {
        fApp = static_cast<EditorApplication*>(
            fHarness.StartApplication([] { return new EditorApplication(); }));
        fWindow = new BWindow(BRect(100, 100, 399, 199), "editing", B_TITLED_WINDOW, 0);
        fCells = new TextCells();
        fWindow->AddChild(fCells);
        fApp->window = fWindow;
        fWindow->Show();
        fHarness.WaitUntilIdle();
    }

    void TearDown() override { fHarness.QuitAll(); }

    // Opens an editor over the current cell the way the grid and the headers do.
    LumoraTextView* Open()
    {
        fWindow->Lock();
        fApp->DestroyEditor();
        auto* editor = new LumoraTextView(fCells, BRect(10, 10, 150, 30), "Box2",
                                          BRect(0, 0, 140, 20), B_FOLLOW_LEFT | B_FOLLOW_TOP,
                                          B_WILL_DRAW | B_NAVIGABLE);
        const char* text = fCells->GetText(fCells->current);
        editor->SetText(text != nullptr ? text : "");
        fCells->AddChild(editor);
        editor->SelectAll();
        editor->MakeFocus(true);
        fApp->SetEditor(editor);
        fWindow->Unlock();
        return editor;
    }

    std::string Cell()
    {
        fWindow->Lock();
        const char* text = fCells->GetText(fCells->current);
        std::string copy = text != nullptr ? text : "(none)";
        fWindow->Unlock();
        return copy;
    }

    void SetCell(const char* text)
    {
        fWindow->Lock();
        fCells->texts[{fCells->current.x, fCells->current.y}] = text;
        fWindow->Unlock();
    }

    bool Undo()
    {
        fWindow->Lock();
        const bool undone = fApp->undo.Undo();
        fWindow->Unlock();
        return undone;
    }

    ViewHarness fHarness;
    EditorApplication* fApp = nullptr;
    BWindow* fWindow = nullptr;
    TextCells* fCells = nullptr;
};

} // namespace

// Enter and Tab commit, the application closes the editor, and the close commits again:
// two steps, the second of which changes nothing.
TEST_F(LumoraTextViewTest, EnterAndTabCommitTwiceAndUndoingBothRestoresTheText)
{
    for (const uint8 key : {uint8(B_ENTER), uint8(B_TAB)}) {
        SCOPED_TRACE(int(key));
        SetCell("xyz");
        const uint64 serial = Open()->Serial();
        fHarness.Type("abc");
        fHarness.PressKey(key);
        fHarness.WaitUntilIdle();

        EXPECT_EQ(Cell(), "abc");
        ASSERT_TRUE(fWindow->Lock());
        EXPECT_EQ(fApp->editor, nullptr);
        EXPECT_EQ(fHarness.FindView(fWindow, "Box2"), nullptr);
        EXPECT_EQ(fApp->closeRequests.back(), int64(serial)) << "'DEDT' names its editor";
        EXPECT_EQ(fApp->undo.CountItems(), 2) << "earlier undone steps were dropped";
        fWindow->Unlock();

        ASSERT_TRUE(Undo());
        EXPECT_EQ(Cell(), "abc");
        ASSERT_TRUE(Undo());
        EXPECT_EQ(Cell(), "xyz");
    }
}

TEST_F(LumoraTextViewTest, EscapeIsTypedLikeAnyOtherKeyAndLeavesTheEditorOpen)
{
    SetCell("xyz");
    LumoraTextView* editor = Open();
    fHarness.PressKey(B_END);
    fHarness.PressKey("!");
    fHarness.PressKey(B_ESCAPE);
    fHarness.WaitUntilIdle();
    ASSERT_TRUE(fWindow->Lock());
    EXPECT_EQ(fApp->editor, editor);
    EXPECT_STREQ(editor->Text(), "xyz!");
    EXPECT_TRUE(fApp->closeRequests.empty());
    EXPECT_TRUE(fCells->written.empty());
    fWindow->Unlock();
}

// Opening and leaving, by Enter or by any other close, writes nothing and records
// nothing, so a clean document stays clean; so does retyping the same text.
TEST_F(LumoraTextViewTest, LeavingWithoutAChangeWritesAndRecordsNothing)
{
    SetCell("xyz");
    Open();
    fHarness.PressKey(B_ENTER);
    fHarness.WaitUntilIdle();
    Open();
    fHarness.Type("xyz");
    fHarness.WaitUntilIdle();
    fApp->DestroyEditor();
    fHarness.WaitUntilIdle();

    ASSERT_TRUE(fWindow->Lock());
    EXPECT_TRUE(fCells->written.empty());
    EXPECT_EQ(fApp->undo.CountItems(), 0);
    EXPECT_EQ(fApp->closeRequests.size(), 1u) << "Enter still closes the editor";
    EXPECT_EQ(fApp->editor, nullptr);
    fWindow->Unlock();
}

TEST_F(LumoraTextViewTest, ARefusedTextStaysInTheOpenEditorAllSelected)
{
    SetCell("7");
    fCells->refused.insert("5");
    LumoraTextView* editor = Open();
    fHarness.Type("5");
    fHarness.PressKey(B_ENTER);
    fHarness.WaitUntilIdle();

    ASSERT_TRUE(fWindow->Lock());
    EXPECT_EQ(fApp->editor, editor);
    EXPECT_STREQ(editor->Text(), "5");
    int32 start = -1, end = -1;
    editor->GetSelection(&start, &end);
    EXPECT_EQ(start, 0);
    EXPECT_EQ(end, 1);
    EXPECT_TRUE(fApp->closeRequests.empty());
    EXPECT_TRUE(fCells->written.empty());
    fWindow->Unlock();

    // Closed with the refused text, the editor drops it.
    fApp->DestroyEditor();
    fHarness.WaitUntilIdle();
    EXPECT_EQ(Cell(), "7");
    ASSERT_TRUE(fWindow->Lock());
    EXPECT_EQ(fApp->undo.CountItems(), 0);
    fWindow->Unlock();
}

TEST_F(LumoraTextViewTest, ACellWithoutATextIsRecordedAsEmpty)
{
    Open();
    fHarness.Type("new");
    fHarness.WaitUntilIdle();
    fApp->DestroyEditor();
    EXPECT_EQ(Cell(), "new");
    ASSERT_TRUE(Undo());
    EXPECT_EQ(Cell(), "");
}

// Closing the window with an editor open tears the target down before the editor: the
// editor then commits nothing, and records nothing.
TEST_F(LumoraTextViewTest, AnEditorWhoseTargetIsGoneCommitsNothing)
{
    SetCell("xyz");
    Open();
    fHarness.Type("abc");
    fHarness.WaitUntilIdle();
    ASSERT_TRUE(fWindow->Lock());
    fApp->editor = nullptr;
    fWindow->Unlock();
    fHarness.QuitAll();
    EXPECT_EQ(fApp->undo.CountItems(), 0);
}

// What an input method composes is no text until it commits: a commit of several
// characters is one edit of the cell, undone in one step, and a preedit still showing as
// the editor closes is not written.
TEST_F(LumoraTextViewTest, AnInputMethodsCommitIsOneUndoStepAndItsPreeditIsNeverWritten)
{
    const std::string nihongo = "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E"; // 日本語
    const std::string kana = "\xE3\x81\xAB\xE3\x81\xBB";                 // にほ
    SetCell("xyz");
    LumoraTextView* editor = Open();
    fHarness.PressKey(B_END);
    fHarness.Preedit(kana, 6, 6);
    fHarness.WaitUntilIdle();
    ASSERT_TRUE(fWindow->Lock());
    EXPECT_STREQ(editor->Text(), "xyz");
    fWindow->Unlock();
    fHarness.CommitText(nihongo);
    fHarness.Preedit(kana, 6, 6);
    fHarness.WaitUntilIdle();
    fApp->DestroyEditor();
    fHarness.WaitUntilIdle();

    EXPECT_EQ(Cell(), "xyz" + nihongo);
    ASSERT_TRUE(fWindow->Lock());
    EXPECT_EQ(fCells->written, std::vector<std::string>{"xyz" + nihongo});
    EXPECT_EQ(fApp->undo.CountItems(), 1);
    fWindow->Unlock();
    ASSERT_TRUE(Undo());
    EXPECT_EQ(Cell(), "xyz");
}

// The in-place editor steps and deletes through every script as the text view does: the
// arrows move on the screen (Left goes on in a right-to-left word), Backspace and Delete
// take a whole character as a reader sees it, and Enter writes the text into the cell
// whole.
TEST_F(LumoraTextViewTest, ArrowsBackspaceAndDeleteWorkInEveryScriptAndTheCellGetsTheText)
{
    const std::string arabic = "سلام";        // four letters of two bytes
    const std::string hebrewDigits = "של 12"; // two letters, a blank, two digits
    const std::string devanagari = "नमस्ते"; // न म स् ते: the last a consonant and its vowel sign
    const std::string thumb = "👍🏽";            // an emoji and its skin tone, eight bytes
    const std::string family = "👨‍👩‍👧"; // three people joined by joiners
    const std::string flags = "🇩🇪🇫🇷";                // two flags of two regional indicators
    struct Case
    {
        const char* what;
        std::string text;
        int32 caret;
        uint8 key;
        int32 wantCaret;
        std::string wantText;
    };
    const Case cases[] = {
        {"Left goes on in Arabic", arabic, 0, B_LEFT_ARROW, 2, arabic},
        {"Right goes back in Arabic", arabic, 4, B_RIGHT_ARROW, 2, arabic},
        {"Backspace in Arabic", arabic, 4, B_BACKSPACE, 2, "سام"},
        {"Delete in Arabic", arabic, 4, B_DELETE, 4, "سلم"},
        {"Left from the start of Hebrew", hebrewDigits, 0, B_LEFT_ARROW, 2, hebrewDigits},
        {"Backspace after the digits", hebrewDigits, 7, B_BACKSPACE, 6, "של 1"},
        {"Delete before a digit", hebrewDigits, 5, B_DELETE, 5, "של 2"},
        {"Right into the Arabic word of an English line", "abc " + arabic, 3, B_RIGHT_ARROW, 4,
         "abc " + arabic},
        {"Backspace at the end of a mixed line", "abc " + arabic, 12, B_BACKSPACE, 10, "abc سلا"},
        {"Right over a consonant and its vowel sign", devanagari, 12, B_RIGHT_ARROW, 18,
         devanagari},
        {"Backspace takes the vowel sign with its consonant", devanagari, 18, B_BACKSPACE, 12,
         "नमस्"},
        {"Delete takes them both too", devanagari, 12, B_DELETE, 12, "नमस्"},
        {"Right over an emoji with its skin tone", thumb + "a", 0, B_RIGHT_ARROW, 8, thumb + "a"},
        {"Backspace takes the skin tone with the emoji", thumb + "a", 8, B_BACKSPACE, 0, "a"},
        {"Backspace takes a whole family", "a" + family, 19, B_BACKSPACE, 1, "a"},
        {"Delete takes a whole flag", flags, 0, B_DELETE, 0, "🇫🇷"},
        {"Left steps over a whole flag", flags, 16, B_LEFT_ARROW, 8, flags},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetCell(c.text.c_str());
        LumoraTextView* editor = Open();
        ASSERT_TRUE(fWindow->Lock());
        editor->Select(c.caret, c.caret);
        fWindow->Unlock();
        fHarness.PressKey(c.key);
        fHarness.WaitUntilIdle();
        ASSERT_TRUE(fWindow->Lock());
        int32 start = -1, end = -1;
        editor->GetSelection(&start, &end);
        EXPECT_EQ(std::make_pair(start, end), std::make_pair(c.wantCaret, c.wantCaret));
        EXPECT_EQ(std::string(editor->Text()), c.wantText);
        fWindow->Unlock();
        fHarness.PressKey(B_ENTER);
        fHarness.WaitUntilIdle();
        EXPECT_EQ(Cell(), c.wantText);
    }
}
