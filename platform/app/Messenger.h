#pragma once

#include "platform/kernel/Errors.h"
#include "platform/kernel/Types.h"

class BHandler;
class BLooper;
class BMessage;

// Sends messages to a handler of a looper in this process. A messenger stays safe to use
// after its target is gone: sending then fails with B_NO_INIT instead of crashing, even
// when another looper has since been built where the target was.
class BMessenger
{
public:
    BMessenger() = default;
    // Aims at a handler (its looper is found from it) or, with a null handler, at the
    // preferred handler of the looper. A handler that belongs to no looper, or to another
    // looper than the one given, leaves the messenger invalid with B_BAD_VALUE.
    explicit BMessenger(const BHandler* handler, const BLooper* looper = nullptr,
                        status_t* result = nullptr);

    // The target's looper still exists.
    bool IsValid() const;

    // Posts a copy of the message. B_NO_INIT when the looper is gone or quitting,
    // B_BAD_VALUE for a messenger without a target.
    status_t SendMessage(uint32 what) const;
    status_t SendMessage(const BMessage* message) const;

    // The handler aimed at (null for the preferred handler) and its looper.
    BHandler* Target(BLooper** looper) const;
    bool LockTarget() const;
    status_t LockTargetWithTimeout(bigtime_t timeout) const;

    bool operator==(const BMessenger& other) const = default;

private:
    BLooper* fLooper = nullptr;
    // Which looper at that address: the one alive when the messenger was made.
    uint64 fSerial = 0;
    BHandler* fHandler = nullptr;
};
