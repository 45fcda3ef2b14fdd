#pragma once

#include "platform/app/LooperLock.h"

#include <functional>
#include <memory>
#include <mutex>
#include <vector>

class BLooper;

// Every looper of the process, in the order they were made. A looper enters it when it is
// constructed and leaves it first thing when it is destroyed, so whoever acts on a looper
// through the list (messengers, locks by pointer) never reaches a deleted one.
class LooperList
{
public:
    static LooperList& Default();

    void Add(BLooper* looper, std::shared_ptr<LooperLock> lock);
    void Remove(BLooper* looper);

    // The lock of a live looper; null for a looper that does not exist (any more).
    std::shared_ptr<LooperLock> LockOf(const BLooper* looper) const;
    bool IsAlive(const BLooper* looper) const;
    // Runs the action on the looper while it cannot be deleted; false when it is gone.
    bool WithLooper(const BLooper* looper, const std::function<void(BLooper*)>& action) const;
    std::vector<BLooper*> Loopers() const;
    // The first live looper the test accepts, tested while none can be deleted.
    BLooper* FindLooper(const std::function<bool(BLooper*)>& test) const;

private:
    struct Entry
    {
        BLooper* looper;
        std::shared_ptr<LooperLock> lock;
    };

    mutable std::mutex fMutex;
    std::vector<Entry> fEntries;
};
