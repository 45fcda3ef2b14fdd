#pragma once

#include "platform/app/Handler.h"
#include "platform/app/LooperLock.h"
#include "platform/kernel/Time.h"

#include <atomic>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

class BMessage;

// A thread with a message queue and a recursive lock. Messages posted from any thread are
// dispatched one at a time in the looper's thread, with the looper locked.
//
// Lifecycle. The constructor leaves the looper locked by the constructing thread; Run
// starts the thread and gives that lock up. A looper deletes itself when it quits (see
// Quit), so it is made with new and never deleted by its owner once it runs.
//
// Locking. The lock is recursive: the thread that holds it may lock again and must unlock
// as often. A thread waiting in Lock while another thread quits the looper gets false.
// To lock a looper that may be gone already, lock through a BMessenger.
class BLooper : public BHandler
{
public:
    explicit BLooper(const char* name = nullptr);
    // Deletes the messages still queued. A looper that runs is deleted only through Quit;
    // deleting it any other way is a fault, which asserts.
    ~BLooper() override;

    // Starts the looper's thread and releases the lock the constructor took. Call once,
    // from the thread that constructed the looper. Returns the thread's id.
    virtual thread_id Run();

    // Ends the looper and deletes it. Messages still queued are not dispatched.
    // - From the looper's own thread (a handler, QuitRequested), the current message is
    //   finished, the loop stops and the thread deletes the looper and ends.
    // - From another thread, Quit locks the looper, stops the loop, waits for the thread
    //   to end and deletes the looper before it returns. Do not hold a lock the looper's
    //   thread may be waiting for.
    // - A looper that never ran is deleted at once.
    // Overrides (a window hiding itself first) end by calling BLooper::Quit; only a looper
    // whose owner deletes it, like BApplication, stops its loop with StopLoop instead.
    virtual void Quit();

    // Asked when B_QUIT_REQUESTED reaches the looper: true lets it quit. The default
    // says yes.
    virtual bool QuitRequested();

    // Delivers one message to its handler, in the looper's thread with the looper locked.
    // The default answers B_QUIT_REQUESTED aimed at the looper itself (QuitRequested, then
    // Quit when it says yes) and hands everything else to handler->MessageReceived.
    // Overrides (windows turning input into view calls) fall back on it.
    virtual void DispatchMessage(BMessage* message, BHandler* handler);

    void MessageReceived(BMessage* message) override;

    // Posting copies the message; the caller keeps its own. Without a handler the message
    // goes to the preferred handler, and to the looper itself when there is none.
    // B_BAD_VALUE for a handler of another looper, B_NO_INIT once the looper quits.
    status_t PostMessage(uint32 what);
    status_t PostMessage(const BMessage* message);
    status_t PostMessage(uint32 what, BHandler* handler);
    status_t PostMessage(const BMessage* message, BHandler* handler);

    bool Lock();
    void Unlock();
    // B_OK, B_TIMED_OUT, or B_BAD_VALUE when the looper was deleted meanwhile.
    status_t LockWithTimeout(bigtime_t timeout);
    // Whether the calling thread holds the lock.
    bool IsLocked() const;
    // How often the holder has locked; 0 when nobody holds the lock.
    int32 CountLocks() const;
    thread_id LockingThread() const;

    // The looper's thread; -1 before Run.
    thread_id Thread() const { return fThreadId; }

    // The message being dispatched now, owned by the looper until the dispatch ends.
    BMessage* CurrentMessage() const { return fCurrentMessage; }
    // Takes the current message over; the caller deletes it.
    BMessage* DetachCurrentMessage();

    // Handlers that can be targets of this looper's messages. The looper must be locked.
    void AddHandler(BHandler* handler);
    bool RemoveHandler(BHandler* handler);
    int32 CountHandlers() const { return int32(fHandlers.size()); }
    BHandler* HandlerAt(int32 index) const;
    BHandler* PreferredHandler() const { return fPreferredHandler; }
    void SetPreferredHandler(BHandler* handler) { fPreferredHandler = handler; }

    // No message is waiting and none is being dispatched: what a test waits for before
    // it looks at the result of its input.
    bool IsIdle() const;

    // The looper running in the calling thread; null in a thread of no looper.
    static BLooper* LooperForThread(thread_id thread);

protected:
    // Called in the looper's thread, with the looper locked, each time the queue has run
    // empty after a dispatch: the place for work that is best done once a burst of
    // messages has been handled (a window redraws there). The default does nothing.
    virtual void QueueIdle();

    // Runs the loop in the calling thread until the looper quits. Returns true when it
    // ends holding the lock (the looper quit from its own thread), false when another
    // thread is quitting it. BApplication::Run uses it; a plain looper runs it in its own
    // thread from Run.
    bool RunLoop();
    // Stops the loop without deleting anything: for a looper whose owner deletes it.
    void StopLoop();
    void SetLoopThread(thread_id thread) { fThreadId = thread; }
    // Queues a copy ahead of everything already waiting: for the messages that must open
    // a run whatever was posted before it.
    status_t PostMessageFirst(const BMessage* message);

private:
    friend class BMessenger;

    struct Posted
    {
        std::unique_ptr<BMessage> message;
        BHandler* handler;
    };

    enum class QueueEnd { Back, Front };
    status_t Enqueue(std::unique_ptr<BMessage> message, BHandler* handler,
                     QueueEnd end = QueueEnd::Back);
    std::unique_ptr<Posted> WaitForNext();
    void Dispatch(Posted& posted);
    bool QueueIsEmpty() const;
    void ThreadMain();

    std::shared_ptr<LooperLock> fLock = std::make_shared<LooperLock>();

    mutable std::mutex fQueueMutex;
    std::condition_variable fQueueChanged;
    std::deque<std::unique_ptr<Posted>> fQueue;
    bool fQueueClosed = false;
    std::atomic<bool> fDispatching{false};

    std::atomic<bool> fQuitting{false};
    std::thread fThread;
    std::atomic<thread_id> fThreadId{-1};

    BMessage* fCurrentMessage = nullptr;
    std::unique_ptr<BMessage> fOwnedCurrent;
    std::vector<BHandler*> fHandlers;
    BHandler* fPreferredHandler = nullptr;
};
