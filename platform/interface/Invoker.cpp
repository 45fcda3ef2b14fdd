/*
 * Holds one message and one messenger, and joins them when Invoke is called. SetMessage and
 * SetTarget can be called in either order, since nothing is checked against the other until
 * Invoke. The message stays owned here after sending, so the same one can be sent again and again.
 */
#include "platform/interface/Invoker.h"

#include "platform/app/Message.h"

BInvoker::BInvoker() = default;

BInvoker::BInvoker(BMessage* message, const BHandler* handler, const BLooper* looper)
    : fMessage(message)
{
    SetTarget(handler, looper);
}

BInvoker::~BInvoker() = default;

status_t BInvoker::SetMessage(BMessage* message)
{
    // Passing the message already held must do nothing: reset would delete it and keep the
    // dangling pointer.
    if (message != fMessage.get())
        fMessage.reset(message);
    return B_OK;
}

uint32 BInvoker::Command() const
{
    return fMessage ? fMessage->what : 0;
}

status_t BInvoker::SetTarget(const BHandler* handler, const BLooper* looper)
{
    if (handler == nullptr && looper == nullptr) {
        fMessenger = BMessenger();
        return B_OK;
    }
    status_t result = B_OK;
    fMessenger = BMessenger(handler, looper, &result);
    if (result != B_OK)
        fMessenger = BMessenger();
    return result;
}

status_t BInvoker::SetTarget(BMessenger messenger)
{
    fMessenger = messenger;
    return B_OK;
}

BHandler* BInvoker::Target(BLooper** looper) const
{
    BLooper* targetLooper = nullptr;
    BHandler* handler = fMessenger.Target(&targetLooper);
    if (looper != nullptr)
        *looper = targetLooper;
    return handler;
}

status_t BInvoker::Invoke(BMessage* message)
{
    // A message passed in replaces the stored one for this call only.
    const BMessage* sent = message != nullptr ? message : fMessage.get();
    if (sent == nullptr)
        return B_BAD_VALUE;
    return fMessenger.SendMessage(sent);
}
