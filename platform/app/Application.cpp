#include "platform/app/Application.h"

#include "platform/app/Clipboard.h"
#include "platform/app/LooperList.h"
#include "platform/app/Messenger.h"
#include "platform/app/SessionBus.h"
#include "platform/kernel/Errors.h"
#include "platform/storage/File.h"
#include "platform/storage/Resources.h"

#include <unistd.h>

#include <atomic>
#include <cassert>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <vector>

// Sections: globals and hooks, lifecycle, running, windows, information.

// --- Globals and hooks.

BApplication* be_app = nullptr;

namespace {

constexpr uint32 kLanguageBroadcast = FourCC("LUUL");

std::atomic<BApplication::WindowCast> sWindowCast{nullptr};
std::atomic<BApplication::CursorHook> sCursorHook{nullptr};

std::string ExecutablePath()
{
    char* resolved = realpath("/proc/self/exe", nullptr);
    std::string path = resolved ? resolved : "";
    std::free(resolved);
    return path;
}

// The loopers that are windows, each tested while it cannot be deleted.
std::vector<BLooper*> WindowLoopers()
{
    std::vector<BLooper*> windows;
    BApplication::WindowCast cast = sWindowCast;
    if (!cast)
        return windows;
    LooperList::Default().FindLooper([&](BLooper* looper) {
        if (cast(looper))
            windows.push_back(looper);
        return false;
    });
    return windows;
}

// A window may quit and be deleted by its own thread at any moment after the list was
// taken, and no member of a deleted object may be called, not even Lock: it is locked
// through a messenger, which looks it up by address.
bool LockIfAlive(BLooper* window)
{
    return BMessenger(nullptr, window).LockTarget();
}

} // namespace

void BApplication::SetWindowCast(WindowCast cast)
{
    sWindowCast = cast;
}

void BApplication::SetCursorHook(CursorHook hook)
{
    sCursorHook = hook;
}

// --- Lifecycle.

BApplication::BApplication(const char* signature) : BLooper(signature)
{
    Init(signature);
}

BApplication::BApplication(const char* signature, status_t* error) : BLooper(signature)
{
    Init(signature);
    if (error)
        *error = B_OK;
}

void BApplication::Init(const char* signature)
{
    assert(!be_app && "a process has one application object at a time");
    fSignature = signature ? signature : "";
    be_app = this;
    be_clipboard = new BClipboard("system");
    ReadLaunchFlags();
    fBus = std::make_unique<SessionBus>([this](const BMessage& message) { PostMessage(&message); });
    fBus->SetAcceptedCodes({kLanguageBroadcast});
    fBus->Start();
}

BApplication::~BApplication()
{
    fBus.reset();
    delete be_clipboard;
    be_clipboard = nullptr;
    be_app = nullptr;
}

void BApplication::ReadLaunchFlags()
{
    BFile executable(ExecutablePath().c_str(), B_READ_ONLY);
    BResources resources(&executable);
    type_code type = 0;
    int32 id = 0;
    const char* name = nullptr;
    size_t length = 0;
    for (int32 index = 0; resources.GetResourceInfo(index, &type, &id, &name, &length); ++index) {
        if (!name || std::strcmp(name, "BEOS:APP_FLAGS") != 0 || length < 4)
            continue;
        void* data = resources.FindResource(type, id, &length);
        if (!data)
            return;
        const auto* bytes = static_cast<const unsigned char*>(data);
        fFlags = uint32(bytes[0]) | (uint32(bytes[1]) << 8) | (uint32(bytes[2]) << 16) |
                 (uint32(bytes[3]) << 24);
        std::free(data);
        return;
    }
}

void BApplication::SetArguments(int argc, const char* const* argv)
{
    fLaunchRefs.MakeEmpty();
    std::error_code error;
    for (int i = 1; i < argc; ++i) {
        if (!argv[i] || !*argv[i])
            continue;
        std::filesystem::path path = std::filesystem::absolute(argv[i], error);
        if (error)
            continue;
        entry_ref ref(path.lexically_normal().string());
        fLaunchRefs.AddRef("refs", &ref);
    }
}

void BApplication::SetBroadcastCodes(std::vector<uint32> codes)
{
    if (fBus)
        fBus->SetAcceptedCodes(std::move(codes));
}

// --- Running.

bool BApplication::IsSingleLaunch() const
{
    const uint32 launch = fFlags & B_LAUNCH_MASK;
    return launch == B_SINGLE_LAUNCH || launch == B_EXCLUSIVE_LAUNCH;
}

bool BApplication::HandedOffToRunningInstance()
{
    if (!IsSingleLaunch() || !fBus->IsConnected())
        return false;
    const std::string name = SessionBus::NameForSignature(fSignature.c_str());
    if (fBus->ClaimName(name) != B_BUSY)
        return false;
    std::vector<std::string> paths;
    entry_ref ref;
    for (int32 index = 0; fLaunchRefs.FindRef("refs", index, &ref) == B_OK; ++index)
        paths.push_back(ref.path);
    // Handed over or not, the running instance owns the signature: this launch ends.
    fBus->HandOff(name, paths);
    return true;
}

thread_id BApplication::Run()
{
    assert(IsLocked() && "run the application in the thread that constructed it");
    const thread_id thread = CurrentThreadId();
    SetLoopThread(thread);
    if (HandedOffToRunningInstance()) {
        Unlock();
        return thread;
    }
    // Ahead of anything posted or broadcast before Run, in this order.
    const BMessage readyToRun(B_READY_TO_RUN);
    PostMessageFirst(&readyToRun);
    if (!fLaunchRefs.IsEmpty())
        PostMessageFirst(&fLaunchRefs);
    Unlock();
    if (RunLoop())
        Unlock();
    // Gone from the bus before the windows go, so no later launch hands files to an
    // application that will not open them.
    fBus.reset();
    QuitWindows();
    return thread;
}

void BApplication::Quit()
{
    StopLoop();
}

bool BApplication::QuitRequested()
{
    // Only asked here; the windows quit when Run ends, with the application unlocked, so
    // that a window thread waiting for the application's lock cannot hold the quit up.
    for (BLooper* window : WindowLoopers()) {
        if (!LockIfAlive(window))
            continue; // quit meanwhile
        const bool agreed = window->QuitRequested();
        window->Unlock();
        if (!agreed)
            return false;
    }
    return true;
}

void BApplication::QuitWindows()
{
    for (BLooper* window : WindowLoopers()) {
        if (LockIfAlive(window))
            window->Quit();
    }
}

void BApplication::DispatchMessage(BMessage* message, BHandler* handler)
{
    if (message && handler == this) {
        switch (message->what) {
        case B_READY_TO_RUN:
            ReadyToRun();
            return;
        case B_REFS_RECEIVED:
            RefsReceived(message);
            return;
        default:
            break;
        }
    }
    BLooper::DispatchMessage(message, handler);
}

void BApplication::ReadyToRun() {}

void BApplication::RefsReceived(BMessage*) {}

status_t BApplication::Broadcast(const BMessage& message)
{
    if (fBus && fBus->IsConnected() && fBus->Broadcast(message) == B_OK)
        return B_OK;
    // Without a bus the broadcast reaches this application alone, on the same terms.
    if (fBus && !fBus->Accepts(message.what))
        return B_OK;
    return PostMessage(&message);
}

// --- Windows.

int32 BApplication::CountWindows() const
{
    return int32(WindowLoopers().size());
}

BWindow* BApplication::WindowAt(int32 index) const
{
    BApplication::WindowCast cast = sWindowCast;
    if (!cast || index < 0)
        return nullptr;
    BWindow* found = nullptr;
    int32 seen = 0;
    LooperList::Default().FindLooper([&](BLooper* looper) {
        BWindow* window = cast(looper);
        if (window && seen++ == index)
            found = window;
        return found != nullptr;
    });
    return found;
}

void BApplication::SetCursor(const void* cursor)
{
    if (CursorHook hook = sCursorHook)
        hook(cursor);
}

// --- Information.

status_t BApplication::GetAppInfo(app_info* info) const
{
    if (!info)
        return B_BAD_VALUE;
    *info = app_info();
    info->thread = Thread() >= 0 ? Thread() : CurrentThreadId();
    info->team = getpid();
    info->flags = fFlags;
    info->ref = entry_ref(ExecutablePath());
    const size_t length = std::min(fSignature.size(), sizeof(info->signature) - 1);
    std::memcpy(info->signature, fSignature.data(), length);
    return B_OK;
}
