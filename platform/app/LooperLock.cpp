/*
 * Builds a recursive lock from a mutex, a condition and an owner id with a count. fMutex is held
 * only for the bookkeeping, while fOwner says who has the looper, with -1 for nobody. Once
 * MarkDead is called, waiters and newcomers fail.
 */
#include "platform/app/LooperLock.h"

#include "platform/kernel/Errors.h"
#include "platform/kernel/Time.h"

#include <unistd.h>

#include <chrono>

thread_id CurrentThreadId()
{
    thread_local const thread_id id = thread_id(gettid());
    return id;
}

status_t LooperLock::Acquire(bigtime_t timeout)
{
    const thread_id me = CurrentThreadId();
    std::unique_lock guard(fMutex);
    if (fOwner == me) {
        ++fCount;
        return B_OK;
    }
    auto available = [this] { return fDead || fOwner == -1; };
    // A timeout of 0 or less tests once and does not sleep.
    if (timeout == B_INFINITE_TIMEOUT)
        fReleased.wait(guard, available);
    else if (!fReleased.wait_for(guard, std::chrono::microseconds(timeout < 0 ? 0 : timeout),
                                 available))
        return B_TIMED_OUT;
    if (fDead)
        return B_BAD_VALUE;
    fOwner = me;
    fCount = 1;
    return B_OK;
}

// Waiters are woken under the mutex throughout: the moment the lock is free another thread
// may delete the looper, and with it possibly the last reference to this object.
bool LooperLock::Release()
{
    std::lock_guard guard(fMutex);
    if (fOwner != CurrentThreadId())
        return false;
    // After two Acquires the first Release takes the count from 2 to 1, and the thread stays the
    // owner.
    if (--fCount > 0)
        return true;
    fOwner = -1;
    fReleased.notify_one();
    return true;
}

int32 LooperLock::ReleaseAll()
{
    std::lock_guard guard(fMutex);
    if (fOwner != CurrentThreadId())
        return 0;
    const int32 held = fCount;
    fCount = 0;
    fOwner = -1;
    fReleased.notify_one();
    return held;
}

void LooperLock::MarkDead()
{
    std::lock_guard guard(fMutex);
    fDead = true;
    fReleased.notify_all();
}

bool LooperLock::IsHeldByCaller() const
{
    // Needs no mutex: only the calling thread stores or clears its own id in fOwner.
    return fOwner == CurrentThreadId();
}
