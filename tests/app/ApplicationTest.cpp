/*
 * Runs a real BApplication inside the test process and checks its launch, quit, broadcast, window
 * and messenger behaviour. RecordingApp writes each callback it gets as a line in seen, and a test
 * compares the whole list once Run has returned, so order counts as much as content. Work that
 * needs a running application goes into onReady, which ReadyToRun calls. The fixture hides any
 * session bus and clears the window hook after each test.
 */
#include "platform/app/Application.h"
#include "platform/app/AppDefs.h"
#include "platform/app/BroadcastCodec.h"
#include "platform/app/Clipboard.h"
#include "platform/app/Messenger.h"
#include "platform/app/Roster.h"

#include "tests/support/TempTree.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>
#include <vector>

// The interface kit's window class stands behind this hook; here a plain looper plays it.
class BWindow : public BLooper
{
public:
    explicit BWindow(const char* name, bool* deleted = nullptr) : BLooper(name), fDeleted(deleted)
    {
    }
    ~BWindow() override
    {
        // Lets a test see that the window was destroyed without touching the dead pointer. The
        // flag must outlive the window.
        if (fDeleted)
            *fDeleted = true;
    }
    bool QuitRequested() override { return allowQuit; }
    bool allowQuit = true;

private:
    bool* fDeleted;
};

namespace {

constexpr uint32 kLanguageChanged = FourCC("LUUL");

// Everything the application saw, in order, as short lines.
class RecordingApp : public BApplication
{
public:
    RecordingApp() : BApplication("application/x-vnd.Lumora-Test") {}

    void ReadyToRun() override
    {
        // Logged before the hook runs, so "ready" stands ahead of whatever the hook sets off.
        seen.push_back("ready");
        if (onReady)
            onReady(this);
    }
    void RefsReceived(BMessage* message) override
    {
        std::string line = "refs";
        entry_ref ref;
        // One message makes one line however many refs it holds: "/a" and "/b" together give "refs
        // /a /b", while two messages would give two lines.
        for (int32 i = 0; message->FindRef("refs", i, &ref) == B_OK; ++i)
            line += " " + ref.path;
        seen.push_back(line);
    }
    void MessageReceived(BMessage* message) override
    {
        if (message->what == kLanguageChanged) {
            int32 langid = 0;
            message->FindInt32("langid", &langid);
            seen.push_back("langid " + std::to_string(langid));
            // The language message also ends Run, so a test that sends it needs no quit of its
            // own.
            PostMessage(B_QUIT_REQUESTED);
            return;
        }
        BApplication::MessageReceived(message);
    }
    bool QuitRequested() override
    {
        seen.push_back("quit requested");
        // With refusals at 1, the first call compares 1 and refuses, and the second compares 0 and
        // asks the base class. A refusal stops at the left side, so the windows are not asked
        // then.
        return refusals-- <= 0 && BApplication::QuitRequested();
    }

    std::vector<std::string> seen;
    std::function<void(RecordingApp*)> onReady;
    int refusals = 0;
};

// No session bus for these tests: whatever the machine has, the application must not
// find it.
class ApplicationTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        fTree.PointEnvironmentHere();
        unsetenv("DBUS_SESSION_BUS_ADDRESS");
        // With no address set, sd-bus looks for a socket named "bus" in this directory, so the
        // variable has to point away from the real one.
        setenv("XDG_RUNTIME_DIR", fTree.Path("").c_str(), 1);
    }
    // The hook is static and would outlast the test; the next one expects to start without it.
    void TearDown() override { BApplication::SetWindowCast(nullptr); }

    TempTree fTree;
};

TEST_F(ApplicationTest, LaunchFilesArriveAsOneMessageBeforeReadyToRun)
{
    RecordingApp app;
    EXPECT_EQ(be_app, &app);
    char cwd[PATH_MAX];
    ASSERT_NE(getcwd(cwd, sizeof(cwd)), nullptr);
    // The first argument is the program's name and is not a file. Relative paths are completed
    // from the working directory and "a/.." folds away, so "./a/../b" is expected as "b" directly
    // under it.
    const char* argv[] = {"program", "relative/file.dict", "/abs/other", "./a/../b"};
    app.SetArguments(4, argv);
    app.onReady = [](RecordingApp* self) { self->PostMessage(B_QUIT_REQUESTED); };
    app.Run();
    const std::string here = cwd;
    EXPECT_EQ(app.seen, (std::vector<std::string>{
                            "refs " + here + "/relative/file.dict /abs/other " + here + "/b",
                            "ready", "quit requested"}));
}

TEST_F(ApplicationTest, WithoutFilesThereIsNoRefsMessage)
{
    RecordingApp app;
    app.onReady = [](RecordingApp* self) { self->PostMessage(B_QUIT_REQUESTED); };
    app.Run();
    EXPECT_EQ(app.seen, (std::vector<std::string>{"ready", "quit requested"}));
}

TEST_F(ApplicationTest, RefusedQuitKeepsRunning)
{
    RecordingApp app;
    app.refusals = 1;
    app.onReady = [](RecordingApp* self) {
        // The first request is refused and the second accepted. Had the refusal ended Run, "quit
        // requested" would appear only once.
        self->PostMessage(B_QUIT_REQUESTED);
        self->PostMessage(B_QUIT_REQUESTED);
    };
    app.Run();
    EXPECT_EQ(app.seen, (std::vector<std::string>{"ready", "quit requested", "quit requested"}));
}

TEST_F(ApplicationTest, QuitFromAnotherThreadEndsRun)
{
    RecordingApp app;
    std::thread quitter;
    app.onReady = [&quitter](RecordingApp* self) {
        // Quit ends Run without asking, so no "quit requested" line is expected.
        quitter = std::thread([self] { self->Quit(); });
    };
    app.Run();
    // The thread uses the application, so it must be finished before app goes out of scope.
    quitter.join();
    EXPECT_EQ(app.seen, (std::vector<std::string>{"ready"}));
}

TEST_F(ApplicationTest, BroadcastWithoutABusReachesOnlyThisApplication)
{
    RecordingApp app;
    app.onReady = [](RecordingApp*) {
        // Not a code the application accepts: without a bus it is dropped all the same.
        BMessage quit(B_QUIT_REQUESTED);
        // Broadcast reports B_OK although the message is dropped. Had it arrived, "quit requested"
        // would stand before the langid line.
        EXPECT_EQ(be_roster->Broadcast(&quit), B_OK);
        BMessage message(kLanguageChanged);
        message.AddInt32("langid", 0x64657500);
        EXPECT_EQ(be_roster->Broadcast(&message), B_OK);
    };
    app.Run();
    EXPECT_EQ(app.seen, (std::vector<std::string>{"ready", "langid " + std::to_string(0x64657500),
                                                  "quit requested"}));
}

TEST_F(ApplicationTest, BroadcastRefusesFieldsThatCannotTravel)
{
    RecordingApp app;
    BMessage withFloat(kLanguageChanged);
    withFloat.AddFloat("size", 1.5f);
    // A type that cannot travel gives B_BAD_TYPE; a repeated name, a null message or too large a
    // message gives B_BAD_VALUE.
    EXPECT_EQ(be_roster->Broadcast(&withFloat), B_BAD_TYPE);
    BMessage withRef(kLanguageChanged);
    entry_ref ref("/x");
    withRef.AddRef("refs", &ref);
    EXPECT_EQ(be_roster->Broadcast(&withRef), B_BAD_TYPE);
    BMessage twoValues(kLanguageChanged);
    twoValues.AddInt32("langid", 1);
    twoValues.AddInt32("langid", 2);
    EXPECT_EQ(be_roster->Broadcast(&twoValues), B_BAD_VALUE);
    EXPECT_EQ(be_roster->Broadcast(nullptr), B_BAD_VALUE);
    BMessage tooManyFields(kLanguageChanged);
    // Counting up to and including kMaxFields adds one field more than the cap.
    for (int32 i = 0; i <= BroadcastCodec::kMaxFields; ++i)
        tooManyFields.AddInt32(("f" + std::to_string(i)).c_str(), i);
    EXPECT_EQ(be_roster->Broadcast(&tooManyFields), B_BAD_VALUE);
    BMessage tooManyBytes(kLanguageChanged);
    // The text alone fills the cap, so the field's name and closing zero push it over.
    tooManyBytes.AddString("text", std::string(BroadcastCodec::kMaxBytes, 'x'));
    EXPECT_EQ(be_roster->Broadcast(&tooManyBytes), B_BAD_VALUE);
}

TEST_F(ApplicationTest, AppInfoNamesTheExecutableAndTheSignature)
{
    RecordingApp app;
    app_info info;
    ASSERT_EQ(app.GetAppInfo(&info), B_OK);
    // Given a null buffer, realpath allocates the result, which is why it is freed below.
    char* exe = realpath("/proc/self/exe", nullptr);
    ASSERT_NE(exe, nullptr);
    EXPECT_EQ(info.ref.path, exe);
    std::free(exe);
    EXPECT_STREQ(info.signature, "application/x-vnd.Lumora-Test");
    EXPECT_EQ(info.team, getpid());
    EXPECT_EQ(info.flags, uint32(B_MULTIPLE_LAUNCH)) << "the test program declares no flags";
    EXPECT_STREQ(app.Signature(), "application/x-vnd.Lumora-Test");
}

TEST_F(ApplicationTest, BeAppIsClearedWithTheApplication)
{
    {
        // The inner scope destroys the application, so the checks after it see what its destructor
        // leaves behind.
        RecordingApp app;
        EXPECT_EQ(be_app, &app);
        EXPECT_NE(be_clipboard, nullptr);
    }
    EXPECT_EQ(be_app, nullptr);
    EXPECT_EQ(be_clipboard, nullptr);
}

BWindow* AsWindow(BLooper* looper)
{
    // Gives null for a looper that is no window, which is how the application tells them apart.
    return dynamic_cast<BWindow*>(looper);
}

TEST_F(ApplicationTest, WindowsAreTheLoopersTheHookAccepts)
{
    RecordingApp app;
    EXPECT_EQ(app.CountWindows(), 0) << "no windows before the interface kit says which";
    bool firstDeleted = false;
    bool secondDeleted = false;
    auto* first = new BWindow("first", &firstDeleted);
    auto* plain = new BLooper("not a window");
    auto* second = new BWindow("second", &secondDeleted);
    first->Run();
    plain->Run();
    second->Run();
    // Three loopers are running, yet none counts as a window until the hook is set. After that,
    // two do, and the plain one takes up no index.
    EXPECT_EQ(app.CountWindows(), 0);
    BApplication::SetWindowCast(AsWindow);
    EXPECT_EQ(app.CountWindows(), 2);
    EXPECT_EQ(app.WindowAt(0), first);
    EXPECT_EQ(app.WindowAt(1), second);
    EXPECT_EQ(app.WindowAt(2), nullptr);
    EXPECT_EQ(app.WindowAt(-1), nullptr);

    // A window that refuses holds the quit up; once it agrees, Run ends and both go.
    second->allowQuit = false;
    app.onReady = [second](RecordingApp* self) {
        self->PostMessage(B_QUIT_REQUESTED);
        // The window runs in a thread of its own, so its flag is changed under its lock.
        ASSERT_TRUE(second->Lock());
        second->allowQuit = true;
        second->Unlock();
        self->PostMessage(B_QUIT_REQUESTED);
    };
    app.Run();
    EXPECT_TRUE(firstDeleted);
    EXPECT_TRUE(secondDeleted);
    EXPECT_EQ(app.CountWindows(), 0);
    // The application's quit does not end a plain looper, so the test does it. Quit needs the
    // looper locked and deletes it.
    ASSERT_TRUE(plain->Lock());
    plain->Quit();
}

TEST_F(ApplicationTest, WindowsLeftOpenAreQuitWhenRunEnds)
{
    RecordingApp app;
    BApplication::SetWindowCast(AsWindow);
    bool deleted = false;
    auto* window = new BWindow("left open", &deleted);
    window->Run();
    // Quit does not ask the windows, yet the one still open must be gone by the time Run returns.
    app.onReady = [](RecordingApp* self) { self->Quit(); };
    app.Run();
    EXPECT_TRUE(deleted);
}

TEST_F(ApplicationTest, MessengerReachesItsTargetUntilTheTargetIsGone)
{
    RecordingApp app;
    BMessenger toApp(&app);
    EXPECT_TRUE(toApp.IsValid());
    BMessage message(kLanguageChanged);
    message.AddInt32("langid", 5);
    // Sent before Run starts, the message waits in the queue and is handled after "ready".
    EXPECT_EQ(toApp.SendMessage(&message), B_OK);
    app.Run();
    EXPECT_EQ(app.seen, (std::vector<std::string>{"ready", "langid 5", "quit requested"}));

    auto* looper = new BLooper("short lived");
    BMessenger toLooper(nullptr, looper);
    BHandler stray;
    status_t status = B_OK;
    // A handler that belongs to no looper cannot be a target, so the messenger is invalid from the
    // start and sending gives B_BAD_VALUE.
    BMessenger toStray(&stray, nullptr, &status);
    EXPECT_EQ(status, B_BAD_VALUE);
    EXPECT_FALSE(toStray.IsValid());
    EXPECT_EQ(toStray.SendMessage(kLanguageChanged), B_BAD_VALUE);
    looper->Run();
    EXPECT_TRUE(toLooper.IsValid());
    BLooper* target = nullptr;
    // Made from a looper alone, the messenger names no handler: the result is null and the looper
    // comes back through the argument.
    EXPECT_EQ(toLooper.Target(&target), nullptr);
    EXPECT_EQ(target, looper);
    ASSERT_TRUE(toLooper.LockTarget());
    // LockTarget has taken the lock that Quit needs. The looper is deleted here, so from now on
    // only the messenger may be used; sending gives B_NO_INIT, unlike a messenger that never had a
    // target.
    looper->Quit();
    EXPECT_FALSE(toLooper.IsValid());
    EXPECT_EQ(toLooper.SendMessage(kLanguageChanged), B_NO_INIT);
    EXPECT_FALSE(toLooper.LockTarget());
}

} // namespace
