/*
 * Drives the running editor through save, save as, save all, close and quit, and checks what ends
 * up on disk. A test starts the program on small files, changes an entry in memory, sends a
 * command and then answers the alerts and save panels that follow. The answering helpers must be
 * told what comes next, because an application that shows an alert or has ended does not settle,
 * and waiting for that would not return as meant. Results are read by loading the file again,
 * apart from the open document. Open documents belong to the running program, so the tests touch
 * them under the editor window's lock.
 */
#include "editor/app/EditorCommands.h"
#include "editor/app/LumoraApp.h"
#include "editor/window/LumoraDictionaryTable.h"
#include "editor/window/LumoraEditor.h"
#include "platform/app/AppDefs.h"
#include "platform/app/Message.h"
#include "platform/app/Messenger.h"
#include "platform/display/DisplayServer.h"
#include "platform/interface/Alert.h"
#include "platform/interface/Button.h"
#include "platform/interface/InterfaceDefs.h"
#include "platform/interface/TextView.h"
#include "platform/storage/Entry.h"
#include "platform/tracker/FilePanelWindow.h"
#include "tests/editor/app/EditorAppFixture.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

namespace {

// Adds to the fixture the user's side of a save: answers to alerts, names for panels and edits to
// documents.
class LumoraAppSaveTest : public EditorAppFixture {
protected:
    // What follows an answer: the application settles, asks again, or ends (an ended
    // application never counts as idle).
    enum class Next { kSettles, kAlert, kEnds };

    // Presses a button of the alert that shows next (0 Don't Save, 1 Cancel, 2 Save) and
    // returns once the alert is gone and, unless another follows, all has settled.
    void Answer(int32 button, std::string* text = nullptr, Next next = Next::kSettles)
    {
        // The alert's text is copied out before a button is pressed, because the alert is gone
        // afterwards.
        BAlert* alert = WaitForAlert(text);
        ASSERT_NE(alert, nullptr);
        ASSERT_TRUE(PressAlertButton(alert, button)) << "the alert did not go";
        // With kAlert nothing is waited for here. The next call of Answer waits for the alert that
        // follows.
        if (next == Next::kSettles) {
            fHarness.WaitUntilIdle();
        } else if (next == Next::kEnds) {
            EXPECT_TRUE(WaitUntilEnded());
        }
    }

    // Gives the save panel a name and presses its Save button.
    void AnswerPanel(FilePanelWindow* panel, const std::string& name,
                     Next next = Next::kSettles)
    {
        // The fields and the button are reached under the panel's lock. The click comes after the
        // unlock, since the panel's own thread needs that lock to handle it.
        ASSERT_TRUE(panel->Lock());
        // Panels save into the test's folder, where StoredText looks for the same name.
        panel->SetDirectory(fTree.Root());
        panel->NameField()->SetText(name.c_str());
        BButton* save = panel->DefaultButton();
        panel->Unlock();
        fHarness.Click(save, BPoint(5, 5));
        if (next == Next::kEnds)
            EXPECT_TRUE(WaitUntilEnded());
        else if (next == Next::kSettles)
            fHarness.WaitUntilIdle();
    }

    // Changes the first entry directly, without an in-place editor, which leaves the document
    // dirty. The document must have at least one entry.
    void Edit(int32 column, const char* text)
    {
        ASSERT_TRUE(fEditor->Lock());
        Document(column)->GetEntryList()->front()->SetText(text);
        fEditor->Unlock();
    }

    // Takes no lock itself, so the caller holds the editor's lock while it uses the document.
    LuDictionary* Document(int32 column) { return fApplication->GetDictionaryList()->ItemAt(column); }

    int32 Columns()
    {
        // EXPECT and not ASSERT, because a fatal assertion can only stand in a function that
        // returns nothing.
        EXPECT_TRUE(fEditor->Lock());
        const int32 count = fApplication->GetDictionaryList()->CountItems();
        fEditor->Unlock();
        return count;
    }

    // For commands that end in a panel or in nothing. Where an alert follows, the tests post the
    // message themselves and go straight to Answer.
    void Post(uint32 what)
    {
        fApplication->PostMessage(what);
        fHarness.WaitUntilIdle();
    }

    // The program has ended once its window is gone.
    bool Ended() { return fApplication->GetEdWin() == nullptr; }
    // Polls because an ended application gives no idle signal to wait for. After ten seconds it
    // gives up and returns false, so a quit that hangs fails the test instead of blocking it.
    bool WaitUntilEnded()
    {
        // The steady clock keeps the limit at ten seconds even if the system time is set
        // meanwhile.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!Ended() && std::chrono::steady_clock::now() < deadline)
            std::this_thread::yield();
        return Ended();
    }

    // The first text of a dictionary file, as a fresh load reads it.
    std::string StoredText(const std::string& name)
    {
        // Loads the file into a dictionary of its own, so unsaved changes in the open document
        // cannot show up in the result.
        LuDictionary stored(new BEntry(fTree.Path(name).c_str()));
        // A file without entries gives "(none)", which differs from each text the tests write.
        return stored.GetEntryList()->empty() ? "(none)" : stored.GetEntryList()->front()->Text();
    }

    void SetCurrentColumn(int32 column)
    {
        ASSERT_TRUE(fEditor->Lock());
        fEditor->SetCurrentCol(column);
        fEditor->Unlock();
        fHarness.WaitUntilIdle();
    }
};

} // namespace

// Don't Save for the first document leaves "a 1" in its file, while Save for the second stores
// "new b". Both questions belong to one quit, which ends only after the last answer.
TEST_F(LumoraAppSaveTest, AQuitAsksAboutEachDirtyDocumentAndWritesOnlyTheOnesSaved)
{
    Write("a", {1});
    Write("b", {1});
    Start({"a", "b"});
    Edit(0, "new a");
    Edit(1, "new b");
    fApplication->PostMessage(B_QUIT_REQUESTED);
    std::string question;
    // The question about b follows at once, so this answer must not wait for the application to
    // settle.
    Answer(0, &question, Next::kAlert);
    EXPECT_EQ(question, "Do you want to save changes to language a, ID deu, before closing?");
    Answer(2, &question, Next::kEnds);
    EXPECT_EQ(question, "Do you want to save changes to language b, ID deu, before closing?");
    EXPECT_EQ(StoredText("a"), "a 1");
    EXPECT_EQ(StoredText("b"), "new b");
}

// The first quit gets Don't Save for a and Cancel for b. That Don't Save must not be remembered,
// so the second quit starts with a again.
TEST_F(LumoraAppSaveTest, CancelKeepsAllOpenAndTheNextQuitAsksFromTheFirstAgain)
{
    Write("a", {1});
    Write("b", {1});
    Start({"a", "b"});
    Edit(0, "new a");
    Edit(1, "new b");
    fApplication->PostMessage(B_QUIT_REQUESTED);
    Answer(0, nullptr, Next::kAlert);
    Answer(1);
    EXPECT_FALSE(Ended());
    EXPECT_FALSE(fApplication->IsQuitting());
    EXPECT_EQ(Columns(), 2);
    fApplication->PostMessage(B_QUIT_REQUESTED);
    std::string question;
    Answer(1, &question);
    EXPECT_EQ(question, "Do you want to save changes to language a, ID deu, before closing?");
}

TEST_F(LumoraAppSaveTest, AnUntitledDocumentAsksForANameAndTheQuitEndsOnceItIsSaved)
{
    Start();
    Edit(0, "typed");
    fApplication->PostMessage(B_QUIT_REQUESTED);
    // The panel does not hold the application up as an alert does, so it settles here with the
    // quit still pending.
    Answer(2);
    std::vector<FilePanelWindow*> panels = Shown<FilePanelWindow>();
    ASSERT_EQ(panels.size(), 1u);
    EXPECT_FALSE(Ended());
    // Saving from the panel takes the pending quit up again, and the program ends without a second
    // request.
    AnswerPanel(panels.front(), "named", Next::kEnds);
    EXPECT_EQ(StoredText("named"), "typed");
}

// Cancelling the panel must clear the pending quit. If it stayed set, a later save could end the
// program unasked.
TEST_F(LumoraAppSaveTest, ACancelledPanelEndsTheQuitAndALaterQuitAsksAgain)
{
    Start();
    Edit(0, "typed");
    fApplication->PostMessage(B_QUIT_REQUESTED);
    Answer(2);
    std::vector<FilePanelWindow*> panels = Shown<FilePanelWindow>();
    ASSERT_EQ(panels.size(), 1u);
    ASSERT_TRUE(panels.front()->Lock());
    BButton* cancel = panels.front()->CancelButton();
    panels.front()->Unlock();
    fHarness.Click(cancel, BPoint(5, 5));
    fHarness.WaitUntilIdle();
    EXPECT_FALSE(fApplication->IsQuitting());
    EXPECT_TRUE(Shown<FilePanelWindow>().empty());
    // The program must still be usable after the abandoned quit, so the document is changed again
    // before the next one.
    Edit(0, "typed again");
    fApplication->PostMessage(B_QUIT_REQUESTED);
    Answer(0, nullptr, Next::kEnds);
}

TEST_F(LumoraAppSaveTest, SaveAllWithTwoUntitledDocumentsSavesEachUnderTheNameGivenForIt)
{
    Start();
    Post(EditorCommand::kNew);
    Edit(0, "first");
    Edit(1, "second");
    Post(EditorCommand::kSaveAll);
    std::vector<FilePanelWindow*> panels = Shown<FilePanelWindow>();
    // The panels come in document order: panels[0] belongs to "first" and panels[1] to "second".
    ASSERT_EQ(panels.size(), 2u);
    // Answered in the other order, and with the current column elsewhere.
    SetCurrentColumn(0);
    // Column 0 is current here, yet the name must go to document 1. A panel that saved the current
    // column would store "first" as "two".
    AnswerPanel(panels[1], "two");
    AnswerPanel(panels[0], "one");
    EXPECT_EQ(StoredText("one"), "first");
    EXPECT_EQ(StoredText("two"), "second");
    ASSERT_TRUE(fEditor->Lock());
    EXPECT_FALSE(Document(0)->IsDirty());
    EXPECT_FALSE(Document(1)->IsDirty());
    fEditor->Unlock();
}

// The close is asked for with column 1 current and answered with column 0 current. The panel must
// remember its document, or the close would take "a" instead.
TEST_F(LumoraAppSaveTest, CloseThenSaveThenAnotherColumnThenTheAnswerClosesTheDocumentAskedAbout)
{
    Write("a", {1});
    Start({"a"});
    Post(EditorCommand::kNew);
    Edit(1, "untitled text");
    SetCurrentColumn(1);
    fApplication->PostMessage(EditorCommand::kClose);
    Answer(2);
    std::vector<FilePanelWindow*> panels = Shown<FilePanelWindow>();
    ASSERT_EQ(panels.size(), 1u);
    SetCurrentColumn(0);
    AnswerPanel(panels.front(), "named");
    EXPECT_EQ(StoredText("named"), "untitled text");
    // One document is left, and its name shows that the untitled one was closed.
    ASSERT_EQ(Columns(), 1);
    ASSERT_TRUE(fEditor->Lock());
    EXPECT_STREQ(Document(0)->GetFilename(), "a");
    fEditor->Unlock();
    // A later Save As on the left column is no close: it stays.
    Post(EditorCommand::kSaveAs);
    panels = Shown<FilePanelWindow>();
    ASSERT_EQ(panels.size(), 1u);
    AnswerPanel(panels.front(), "copy");
    EXPECT_EQ(Columns(), 1);
    // The earlier close is over: this save writes a copy of "a" and leaves its column open.
    EXPECT_EQ(StoredText("copy"), "a 1");
}

// Save As opens a panel first, and the close then uses that same panel. The name given is that of
// a file which cannot take a dictionary, so the save fails and the close is dropped.
TEST_F(LumoraAppSaveTest, AFailedSaveShowsTheFileAndReasonAndStopsTheCloseAndTheQuit)
{
    // A file that claims to be a program but whose headers are cut short.
    fTree.WriteFile("program", std::vector<unsigned char>{0x7F, 'E', 'L', 'F', 2, 1, 1, 0});
    Start();
    Edit(0, "typed");
    Post(EditorCommand::kSaveAs);
    std::vector<FilePanelWindow*> panels = Shown<FilePanelWindow>();
    ASSERT_EQ(panels.size(), 1u);
    fApplication->PostMessage(EditorCommand::kClose);
    Answer(2);
    // The close opened no second panel: the document's own is shown again.
    panels = Shown<FilePanelWindow>();
    ASSERT_EQ(panels.size(), 1u);
    AnswerPanel(panels.front(), "program", Next::kAlert);
    std::string text;
    Answer(0, &text);
    // The whole message is compared, including the curly quotes around the full path, so a change
    // of wording has to be made here too.
    EXPECT_EQ(text, "\u201c" + fTree.Path("program") +
                        "\u201d could not be saved: it is a program whose built-in dictionary "
                        "cannot be rewritten safely in its file. The dictionary keeps its "
                        "changes.");
    EXPECT_EQ(Columns(), 1);
    ASSERT_TRUE(fEditor->Lock());
    // The document stays dirty, so a later close or quit asks about it again.
    EXPECT_TRUE(Document(0)->IsDirty());
    EXPECT_STREQ(Document(0)->GetFilename(), "") << "the failed target is not kept";
    fEditor->Unlock();
}

// The file is valid when it is loaded and replaced before the save, so the failure comes while the
// quit is under way. The quit must then be given up and the file left as it was.
TEST_F(LumoraAppSaveTest, AQuitWhoseSaveFailsStaysWithItsFlagsClear)
{
    Write("b", {1});
    Start({"b"});
    Edit(0, "new b");
    // The file became a program meanwhile: it cannot take the dictionary.
    fTree.Remove("b");
    fTree.WriteFile("b", std::vector<unsigned char>{0x7F, 'E', 'L', 'F', 2, 1, 1, 0});
    // A copy of the bytes before the save, so that even a partial write would show in the
    // comparison below.
    const std::vector<unsigned char> before = fTree.ReadFile("b");
    fApplication->PostMessage(B_QUIT_REQUESTED);
    // Save is answered by a second alert, the one with the reason, and not by the end of the
    // program.
    Answer(2, nullptr, Next::kAlert);
    std::string text;
    Answer(0, &text);
    EXPECT_NE(text.find(fTree.Path("b")), std::string::npos) << text;
    EXPECT_FALSE(Ended());
    EXPECT_FALSE(fApplication->IsQuitting());
    EXPECT_EQ(fTree.ReadFile("b"), before);
    // The next quit asks again, from the first document.
    fApplication->PostMessage(B_QUIT_REQUESTED);
    // Don't Save lets the program end, which shows that the failed attempt does not block a later
    // quit.
    Answer(0, nullptr, Next::kEnds);
}

// Two documents on one file would overwrite each other, so the name is refused. The second
// document stays dirty and without a file, and "a" keeps its text.
TEST_F(LumoraAppSaveTest, SaveAsRefusesTheFileOfAnotherOpenDocument)
{
    Write("a", {1});
    Start({"a"});
    Post(EditorCommand::kNew);
    Edit(1, "other");
    SetCurrentColumn(1);
    Post(EditorCommand::kSaveAs);
    std::vector<FilePanelWindow*> panels = Shown<FilePanelWindow>();
    ASSERT_EQ(panels.size(), 1u);
    AnswerPanel(panels.front(), "a", Next::kAlert);
    std::string text;
    Answer(0, &text);
    EXPECT_NE(text.find("it is the file of another open dictionary"), std::string::npos) << text;
    EXPECT_EQ(StoredText("a"), "a 1");
    ASSERT_TRUE(fEditor->Lock());
    EXPECT_TRUE(Document(1)->IsDirty());
    EXPECT_EQ(Document(1)->GetFileRef(), nullptr);
    fEditor->Unlock();
}

// Typing into a cell and pressing a shortcut, without Enter: the typed text is what is
// saved or asked about.
TEST_F(LumoraAppSaveTest, TypedTextCountsForSaveCloseAndQuitShortcuts)
{
    // Each shortcut gets a program of its own: s saves at once, while w and q first ask and are
    // answered with Save.
    for (const char* key : {"s", "w", "q"}) {
        SCOPED_TRACE(key);
        // Written anew in each round, as the round before left "a 1typed" in the file.
        Write("a", {1});
        Start({"a"});
        ASSERT_TRUE(fEditor->Lock());
        const BRect frame = fTable->ItemFrame(0, 0);
        fEditor->Unlock();
        const BPoint centre((frame.left + frame.right) / 2, (frame.top + frame.bottom) / 2);
        // The two clicks open the cell for typing, with a wait after each so that the program has
        // handled it before the next step.
        fHarness.Click(fTable, centre);
        fHarness.WaitUntilIdle();
        fHarness.Click(fTable, centre);
        fHarness.WaitUntilIdle();
        fHarness.Type("typed");
        fHarness.WaitUntilIdle();
        // Pressed while the cell is still being edited, so the command itself has to take over the
        // typed text.
        fHarness.PressKey(key, B_COMMAND_KEY);
        const std::string shortcut = key;
        if (shortcut == "s")
            fHarness.WaitUntilIdle();
        else
            Answer(2, nullptr, shortcut == "q" ? Next::kEnds : Next::kSettles);
        // The typed text follows the old one: "a 1" and "typed" give "a 1typed".
        EXPECT_EQ(StoredText("a"), "a 1typed");
        if (shortcut == "w") {
            // The closed document was the only one, so no column is left, but the window is still
            // there to be locked and asked.
            EXPECT_EQ(Columns(), 0);
        }
        // Ends this round's program before the next Start. After s and w it is still running.
        fHarness.StopApplication();
    }
}
