#include "editor/app/LumoraApp.h"

#include "client/Binding.h"
#include "client/DictionaryFormat.h"
#include "client/LumoraDictionary.h"
#include "editor/app/EditorCommands.h"
#include "editor/app/EntryFormat.h"
#include "editor/app/LumoraRefFilter.h"
#include "editor/window/LumoraEditor.h"
#include "platform/app/Messenger.h"
#include "platform/kernel/TypeConstants.h"
#include "platform/storage/Entry.h"
#include "platform/storage/FindDirectory.h"
#include "platform/storage/Path.h"
#include "platform/tracker/FilePanel.h"

// Sections: the command table, start-up, commands, the quit, document operations.

namespace {

constexpr int32 kUntitledEntry = 4;
// The language ID of a new document until the user gives it one.
constexpr int32 kNewLanguage = 0x78787878; // 'xxxx'

// Where the Open panel starts before any file was opened: the user's home folder.
std::unique_ptr<BEntry> HomeFolder()
{
    BPath home;
    if (find_directory(B_USER_DIRECTORY, &home) != B_OK)
        return std::make_unique<BEntry>();
    return std::make_unique<BEntry>(home.Path());
}

} // namespace

// --- The command table: what each command message of the menus and panels does.

const LumoraApp::Command LumoraApp::kCommands[] = {
    {EditorCommand::kNew, &LumoraApp::New},
    {EditorCommand::kOpen, &LumoraApp::Open},
    {EditorCommand::kLanguageChanged, &LumoraApp::LanguageChanged},
    {FourCC("FITC"), &LumoraApp::Ignore},
    {FourCC("FITR"), &LumoraApp::Ignore},
};

// --- Start-up.

LumoraApp::LumoraApp()
    : BApplication(kSignature),
      fOwnDictionary(
          std::make_unique<LumoraDictionary>(DictionaryFormat::kDefaultLanguageToken, false)),
      fOpenDirectory(HomeFolder())
{
}

LumoraApp::~LumoraApp()
{
    // Run has quit the window by now; a window still there is told to go.
    if (LumoraEditor* editor = fEditor.load())
        editor->PostMessage(B_QUIT_REQUESTED);
}

void LumoraApp::CreateEditor()
{
    auto* editor = new LumoraEditor(&fDictionaries, fOwnDictionary.get());
    fEditor.store(editor);
    UpdateLanguage(LumoraBinding::table.get_default_language());
    editor->Show();
}

void LumoraApp::ReadyToRun()
{
    if (fEditor.load() == nullptr) {
        CreateEditor();
        if (fDictionaries.CountItems() == 0)
            NewDictionary();
    }
}

void LumoraApp::RefsReceived(BMessage* message)
{
    if (fEditor.load() == nullptr)
        CreateEditor();
    OpenDictionary(message);
}

void LumoraApp::UpdateLanguage(int32 language)
{
    if (LumoraEditor* editor = fEditor.load())
        editor->UpdateLanguage(language);
}

// --- Commands.

void LumoraApp::MessageReceived(BMessage* message)
{
    for (const Command& command : kCommands) {
        if (command.what == message->what) {
            (this->*command.handle)(message);
            return;
        }
    }
    BApplication::MessageReceived(message);
}

void LumoraApp::New(BMessage*)
{
    NewDictionary();
}

void LumoraApp::Open(BMessage*)
{
    OpenFilePanel();
}

void LumoraApp::LanguageChanged(BMessage* message)
{
    int32 language = 0;
    if (message->FindInt32("langid", &language) == B_OK)
        UpdateLanguage(language);
}

void LumoraApp::Ignore(BMessage*) {}

void LumoraApp::DestroyEditor()
{
    // FIXME: close the recorded in-place editor, which commits its text; none opens yet.
}

// --- The quit.

bool LumoraApp::QuitRequested()
{
    // FIXME: ask about every unsaved document before agreeing.
    fQuitting.store(true);
    return true;
}

// --- Document operations.

void LumoraApp::NewDictionary()
{
    LumoraEditor* editor = fEditor.load();
    if (editor == nullptr || !editor->Lock())
        return;
    fUntitledCount++;
    const std::string name = EntryFormat::WithInteger(
        fOwnDictionary->Entry(kUntitledEntry, DictionaryFormat::kDefaultLanguageToken),
        fUntitledCount);
    auto document = std::make_unique<LuDictionary>(name.c_str(), kNewLanguage);
    if (LuDictionary* first = fDictionaries.FirstItem())
        document->AddMissingEntries(*first);
    else
        document->EnsureOneEntry();
    fDictionaries.AddItem(std::move(document));
    editor->AddColumn();
    editor->Reconcile();
    if (editor->CurrentCol() < 0)
        editor->SetCurrentCol(0);
    if (editor->CurrentRow() < 0)
        editor->SetCurrentRow(0);
    editor->Unlock();
}

void LumoraApp::OpenFilePanel()
{
    entry_ref start;
    fOpenDirectory->GetRef(&start);
    BMessenger application(this);
    BMessage message(B_REFS_RECEIVED);
    fPanel = std::make_unique<BFilePanel>(B_OPEN_PANEL, &application, &start, 0, true, &message,
                                          new LumoraRefFilter(), false, false);
    fPanel->Show();
}

void LumoraApp::OpenDictionary(BMessage* message)
{
    fPanel.reset();
    type_code type = 0;
    int32 count = 0;
    if (message->GetInfo("refs", &type, &count) != B_OK || type != B_REF_TYPE)
        return;
    LumoraEditor* editor = fEditor.load();
    if (editor == nullptr || !editor->Lock())
        return;
    bool added = false;
    for (int32 i = 0; i < count; i++) {
        entry_ref ref;
        if (message->FindRef("refs", i, &ref) != B_OK)
            continue;
        auto entry = std::make_unique<BEntry>(&ref, true);
        auto parent = std::make_unique<BEntry>();
        if (entry->GetParent(parent.get()) == B_OK)
            fOpenDirectory = std::move(parent);
        if (CheckFileAgainstList(entry.get())) {
            entry.release(); // deleted by the check
            continue;
        }
        auto document = std::make_unique<LuDictionary>(entry.release());
        // A file that is not a resource file is left alone: no column, no change.
        if (document->InitCheck() != B_OK)
            continue;
        LuDictionary* first = fDictionaries.FirstItem();
        const int32 rowsBefore = first != nullptr ? int32(first->GetEntryList()->size()) : 0;
        if (first == nullptr)
            document->EnsureOneEntry();
        SynchronizeList(document.get());
        // The first column of an empty grid brings its one row with it.
        const int32 rowsToAdd = first != nullptr
                                    ? int32(first->GetEntryList()->size()) - rowsBefore
                                    : int32(document->GetEntryList()->size()) - 1;
        fDictionaries.AddItem(std::move(document));
        editor->AddColumn();
        for (int32 r = 0; r < rowsToAdd; r++)
            editor->AddRow();
        added = true;
    }
    // One pass over all cells once every file is in: the window stays locked meanwhile.
    if (added)
        editor->Reconcile();
    if (editor->CurrentCol() < 0)
        editor->SetCurrentCol(0);
    if (editor->CurrentRow() < 0)
        editor->SetCurrentRow(0);
    editor->Unlock();
}

bool LumoraApp::CheckFileAgainstList(BEntry* entry)
{
    for (int32 i = 0; i < fDictionaries.CountItems(); i++) {
        const BEntry* file = fDictionaries.ItemAt(i)->GetFileRef();
        if (file != nullptr && *file == *entry) {
            delete entry;
            return true;
        }
    }
    return false;
}

void LumoraApp::SynchronizeList(LuDictionary* newDocument)
{
    if (LuDictionary* first = fDictionaries.FirstItem())
        MatchDictionaries(newDocument, first);
    for (int32 i = 0; i < fDictionaries.CountItems(); i++) {
        LuDictionary* document = fDictionaries.ItemAt(i);
        if (document != newDocument)
            MatchDictionaries(document, newDocument);
    }
}

void LumoraApp::MatchDictionaries(LuDictionary* target, LuDictionary* source)
{
    target->AddMissingEntries(*source);
}
