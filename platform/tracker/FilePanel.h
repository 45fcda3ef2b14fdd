#pragma once

#include "platform/app/Messenger.h"
#include "platform/kernel/Types.h"
#include "platform/storage/EntryRef.h"

#include <memory>

class BMessage;
class BRefFilter;
class BWindow;
class FilePanelWindow;

enum file_panel_mode {
    B_OPEN_PANEL,
    B_SAVE_PANEL,
};

// What a panel lists besides the folders it navigates. 0 means plain files.
enum : uint32 {
    B_FILE_NODE = 0x01,
    B_SYMLINK_NODE = 0x02,
    B_DIRECTORY_NODE = 0x04,
    B_ANY_NODE = 0x07,
};

enum : uint32 {
    // The message of a save panel that was given none.
    B_SAVE_REQUESTED = FourCC("_SVR"),
};

// The Open and Save panels: a window of its own with the current folder's path, a list
// of its folders (the parent first), a list of its files, a name field when saving, and
// Cancel and Open (Save) buttons.
//
// Answers. Open sends the panel's message (B_REFS_RECEIVED unless told otherwise) with
// one entry_ref in "refs" for each chosen file; Save sends its message (B_SAVE_REQUESTED
// by default) with "directory" (the folder, an entry_ref) and "name" (string). Cancel,
// Escape and the close box hide the panel and send B_CANCEL: a copy of the panel's message
// with "old_what" holding its code. A panel that hides
// when done hides after an answer; otherwise it stays up until hidden or deleted.
//
// Keyboard: Tab moves between the lists, the name field and the buttons; in a list the
// arrows, Page Up, Page Down, Home and End move (with Shift to extend a multiple
// selection), Enter opens the folder or the files chosen, Backspace goes to the parent
// folder; Enter in the name field saves; Escape cancels.
//
// The panel owns its filter. Call it from one thread, the one that made it.
class BFilePanel
{
public:
    BFilePanel(file_panel_mode mode = B_OPEN_PANEL, BMessenger* target = nullptr,
               const entry_ref* directory = nullptr, uint32 nodeFlavors = 0,
               bool allowMultipleSelection = true, BMessage* message = nullptr,
               BRefFilter* filter = nullptr, bool modal = false, bool hideWhenDone = true);
    virtual ~BFilePanel();

    BFilePanel(const BFilePanel&) = delete;
    BFilePanel& operator=(const BFilePanel&) = delete;

    void Show();
    void Hide();
    bool IsShowing() const;

    // Where the answers go; a copy of the messenger is kept.
    void SetTarget(BMessenger target);
    // A copy of the message is kept; null goes back to the default.
    void SetMessage(BMessage* message);
    void SetPanelDirectory(const entry_ref* directory);
    void SetPanelDirectory(const char* directory);
    void GetPanelDirectory(entry_ref* directory) const;
    // The name a save panel suggests.
    void SetSaveText(const char* text);
    void SetHideWhenDone(bool hideWhenDone);
    bool HidesWhenDone() const;
    // The panel owns the filter and deletes the one it had.
    void SetRefFilter(BRefFilter* filter);
    BRefFilter* RefFilter() const;

    file_panel_mode PanelMode() const { return fMode; }
    BWindow* Window() const;
    BMessenger Messenger() const;

private:
    file_panel_mode fMode;
    FilePanelWindow* fWindow;
    BMessenger fWindowMessenger;
};
