/*
 * Holds what a file panel's window remembers between messages: the folder on show, the settings,
 * and the views it updates. SetDirectory and SetRefFilter list the folder again at once, while the
 * target, the message and the hide setting are read when the user answers or cancels.
 */
#pragma once

#include "platform/app/Messenger.h"
#include "platform/interface/Window.h"
#include "platform/storage/EntryRef.h"
#include "platform/tracker/FilePanel.h"

#include <memory>
#include <string>
#include <vector>

class BButton;
class BRefFilter;
class BStringView;
class BTextView;
class FileListView;

// The window of a BFilePanel, which keeps the panel's settings; see FilePanel.h for what
// the user sees and what it sends. Everything here runs with the window locked.
class FilePanelWindow : public BWindow
{
public:
    // Takes ownership of message and filter, which must come from new or be null. SetPanelMessage
    // differs: it copies, and the caller keeps its own.
    FilePanelWindow(file_panel_mode mode, BMessenger target, const std::string& directory,
                    uint32 nodeFlavors, bool multipleSelection, BMessage* message,
                    BRefFilter* filter, bool modal, bool hideWhenDone);
    ~FilePanelWindow() override;

    void SetTarget(BMessenger target) { fTarget = target; }
    void SetPanelMessage(BMessage* message);
    void SetDirectory(const std::string& directory);
    const std::string& Directory() const { return fDirectory; }
    void SetSaveText(const char* text);
    void SetHideWhenDone(bool hide) { fHideWhenDone = hide; }
    bool HidesWhenDone() const { return fHideWhenDone; }
    void SetRefFilter(BRefFilter* filter);
    BRefFilter* RefFilter() const { return fFilter.get(); }

    FileListView* FolderList() const { return fFolders; }
    FileListView* FileList() const { return fFiles; }
    BTextView* NameField() const { return fName; }
    BButton* DefaultButton() const { return fDefaultButton; }
    BButton* CancelButton() const { return fCancelButton; }

    void DispatchMessage(BMessage* message, BHandler* handler) override;
    void MessageReceived(BMessage* message) override;
    bool QuitRequested() override;

private:
    void Reload();
    void EnterFolder(int32 row);
    void Answer();
    void Cancel();
    std::string PathOf(const std::string& name) const;

    file_panel_mode fMode;
    BMessenger fTarget;
    // Has no slash at the end, except for the root itself.
    std::string fDirectory;
    uint32 fNodeFlavors;
    // Null stands for the default code of the panel's mode.
    std::unique_ptr<BMessage> fMessage;
    // Null means that no entry is filtered out.
    std::unique_ptr<BRefFilter> fFilter;
    bool fHideWhenDone;

    // The views belong to the window's view tree; these pointers do not own them.
    BStringView* fPath = nullptr;
    FileListView* fFolders = nullptr;
    FileListView* fFiles = nullptr;
    // Stays null in an open panel, so test it before use.
    BTextView* fName = nullptr;
    BButton* fDefaultButton = nullptr;
    BButton* fCancelButton = nullptr;
    // The folder list holds ".." first when the folder has a parent.
    bool fHasParentRow = false;
};
