/*
 * Ties a handler to its looper: messages it does not handle move along the next-handler chain, and
 * locking goes through whichever looper it belongs to at that moment.
 */
#include "platform/app/Handler.h"

#include "platform/app/Looper.h"
#include "platform/kernel/Errors.h"

BHandler::BHandler(const char* name) : fName(name ? name : "") {}

BHandler::~BHandler()
{
    // A looper is a handler of its own, so it must not try to remove itself here.
    if (BLooper* looper = fLooper; looper && looper != this)
        looper->RemoveHandler(this);
}

void BHandler::MessageReceived(BMessage* message)
{
    if (fNextHandler && fNextHandler != this)
        fNextHandler->MessageReceived(message);
}

bool BHandler::LockLooper()
{
    return LockLooperWithTimeout(B_INFINITE_TIMEOUT) == B_OK;
}

status_t BHandler::LockLooperWithTimeout(bigtime_t timeout)
{
    BLooper* looper = fLooper;
    if (!looper)
        return B_BAD_VALUE;
    status_t status = looper->LockWithTimeout(timeout);
    if (status != B_OK)
        return status;
    // The handler may have moved while we waited for the lock.
    if (fLooper != looper) {
        // Without this the old looper would stay locked, since the caller is told that locking
        // failed.
        looper->Unlock();
        return B_BAD_VALUE;
    }
    return B_OK;
}

void BHandler::UnlockLooper()
{
    if (BLooper* looper = fLooper)
        looper->Unlock();
}
