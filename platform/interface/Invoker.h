#pragma once

#include "platform/app/Messenger.h"
#include "platform/kernel/Errors.h"
#include "platform/kernel/Types.h"

#include <memory>

class BHandler;
class BLooper;
class BMessage;

// Something that sends a message of its own to a target when it is invoked: the part of a
// control or a list that knows what to send and where.
class BInvoker
{
public:
    BInvoker();
    // Takes ownership of the message (which may be null).
    BInvoker(BMessage* message, const BHandler* handler, const BLooper* looper = nullptr);
    virtual ~BInvoker();

    BInvoker(const BInvoker&) = delete;
    BInvoker& operator=(const BInvoker&) = delete;

    // Takes ownership of the message and deletes the one held before; null removes it.
    virtual status_t SetMessage(BMessage* message);
    BMessage* Message() const { return fMessage.get(); }
    // The what code of the message; 0 without one.
    uint32 Command() const;

    // Aims at a handler (its looper found from it) or, with a null handler, at the
    // looper's preferred handler. B_BAD_VALUE when they do not go together, and the target
    // is then cleared.
    virtual status_t SetTarget(const BHandler* handler, const BLooper* looper = nullptr);
    virtual status_t SetTarget(BMessenger messenger);
    BHandler* Target(BLooper** looper = nullptr) const;
    BMessenger Messenger() const { return fMessenger; }

    // Sends a copy of `message`, or of the invoker's own message when it is null.
    // B_BAD_VALUE when there is no message; otherwise what BMessenger::SendMessage
    // answers (B_BAD_VALUE without a target, B_NO_INIT when the target is gone).
    virtual status_t Invoke(BMessage* message = nullptr);

private:
    std::unique_ptr<BMessage> fMessage;
    BMessenger fMessenger;
};
