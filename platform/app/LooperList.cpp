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
    fEntries.push_back({looper, std::move(lock)});
}

void LooperList::Remove(BLooper* looper)
{
    std::lock_guard guard(fMutex);
    std::erase_if(fEntries, [looper](const Entry& entry) { return entry.looper == looper; });
}

std::shared_ptr<LooperLock> LooperList::LockOf(const BLooper* looper) const
{
    std::lock_guard guard(fMutex);
    for (const Entry& entry : fEntries) {
        if (entry.looper == looper)
            return entry.lock;
    }
    return nullptr;
}

bool LooperList::IsAlive(const BLooper* looper) const
{
    return LockOf(looper) != nullptr;
}

bool LooperList::WithLooper(const BLooper* looper,
                            const std::function<void(BLooper*)>& action) const
{
    std::lock_guard guard(fMutex);
    for (const Entry& entry : fEntries) {
        if (entry.looper == looper) {
            action(entry.looper);
            return true;
        }
    }
    return false;
}

std::vector<BLooper*> LooperList::Loopers() const
{
    std::lock_guard guard(fMutex);
    std::vector<BLooper*> loopers;
    loopers.reserve(fEntries.size());
    for (const Entry& entry : fEntries)
        loopers.push_back(entry.looper);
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
