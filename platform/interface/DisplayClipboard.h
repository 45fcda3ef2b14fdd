#pragma once

#include "platform/app/Clipboard.h"

#include <mutex>
#include <string>

// Joins the system clipboard to the desktop's: text the program commits under
// "text/plain" goes to the desktop, and text copied in another program comes back as
// "text/plain" the next time the clipboard is locked.
class DisplayClipboard : public ClipboardBridge {
public:
    void Fetch(BMessage* data) override;
    void Publish(const BMessage& data) override;

private:
    std::mutex fMutex;
    // The desktop's text as last seen, so that contents of ours that the desktop cannot
    // hold (anything but text) survive a lock while nobody copied elsewhere.
    std::string fLastText;
    bool fKnown = false;
};
