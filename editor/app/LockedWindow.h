#pragma once

#include "platform/app/Application.h"
#include "platform/app/Looper.h"
#include "platform/app/Messenger.h"
#include "platform/interface/Window.h"

#include <utility>

// A window of one class, reached through a messenger and held locked for the lifetime of
// this object. A window runs in its own thread and may close at any moment; a messenger
// finds out safely whether it still exists, where a remembered pointer would dangle.
// While the lock is held the window cannot be deleted.
template <class Window>
class LockedWindow {
public:
    // Locks the messenger's target when it still exists and is a Window.
    explicit LockedWindow(const BMessenger& messenger)
    {
        if (!messenger.LockTarget())
            return;
        BLooper* looper = nullptr;
        messenger.Target(&looper);
        fLooper = looper;
        fWindow = dynamic_cast<Window*>(looper);
        if (fWindow == nullptr)
            Unlock();
    }
    ~LockedWindow() { Unlock(); }

    LockedWindow(LockedWindow&& other) noexcept
        : fLooper(std::exchange(other.fLooper, nullptr)),
          fWindow(std::exchange(other.fWindow, nullptr))
    {
    }
    LockedWindow(const LockedWindow&) = delete;
    LockedWindow& operator=(const LockedWindow&) = delete;
    LockedWindow& operator=(LockedWindow&&) = delete;

    // The first of the application's windows that is a Window, locked; none when there
    // is no such window.
    static LockedWindow FirstOfApplication()
    {
        for (int32 index = 0;; index++) {
            BLooper* window = be_app->WindowAt(index);
            if (window == nullptr)
                return LockedWindow(BMessenger());
            // The window may be gone again already: the messenger checks before it locks.
            LockedWindow locked{BMessenger(nullptr, window)};
            if (locked)
                return locked;
        }
    }

    Window* operator->() const { return fWindow; }
    Window* Get() const { return fWindow; }
    explicit operator bool() const { return fWindow != nullptr; }

    void Unlock()
    {
        if (fLooper != nullptr)
            fLooper->Unlock();
        fLooper = nullptr;
        fWindow = nullptr;
    }

private:
    BLooper* fLooper = nullptr;
    Window* fWindow = nullptr;
};
