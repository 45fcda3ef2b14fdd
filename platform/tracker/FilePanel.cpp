/*
 * Forwards a file panel's calls to the window that does the work, which the constructor creates
 * and the destructor quits. Before touching the window, a method locks it through
 * fWindowMessenger; fWindow alone proves nothing, as the window may already be gone. When locking
 * fails, setters have no window to change and getters return false, null or an empty value.
 */
#include "platform/tracker/FilePanel.h"

#include "platform/app/Application.h"
#include "platform/app/Message.h"
#include "platform/tracker/FilePanelWindow.h"
#include "platform/tracker/RefFilter.h"

#include <cstdlib>

namespace {

// An empty path counts as no directory, and an empty HOME as none, which leaves the root folder.
std::string StartDirectory(const entry_ref* directory)
{
    if (directory != nullptr && !directory->path.empty())
        return directory->path;
    const char* home = std::getenv("HOME");
    return home != nullptr && home[0] != '\0' ? home : "/";
}

// Holds the panel's window locked, if it still exists: the application quits every
// window as it ends, panels' too, and a panel deleted later must not touch it.
class WindowLock
{
public:
    // The window pointer is only copied here, and kept only if the lock was obtained, so a stale
    // one is never followed.
    WindowLock(const BMessenger& messenger, FilePanelWindow* window)
        : fWindow(messenger.LockTarget() ? window : nullptr)
    {
    }
    ~WindowLock()
    {
        if (fWindow != nullptr)
            fWindow->Unlock();
    }
    WindowLock(const WindowLock&) = delete;
    WindowLock& operator=(const WindowLock&) = delete;

    FilePanelWindow* operator->() const { return fWindow; }
    explicit operator bool() const { return fWindow != nullptr; }
    // Hands over the window still locked and cancels the unlock in the destructor.
    FilePanelWindow* Release()
    {
        FilePanelWindow* window = fWindow;
        fWindow = nullptr;
        return window;
    }

private:
    FilePanelWindow* fWindow;
};

} // namespace

BFilePanel::BFilePanel(file_panel_mode mode, BMessenger* target, const entry_ref* directory,
                       uint32 nodeFlavors, bool allowMultipleSelection, BMessage* message,
                       BRefFilter* filter, bool modal, bool hideWhenDone)
    : fMode(mode)
{
    // Without a target, the panel's messages go to the application.
    BMessenger aim = target != nullptr ? *target : BMessenger(be_app);
    // The message is copied, so the caller keeps its own; the filter is passed on as the same
    // object.
    fWindow = new FilePanelWindow(
        mode, aim, StartDirectory(directory), nodeFlavors, allowMultipleSelection,
        message != nullptr ? new BMessage(*message) : nullptr, filter, modal, hideWhenDone);
    fWindowMessenger = BMessenger(fWindow);
}

BFilePanel::~BFilePanel()
{
    WindowLock window(fWindowMessenger, fWindow);
    // Quit needs the locked window and destroys it, so the lock must be released to it first;
    // unlocking afterwards would touch a deleted object.
    if (window)
        window.Release()->Quit();
}

void BFilePanel::Show()
{
    if (WindowLock window{fWindowMessenger, fWindow}) {
        if (window->IsHidden())
            window->Show();
        // Done even when the window was already visible, to bring it forward.
        window->Activate();
    }
}

void BFilePanel::Hide()
{
    if (WindowLock window{fWindowMessenger, fWindow}) {
        if (!window->IsHidden())
            window->Hide();
    }
}

bool BFilePanel::IsShowing() const
{
    WindowLock window(fWindowMessenger, fWindow);
    return window && !window->IsHidden();
}

void BFilePanel::SetTarget(BMessenger target)
{
    if (WindowLock window{fWindowMessenger, fWindow})
        window->SetTarget(target);
}

void BFilePanel::SetMessage(BMessage* message)
{
    if (WindowLock window{fWindowMessenger, fWindow})
        window->SetPanelMessage(message);
}

// A null ref leaves the directory as it is, whereas a null string in the other overload is passed
// on as an empty path.
void BFilePanel::SetPanelDirectory(const entry_ref* directory)
{
    if (directory != nullptr)
        SetPanelDirectory(directory->path.c_str());
}

void BFilePanel::SetPanelDirectory(const char* directory)
{
    if (WindowLock window{fWindowMessenger, fWindow})
        window->SetDirectory(directory != nullptr ? directory : "");
}

// With the window gone, the caller's ref is emptied rather than left with its former contents.
void BFilePanel::GetPanelDirectory(entry_ref* directory) const
{
    if (directory == nullptr)
        return;
    WindowLock window(fWindowMessenger, fWindow);
    *directory = window ? entry_ref(window->Directory()) : entry_ref();
}

void BFilePanel::SetSaveText(const char* text)
{
    if (WindowLock window{fWindowMessenger, fWindow})
        window->SetSaveText(text);
}

void BFilePanel::SetHideWhenDone(bool hideWhenDone)
{
    if (WindowLock window{fWindowMessenger, fWindow})
        window->SetHideWhenDone(hideWhenDone);
}

bool BFilePanel::HidesWhenDone() const
{
    WindowLock window(fWindowMessenger, fWindow);
    return window && window->HidesWhenDone();
}

// The caller gives the filter away in either case: with no window to take it, it is deleted here,
// so it must not be used after a call that found none.
void BFilePanel::SetRefFilter(BRefFilter* filter)
{
    if (WindowLock window{fWindowMessenger, fWindow})
        window->SetRefFilter(filter);
    else
        delete filter;
}

// The lock ends on return, so the pointer is good only as long as the filter stays in place.
BRefFilter* BFilePanel::RefFilter() const
{
    WindowLock window(fWindowMessenger, fWindow);
    return window ? window->RefFilter() : nullptr;
}

// The window is unlocked again by the time the caller has it; lock it before use.
BWindow* BFilePanel::Window() const
{
    WindowLock window(fWindowMessenger, fWindow);
    return window ? fWindow : nullptr;
}

// Needs no lock, as it copies the messenger, even one whose window has gone.
BMessenger BFilePanel::Messenger() const
{
    return fWindowMessenger;
}
