#pragma once

#include "platform/app/Looper.h"

// Holds a looper's lock for the lifetime of the object, when it could be taken.
class BAutolock
{
public:
    explicit BAutolock(BLooper* looper) : fLooper(looper), fLocked(looper && looper->Lock()) {}
    explicit BAutolock(BLooper& looper) : BAutolock(&looper) {}
    ~BAutolock()
    {
        if (fLocked)
            fLooper->Unlock();
    }

    BAutolock(const BAutolock&) = delete;
    BAutolock& operator=(const BAutolock&) = delete;

    bool IsLocked() const { return fLocked; }

private:
    BLooper* fLooper;
    bool fLocked;
};
