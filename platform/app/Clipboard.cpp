/*
 * Shares clipboard contents between the objects of one name in the process. The registry hands
 * them one Shared; the first Lock copies its data into the object's own fData, Clear and Data work
 * on that copy, and Commit writes it back. For the system clipboard a bridge, when set, is asked
 * for contents before the copy in and given them on Commit, both with the lock held.
 */
#include "platform/app/Clipboard.h"

#include "platform/app/LooperLock.h"
#include "platform/kernel/Errors.h"
#include "platform/kernel/Time.h"

#include <atomic>
#include <map>
#include <mutex>

BClipboard* be_clipboard = nullptr;

struct BClipboard::Shared
{
    LooperLock lock;
    // Guarded by the lock above.
    BMessage data;
    uint32 commits = 0;
};

namespace {

constexpr const char* kSystemName = "system";

std::atomic<ClipboardBridge*> sSystemBridge{nullptr};

// The shared state of every clipboard name used so far. Kept for the whole process, so
// contents survive while no object of that name exists.
class ClipboardRegistry
{
public:
    // Slots hold void because Shared is private to BClipboard; the cast back is valid as long as
    // callers keep to one type.
    template <typename Shared>
    std::shared_ptr<Shared> Get(const std::string& name, std::shared_ptr<Shared> (*make)())
    {
        std::lock_guard guard(fMutex);
        std::shared_ptr<void>& slot = fShared[name];
        if (!slot)
            slot = make();
        return std::static_pointer_cast<Shared>(slot);
    }

private:
    std::mutex fMutex;
    std::map<std::string, std::shared_ptr<void>> fShared;
};

ClipboardRegistry& Registry()
{
    static ClipboardRegistry* registry = new ClipboardRegistry;
    return *registry;
}

} // namespace

// fIsSystem is computed from fName, so fName must stay declared before it.
BClipboard::BClipboard(const char* name, bool)
    : fName(name && *name ? name : kSystemName), fIsSystem(fName == kSystemName)
{
    fShared = Registry().Get<Shared>(fName, [] { return std::make_shared<Shared>(); });
}

BClipboard::~BClipboard()
{
    while (IsLocked())
        Unlock();
}

bool BClipboard::Lock()
{
    if (fShared->lock.Acquire(B_INFINITE_TIMEOUT) != B_OK)
        return false;
    // A nested Lock skips this, which keeps uncommitted changes made at the outer level.
    if (++fLocks == 1)
        TakeIn();
    return true;
}

void BClipboard::Unlock()
{
    if (!IsLocked())
        return;
    // Lowered before the release, since the shared lock guards fLocks.
    --fLocks;
    fShared->lock.Release();
}

bool BClipboard::IsLocked() const
{
    // The thread may hold the lock through another object of the same name, so this object's own
    // levels must count too.
    return fShared->lock.IsHeldByCaller() && fLocks > 0;
}

void BClipboard::TakeIn()
{
    if (fIsSystem) {
        if (ClipboardBridge* bridge = sSystemBridge)
            bridge->Fetch(&fShared->data);
    }
    fData = fShared->data;
}

status_t BClipboard::Clear()
{
    if (!IsLocked())
        return B_NOT_ALLOWED;
    fData.MakeEmpty();
    fData.what = 0;
    return B_OK;
}

status_t BClipboard::Commit()
{
    if (!IsLocked())
        return B_NOT_ALLOWED;
    fShared->data = fData;
    ++fShared->commits;
    if (fIsSystem) {
        if (ClipboardBridge* bridge = sSystemBridge)
            bridge->Publish(fData);
    }
    return B_OK;
}

status_t BClipboard::Revert()
{
    if (!IsLocked())
        return B_NOT_ALLOWED;
    TakeIn();
    return B_OK;
}

BMessage* BClipboard::Data() const
{
    return IsLocked() ? &fData : nullptr;
}

uint32 BClipboard::SystemCount() const
{
    std::shared_ptr<Shared> shared = fShared;
    // The caller needs no lock, but waits here while another thread holds it.
    if (shared->lock.Acquire(B_INFINITE_TIMEOUT) != B_OK)
        return 0;
    const uint32 commits = shared->commits;
    shared->lock.Release();
    return commits;
}

void BClipboard::SetSystemBridge(ClipboardBridge* bridge)
{
    sSystemBridge = bridge;
}
