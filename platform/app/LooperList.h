#pragma once

#include "platform/app/LooperLock.h"
#include "platform/kernel/Types.h"

#include <functional>
#include <memory>
#include <mutex>
#include <vector>

class BLooper;

// Every looper of the process, in the order they were made. A looper enters it when it is
// constructed and leaves it first thing when it is destroyed, so whoever acts on a looper
// through the list (messengers, locks by pointer) never reaches a deleted one. Each entry
// also has a serial of its own: a new looper may be built at the address of a deleted one,
// and whoever kept the old one's serial must not reach the newcomer.
class LooperList
{
public:
    static LooperList& Default();

    void Add(BLooper* looper, std::shared_ptr<LooperLock> lock);
    void Remove(BLooper* looper);

    // The serial of a live looper, never 0; 0 for a looper that does not exist.
    uint64 SerialOf(const BLooper* looper) const;

    // The lock of a live looper; null for a looper that does not exist (any more).
    std::shared_ptr<LooperLock> LockOf(const BLooper* looper) const;
    // As above, for the looper that had this serial.
    std::shared_ptr<LooperLock> LockOf(const BLooper* looper, uint64 serial) const;
    bool IsAlive(const BLooper* looper, uint64 serial) const;
    // Runs the action on the looper while it cannot be deleted; false when it is gone.
    bool WithLooper(const BLooper* looper, uint64 serial,
                    const std::function<void(BLooper*)>& action) const;
    std::vector<BLooper*> Loopers() const;
    // The first live looper the test accepts, tested while none can be deleted.
    BLooper* FindLooper(const std::function<bool(BLooper*)>& test) const;

private:
    struct Entry
    {
        BLooper* looper;
        uint64 serial;
        std::shared_ptr<LooperLock> lock;
    };

    // Called with fMutex held.
    const Entry* Find(const BLooper* looper) const;

    mutable std::mutex fMutex;
    std::vector<Entry> fEntries;
    uint64 fLastSerial = 0;
};
