#pragma once

#include "platform/kernel/Types.h"

#include <atomic>
#include <string>

class BLooper;
class BMessage;

// Something that can be the target of a message: it belongs to at most one looper, whose
// thread calls MessageReceived.
class BHandler
{
public:
    explicit BHandler(const char* name = nullptr);
    // A handler still in a looper leaves it; the looper must be locked.
    virtual ~BHandler();

    BHandler(const BHandler&) = delete;
    BHandler& operator=(const BHandler&) = delete;

    // Called in the looper's thread with the looper locked. The message is the looper's;
    // do not delete it. The default passes the message to the next handler, if any, and
    // otherwise drops it. Derived classes call their base for codes they do not handle.
    virtual void MessageReceived(BMessage* message);

    // The looper this handler belongs to; null while it belongs to none.
    BLooper* Looper() const { return fLooper; }

    const char* Name() const { return fName.empty() ? nullptr : fName.c_str(); }
    void SetName(const char* name) { fName = name ? name : ""; }

    // Where MessageReceived passes what it does not handle. Joining a looper sets it to
    // the looper.
    void SetNextHandler(BHandler* handler) { fNextHandler = handler; }
    BHandler* NextHandler() const { return fNextHandler; }

    // Lock the looper this handler belongs to; false when it belongs to none.
    bool LockLooper();
    status_t LockLooperWithTimeout(bigtime_t timeout);
    void UnlockLooper();

private:
    friend class BLooper;

    std::string fName;
    std::atomic<BLooper*> fLooper{nullptr};
    BHandler* fNextHandler = nullptr;
};
