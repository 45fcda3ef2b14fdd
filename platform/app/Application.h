#pragma once

#include "platform/app/AppDefs.h"
#include "platform/app/Looper.h"
#include "platform/app/Message.h"
#include "platform/app/Roster.h"

#include <memory>
#include <string>
#include <vector>

class BClipboard;
class BRoster;
class BWindow;
class SessionBus;

// The application object: the looper of the program's main thread, named by its
// signature. There is one per process, `be_app`, from its construction to its deletion.
//
// Run, in order: a single-launch application (see Roster.h) whose signature already runs
// hands its files to that instance and returns at once; otherwise the files named on the
// command line arrive as one B_REFS_RECEIVED with the entry_refs in "refs", then
// ReadyToRun is called (both ahead of anything posted before Run), then messages are dispatched
// until the application quits (B_QUIT_REQUESTED that QuitRequested agrees to, or Quit). Windows
// still open then are quit before Run returns. Broadcasts of the codes the application accepts
// (SetBroadcastCodes), and files handed over by later launches, arrive as messages in the
// application's thread, marked IsSourceRemote.
class BApplication : public BLooper
{
public:
    explicit BApplication(const char* signature);
    BApplication(const char* signature, status_t* error);
    ~BApplication() override;

    // The command line, for main to hand over before Run: every argument after the first
    // names a file, relative to the current folder or absolute.
    void SetArguments(int argc, const char* const* argv);

    // The what codes this application takes from broadcasts; a broadcast of any other code
    // is dropped unread. Any program on the session bus can broadcast, so an application
    // that took every code could be sent its own commands (B_QUIT_REQUESTED, its menu
    // commands) by anyone. By default the language broadcast 'LUUL' alone, the one broadcast
    // that the programs on this layer exchange. Call it before Run or in the application's
    // thread.
    void SetBroadcastCodes(std::vector<uint32> codes);

    // Runs the loop in the calling thread, which must be the constructing one; returns
    // when the application has quit. The application is not deleted.
    thread_id Run() override;
    // Ends Run after the current message; from any thread. Does not delete the object.
    void Quit() override;
    // Asks every window's QuitRequested, with the window locked; false as soon as one
    // refuses. The windows themselves quit when Run ends.
    bool QuitRequested() override;
    void DispatchMessage(BMessage* message, BHandler* handler) override;

    // Called once the launch files, if any, have been delivered.
    virtual void ReadyToRun();
    // Files to open: the launch files, files handed over by a later launch, or
    // B_REFS_RECEIVED sent by anyone else.
    virtual void RefsReceived(BMessage* message);

    status_t GetAppInfo(app_info* info) const;
    const char* Signature() const { return fSignature.c_str(); }
    // The launch flags from the executable's "BEOS:APP_FLAGS" resource; B_MULTIPLE_LAUNCH
    // when it declares none.
    uint32 LaunchFlags() const { return fFlags; }

    // The windows, in the order they were made. Which loopers are windows is decided by
    // the interface kit, through SetWindowCast; until it does there are none.
    int32 CountWindows() const;
    BWindow* WindowAt(int32 index) const;
    using WindowCast = BWindow* (*)(BLooper* looper);
    static void SetWindowCast(WindowCast cast);

    // Sets the cursor for the application's windows. Does nothing until the display
    // installs its hook.
    void SetCursor(const void* cursor);
    using CursorHook = void (*)(const void* cursor);
    static void SetCursorHook(CursorHook hook);

private:
    friend class BRoster;

    void Init(const char* signature);
    void ReadLaunchFlags();
    bool IsSingleLaunch() const;
    bool HandedOffToRunningInstance();
    void QuitWindows();
    status_t Broadcast(const BMessage& message);

    std::string fSignature;
    uint32 fFlags = B_MULTIPLE_LAUNCH;
    BMessage fLaunchRefs{B_REFS_RECEIVED};
    std::unique_ptr<SessionBus> fBus;
};

extern BApplication* be_app;
