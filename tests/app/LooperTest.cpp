/*
 * Drives BLooper from its own thread and from others: posting, recursive locking, the ways to
 * quit, handlers, and messengers to loopers that are gone. A looper is typically made with new and
 * started by Run, which gives up the lock its constructor took; Quit ends and deletes it. After a
 * Quit the tests therefore touch only promises, futures and gates of their own. Where the order of
 * threads matters, a test holds the looper's lock or blocks its handler, so that messages stay
 * queued until it lets go.
 */
#include "platform/app/Looper.h"
#include "platform/app/AppDefs.h"
#include "platform/app/Autolock.h"
#include "platform/app/Message.h"
#include "platform/app/Messenger.h"
#include "platform/kernel/Time.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <fstream>
#include <future>
#include <iterator>
#include <map>
#include <string>
#include <mutex>
#include <new>
#include <thread>
#include <vector>

namespace {

// RecordingLooper counts kWork, stays inside its handler on kBlock until released, and quits from
// its own thread on kQuitNow.
constexpr uint32 kWork = FourCC("WORK");
constexpr uint32 kBlock = FourCC("BLCK");
constexpr uint32 kQuitNow = FourCC("QNOW");

// A one-shot gate between threads.
class Gate
{
public:
    // The gate never closes again, so Open and Wait may come in either order: a Wait after Open
    // returns at once.
    void Open()
    {
        std::lock_guard guard(fMutex);
        fOpen = true;
        fChanged.notify_all();
    }
    void Wait()
    {
        std::unique_lock guard(fMutex);
        // The predicate covers both a gate opened before the wait and a wakeup without cause.
        fChanged.wait(guard, [this] { return fOpen; });
    }

private:
    std::mutex fMutex;
    std::condition_variable fChanged;
    bool fOpen = false;
};

// Waits until a thread sleeps in the kernel. Asked right after the thread said it is about to
// take a lock that another thread holds, that is where it sleeps: waiting for the lock. False
// when it does not happen within a minute.
bool WaitUntilBlocked(thread_id thread)
{
    const std::string path = "/proc/self/task/" + std::to_string(thread) + "/stat";
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (std::chrono::steady_clock::now() < deadline) {
        // The file is opened anew in each round, because the kernel produces its contents when it
        // is read.
        std::ifstream stat(path);
        const std::string text{std::istreambuf_iterator<char>(stat), {}};
        // The state follows the command name, which is in parentheses and may hold any byte.
        const size_t end = text.rfind(')');
        // In "12 (a) b) S 1" the last ')' ends the name, and the state stands two characters on,
        // after a space. 'S' is an interruptible sleep. A file that cannot be read gives an empty
        // text, finds no ')' and is tried again until the deadline.
        if (end != std::string::npos && end + 2 < text.size() && text[end + 2] == 'S')
            return true;
        std::this_thread::yield();
    }
    return false;
}

// Records what it dispatches and tells the test when it is gone.
class RecordingLooper : public BLooper
{
public:
    explicit RecordingLooper(std::promise<void>* deleted = nullptr)
        : BLooper("recorder"), fDeleted(deleted)
    {
    }
    ~RecordingLooper() override
    {
        // Set from the destructor, so a ready future tells that the looper is being deleted. The
        // promise belongs to the test and has to outlive the looper; tests that do not watch for
        // the end pass none.
        if (fDeleted)
            fDeleted->set_value();
    }

    void MessageReceived(BMessage* message) override
    {
        EXPECT_TRUE(IsLocked()) << "messages are dispatched with the looper locked";
        EXPECT_EQ(Thread(), CurrentThreadId());
        switch (message->what) {
        case kWork: {
            int32 sender = -1;
            int32 sequence = -1;
            message->FindInt32("sender", &sender);
            message->FindInt32("seq", &sequence);
            // A mutex apart from the looper's lock, so that Dispatched can read the total without
            // relying on that lock.
            std::lock_guard guard(received.mutex);
            received.bySender[sender].push_back(sequence);
            // True once, as the total passes the expected number; a second set_value on the
            // promise would throw. The total is never negative, so with the default of -1 the
            // promise stays unset.
            if (++received.total == expected)
                allReceived.set_value();
            break;
        }
        case kBlock:
            // Tells the test that the handler is running. The looper stays locked during the wait
            // that follows, which keeps any other thread's Lock or Quit waiting.
            entered.Open();
            release.Wait();
            break;
        case kQuitNow:
            // The posts come from the handler itself, so they are certainly still queued when Quit
            // is called.
            for (int i = 0; i < 100; ++i)
                PostMessage(kWork);
            Quit();
            break;
        default:
            BLooper::MessageReceived(message);
        }
    }

    bool QuitRequested() override { return allowQuit; }

    void QueueIdle() override
    {
        // Counted before the gate opens, so whoever passes the gate sees this call in the count.
        ++idleCalls;
        idled.Open();
    }

    struct
    {
        std::mutex mutex;
        std::map<int32, std::vector<int32>> bySender;
        int32 total = 0;
    } received;
    // Set before Run, because the looper's thread reads it without the mutex being taken by the
    // test.
    int32 expected = -1;
    std::promise<void> allReceived;
    Gate entered;
    Gate release;
    Gate idled;
    std::atomic<bool> allowQuit{true};
    std::atomic<int32> idleCalls{0};

private:
    std::promise<void>* fDeleted;
};

int32 Dispatched(RecordingLooper* looper)
{
    std::lock_guard guard(looper->received.mutex);
    return looper->received.total;
}

TEST(LooperTest, MessagesFromSeveralThreadsAllArriveInEachSendersOrder)
{
    constexpr int kThreads = 8;
    constexpr int kEach = 500;
    std::promise<void> deleted;
    auto* looper = new RecordingLooper(&deleted);
    // 8 senders with 500 messages each make 4000, and the last of them to be handled sets the
    // promise.
    looper->expected = kThreads * kEach;
    std::future<void> done = looper->allReceived.get_future();
    looper->Run();

    std::vector<std::thread> senders;
    for (int t = 0; t < kThreads; ++t) {
        senders.emplace_back([looper, t] {
            for (int i = 0; i < kEach; ++i) {
                BMessage message(kWork);
                message.AddInt32("sender", t);
                message.AddInt32("seq", i);
                ASSERT_EQ(looper->PostMessage(&message), B_OK);
            }
        });
    }
    for (std::thread& sender : senders)
        sender.join();
    ASSERT_EQ(done.wait_for(std::chrono::seconds(60)), std::future_status::ready);

    // The promise is set inside the last handler. Taking the lock waits until that handler has
    // returned, after which the record can be read without its mutex.
    ASSERT_TRUE(looper->Lock());
    for (int t = 0; t < kThreads; ++t) {
        const std::vector<int32>& sequence = looper->received.bySender[t];
        ASSERT_EQ(sequence.size(), size_t(kEach));
        // Only the order within one sender is fixed; how the senders interleave is left open.
        for (int i = 0; i < kEach; ++i)
            ASSERT_EQ(sequence[size_t(i)], i) << "sender " << t;
    }
    looper->Quit();
    EXPECT_EQ(deleted.get_future().wait_for(std::chrono::seconds(0)), std::future_status::ready)
        << "Quit from another thread returns once the looper is deleted";
}

TEST(LooperTest, LockIsRecursiveAndExcludesOtherThreads)
{
    auto* looper = new BLooper("locks");
    EXPECT_TRUE(looper->IsLocked()) << "a new looper is locked by its constructor's thread";
    EXPECT_EQ(looper->CountLocks(), 1);
    looper->Run();
    EXPECT_FALSE(looper->IsLocked()) << "Run gives the constructor's lock up";
    EXPECT_EQ(looper->CountLocks(), 0);

    ASSERT_TRUE(looper->Lock());
    // A timeout of 0 succeeds because this thread already owns the lock. With the Autolock below
    // the count goes from 2 to 3, and back to 2 when its scope ends.
    ASSERT_EQ(looper->LockWithTimeout(0), B_OK);
    {
        BAutolock nested(looper);
        EXPECT_TRUE(nested.IsLocked());
        EXPECT_EQ(looper->CountLocks(), 3);
    }
    EXPECT_EQ(looper->CountLocks(), 2);
    EXPECT_EQ(looper->LockingThread(), CurrentThreadId());

    std::thread([looper] {
        EXPECT_FALSE(looper->IsLocked());
        const bigtime_t start = system_time();
        // Timeouts are in microseconds: this one must wait at least 20 ms before it gives up,
        // while the one with 0 is a mere attempt.
        EXPECT_EQ(looper->LockWithTimeout(20000), B_TIMED_OUT);
        EXPECT_GE(system_time() - start, 20000);
        EXPECT_EQ(looper->LockWithTimeout(0), B_TIMED_OUT);
    }).join();

    // Two locks are outstanding, so the first Unlock leaves the looper locked and the second frees
    // it for the thread below.
    looper->Unlock();
    EXPECT_TRUE(looper->IsLocked()) << "one Unlock per Lock";
    looper->Unlock();
    EXPECT_FALSE(looper->IsLocked());

    std::thread([looper] {
        // The lock is free by now, so the five seconds are only an upper limit.
        ASSERT_EQ(looper->LockWithTimeout(5000000), B_OK);
        EXPECT_TRUE(looper->IsLocked());
        looper->Unlock();
    }).join();

    ASSERT_TRUE(looper->Lock());
    looper->Quit();
}

TEST(LooperTest, QuitFromItsOwnThreadDropsPendingMessages)
{
    std::promise<void> deleted;
    // Taken before the looper starts. From the kQuitNow post on, the looper can be gone at any
    // moment, and the test looks at this future alone.
    std::future<void> gone = deleted.get_future();
    auto* looper = new RecordingLooper(&deleted);
    looper->Run();
    ASSERT_EQ(looper->PostMessage(kQuitNow), B_OK);
    // The handler posts a hundred messages and quits; none of them may run, and the
    // looper must free them (ASan reports a leak otherwise).
    ASSERT_EQ(gone.wait_for(std::chrono::seconds(30)), std::future_status::ready);
}

TEST(LooperTest, QuitFromAnotherThreadDropsPendingMessages)
{
    std::promise<void> deleted;
    std::future<void> gone = deleted.get_future();
    auto* looper = new RecordingLooper(&deleted);
    looper->Run();
    // With the lock held the looper cannot dispatch, so all hundred messages are still queued at
    // the Quit and a total of 0 is certain rather than a matter of timing.
    ASSERT_TRUE(looper->Lock());
    for (int i = 0; i < 100; ++i)
        ASSERT_EQ(looper->PostMessage(kWork), B_OK);
    EXPECT_EQ(Dispatched(looper), 0);
    looper->Quit();
    EXPECT_EQ(gone.wait_for(std::chrono::seconds(0)), std::future_status::ready);
}

TEST(LooperTest, QuitWhileTheLooperIsBusyWaitsForTheCurrentMessage)
{
    std::promise<void> deleted;
    std::future<void> gone = deleted.get_future();
    auto* looper = new RecordingLooper(&deleted);
    looper->Run();
    ASSERT_EQ(looper->PostMessage(kBlock), B_OK);
    // From here on the handler surely holds the lock; without this wait Quit could get in before
    // the kBlock message is handled.
    looper->entered.Wait();
    for (int i = 0; i < 50; ++i)
        looper->PostMessage(kWork);
    std::promise<thread_id> quitterId;
    Gate quitting;
    std::thread quitter([&] {
        // The id is handed over before the gate opens, and the gate opens just before Quit, so the
        // sleep looked for next is the one inside Quit.
        quitterId.set_value(CurrentThreadId());
        quitting.Open();
        looper->Quit();
    });
    quitting.Wait();
    // Quit waits for the lock that the handler holds.
    EXPECT_TRUE(WaitUntilBlocked(quitterId.get_future().get()));
    EXPECT_EQ(gone.wait_for(std::chrono::seconds(0)), std::future_status::timeout)
        << "Quit cannot finish while a message is being handled";
    // The handler returns and frees the lock, Quit gets it and deletes the looper, and the
    // quitter's join then shows that Quit has returned.
    looper->release.Open();
    quitter.join();
    EXPECT_EQ(gone.wait_for(std::chrono::seconds(0)), std::future_status::ready);
}

TEST(LooperTest, ThreadWaitingForTheLockOfAQuittingLooperGetsFalse)
{
    auto* looper = new BLooper("doomed");
    looper->Run();
    // Held until Quit, so the waiter has to go to sleep on the lock.
    ASSERT_TRUE(looper->Lock());
    std::promise<bool> result;
    std::promise<thread_id> waiterId;
    Gate locking;
    // Through a messenger, which may be used on a looper that is already gone.
    BMessenger messenger(looper);
    std::thread waiter([&] {
        waiterId.set_value(CurrentThreadId());
        locking.Open();
        result.set_value(messenger.LockTarget());
    });
    locking.Wait();
    EXPECT_TRUE(WaitUntilBlocked(waiterId.get_future().get()));
    // The looper goes away while another thread sleeps on its lock; that thread must wake and be
    // told that it did not get it.
    looper->Quit();
    waiter.join();
    EXPECT_FALSE(result.get_future().get());
}

TEST(LooperTest, QuitRequestedDecidesWhetherBQuitRequestedQuits)
{
    std::promise<void> deleted;
    std::future<void> gone = deleted.get_future();
    auto* looper = new RecordingLooper(&deleted);
    looper->expected = 1;
    std::future<void> worked = looper->allReceived.get_future();
    looper->allowQuit = false;
    looper->Run();

    ASSERT_EQ(looper->PostMessage(B_QUIT_REQUESTED), B_OK);
    // Queued behind the quit request, so by the time it is handled QuitRequested has already
    // answered no.
    ASSERT_EQ(looper->PostMessage(kWork), B_OK);
    ASSERT_EQ(worked.wait_for(std::chrono::seconds(30)), std::future_status::ready)
        << "a refused quit leaves the looper running";
    EXPECT_EQ(gone.wait_for(std::chrono::seconds(0)), std::future_status::timeout);

    looper->allowQuit = true;
    ASSERT_EQ(looper->PostMessage(B_QUIT_REQUESTED), B_OK);
    EXPECT_EQ(gone.wait_for(std::chrono::seconds(30)), std::future_status::ready);
}

#ifndef NDEBUG
TEST(LooperTest, DeletingARunningLooperAsserts)
{
    // In this style the child process runs the test program afresh, instead of forking a process
    // in which other threads may be running.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(
        {
            auto* looper = new BLooper("deleted");
            looper->Run();
            delete looper;
        },
        "end it with Quit");
}
#endif

TEST(LooperTest, LooperThatNeverRanIsDeletedByQuit)
{
    std::promise<void> deleted;
    std::future<void> gone = deleted.get_future();
    auto* looper = new RecordingLooper(&deleted);
    // Lock is not needed first, as this thread still has the constructor's lock. No loop was
    // started, so Quit has only the object to delete.
    looper->Quit();
    EXPECT_EQ(gone.wait_for(std::chrono::seconds(0)), std::future_status::ready);
}

TEST(LooperTest, MessengerToADeletedLooperNeverReachesTheOneBuiltInItsPlace)
{
    // The same storage for both, so the newcomer surely has the old one's address.
    alignas(BLooper) unsigned char storage[sizeof(BLooper)];
    auto* first = new (storage) BLooper("first");
    const BMessenger toFirst(nullptr, first);
    ASSERT_TRUE(toFirst.IsValid());
    // The destructor is called directly because the storage did not come from new, so Quit could
    // not delete it. That is possible here since neither looper ever runs.
    first->~BLooper();
    auto* second = new (storage) BLooper("second");
    ASSERT_EQ(static_cast<void*>(second), static_cast<void*>(first));

    EXPECT_FALSE(toFirst.IsValid());
    EXPECT_EQ(toFirst.SendMessage(kWork), B_NO_INIT);
    EXPECT_EQ(toFirst.LockTargetWithTimeout(0), B_BAD_VALUE);
    // Starts out non-null, so that the null found afterwards must have been written by Target.
    BLooper* target = second;
    EXPECT_EQ(toFirst.Target(&target), nullptr);
    EXPECT_EQ(target, nullptr);
    EXPECT_NE(toFirst, BMessenger(nullptr, second));
    EXPECT_TRUE(second->IsIdle()) << "the old messenger queued on the newcomer";

    const BMessenger toSecond(nullptr, second);
    EXPECT_TRUE(toSecond.IsValid());
    EXPECT_EQ(toSecond.SendMessage(kWork), B_OK);
    // The second looper has no running loop to take the message out, so it stays queued until the
    // destructor.
    EXPECT_FALSE(second->IsIdle());
    second->~BLooper();
}

class CountingHandler : public BHandler
{
public:
    CountingHandler() : BHandler("counter") {}
    void MessageReceived(BMessage* message) override
    {
        if (message->what == kWork) {
            ++handled;
            return;
        }
        // An unknown message goes to the base class, which passes it on to the next handler, here
        // the looper.
        BHandler::MessageReceived(message);
    }
    std::atomic<int32> handled{0};
};

TEST(LooperTest, HandlersGetTheirMessagesAndPassOnWhatTheyDoNotKnow)
{
    auto* looper = new RecordingLooper();
    looper->expected = 1;
    std::future<void> reachedLooper = looper->allReceived.get_future();
    CountingHandler handler;
    CountingHandler removed;
    CountingHandler stranger;
    // Handlers are added while the constructor's lock is still held, before Run gives it up.
    looper->AddHandler(&handler);
    looper->AddHandler(&removed);
    EXPECT_EQ(handler.Looper(), looper);
    EXPECT_EQ(handler.NextHandler(), looper);
    // The looper counts as a handler itself, next to the two added.
    EXPECT_EQ(looper->CountHandlers(), 3);
    looper->Run();

    // The lock keeps the messages below in the queue, so the one for the removed handler is
    // certainly still pending when that handler leaves.
    ASSERT_TRUE(looper->Lock());
    EXPECT_EQ(looper->PostMessage(kWork, &handler), B_OK);
    EXPECT_EQ(looper->PostMessage(kWork, &removed), B_OK);
    EXPECT_TRUE(looper->RemoveHandler(&removed));
    EXPECT_EQ(looper->PostMessage(kWork, &stranger), B_BAD_VALUE);
    // Unknown to the handler, so it travels on to the looper, which counts it.
    EXPECT_EQ(looper->PostMessage(FourCC("ELSE"), &handler), B_OK);
    looper->Unlock();

    // This kWork goes to the looper itself and brings its total to the expected 1. Being queued
    // last, it is handled after those for the handlers, whose counts are then final.
    ASSERT_EQ(looper->PostMessage(kWork), B_OK);
    ASSERT_EQ(reachedLooper.wait_for(std::chrono::seconds(30)), std::future_status::ready);
    ASSERT_TRUE(looper->Lock());
    EXPECT_EQ(handler.handled, 1);
    EXPECT_EQ(removed.handled, 0) << "a handler that left gets nothing posted before";
    // The handler is a local that the looper does not own, so it is taken out before the looper
    // ends.
    looper->RemoveHandler(&handler);
    looper->Quit();
}

class DetachingLooper : public BLooper
{
public:
    void MessageReceived(BMessage* message) override
    {
        if (message->what == kWork) {
            EXPECT_EQ(CurrentMessage(), message);
            // Detaching takes the message away from the looper, which would otherwise free it
            // after the handler; the promise carries the ownership to the test.
            kept.set_value(DetachCurrentMessage());
            return;
        }
        BLooper::MessageReceived(message);
    }
    std::promise<BMessage*> kept;
};

TEST(LooperTest, DetachedCurrentMessageBelongsToTheCaller)
{
    auto* looper = new DetachingLooper();
    std::future<BMessage*> kept = looper->kept.get_future();
    looper->Run();
    BMessage message(kWork);
    message.AddString("text", "kept");
    ASSERT_EQ(looper->PostMessage(&message), B_OK);
    // From here the test owns the message and frees it, independently of the looper.
    std::unique_ptr<BMessage> detached(kept.get());
    ASSERT_NE(detached, nullptr);
    std::string text;
    EXPECT_EQ(detached->FindString("text", &text), B_OK);
    EXPECT_EQ(text, "kept");
    ASSERT_TRUE(looper->Lock());
    looper->Quit();
}

TEST(LooperTest, QueueIdleRunsWhenABurstHasBeenHandled)
{
    auto* looper = new RecordingLooper();
    looper->expected = 20;
    std::future<void> done = looper->allReceived.get_future();
    looper->Run();
    // Held over all twenty posts, so the looper cannot empty its queue in between and go idle more
    // than once.
    ASSERT_TRUE(looper->Lock());
    for (int i = 0; i < 20; ++i)
        looper->PostMessage(kWork);
    EXPECT_FALSE(looper->IsIdle());
    looper->Unlock();
    ASSERT_EQ(done.wait_for(std::chrono::seconds(30)), std::future_status::ready);
    // The last handler sets the promise before QueueIdle has run, so the count is read only after
    // the gate has opened.
    looper->idled.Wait();
    ASSERT_TRUE(looper->Lock());
    EXPECT_TRUE(looper->IsIdle());
    EXPECT_EQ(looper->idleCalls, 1) << "the twenty messages were queued as one burst";
    looper->Quit();
}

} // namespace
