#pragma once

#include "editor/app/DictionaryList.h"
#include "editor/window/LumoraAppInterface.h"
#include "platform/app/Application.h"

#include <atomic>
#include <memory>

class BEntry;
class BFilePanel;
class LumoraDictionary;
class LumoraEditor;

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
    void DestroyEditor() override;
    int32 EntryNumberFormat() const override { return fEntryFormat.load(); }
    bool IsQuitting() const override { return fQuitting.load(); }
    void ForgetEdWin() override { fEditor.store(nullptr); }

    LumoraEditor* GetEdWin() const { return fEditor.load(); }
    DictionaryList* GetDictionaryList() { return &fDictionaries; }
    LumoraDictionary* OwnDictionary() const { return fOwnDictionary.get(); }

    // Relabels every window in the language.
    void UpdateLanguage(int32 language);

    // --- Document operations.
    // Adds an untitled document as the last column.
    void NewDictionary();
    void OpenFilePanel();
    // Opens the files of "refs" as new columns; files already open, unreadable
    // references and files that are not resource files are passed over.
    void OpenDictionary(BMessage* message);
    // True when the file is open already; the entry is deleted then.
    bool CheckFileAgainstList(BEntry* entry);
    // Gives the new document every ID of the open ones, and them the IDs only it has.
    void SynchronizeList(LuDictionary* newDocument);
    // Adds to the target an empty entry for every ID of the source it lacks.
    void MatchDictionaries(LuDictionary* target, LuDictionary* source);

private:
    struct Command {
        uint32 what;
        void (LumoraApp::*handle)(BMessage* message);
    };
    static const Command kCommands[];

    void CreateEditor();
    void New(BMessage* message);
    void Open(BMessage* message);
    void LanguageChanged(BMessage* message);
    void Ignore(BMessage* message);

    std::unique_ptr<LumoraDictionary> fOwnDictionary;
    std::atomic<LumoraEditor*> fEditor{nullptr};
    std::unique_ptr<BEntry> fOpenDirectory;
    DictionaryList fDictionaries;
    std::unique_ptr<BFilePanel> fPanel;
    std::atomic<bool> fQuitting{false};
    std::atomic<int32> fEntryFormat{0};
    int32 fUntitledCount = 0;
};
