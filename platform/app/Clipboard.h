#pragma once

#include "platform/app/Message.h"

#include <memory>
#include <string>

class LooperLock;

// Where the system clipboard meets the desktop's. The display fills it in; until then
// the system clipboard lives in the process like any other.
class ClipboardBridge
{
public:
    virtual ~ClipboardBridge() = default;
    // Called as a thread takes the system clipboard's lock: bring the desktop's current
    // contents into data when they changed there.
    virtual void Fetch(BMessage* data) = 0;
    // Called on Commit of the system clipboard.
    virtual void Publish(const BMessage& data) = 0;
};

// A named clipboard. All objects of one name in the process share its contents: each
// sees them from the moment it locks, changes its own copy through Data, and makes the
// change everybody's with Commit. `be_clipboard` is the system clipboard, "system";
// another name, such as BClipboard("tmpclipboard", false), makes a private one.
class BClipboard
{
public:
    // The flag is the platform's "transient" flag; clipboards never outlive the process
    // here, so it changes nothing.
    explicit BClipboard(const char* name, bool transient = false);
    ~BClipboard();

    BClipboard(const BClipboard&) = delete;
    BClipboard& operator=(const BClipboard&) = delete;

    const char* Name() const { return fName.c_str(); }

    // Recursive, like a looper's lock. The first level takes in the shared contents.
    bool Lock();
    void Unlock();
    bool IsLocked() const;

    // These need the lock (B_NOT_ALLOWED otherwise).
    status_t Clear();
    status_t Commit();
    // Takes in the shared contents again, dropping uncommitted changes.
    status_t Revert();
    // This object's contents; null while not locked.
    BMessage* Data() const;

    // How many commits the shared contents have seen; a reader can tell a change by it.
    uint32 SystemCount() const;

    // Sets the bridge of the system clipboard (not owned; null removes it).
    static void SetSystemBridge(ClipboardBridge* bridge);

private:
    struct Shared;

    void TakeIn();

    std::string fName;
    bool fIsSystem = false;
    std::shared_ptr<Shared> fShared;
    // This object's own levels of the shared lock: two objects of one name in one thread
    // each take the contents in when they lock.
    int32 fLocks = 0;
    mutable BMessage fData;
};

extern BClipboard* be_clipboard;
