#pragma once

#include "editor/app/DictionaryList.h"
#include "editor/app/UndoStack.h"
#include "editor/window/LumoraAppInterface.h"
#include "platform/app/Application.h"
#include "platform/app/Messenger.h"
#include "platform/interface/GraphicsDefs.h"
#include "platform/interface/Rect.h"

#include <atomic>
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <string_view>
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

    // What saving one document came to: written (or clean already), a save panel opened
    // for it, or failed with an alert shown.
    enum class SaveStep { kClean, kPanelOpened, kFailed };
    // Saves the current column's document.
    void Save();
    // Saves every document in column order; each one without a file opens its own panel.
    void SaveAll();
    // Opens a save panel for the current column's document.
    void SaveAsPanel();
    // Remembers and shows a save panel (null is ignored); each open panel is kept until
    // its own answer or cancellation, or the end of the program.
    void SetPanel(BFilePanel* panel);
    // The answer of a save panel: the document the panel was opened for ("document",
    // its serial) gets the chosen file and is saved, unless the file is another open
    // document's. Then a close or quit waiting for it goes on.
    void SaveAs(BMessage* message);
    // Closes the current column's document, asking first when it is dirty.
    void CloseDictionary();

private:
    // The document of the grid's current column; null without a window or a column.
    LuDictionary* CurrentDocument();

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
    // Undoes or redoes one step under the window's lock and retitles the Edit menu.
    void StepUndoStack(bool (UndoStack::*step)());
    void Cut(BMessage* message);
    void Copy(BMessage* message);
    void Paste(BMessage* message);
    void Clear(BMessage* message);
    // Runs the action on the open in-place editor, if there is one, under the window's lock.
    void WithOpenEditor(const std::function<void(LumoraTextView*)>& action);
    void NewEntryMessage(BMessage* message);
    void DeleteEntryMessage(BMessage* message);
    void SaveMessage(BMessage* message);
    void SaveAllMessage(BMessage* message);
    void SaveAsMessage(BMessage* message);
    void SavePanelAnswer(BMessage* message);
    void CloseMessage(BMessage* message);
    void PanelCancelled(BMessage* message);
    // Saves one document and shows the column header's new state.
    SaveStep SaveDocument(LuDictionary* document);
    void OpenSavePanel(LuDictionary* document);
    void ShowSaveFailure(LuDictionary* document, const SaveResult& result);
    // An alert with one OK button: the title and the text (its conversions filled with the
    // values) are entries of the editor's own dictionary.
    void ShowFailure(int32 titleEntry, int32 textEntry,
                     std::initializer_list<std::string_view> values);
    // Asks the save question; 0 Don't Save, 1 Cancel, 2 Save.
    int32 AskToSave(const std::string& text);
    void CloseDocument(LuDictionary* document);
    // Walks the documents from the quit index, asking about each unsaved one; true when
    // the program may end.
    bool QuitSequence();
    // Ends a quit or close that waited: the quit starts afresh next time.
    void StopWaitingQuit();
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
    // The open save panels, by the serial of the document each was opened for.
    std::map<uint64, std::unique_ptr<BFilePanel>> fSavePanels;
    std::atomic<bool> fQuitting{false};
    int32 fQuitIndex = 0;
    // A quit, and separately the close of the document with this serial, wait for a
    // save panel's answer.
    bool fQuitAfterSave = false;
    uint64 fCloseAfterSave = 0;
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
