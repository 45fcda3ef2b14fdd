/*
 * Carries text between the program's clipboard and the desktop's, remembering the last text seen
 * so that Fetch replaces the data only when the desktop's text differs from it.
 */
#include "platform/interface/DisplayClipboard.h"

#include "platform/display/DisplayServer.h"
#include "platform/kernel/TypeConstants.h"

void DisplayClipboard::Fetch(BMessage* data)
{
    std::string text = DisplayServer::Default().ClipboardText();
    std::lock_guard lock(fMutex);
    // fKnown tells a first look from an empty clipboard already seen.
    if (fKnown && text == fLastText)
        return;
    fLastText = text;
    fKnown = true;
    data->MakeEmpty();
    if (!text.empty())
        data->AddString("text/plain", text);
}

void DisplayClipboard::Publish(const BMessage& data)
{
    std::string text;
    if (data.FindString("text/plain", &text) != B_OK) {
        const void* bytes = nullptr;
        ssize_t size = 0;
        if (data.FindData("text/plain", B_ANY_TYPE, &bytes, &size) == B_OK && size > 0)
            text.assign(static_cast<const char*>(bytes), size_t(size));
        // Text from the platform's clipboard may carry its terminating zero.
        while (!text.empty() && text.back() == '\0')
            text.pop_back();
    }
    DisplayServer::Default().SetClipboardText(text);
    std::lock_guard lock(fMutex);
    // Recording our own text keeps the next Fetch from taking it for news; with no text to
    // publish, the empty string is recorded.
    fLastText = text;
    fKnown = true;
}
