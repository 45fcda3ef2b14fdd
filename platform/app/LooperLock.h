#pragma once

#include "platform/kernel/Types.h"

#include <atomic>
#include <condition_variable>
#include <mutex>

// The recursive lock of a looper. It outlives its looper for as long as a thread is waiting
// on it, so that a thread which waited while the looper was deleted wakes up to a failure
// instead of touching freed memory.
class LooperLock
{
public:
    // B_OK, B_TIMED_OUT, or B_BAD_VALUE when the looper went away meanwhile. The thread that
    // holds the lock may lock again, even while its looper is being deleted.
    status_t Acquire(bigtime_t timeout);
    // Gives up one level; false when the calling thread does not hold the lock.
    bool Release();
    // Gives up every level the calling thread holds and returns how many there were.
    int32 ReleaseAll();

    // From now on nobody but the present holder can take the lock; waiters give up.
    void MarkDead();
    bool IsDead() const { return fDead; }

    bool IsHeldByCaller() const;
    int32 Count() const { return fCount; }
    thread_id Owner() const { return fOwner; }

private:
    // A plain mutex and a condition rather than a timed mutex: waits with a timeout must
    // stay visible to the thread sanitizer, which does not follow timed mutex waits.
    std::mutex fMutex;
    std::condition_variable fReleased;
    std::atomic<thread_id> fOwner{-1};
    std::atomic<int32> fCount{0};
    std::atomic<bool> fDead{false};
};

// The kernel's id of the calling thread.
thread_id CurrentThreadId();
