/*
 * Keeps one entry per live looper, found by its address. Each access takes fMutex, and the entries
 * themselves stay inside: callers get a serial, a shared lock or a plain pointer. The mutex is not
 * recursive, so the callbacks given to WithLooper and FindLooper must not use the list again,
 * which BLooper::Lock and Quit do.
 */
#include "platform/app/LooperList.h"

#include <algorithm>

LooperList& LooperList::Default()
{
    // Never destroyed: a looper that quits from its own thread may still be leaving the
    // list while the process runs its exit handlers.
    static LooperList* list = new LooperList;
    return *list;
}

void LooperList::Add(BLooper* looper, std::shared_ptr<LooperLock> lock)
{
    std::lock_guard guard(fMutex);
    // The serial is raised before use, so the first looper gets 1 and 0 stays free for "not
    // found".
    fEntries.push_back({looper, ++fLastSerial, std::move(lock)});
}

void LooperList::Remove(BLooper* looper)
{
    // Waits for a WithLooper action in progress, which keeps the looper from being destroyed under
    // it.
    std::lock_guard guard(fMutex);
    std::erase_if(fEntries, [looper](const Entry& entry) { return entry.looper == looper; });
}

const LooperList::Entry* LooperList::Find(const BLooper* looper) const
{
    auto found = std::find_if(fEntries.begin(), fEntries.end(),
                              [looper](const Entry& entry) { return entry.looper == looper; });
    // Points into the vector, so it is good only while fMutex is held: Add may move the entries.
    return found == fEntries.end() ? nullptr : &*found;
}

uint64 LooperList::SerialOf(const BLooper* looper) const
{
    std::lock_guard guard(fMutex);
    const Entry* entry = Find(looper);
    return entry ? entry->serial : 0;
}

std::shared_ptr<LooperLock> LooperList::LockOf(const BLooper* looper) const
{
    std::lock_guard guard(fMutex);
    const Entry* entry = Find(looper);
    return entry ? entry->lock : nullptr;
}

std::shared_ptr<LooperLock> LooperList::LockOf(const BLooper* looper, uint64 serial) const
{
    std::lock_guard guard(fMutex);
    const Entry* entry = Find(looper);
    // If the looper with serial 3 is deleted and a new one at its address gets 7, asking for 3
    // gives null.
    return entry && entry->serial == serial ? entry->lock : nullptr;
}

bool LooperList::IsAlive(const BLooper* looper, uint64 serial) const
{
    return LockOf(looper, serial) != nullptr;
}

bool LooperList::WithLooper(const BLooper* looper, uint64 serial,
                            const std::function<void(BLooper*)>& action) const
{
    std::lock_guard guard(fMutex);
    const Entry* entry = Find(looper);
    if (!entry || entry->serial != serial)
        return false;
    action(entry->looper);
    return true;
}

std::vector<BLooper*> LooperList::Loopers() const
{
    std::lock_guard guard(fMutex);
    std::vector<BLooper*> loopers;
    loopers.reserve(fEntries.size());
    for (const Entry& entry : fEntries)
        loopers.push_back(entry.looper);
    // A snapshot: once the mutex is released, nothing keeps these loopers from being deleted.
    return loopers;
}

BLooper* LooperList::FindLooper(const std::function<bool(BLooper*)>& test) const
{
    std::lock_guard guard(fMutex);
    for (const Entry& entry : fEntries) {
        if (test(entry.looper))
            return entry.looper;
    }
    return nullptr;
}
