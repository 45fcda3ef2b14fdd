#pragma once

#include "editor/app/DictionaryList.h"
#include "editor/app/UndoStack.h"
#include "editor/window/LumoraAppInterface.h"
#include "platform/app/Application.h"
#include "platform/app/Messenger.h"
#include "platform/interface/GraphicsDefs.h"
#include "platform/interface/Rect.h"

#include <atomic>
#include <memory>
#include <vector>

class BEntry;
class BFilePanel;
class LumoraDictionary;
class LumoraEditor;
class LumoraTextView;

// The editor program's application object. It owns the open documents in column order,
// the editor's own dictionary and the open folder, and carries out the commands that the
// menus and panels send it. It locks the editor window around every access to the
// documents or the window.
class LumoraApp : public BApplication, public LumoraAppInterface {
public:
    static constexpr const char* kSignature = "application/x-vnd.Corvane-Lumora";

    LumoraApp();
    ~LumoraApp() override;

    void ReadyToRun() override;
    void RefsReceived(BMessage* message) override;
    void MessageReceived(BMessage* message) override;
    bool QuitRequested() override;

    // --- What the windows ask (LumoraAppInterface); plain field reads and writes.
    // Locks the editor window before it looks at the recorded editor; does nothing from
    // inside a commit (the editor is being deleted then).
    void DestroyEditor() override;
    void SetEditor(LumoraTextView* editor) override { fTextEditor = editor; }
    void AddUndoTask(LuTask* task) override;
    int32 EntryNumberFormat() const override { return fEntryFormat.load(); }
    bool IsQuitting() const override { return fQuitting.load(); }
    void ForgetEdWin() override;

    LumoraEditor* GetEdWin() const { return fEditor.load(); }
    DictionaryList* GetDictionaryList() { return &fDictionaries; }
    LumoraDictionary* OwnDictionary() const { return fOwnDictionary.get(); }

    BEntry* GetSaveDirectory() const { return fSaveDirectory.get(); }

    // Relabels every window in the language.
    void UpdateLanguage(int32 language);
    // Enables Undo and Redo by the undo stack's position. Takes the window's lock.
    void UpdateUndoItem();
    // With the editor window locked.
    const UndoStack& GetUndoStack() const { return fUndo; }

    // --- Settings, find and about.
    // Reads the settings file once, at start; a file that is not whole is written anew.
    void LoadPreferences();
    // Stores the settings as they are now; called whenever one changes.
    void WritePreferences();
    // Opens the settings window, or brings the open one to the front.
    void PreferenceDialog();
    // Commits an open in-place edit, then moves the current cell to the next text that
    // holds the pattern, fully into view; beeps when there is none.
    void DoFind(const char* pattern);
    // Opens the about box, or brings the open one to the front.
    void DoAboutBox();

    // --- Document operations.
    // Adds an untitled document as the last column.
    void NewDictionary();
    void OpenFilePanel();
    // Opens the files of "refs" as new columns; files already open, unreadable
    // references and files that are not resource files are passed over.
    void OpenDictionary(BMessage* message);
    // True when the file is open already; the entry is deleted then.
    bool CheckFileAgainstList(BEntry* entry);
    // Gives the new documents every ID of the open ones and of each other, and the open
    // ones the IDs only new ones have: one union of the sorted ID lists, then one merge
    // into every document.
    void SynchronizeList(const std::vector<LuDictionary*>& newDocuments);
    // Adds to the target an empty entry for every one of the sorted IDs it lacks.
    void MatchDictionaries(LuDictionary* target, const std::vector<int32>& ids);
    // Adds a row with a new ID to every document: 1 in an empty one, else the largest ID
    // plus one, or the smallest unused positive ID when that would overflow.
    void NewEntry();
    // Deletes the current row from every document, unless there is none or it is the
    // last one left.
    void DeleteEntry();

private:
    struct Command {
        uint32 what;
        void (LumoraApp::*handle)(BMessage* message);
    };
    static const Command kCommands[];

    void CreateEditor();
    void New(BMessage* message);
    void Open(BMessage* message);
    void ImportPo(BMessage* message);
    void ExportPo(BMessage* message);
    void ImportPoAnswer(BMessage* message);
    void ExportPoAnswer(BMessage* message);
    void LanguageChanged(BMessage* message);
    void Ignore(BMessage* message);
    void CloseEditorMessage(BMessage* message);
    void Undo(BMessage* message);
    void Redo(BMessage* message);
    void Cut(BMessage* message);
    void Copy(BMessage* message);
    void Paste(BMessage* message);
    void Clear(BMessage* message);
    void NewEntryMessage(BMessage* message);
    void DeleteEntryMessage(BMessage* message);
    // Closes the recorded in-place editor when it is the one with the serial, or any
    // one for serial 0.
    void CloseEditor(uint64 serial);
    void Preferences(BMessage* message);
    void ChooseFormat(BMessage* message);
    void ChooseColor(BMessage* message);
    void StorePreferences(BMessage* message);
    void Find(BMessage* message);
    void FindAgain(BMessage* message);
    void About(BMessage* message);
    // The editor window's frame, or one at the screen's corner without a window.
    BRect EditorFrame() const;

    std::unique_ptr<LumoraDictionary> fOwnDictionary;
    std::atomic<LumoraEditor*> fEditor{nullptr};
    std::unique_ptr<BEntry> fOpenDirectory;
    std::unique_ptr<BEntry> fSaveDirectory;
    DictionaryList fDictionaries;
    std::unique_ptr<BFilePanel> fPanel;
    std::atomic<bool> fQuitting{false};
    std::atomic<int32> fEntryFormat{0};
    // The grid's colours as the application keeps them, so that storing them never
    // needs a window that may be gone.
    rgb_color fHighlightColor;
    rgb_color fSelectionColor;
    // The auxiliary windows close themselves at any time: they are reached only through
    // messengers, which know when a window has gone.
    BMessenger fPrefWindow;
    BMessenger fFindWindow;
    int32 fUntitledCount = 0;
    // The open in-place editor and the undo steps, both guarded by the editor window's
    // lock: the window's thread opens editors and records steps.
    LumoraTextView* fTextEditor = nullptr;
    bool fClosingEditor = false;
    UndoStack fUndo;
};
