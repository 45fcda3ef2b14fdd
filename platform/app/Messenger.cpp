#include "platform/app/Messenger.h"

#include "platform/app/Looper.h"
#include "platform/app/LooperList.h"
#include "platform/app/Message.h"

#include <memory>

BMessenger::BMessenger(const BHandler* handler, const BLooper* looper, status_t* result)
{
    status_t status = B_OK;
    BLooper* target = const_cast<BLooper*>(looper);
    if (handler) {
        BLooper* owner = handler->Looper();
        if (!owner || (target && owner != target))
            status = B_BAD_VALUE;
        else
            target = owner;
    } else if (!target) {
        status = B_BAD_VALUE;
    }
    if (status == B_OK) {
        fLooper = target;
        fSerial = LooperList::Default().SerialOf(target);
        fHandler = const_cast<BHandler*>(handler);
    }
    if (result)
        *result = status;
}

bool BMessenger::IsValid() const
{
    return fLooper && LooperList::Default().IsAlive(fLooper, fSerial);
}

status_t BMessenger::SendMessage(uint32 what) const
{
    BMessage message(what);
    return SendMessage(&message);
}

status_t BMessenger::SendMessage(const BMessage* message) const
{
    if (!message || !fLooper)
        return B_BAD_VALUE;
    auto copy = std::make_unique<BMessage>(*message);
    status_t status = B_NO_INIT;
    // Queued while the looper cannot be deleted. The handler is not looked at here: it may
    // be gone already, and the looper drops messages for handlers it no longer has.
    LooperList::Default().WithLooper(
        fLooper, fSerial, [&](BLooper* looper) { status = looper->Enqueue(std::move(copy), fHandler); });
    return status;
}

BHandler* BMessenger::Target(BLooper** looper) const
{
    if (looper)
        *looper = IsValid() ? fLooper : nullptr;
    return IsValid() ? fHandler : nullptr;
}

bool BMessenger::LockTarget() const
{
    return LockTargetWithTimeout(B_INFINITE_TIMEOUT) == B_OK;
}

status_t BMessenger::LockTargetWithTimeout(bigtime_t timeout) const
{
    // Through the list: the looper may be gone, and nothing may be called on it then.
    std::shared_ptr<LooperLock> lock = LooperList::Default().LockOf(fLooper, fSerial);
    if (!lock)
        return B_BAD_VALUE;
    return lock->Acquire(timeout);
}
