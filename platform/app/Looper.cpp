/*
 * Runs a message queue on one thread. Posting copies a message into a queue guarded by
 * fQueueMutex; the loop takes one out, takes the looper lock, picks the handler, dispatches and
 * releases the lock. Quitting sets fQuitting and closes the queue, and the result of RunLoop
 * decides who deletes a looper with its own thread: that thread, or the one that called Quit. Lock
 * and Quit look the looper up in LooperList first, so that one already gone gives a failure.
 */
#include "platform/app/Looper.h"

#include "platform/app/AppDefs.h"
#include "platform/app/LooperList.h"
#include "platform/app/Message.h"
#include "platform/kernel/Errors.h"

#include <algorithm>
#include <cassert>
#include <future>

// Sections: lifecycle, posting, the loop, locking, handlers.

// --- Lifecycle.

BLooper::BLooper(const char* name) : BHandler(name)
{
    // Held by the constructing thread until Run releases it, so handlers can be added before the
    // first message is dispatched.
    fLock->Acquire(B_INFINITE_TIMEOUT);
    fLooper = this;
    fHandlers.push_back(this);
    // Comes last because other threads can find the looper from here on.
    LooperList::Default().Add(this, fLock);
}

BLooper::~BLooper()
{
    // Another thread may be dispatching to this looper right now, and its subclass part is
    // gone already: nothing done here could make that safe.
    assert((!fThread.joinable() || fThread.get_id() == std::this_thread::get_id()) &&
           "a running looper was deleted: end it with Quit, which deletes it");
    // Leaving the list stops new lookups; marking the lock dead then fails the threads that
    // already wait for it.
    LooperList::Default().Remove(this);
    fLock->MarkDead();
    StopLoop();
    if (fThread.joinable())
        fThread.detach(); // deleted by its own thread, which ends right after
    for (BHandler* handler : fHandlers) {
        if (handler != this)
            handler->fLooper = nullptr;
    }
    fLooper = nullptr;
    {
        std::lock_guard guard(fQueueMutex);
        fQueue.clear();
    }
    // Does nothing when another thread quit the looper, since Quit has then given the lock up
    // already.
    fLock->ReleaseAll();
}

thread_id BLooper::Run()
{
    assert(fLock->IsHeldByCaller() && "Run the looper from the thread that constructed it");
    if (fThread.joinable() || fThreadId != -1)
        return B_BAD_VALUE;
    std::promise<thread_id> started;
    std::future<thread_id> id = started.get_future();
    fThread = std::thread([this, &started] {
        fThreadId = CurrentThreadId();
        started.set_value(fThreadId);
        ThreadMain();
    });
    // Waiting for the id makes Thread() valid once Run returns. The new thread may already take a
    // message, but cannot dispatch it before the lock is released below. After that the looper may
    // quit and be deleted, so the id is returned from a local.
    const thread_id thread = id.get();
    fLock->Release();
    return thread;
}

void BLooper::ThreadMain()
{
    if (RunLoop())
        delete this;
}

void BLooper::Quit()
{
    // Through the list rather than the members: another thread may be deleting the looper.
    std::shared_ptr<LooperLock> lock = LooperList::Default().LockOf(this);
    if (!lock || lock->Acquire(B_INFINITE_TIMEOUT) != B_OK)
        return;
    // RunLoop holds a level of its own, so the Release below only undoes the Acquire above. The
    // loop sees fQuitting after the dispatch, returns true and ThreadMain deletes the looper.
    if (fThreadId == CurrentThreadId()) {
        StopLoop();
        lock->Release();
        return;
    }
    if (!fThread.joinable()) {
        delete this;
        return;
    }
    // The order matters: the loop is told to stop, then its next Acquire must fail so that RunLoop
    // returns false and leaves the deletion to this thread. The loop is done with the members only
    // after the join.
    StopLoop();
    lock->MarkDead();
    lock->ReleaseAll();
    fThread.join();
    delete this;
}

bool BLooper::QuitRequested()
{
    return true;
}

void BLooper::StopLoop()
{
    // The loop tests fQuitting with the mutex held. Notifying under the same mutex means it either
    // sees the flag before it sleeps or is asleep already and gets woken.
    fQuitting = true;
    std::lock_guard guard(fQueueMutex);
    fQueueClosed = true;
    fQueueChanged.notify_all();
}

// --- Posting.

status_t BLooper::PostMessage(uint32 what)
{
    BMessage message(what);
    return PostMessage(&message, nullptr);
}

status_t BLooper::PostMessage(const BMessage* message)
{
    return PostMessage(message, nullptr);
}

status_t BLooper::PostMessage(uint32 what, BHandler* handler)
{
    BMessage message(what);
    return PostMessage(&message, handler);
}

status_t BLooper::PostMessage(const BMessage* message, BHandler* handler)
{
    if (!message)
        return B_BAD_VALUE;
    // This also refuses a handler that belongs to no looper.
    if (handler && handler->Looper() != this)
        return B_BAD_VALUE;
    return Enqueue(std::make_unique<BMessage>(*message), handler);
}

status_t BLooper::PostMessageFirst(const BMessage* message)
{
    if (!message)
        return B_BAD_VALUE;
    return Enqueue(std::make_unique<BMessage>(*message), nullptr, QueueEnd::Front);
}

status_t BLooper::Enqueue(std::unique_ptr<BMessage> message, BHandler* handler, QueueEnd end)
{
    // Notified under the mutex: once the message is queued the looper may handle it, quit
    // and be deleted, and the condition must not be touched after that.
    std::lock_guard guard(fQueueMutex);
    if (fQueueClosed)
        return B_NO_INIT;
    auto posted = std::make_unique<Posted>(Posted{std::move(message), handler});
    if (end == QueueEnd::Front)
        fQueue.push_front(std::move(posted));
    else
        fQueue.push_back(std::move(posted));
    fQueueChanged.notify_one();
    return B_OK;
}

// --- The loop.

std::unique_ptr<BLooper::Posted> BLooper::WaitForNext()
{
    std::unique_lock guard(fQueueMutex);
    fQueueChanged.wait(guard, [this] { return fQuitting || !fQueue.empty(); });
    // Quitting wins over queued messages, which stay in the queue until the destructor drops them.
    if (fQuitting)
        return nullptr;
    std::unique_ptr<Posted> next = std::move(fQueue.front());
    fQueue.pop_front();
    // Set under the same mutex as the pop, so IsIdle cannot see an empty queue while the message
    // just taken is still to be handled.
    fDispatching = true;
    return next;
}

bool BLooper::QueueIsEmpty() const
{
    std::lock_guard guard(fQueueMutex);
    return fQueue.empty();
}

bool BLooper::IsIdle() const
{
    std::lock_guard guard(fQueueMutex);
    return fQueue.empty() && !fDispatching;
}

bool BLooper::RunLoop()
{
    // The lock object outlives this looper, so it is still safe to wait on when another
    // thread quits and deletes the looper meanwhile.
    const std::shared_ptr<LooperLock> lock = fLock;
    for (;;) {
        std::unique_ptr<Posted> next = WaitForNext();
        if (lock->Acquire(B_INFINITE_TIMEOUT) != B_OK)
            return false;
        // Must come before next is used, which is null when WaitForNext saw the quit. A message
        // taken just before the stop is dropped.
        if (fQuitting)
            return true;
        Dispatch(*next);
        if (fQuitting)
            return true;
        if (QueueIsEmpty()) {
            QueueIdle();
            if (fQuitting)
                return true;
        }
        // Cleared only after QueueIdle, so IsIdle stays false during the idle work too.
        fDispatching = false;
        lock->Release();
    }
}

void BLooper::Dispatch(Posted& posted)
{
    BHandler* handler = posted.handler;
    if (!handler)
        handler = fPreferredHandler ? fPreferredHandler : this;
    // A handler that left the looper after the message was posted gets nothing.
    if (std::find(fHandlers.begin(), fHandlers.end(), handler) == fHandlers.end())
        return;
    // Kept in a member so that DetachCurrentMessage can take it over; the reset below then finds
    // nothing to delete.
    fOwnedCurrent = std::move(posted.message);
    fCurrentMessage = fOwnedCurrent.get();
    DispatchMessage(fCurrentMessage, handler);
    fCurrentMessage = nullptr;
    fOwnedCurrent.reset();
}

void BLooper::DispatchMessage(BMessage* message, BHandler* handler)
{
    if (!message || !handler)
        return;
    // Aimed at any other handler, a quit request is delivered like an ordinary message.
    if (message->what == B_QUIT_REQUESTED && handler == this) {
        if (QuitRequested())
            Quit();
        return;
    }
    handler->MessageReceived(message);
}

void BLooper::MessageReceived(BMessage* message)
{
    BHandler::MessageReceived(message);
}

void BLooper::QueueIdle() {}

BMessage* BLooper::DetachCurrentMessage()
{
    fCurrentMessage = nullptr;
    return fOwnedCurrent.release();
}

BLooper* BLooper::LooperForThread(thread_id thread)
{
    return LooperList::Default().FindLooper(
        [thread](BLooper* looper) { return looper->Thread() == thread; });
}

// --- Locking.

bool BLooper::Lock()
{
    return LockWithTimeout(B_INFINITE_TIMEOUT) == B_OK;
}

status_t BLooper::LockWithTimeout(bigtime_t timeout)
{
    // Looked up by address, so a looper deleted meanwhile is noticed without touching it.
    std::shared_ptr<LooperLock> lock = LooperList::Default().LockOf(this);
    if (!lock)
        return B_BAD_VALUE;
    return lock->Acquire(timeout);
}

void BLooper::Unlock()
{
    const bool released = fLock->Release();
    assert(released && "unlock only a looper the calling thread has locked");
    (void)released;
}

bool BLooper::IsLocked() const
{
    return fLock->IsHeldByCaller();
}

int32 BLooper::CountLocks() const
{
    return fLock->Count();
}

thread_id BLooper::LockingThread() const
{
    return fLock->Owner();
}

// --- Handlers.

void BLooper::AddHandler(BHandler* handler)
{
    assert(IsLocked() && "lock the looper before adding a handler");
    // A handler already in a looper, this one included, is left alone, so fHandlers holds no
    // duplicates.
    if (!handler || handler->Looper())
        return;
    handler->fLooper = this;
    if (!handler->NextHandler())
        handler->SetNextHandler(this);
    fHandlers.push_back(handler);
}

bool BLooper::RemoveHandler(BHandler* handler)
{
    // The looper cannot be removed from itself, so it stays at index 0, where the constructor put
    // it.
    if (!handler || handler == this || handler->Looper() != this)
        return false;
    std::erase(fHandlers, handler);
    handler->fLooper = nullptr;
    if (handler->NextHandler() == this)
        handler->SetNextHandler(nullptr);
    if (fPreferredHandler == handler)
        fPreferredHandler = nullptr;
    return true;
}

BHandler* BLooper::HandlerAt(int32 index) const
{
    if (index < 0 || size_t(index) >= fHandlers.size())
        return nullptr;
    return fHandlers[size_t(index)];
}
