/*
 * Drives a BFilePanel with simulated clicks and keys and checks the messages it sends to its
 * target. FilePanelTest shows a panel on a small temporary folder, acts on it through fHarness and
 * reads the answers that fRecorder collected. The panel's window runs in its own thread, so the
 * tests lock it to read or change its views, and wait for an answer or for quiet before they check
 * a result. PanelApp covers the other arrangement, where the application is the panel's target and
 * owns it, deleting it when its answer comes or when the application itself ends.
 */
#include "platform/tracker/FilePanel.h"
#include "platform/app/AppDefs.h"
#include "platform/app/Application.h"
#include "platform/app/Message.h"
#include "platform/interface/Button.h"
#include "platform/interface/StringView.h"
#include "platform/interface/TextView.h"
#include "platform/interface/Window.h"
#include "platform/storage/Node.h"
#include "platform/tracker/FileListView.h"
#include "platform/tracker/RefFilter.h"
#include "tests/interface/RecorderFixture.h"
#include "tests/support/TempTree.h"
#include "tests/support/ViewHarness.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

namespace {

// Given to save panels as the code of their message. It differs from B_REFS_RECEIVED, so an answer
// that carries it shows that the panel used the message it was given and not its default.
constexpr uint32 kSaveAs = FourCC("RFSA");

// Lists everything but notes, to see that the filter decides what the panel shows.
class NoNotesFilter : public BRefFilter
{
public:
    // The panel has to hand over an opened node and its status along with the ref, and each call
    // checks that it did.
    bool Filter(const entry_ref* ref, BNode* node, struct stat* status, const char*) override
    {
        EXPECT_NE(node, nullptr);
        EXPECT_NE(status, nullptr);
        // Searches the whole path, not just the last name, so a folder with "notes" in its name
        // would hide what lies below it too.
        return ref->path.find("notes") == std::string::npos;
    }
};

// Collects the refs under one name in the order they were added, until FindRef finds no more. A
// message without that field gives an empty list, which the save test uses to show that no refs
// were sent.
std::vector<std::string> Refs(const BMessage& message, const char* name)
{
    std::vector<std::string> paths;
    entry_ref ref;
    for (int32 i = 0; message.FindRef(name, i, &ref) == B_OK; i++)
        paths.push_back(ref.path);
    return paths;
}

class FilePanelTest : public RecorderFixture
{
protected:
    void SetUp() override
    {
        // b.dict is written before a.dict, so the order the tests expect doesn't simply follow the
        // order of creation.
        fTree.WriteFile("dicts/b.dict", "b");
        fTree.WriteFile("dicts/a.dict", "a");
        fTree.WriteFile("dicts/notes.txt", "n");
        fTree.WriteFile("dicts/sub/inner.dict", "i");
    }

    void TearDown() override
    {
        // The panel has to go first, while the things its base fixture set up for it still exist.
        fPanel.reset();
        RecorderFixture::TearDown();
    }

    // Takes over the message, which may be null for the panel's default one. The message is
    // deleted once the panel is made, and target and start end with this function, so the panel
    // may not rely on any of them afterwards.
    void MakePanel(file_panel_mode mode, bool multiple, BMessage* message)
    {
        BMessenger target(fRecorder);
        entry_ref start(fTree.Path("dicts"));
        fPanel = std::make_unique<BFilePanel>(mode, &target, &start, 0, multiple, message,
                                              new NoNotesFilter, false, false);
        delete message;
        fPanel->Show();
        // The views are looked up only once the shown window has settled.
        fHarness.WaitUntilIdle();
        fWindow = fPanel->Window();
        ASSERT_NE(fWindow, nullptr);
        // FindView gives a plain BView and the cast isn't checked, so the views with these two
        // names have to be FileListViews.
        fFolders = static_cast<FileListView*>(fHarness.FindView(fWindow, "folders"));
        fFiles = static_cast<FileListView*>(fHarness.FindView(fWindow, "files"));
        ASSERT_NE(fFolders, nullptr);
        ASSERT_NE(fFiles, nullptr);
    }

    // Runs the function with the window locked and returns its result by value, so nothing that
    // belongs to a view is used after the unlock. T has to be written out at the call, as it can't
    // be deduced from a lambda. The function must not wait for the window, whose thread needs the
    // same lock.
    template <typename T> T Read(const std::function<T()>& read)
    {
        EXPECT_TRUE(fWindow->Lock());
        T value = read();
        fWindow->Unlock();
        return value;
    }

    std::vector<std::string> FileNames()
    {
        return Read<std::vector<std::string>>([&] { return fFiles->Names(); });
    }
    std::vector<std::string> FolderNames()
    {
        return Read<std::vector<std::string>>([&] { return fFolders->Names(); });
    }

    // A point inside the row, in the list's own coordinates, which is what Click expects along
    // with the view. A row with its top at 18 and a height of 16 gives (20, 26).
    BPoint RowCentre(FileListView* list, int32 row)
    {
        return Read<BPoint>([&] {
            BRect frame = list->RowFrame(row);
            return BPoint(20, frame.top + frame.Height() / 2);
        });
    }

    TempTree fTree;
    std::unique_ptr<BFilePanel> fPanel;
    BWindow* fWindow = nullptr;
    FileListView* fFolders = nullptr;
    FileListView* fFiles = nullptr;
};

} // namespace

TEST_F(FilePanelTest, AnOpenPanelListsWhatTheFilterLetsThroughAndSendsTheChosenRefs)
{
    MakePanel(B_OPEN_PANEL, true, new BMessage(B_REFS_RECEIVED));
    // The parent comes first as "..", so row 0 of the folder list leads up and "sub" is row 1.
    EXPECT_EQ(FolderNames(), (std::vector<std::string>{"..", "sub"}));
    EXPECT_EQ(FileNames(), (std::vector<std::string>{"a.dict", "b.dict"}));
    fHarness.SavePng(fWindow, std::string(::testing::TempDir()) + "/open-panel.png");

    // One file by mouse.
    fHarness.Click(fFiles, RowCentre(fFiles, 1));
    // The button is found by its view name, which is "default" in open and save panels alike,
    // whatever its label says.
    fHarness.Click(fHarness.FindView(fWindow, "default"), BPoint(10, 10));
    fHarness.WaitUntilIdle();
    ASSERT_EQ(fRecorder->WaitFor(1), 1u);
    EXPECT_EQ(fRecorder->At(0).what, B_REFS_RECEIVED);
    EXPECT_EQ(Refs(fRecorder->At(0), "refs"), std::vector<std::string>{fTree.Path("dicts/b.dict")});

    // Both by keyboard: Home, Shift+Down, Enter.
    fHarness.PressKey(B_HOME);
    // Home selects row 0 and Shift+Down extends the selection to row 1, so Enter sends both files
    // in one message and not in two.
    fHarness.PressKey(B_DOWN_ARROW, B_SHIFT_KEY);
    fHarness.PressKey(B_ENTER);
    ASSERT_EQ(fRecorder->WaitFor(2), 2u);
    EXPECT_EQ(Refs(fRecorder->At(1), "refs"),
              (std::vector<std::string>{fTree.Path("dicts/a.dict"), fTree.Path("dicts/b.dict")}));
    EXPECT_TRUE(fPanel->IsShowing()) << "a panel that does not hide when done stays up";
}

TEST_F(FilePanelTest, FoldersOpenByKeyboardAndMouseAndADoubleClickOpensAFile)
{
    MakePanel(B_OPEN_PANEL, true, nullptr);
    ASSERT_TRUE(fWindow->Lock());
    fFolders->MakeFocus(true);
    fWindow->Unlock();
    fHarness.PressKey(B_DOWN_ARROW); // ".."
    fHarness.PressKey(B_DOWN_ARROW); // "sub"
    fHarness.PressKey(B_ENTER);
    // Opening a folder sends the target nothing, so there is no answer to wait for, only for the
    // panel to settle.
    fHarness.WaitUntilIdle();
    EXPECT_EQ(FileNames(), std::vector<std::string>{"inner.dict"});
    entry_ref directory;
    fPanel->GetPanelDirectory(&directory);
    EXPECT_EQ(directory.path, fTree.Path("dicts/sub"));
    // Text() points into the view's own memory, so the string is copied while Read still holds the
    // lock.
    EXPECT_EQ(Read<std::string>([&] {
                  return std::string(static_cast<BStringView*>(fWindow->FindView("path"))->Text());
              }),
              fTree.Path("dicts/sub"));

    fHarness.Click(fFiles, RowCentre(fFiles, 0));
    // The second click at the same spot has to follow within the double click time, so nothing
    // that takes long may come between the two.
    fHarness.Click(fFiles, RowCentre(fFiles, 0));
    ASSERT_EQ(fRecorder->WaitFor(1), 1u);
    EXPECT_EQ(fRecorder->At(0).what, B_REFS_RECEIVED) << "the default message";
    EXPECT_EQ(Refs(fRecorder->At(0), "refs"),
              std::vector<std::string>{fTree.Path("dicts/sub/inner.dict")});

    // Backspace goes up; a double click on ".." too.
    fHarness.PressKey(B_BACKSPACE);
    fHarness.WaitUntilIdle();
    EXPECT_EQ(FileNames(), (std::vector<std::string>{"a.dict", "b.dict"}));
    fHarness.Click(fFolders, RowCentre(fFolders, 0));
    fHarness.Click(fFolders, RowCentre(fFolders, 0));
    fHarness.WaitUntilIdle();
    fPanel->GetPanelDirectory(&directory);
    EXPECT_EQ(directory.path, fTree.Root());
}

TEST_F(FilePanelTest, ASavePanelSendsTheFolderAndTheTypedName)
{
    MakePanel(B_SAVE_PANEL, false, new BMessage(kSaveAs));
    // No click comes before the typing: a save panel has to show up with its name field ready for
    // keys.
    fHarness.Type("new.dict");
    fHarness.PressKey(B_ENTER);
    ASSERT_EQ(fRecorder->WaitFor(1), 1u);
    BMessage answer = fRecorder->At(0);
    EXPECT_EQ(answer.what, kSaveAs);
    // A save answer gives the folder as a ref and the name apart from it, since the file needn't
    // exist yet. That is why "refs" has to be empty further down.
    EXPECT_EQ(Refs(answer, "directory"), std::vector<std::string>{fTree.Path("dicts")});
    std::string name;
    EXPECT_EQ(answer.FindString("name", &name), B_OK);
    EXPECT_EQ(name, "new.dict");
    EXPECT_TRUE(Refs(answer, "refs").empty());

    // Clicking a file takes its name; the Save button saves under it.
    fHarness.Click(fFiles, RowCentre(fFiles, 0));
    fHarness.WaitUntilIdle();
    EXPECT_EQ(Read<std::string>([&] {
                  return std::string(static_cast<BTextView*>(fWindow->FindView("name"))->Text());
              }),
              "a.dict");
    fHarness.Click(fHarness.FindView(fWindow, "default"), BPoint(10, 10));
    ASSERT_EQ(fRecorder->WaitFor(2), 2u);
    EXPECT_EQ(fRecorder->At(1).FindString("name", &name), B_OK);
    EXPECT_EQ(name, "a.dict");
}

TEST_F(FilePanelTest, NamesThatLeaveTheFolderAreRefusedAndCancelSendsACancelNotice)
{
    MakePanel(B_SAVE_PANEL, false, new BMessage(kSaveAs));
    // An empty name, the parent folder and two names with a slash, the last of which would end up
    // outside the shown folder.
    for (const char* bad : {"", "..", "sub/x.dict", "../up.dict"}) {
        ASSERT_TRUE(fWindow->Lock());
        static_cast<BTextView*>(fWindow->FindView("name"))->SetText(bad);
        fWindow->Unlock();
        // Clicked after the unlock, because the window's thread needs the lock to handle the
        // click.
        fHarness.Click(fHarness.FindView(fWindow, "default"), BPoint(10, 10));
    }
    fHarness.PressKey(B_ESCAPE);
    fHarness.WaitUntilIdle();
    EXPECT_FALSE(fPanel->IsShowing());
    // Escape only hides the panel. The same object can be shown again, which the second half of
    // the test needs.
    fPanel->Show();
    fHarness.WaitUntilIdle();
    EXPECT_TRUE(fPanel->IsShowing());
    fHarness.Click(fHarness.FindView(fWindow, "cancel"), BPoint(10, 10));
    fHarness.WaitUntilIdle();
    EXPECT_FALSE(fPanel->IsShowing());
    // Escape and Cancel each tell the target once, with the panel's message code; a
    // refused name sent nothing.
    ASSERT_EQ(fRecorder->WaitFor(2), 2u);
    // A refused name that had been sent would come first in this list and carry kSaveAs. The old
    // code is stored as an int32, hence the cast before it is compared.
    for (size_t i = 0; i < 2; i++) {
        EXPECT_EQ(fRecorder->At(i).what, B_CANCEL);
        int32 oldWhat = 0;
        EXPECT_EQ(fRecorder->At(i).FindInt32("old_what", &oldWhat), B_OK);
        EXPECT_EQ(uint32(oldWhat), kSaveAs);
    }
}

TEST_F(FilePanelTest, AnswersFollowSetTargetAndSetMessageAndAPanelMayHideWhenDone)
{
    MakePanel(B_OPEN_PANEL, false, nullptr);
    // On the heap without a matching delete: a looper deletes itself in Quit(), which has to be
    // called with the looper locked, as at the end of this test.
    auto* other = new MessageRecorder();
    fPanel->SetTarget(BMessenger(other));
    BMessage opened(FourCC("OPND"));
    fPanel->SetMessage(&opened);
    fPanel->SetHideWhenDone(true);
    fHarness.Click(fFiles, RowCentre(fFiles, 0));
    fHarness.PressKey(B_ENTER);
    ASSERT_EQ(other->WaitFor(1), 1u);
    EXPECT_EQ(other->At(0).what, FourCC("OPND"));
    EXPECT_EQ(Refs(other->At(0), "refs"), std::vector<std::string>{fTree.Path("dicts/a.dict")});
    // The answer may arrive before the panel has hidden itself, so having received it is not
    // enough to check IsShowing().
    fHarness.WaitUntilIdle();
    EXPECT_FALSE(fPanel->IsShowing());
    EXPECT_EQ(fRecorder->Count(), 0u);
    other->Lock();
    other->Quit();
}

namespace {

constexpr uint32 kMakePanel = FourCC("MKPN");

// An application that keeps one save panel the way the editor does: made and shown in its
// own thread, deleted there when its answer comes.
class PanelApp : public BApplication
{
public:
    explicit PanelApp(std::string folder)
        : BApplication("application/x-vnd.lumora-panel-test"), fFolder(std::move(folder))
    {
    }
    // Covers a panel still open when the application ends. After an answer the pointer is null and
    // the delete does nothing.
    ~PanelApp() override { delete fPanel; }

    // Both steps of the panel's life run here, in the application's thread. kMakePanel creates it
    // with this application as target, so its answer comes back to this method as kSaveAs.
    void MessageReceived(BMessage* message) override
    {
        if (message->what == kMakePanel) {
            BMessenger self(this);
            entry_ref start(fFolder);
            BMessage answer(kSaveAs);
            fPanel = new BFilePanel(B_SAVE_PANEL, &self, &start, 0, false, &answer,
                                    new NoNotesFilter, false, false);
            fPanel->Show();
            // Set last, after Show(), because the test's thread takes a value other than null as
            // the sign that the panel is up.
            fPanelWindow = fPanel->Window();
            return;
        }
        if (message->what == kSaveAs) {
            message->FindString("name", &name);
            delete fPanel;
            fPanel = nullptr;
            // Raised after the name is stored and the panel deleted, so a count of 1 means that
            // both are done.
            answers++;
            return;
        }
        BApplication::MessageReceived(message);
    }

    // Read by the test's thread without a lock, hence atomic. It keeps its value when the panel is
    // deleted, so it serves to wait for the panel and not to tell whether it still exists.
    std::atomic<BWindow*> fPanelWindow{nullptr};
    std::atomic<int32> answers{0};
    std::string name;

private:
    std::string fFolder;
    BFilePanel* fPanel = nullptr;
};

// The message is handled in the application's thread, so the window is polled for: 500 rounds of
// 10 ms, about 5 seconds at most. Returns null if no panel came up by then, which callers have to
// check.
BWindow* WaitForPanel(PanelApp* app, ViewHarness& harness)
{
    app->PostMessage(kMakePanel);
    for (int32 i = 0; i < 500 && app->fPanelWindow.load() == nullptr; i++)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    harness.WaitUntilIdle();
    return app->fPanelWindow.load();
}

} // namespace

TEST(FilePanelAppTest, TheApplicationDeletesThePanelWhenItsAnswerComes)
{
    TempTree tree;
    tree.WriteFile("dicts/a.dict", "a");
    // Declared after the tree and therefore destroyed before it, so the folder outlasts the
    // application that shows it.
    ViewHarness harness;
    auto* app = static_cast<PanelApp*>(
        harness.StartApplication([&] { return new PanelApp(tree.Path("dicts")); }));
    BWindow* panel = WaitForPanel(app, harness);
    ASSERT_NE(panel, nullptr);
    harness.Type("saved.dict");
    harness.PressKey(B_ENTER);
    harness.WaitUntilIdle();
    EXPECT_EQ(app->answers.load(), 1);
    // The name is a plain string written in the application's thread, so it is read under the
    // application's lock, unlike the atomic count.
    ASSERT_TRUE(app->Lock());
    EXPECT_EQ(app->name, "saved.dict");
    EXPECT_EQ(app->CountWindows(), 0) << "the panel's window went with the panel";
    app->Unlock();
    harness.StopApplication();
}

TEST(FilePanelAppTest, AnOpenPanelLetsTheApplicationQuit)
{
    TempTree tree;
    tree.MakeFolder("dicts");
    ViewHarness harness;
    auto* app = static_cast<PanelApp*>(
        harness.StartApplication([&] { return new PanelApp(tree.Path("dicts")); }));
    BWindow* panel = WaitForPanel(app, harness);
    ASSERT_NE(panel, nullptr);
    // Taken while the window still exists. The messenger can be asked later whether its target is
    // alive, where the bare pointer could no longer be used once the window is gone.
    BMessenger panelWindow(panel);
    // Asked by the quitting application the panel agrees, so the run ends and takes the
    // window along; the application deletes the panel after that.
    app->PostMessage(B_QUIT_REQUESTED);
    for (int32 i = 0; i < 500 && panelWindow.IsValid(); i++)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_FALSE(panelWindow.IsValid());
    harness.StopApplication();
}
