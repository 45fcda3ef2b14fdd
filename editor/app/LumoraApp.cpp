/*
 * Runs the editor application: command messages go through one table to handlers, which work on
 * the list of open documents and on the grid window that shows them, a column per document and a
 * row per entry. The open documents hold the same entry IDs in the same order, so one row index
 * means the same entry in each. Handlers hold the window's lock while they change documents and
 * grid together, and release it before an alert or a panel. A save without a file ends its
 * handler; the panel's answer resumes it, along with a waiting close or quit.
 */
#include "editor/app/LumoraApp.h"

#include "client/Binding.h"
#include "client/DictionaryFormat.h"
#include "client/LumoraDictionary.h"
#include "editor/app/DictionaryListSearch.h"
#include "editor/app/EditorCommands.h"
#include "editor/app/EditorPreferences.h"
#include "editor/app/EntryFormat.h"
#include "editor/app/FindWindow.h"
#include "editor/app/PoTransfer.h"
#include "editor/window/CellProblems.h"
#include "editor/app/LockedWindow.h"
#include "editor/app/LumoraAboutBox.h"
#include "editor/app/LumoraRefFilter.h"
#include "editor/app/PrefWindow.h"
#include "editor/app/SystemReason.h"
#include "editor/window/LumoraEditor.h"
#include "editor/window/LumoraTextView.h"
#include "platform/app/AppDefs.h"
#include "platform/app/Clipboard.h"
#include "platform/interface/Alert.h"
#include "platform/storage/Directory.h"
#include "platform/interface/Cursor.h"
#include "platform/interface/MenuBar.h"
#include "platform/interface/MenuItem.h"
#include "platform/app/Messenger.h"
#include "platform/interface/Beep.h"
#include "platform/kernel/TypeConstants.h"
#include "platform/storage/Entry.h"
#include "platform/storage/FindDirectory.h"
#include "platform/storage/Path.h"
#include "platform/tracker/FilePanel.h"

#include <algorithm>
#include <iterator>
#include <limits>

// Sections: the command table, start-up, commands, settings, find and about, the in-place
// editor and undo, the quit, document operations.

namespace {

constexpr int32 kSaveTitleEntry = 2;
constexpr int32 kUntitledEntry = 4;
constexpr int32 kQuitQuestionEntry = 16;
constexpr int32 kCloseQuestionEntry = 17;
constexpr int32 kSaveFailedEntry = 18;
constexpr int32 kEntryIdTwiceEntry = 19;
constexpr int32 kEntryIdZeroEntry = 20;
constexpr int32 kExecutableEntry = 21;
constexpr int32 kOpenElsewhereEntry = 22;
constexpr int32 kImportTitleEntry = 83;
constexpr int32 kExportTitleEntry = 84;
constexpr int32 kImportFailedEntry = 85;
constexpr int32 kExportFailedEntry = 86;
// This ID and the three after it have the top bit set, so as int32 they are negative numbers; the
// casts spell out that conversion.
constexpr int32 kDontSaveEntry = int32(0x80030005);
constexpr int32 kCancelEntry = int32(0x80030003);
constexpr int32 kSaveEntry = int32(0x80020003);
constexpr int32 kOkEntry = int32(0x80030002);
// The field of a save panel's message that names the document it was opened for.
constexpr const char* kDocumentField = "document";
// These two are button positions in the alert of AskToSave, counted from 0 in the order the labels
// are passed. Button 1 is Cancel; callers treat it and any other value as a cancel.
constexpr int32 kDontSave = 0;
constexpr int32 kSave = 2;
// The language ID of a new document until the user gives it one.
constexpr int32 kNewLanguage = 0x78787878; // 'xxxx'

// Commands that move the current cell, reorder columns or read or write documents: each
// first commits an open in-place editor to the cell it was opened for.
constexpr uint32 kClosingEditorFirst[] = {
    EditorCommand::kNew,
    EditorCommand::kOpen,
    EditorCommand::kClose,
    EditorCommand::kSave,
    EditorCommand::kSaveAll,
    EditorCommand::kSaveAs,
    EditorCommand::kSavePanelAnswer,
    EditorCommand::kNewEntry,
    EditorCommand::kDeleteEntry,
    EditorCommand::kFind,
    EditorCommand::kDoFind,
    EditorCommand::kUndo,
    EditorCommand::kRedo,
    EditorCommand::kImportPoAnswer,
    EditorCommand::kExportPoAnswer,
};

// The ID NewEntry gives: 1 without positive IDs, else the largest plus one, or, when that
// would overflow, the smallest positive ID not in use. Never 0, never one in use.
int32 NewEntryID(const EntryList& entries)
{
    // The list is sorted by ascending ID, so its last entry has the largest one. If that is 0 or
    // negative, no positive ID is in use and 1 is free.
    if (entries.empty() || entries.back()->GetID() <= 0)
        return 1;
    const int32 largest = entries.back()->GetID();
    if (largest < std::numeric_limits<int32>::max())
        return largest + 1;
    // Walks the ascending IDs and raises the candidate each time it is taken. For -5, 1, 2,
    // 2147483647 it passes over -5, goes from 1 to 2 to 3, stops at the last ID because that is
    // above 3, and returns 3.
    int32 unused = 1;
    for (const auto& entry : entries) {
        if (entry->GetID() == unused)
            unused++;
        else if (entry->GetID() > unused)
            break;
    }
    return unused;
}

// Where the Open panel starts before any file was opened: the user's home folder.
std::unique_ptr<BEntry> HomeFolder()
{
    BPath home;
    // Without a home folder the result is an unset entry, not a null pointer, so callers can
    // dereference it either way.
    if (find_directory(B_USER_DIRECTORY, &home) != B_OK)
        return std::make_unique<BEntry>();
    return std::make_unique<BEntry>(home.Path());
}

} // namespace

// --- The command table: what each command message of the menus and panels does.

const LumoraApp::Command LumoraApp::kCommands[] = {
    {EditorCommand::kNew, &LumoraApp::New},
    {EditorCommand::kOpen, &LumoraApp::Open},
    {EditorCommand::kImportPo, &LumoraApp::ImportPo},
    {EditorCommand::kExportPo, &LumoraApp::ExportPo},
    {EditorCommand::kImportPoAnswer, &LumoraApp::ImportPoAnswer},
    {EditorCommand::kExportPoAnswer, &LumoraApp::ExportPoAnswer},
    {EditorCommand::kLanguageChanged, &LumoraApp::LanguageChanged},
    {EditorCommand::kDestroyEditor, &LumoraApp::CloseEditorMessage},
    {EditorCommand::kUndo, &LumoraApp::Undo},
    {EditorCommand::kRedo, &LumoraApp::Redo},
    {EditorCommand::kCut, &LumoraApp::Cut},
    {EditorCommand::kCopy, &LumoraApp::Copy},
    {EditorCommand::kPaste, &LumoraApp::Paste},
    {EditorCommand::kClear, &LumoraApp::Clear},
    {EditorCommand::kNewEntry, &LumoraApp::NewEntryMessage},
    {EditorCommand::kDeleteEntry, &LumoraApp::DeleteEntryMessage},
    {EditorCommand::kSave, &LumoraApp::SaveMessage},
    {EditorCommand::kSaveAll, &LumoraApp::SaveAllMessage},
    {EditorCommand::kSaveAs, &LumoraApp::SaveAsMessage},
    {EditorCommand::kSavePanelAnswer, &LumoraApp::SavePanelAnswer},
    {EditorCommand::kClose, &LumoraApp::CloseMessage},
    {B_CANCEL, &LumoraApp::PanelCancelled},
    {EditorCommand::kPreferences, &LumoraApp::Preferences},
    {EditorCommand::kDecimal, &LumoraApp::ChooseFormat},
    {EditorCommand::kHexadecimal, &LumoraApp::ChooseFormat},
    {EditorCommand::kHighlightColor, &LumoraApp::ChooseColor},
    {EditorCommand::kSelectionColor, &LumoraApp::ChooseColor},
    {EditorCommand::kWritePreferences, &LumoraApp::StorePreferences},
    {EditorCommand::kFind, &LumoraApp::Find},
    {EditorCommand::kDoFind, &LumoraApp::FindAgain},
    {EditorCommand::kAbout, &LumoraApp::About},
    {FourCC("FITC"), &LumoraApp::Ignore},
    {FourCC("FITR"), &LumoraApp::Ignore},
};

// --- Start-up.

LumoraApp::LumoraApp()
    : BApplication(kSignature),
      fOwnDictionary(
          std::make_unique<LumoraDictionary>(DictionaryFormat::kDefaultLanguageToken, false))
{
    // The settings are read before any window exists, so CreateEditor finds the colours ready.
    LoadPreferences();
}

LumoraApp::~LumoraApp()
{
    // Run has quit the window by now; a window still there is told to go.
    if (LumoraEditor* editor = fEditor.load())
        editor->PostMessage(B_QUIT_REQUESTED);
}

void LumoraApp::CreateEditor()
{
    // The window shows the application's own list and dictionary by pointer, so both must outlive
    // it.
    auto* editor = new LumoraEditor(&fDictionaries, fOwnDictionary.get());
    // Stored before UpdateLanguage runs, because that reaches the window through fEditor and would
    // otherwise pass it by.
    fEditor.store(editor);
    editor->SetHighlightColor(fHighlightColor);
    editor->SetSelectionColor(fSelectionColor);
    UpdateLanguage(LumoraBinding::Table().get_default_language());
    editor->Show();
}

void LumoraApp::ReadyToRun()
{
    // When files came first, RefsReceived has already made the window, so neither a second window
    // nor an untitled document is added here.
    if (fEditor.load() == nullptr) {
        CreateEditor();
        if (fDictionaries.CountItems() == 0)
            NewDictionary();
    }
}

void LumoraApp::RefsReceived(BMessage* message)
{
    // An edit in progress is committed before new files can add rows and move the cell under it.
    // Without a window this does nothing.
    DestroyEditor();
    if (fEditor.load() == nullptr)
        CreateEditor();
    OpenDictionary(message);
}

// Each window is looked up and locked on its own, and one that is not open is skipped. Windows
// opened later are not reached by this call.
void LumoraApp::UpdateLanguage(int32 language)
{
    if (LumoraEditor* editor = fEditor.load())
        editor->UpdateLanguage(language);
    if (LockedWindow<PrefWindow> window(fPrefWindow); window)
        window->UpdateLanguage(language);
    if (LockedWindow<FindWindow> window(fFindWindow); window)
        window->UpdateLanguage(language);
    if (auto window = LockedWindow<LumoraAboutBox>::FirstOfApplication())
        window->UpdateLanguage(language);
}

// --- Commands.

void LumoraApp::MessageReceived(BMessage* message)
{
    // Cut, Copy, Paste and Clear are left out of this list because they work on the open in-place
    // editor: closing it here would leave them nothing to act on. Undo and Redo are in it, so an
    // edit in progress is committed before the stack moves.
    if (std::find(std::begin(kClosingEditorFirst), std::end(kClosingEditorFirst),
                  message->what) != std::end(kClosingEditorFirst))
        DestroyEditor();
    // The first row with the message's code handles it and ends the search. A code that no row has
    // goes on to the base class, which handles the system's own messages.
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
    // A message without a language ID changes nothing.
    int32 language = 0;
    if (message->FindInt32("langid", &language) == B_OK)
        UpdateLanguage(language);
}

void LumoraApp::Ignore(BMessage*) {}

void LumoraApp::Preferences(BMessage*)
{
    PreferenceDialog();
}

void LumoraApp::ChooseFormat(BMessage* message)
{
    // Two commands share this handler, and the message code tells them apart: kHexadecimal chooses
    // hexadecimal, the other one decimal.
    fEntryFormat.store(message->what == EditorCommand::kHexadecimal
                           ? EditorPreferences::kHexadecimal
                           : EditorPreferences::kDecimal);
    if (LumoraEditor* editor = fEditor.load(); editor != nullptr && editor->Lock()) {
        editor->UpdateSider();
        editor->Unlock();
    }
    // Written after the window is unlocked, so the file access does not hold up drawing.
    WritePreferences();
}

void LumoraApp::ChooseColor(BMessage* message)
{
    // The control sends the colour it shows now; the window that holds it may be gone.
    int32 value = 0;
    if (message->FindInt32("be:value", &value) != B_OK)
        return;
    // The colour is packed with red in the highest byte, then green, then blue; the lowest byte is
    // dropped. For example 0xFF800000 gives red 255, green 128 and blue 0. The value is shifted as
    // unsigned because a red of 128 or more makes the int32 negative.
    const rgb_color color = make_color(uint8(uint32(value) >> 24), uint8(uint32(value) >> 16),
                                       uint8(uint32(value) >> 8));
    // The same choice picks the application's copy and the window's setter. The copy is needed as
    // well: the settings file, the settings window and a newly created editor window take their
    // colours from it.
    const bool highlight = message->what == EditorCommand::kHighlightColor;
    (highlight ? fHighlightColor : fSelectionColor) = color;
    if (LumoraEditor* editor = fEditor.load()) {
        if (highlight)
            editor->SetHighlightColor(color);
        else
            editor->SetSelectionColor(color);
    }
    WritePreferences();
}

void LumoraApp::StorePreferences(BMessage*)
{
    WritePreferences();
}

void LumoraApp::Find(BMessage*)
{
    // The messenger is only a way to find the window again. Once the user has closed that window
    // the lookup fails, and a new one is made and recorded in its place.
    if (LockedWindow<FindWindow> window(fFindWindow); window) {
        window->Activate();
        return;
    }
    fFindWindow = BMessenger(nullptr, new FindWindow(fOwnDictionary.get()));
}

void LumoraApp::FindAgain(BMessage*)
{
    std::string pattern;
    {
        // Copied under the window's lock: its thread may be changing the text.
        LockedWindow<FindWindow> window(fFindWindow);
        // Returning here gives up the search when the find window has closed since the command was
        // sent.
        if (!window)
            return;
        pattern = window->FindText();
    }
    // The find window's lock ended with the block above, so DoFind takes the editor window's lock
    // without holding two window locks at once.
    DoFind(pattern.c_str());
}

void LumoraApp::About(BMessage*)
{
    DoAboutBox();
}

// --- Settings, find and about.

void LumoraApp::LoadPreferences()
{
    EditorPreferences stored = EditorPreferences::Read();
    // An empty path stands for a folder that was never stored and falls back on the home folder.
    // The result is never null, and the panels and WritePreferences rely on that when they
    // dereference the two folders without a check.
    auto folder = [](const std::string& path) {
        return path.empty() ? HomeFolder() : std::make_unique<BEntry>(path.c_str());
    };
    fOpenDirectory = folder(stored.openDirectory);
    fSaveDirectory = folder(stored.saveDirectory);
    // The format is optional in the settings; without it fEntryFormat keeps the value it had.
    if (stored.entryIdFormat)
        fEntryFormat.store(*stored.entryIdFormat);
    fHighlightColor = stored.highlightColor;
    fSelectionColor = stored.selectionColor;
    // An incomplete settings file is filled up at once with the values now in use. This has to
    // come last, because WritePreferences reads the fields set above.
    if (!stored.complete)
        WritePreferences();
}

void LumoraApp::WritePreferences()
{
    // The whole set is gathered and written each time, so a caller that changed one setting needs
    // only to update its field first.
    EditorPreferences current;
    current.openDirectory = fOpenDirectory->PathName();
    current.saveDirectory = fSaveDirectory->PathName();
    current.entryIdFormat = fEntryFormat.load();
    current.highlightColor = fHighlightColor;
    current.selectionColor = fSelectionColor;
    // A settings folder that cannot be written keeps the settings for this run only.
    current.Write();
}

BRect LumoraApp::EditorFrame() const
{
    LumoraEditor* editor = fEditor.load();
    // Without a window the frame is all zeros, and dialogs placed beside it open near the screen's
    // corner: the About box then gets (20, 20, 345, 230).
    if (editor == nullptr || !editor->Lock())
        return BRect(0, 0, 0, 0);
    BRect frame = editor->Frame();
    editor->Unlock();
    return frame;
}

void LumoraApp::PreferenceDialog()
{
    if (LockedWindow<PrefWindow> window(fPrefWindow); window) {
        window->Activate();
        return;
    }
    // The new window gets the current format and colours as its starting values; later changes
    // come back as command messages.
    fPrefWindow = BMessenger(
        nullptr, new PrefWindow(PrefWindow::FrameBeside(EditorFrame()), fEntryFormat.load(),
                                fHighlightColor, fSelectionColor, fOwnDictionary.get()));
}

void LumoraApp::DoFind(const char* pattern)
{
    // The search starts from what the user sees, so an edit in progress counts.
    DestroyEditor();
    LumoraEditor* editor = fEditor.load();
    if (editor == nullptr || !editor->Lock())
        return;
    // The window's lock is held for the whole search, since the grid and the headers change the
    // documents under it. The current cell is passed as the starting point, so that repeated
    // searches move on from the last hit.
    std::optional<DocumentSearch::Cell> found = DictionaryListSearch(fDictionaries).FindNext(
        pattern, {editor->CurrentCol(), editor->CurrentRow()});
    if (found) {
        editor->SetCurrentCol(found->column);
        editor->SetCurrentRow(found->row);
    }
    editor->Unlock();
    // A search without a hit leaves the current cell where it was and only beeps, after the lock
    // is released.
    if (!found)
        beep();
}

void LumoraApp::DoAboutBox()
{
    // This window is found by its class among the application's windows, so no messenger is kept
    // for it.
    if (auto window = LockedWindow<LumoraAboutBox>::FirstOfApplication()) {
        window->Activate();
        return;
    }
    auto* box = new LumoraAboutBox(LumoraAboutBox::FrameBeside(EditorFrame()),
                                   fOwnDictionary.get());
    box->Show();
}

// --- The in-place editor and undo.

void LumoraApp::DestroyEditor()
{
    // Serial 0 means whichever editor is open, as opposed to one particular editor.
    CloseEditor(0);
}

void LumoraApp::CloseEditorMessage(BMessage* message)
{
    // An editor that Enter closed already (a click came first) may be followed by a new
    // one before its 'DEDT' arrives: the message closes only the editor that sent it.
    int64 serial = 0;
    // A missing or zero serial is refused here, because CloseEditor would take 0 as leave to close
    // any editor.
    if (message->FindInt64(LumoraTextView::kEditorField, &serial) == B_OK && serial != 0)
        CloseEditor(uint64(serial));
}

// Closes the in-place editor if the serial is 0 or is its own, and commits its text by deleting
// it. With no window or no editor it does nothing, so callers can use it without checking first.
void LumoraApp::CloseEditor(uint64 serial)
{
    LumoraEditor* window = fEditor.load();
    if (window == nullptr || !window->Lock())
        return;
    LumoraTextView* editor = fTextEditor;
    // fClosingEditor keeps out a nested call. The window's lock can be taken again by the thread
    // that holds it, so a call that comes back here during the removal would otherwise pass and
    // delete the same editor twice.
    if (editor != nullptr && !fClosingEditor && (serial == 0 || editor->Serial() == serial)) {
        SetCursor(B_HAND_CURSOR);
        fClosingEditor = true;
        // A view has to leave its parent before it is deleted, or the window would keep a pointer
        // to it.
        editor->RemoveSelf();
        delete editor; // commits
        fTextEditor = nullptr;
        fClosingEditor = false;
        // The keyboard focus went with the editor, so the window is asked to give it to its
        // default view.
        window->SetDefaultFocus();
    }
    window->Unlock();
}

void LumoraApp::ForgetEdWin()
{
    // The window's views, the editor among them, go with the window.
    fTextEditor = nullptr;
    // From now on commands that start by loading fEditor find null and return without touching a
    // window.
    fEditor.store(nullptr);
}

void LumoraApp::AddUndoTask(LuTask* task)
{
    fUndo.AddTask(task);
    UpdateUndoItem();
}

void LumoraApp::UpdateUndoItem()
{
    LumoraEditor* window = fEditor.load();
    if (window == nullptr || !window->Lock())
        return;
    // The menu items are found by position: the second menu of the bar, with Undo as its first
    // item and Redo as its second. Moving them in the menu means changing the indexes here.
    auto* bar = dynamic_cast<BMenuBar*>(window->FindView("menubar"));
    BMenuItem* editItem = bar != nullptr ? bar->ItemAt(1) : nullptr;
    if (BMenu* edit = editItem != nullptr ? editItem->Submenu() : nullptr) {
        // CurrentItem is an index into the stack, with -1 for nothing left to undo. With three
        // tasks, 2 enables Undo alone, 1 enables both, and -1 enables Redo alone, since -1 is
        // below 2.
        if (BMenuItem* undo = edit->ItemAt(0))
            undo->SetEnabled(fUndo.CurrentItem() >= 0);
        if (BMenuItem* redo = edit->ItemAt(1))
            redo->SetEnabled(fUndo.CurrentItem() < fUndo.CountItems() - 1);
    }
    window->Unlock();
}

void LumoraApp::Undo(BMessage*)
{
    StepUndoStack(&UndoStack::Undo);
}

void LumoraApp::Redo(BMessage*)
{
    StepUndoStack(&UndoStack::Redo);
}

// Undo and Redo differ only in the stack method they pass in. The lock spans the step and the menu
// update, so nobody sees the documents changed and the menu still old; UpdateUndoItem takes the
// same lock a second time, which the window allows its holder.
void LumoraApp::StepUndoStack(bool (UndoStack::*step)())
{
    // The steps write into the grid and the headers, whose documents the window's lock guards.
    LumoraEditor* window = fEditor.load();
    if (window == nullptr || !window->Lock())
        return;
    (fUndo.*step)();
    UpdateUndoItem();
    window->Unlock();
}

void LumoraApp::Cut(BMessage*)
{
    WithOpenEditor([](LumoraTextView* editor) { editor->Cut(be_clipboard); });
}

void LumoraApp::Copy(BMessage*)
{
    WithOpenEditor([](LumoraTextView* editor) { editor->Copy(be_clipboard); });
}

void LumoraApp::Paste(BMessage*)
{
    WithOpenEditor([](LumoraTextView* editor) { editor->Paste(be_clipboard); });
}

void LumoraApp::Clear(BMessage*)
{
    // Cut into a clipboard of its own: the selection goes, the system clipboard stays.
    WithOpenEditor([](LumoraTextView* editor) {
        BClipboard scratch("tmpclipboard", false);
        editor->Cut(&scratch);
    });
}

void LumoraApp::WithOpenEditor(const std::function<void(LumoraTextView*)>& action)
{
    // The editor is recorded and closed under the window's lock.
    LumoraEditor* window = fEditor.load();
    if (window == nullptr || !window->Lock())
        return;
    // CloseEditor needs the same lock to delete the editor, so the pointer stays valid while the
    // action runs. Without an open editor the command has no effect.
    if (fTextEditor != nullptr)
        action(fTextEditor);
    window->Unlock();
}

// --- The quit.

bool LumoraApp::QuitRequested()
{
    // The open editor's text is committed before the window's views go, and before any
    // document is asked about.
    DestroyEditor();
    // Every quit the user asks for looks at every document; only the answer of a save
    // panel resumes at the document it waited for.
    fQuitIndex = 0;
    fQuitAfterSave = false;
    return QuitSequence();
}

// Asks about the dirty documents one after another, starting at fQuitIndex, and returns true when
// none is left to ask about. A false result means the quit was cancelled, a save failed, or it
// waits for a save panel; in that last case SaveAs calls this again after a good save.
bool LumoraApp::QuitSequence()
{
    fQuitting.store(true);
    for (;;) {
        std::string question;
        LuDictionary* document = nullptr;
        {
            LumoraEditor* editor = fEditor.load();
            // From here on a null editor means that no lock is held, and the unlock below is
            // skipped.
            if (editor != nullptr && !editor->Lock())
                editor = nullptr;
            // Clean documents are stepped over until a dirty one is found, and the index is left
            // standing on it.
            while (fQuitIndex < fDictionaries.CountItems() && document == nullptr) {
                LuDictionary* candidate = fDictionaries.ItemAt(fQuitIndex);
                if (candidate->IsDirty())
                    document = candidate;
                else
                    fQuitIndex++;
            }
            // The name and the ID are copied into the text while the lock is held. The alert comes
            // after the unlock, so the window can still draw while the user decides.
            if (document != nullptr)
                question = EntryFormat::WithTexts(
                    fOwnDictionary->Entry(kQuitQuestionEntry,
                                          DictionaryFormat::kDefaultLanguageToken),
                    {document->GetName(), EntryFormat::CodeText(document->GetID())});
            if (editor != nullptr)
                editor->Unlock();
        }
        if (document == nullptr)
            return true;
        // The index moves on before the answer is known, so a document the user chose not to save
        // is not asked about again although it stays dirty. With documents 1 and 2 dirty, the
        // question about 1 leaves the index at 2.
        fQuitIndex++;
        const int32 answer = AskToSave(question);
        if (answer == kDontSave)
            continue;
        if (answer == kSave) {
            const SaveStep step = SaveDocument(document);
            if (step == SaveStep::kClean)
                continue;
            if (step == SaveStep::kPanelOpened) {
                // Takes back the step above, so that the index names the document waiting for its
                // file. SaveAs may need it to find that document, and the resumed sequence finds
                // the document clean and moves on.
                fQuitIndex--;
                fQuitAfterSave = true;
                return false;
            }
        }
        // Cancel, a closed alert or a failed save: everything stays open.
        StopWaitingQuit();
        return false;
    }
}

// Forgets a quit in progress along with its position. Without this a later, unrelated save could
// carry on with a quit the user had given up.
void LumoraApp::StopWaitingQuit()
{
    fQuitting.store(false);
    fQuitIndex = 0;
    fQuitAfterSave = false;
}

int32 LumoraApp::AskToSave(const std::string& text)
{
    auto entry = [this](int32 id) {
        return fOwnDictionary->Entry(id, DictionaryFormat::kDefaultLanguageToken);
    };
    auto* alert = new BAlert(entry(kSaveTitleEntry), text.c_str(), entry(kDontSaveEntry),
                             entry(kCancelEntry), entry(kSaveEntry), B_WIDTH_AS_USUAL,
                             B_INFO_ALERT);
    // Escape presses button 1, Cancel, so the key never discards changes.
    alert->SetShortcut(1, B_ESCAPE);
    // Go without an invoker waits for the answer and returns the position of the button pressed.
    return alert->Go();
}

// --- Document operations.

void LumoraApp::NewDictionary()
{
    LumoraEditor* editor = fEditor.load();
    if (editor == nullptr || !editor->Lock())
        return;
    // Counted only once the window is locked, so a call that gives up uses no number. The count
    // never goes down, and closing an untitled document does not free its name.
    fUntitledCount++;
    const std::string name = EntryFormat::WithInteger(
        fOwnDictionary->Entry(kUntitledEntry, DictionaryFormat::kDefaultLanguageToken),
        fUntitledCount);
    auto document = std::make_unique<LuDictionary>(name.c_str(), kNewLanguage);
    // A document added beside others gets empty entries for all their IDs, so its column has a
    // cell in every row. The very first document gets a single entry for the grid's one row.
    if (LuDictionary* first = fDictionaries.FirstItem())
        MatchDictionaries(document.get(), first->IDs());
    else
        document->EnsureOneEntry();
    fDictionaries.AddItem(std::move(document));
    editor->AddColumn();
    editor->Reconcile();
    // CloseDocument sets column and row to -1 when the last document goes. The next document gives
    // the grid a current cell again, while an existing choice is kept.
    if (editor->CurrentCol() < 0)
        editor->SetCurrentCol(0);
    if (editor->CurrentRow() < 0)
        editor->SetCurrentRow(0);
    editor->Unlock();
}

void LumoraApp::ImportPo(BMessage*)
{
    entry_ref start;
    fOpenDirectory->GetRef(&start);
    BMessenger application(this);
    BMessage message(EditorCommand::kImportPoAnswer);
    // Assigning to fPanel destroys a panel still open from an earlier open, import or export, so
    // there is one of these at a time. The last argument keeps the panel from hiding itself after
    // a choice; ImportPoAnswer takes it down.
    fPanel = std::make_unique<BFilePanel>(B_OPEN_PANEL, &application, &start, 0, false, &message,
                                          nullptr, false, false);
    fPanel->Show();
}

void LumoraApp::ExportPo(BMessage*)
{
    entry_ref start;
    fSaveDirectory->GetRef(&start);
    BMessenger application(this);
    BMessage message(EditorCommand::kExportPoAnswer);
    // The answer carries the chosen folder and file name as separate fields, since the file need
    // not exist yet.
    fPanel = std::make_unique<BFilePanel>(B_SAVE_PANEL, &application, &start, 0, false, &message,
                                          nullptr, false, false);
    fPanel->Show();
}

void LumoraApp::ImportPoAnswer(BMessage* message)
{
    // Removed before anything is checked, so the panel goes even when the answer cannot be used.
    fPanel.reset();
    entry_ref ref;
    LumoraEditor* editor = fEditor.load();
    // Lock is tested last: when an earlier test fails it has not been taken, and the plain return
    // leaves nothing to unlock.
    if (message->FindRef("refs", &ref) != B_OK || editor == nullptr || !editor->Lock())
        return;
    // The import goes into the column that is current when the answer arrives, which may not be
    // the one that was current when the panel opened.
    LuDictionary* document = fDictionaries.ItemAt(editor->CurrentCol());
    LuDictionary* first = fDictionaries.FirstItem();
    // Every document has as many entries as the grid has rows.
    const int32 rowsBefore = first != nullptr ? int32(first->GetEntryList()->size()) : 0;
    PoTransfer transfer;
    if (document == nullptr) {
        editor->Unlock();
        beep();
        return;
    }
    if (!transfer.Import(ref.path, document)) {
        // Unlocked before the alert, which waits for the user.
        editor->Unlock();
        // The reason names the file and the line, so the translator can mend it.
        ShowFailure(kImportTitleEntry, kImportFailedEntry, {transfer.Error()});
        return;
    }
    // Entries only the file had become rows of every document.
    SynchronizeList({document});
    // Synchronizing has given all documents the same number of entries, so the first one tells how
    // many rows are new: 10 rows before and 13 entries now add 3. The first document exists here,
    // because the current one was found in the same list.
    editor->AddRows(int32(first->GetEntryList()->size()) - rowsBefore);
    editor->Reconcile();
    editor->UpdateHeader(editor->CurrentCol());
    editor->Unlock();
}

void LumoraApp::ExportPoAnswer(BMessage* message)
{
    fPanel.reset();
    entry_ref directory;
    const char* name = nullptr;
    LumoraEditor* editor = fEditor.load();
    if (message->FindRef("directory", &directory) != B_OK ||
        message->FindString("name", &name) != B_OK || editor == nullptr || !editor->Lock())
        return;
    LuDictionary* document = fDictionaries.ItemAt(editor->CurrentCol());
    // The reference is the document CellProblems picks for comparison, and it can be the exported
    // document itself.
    LuDictionary* reference =
        fDictionaries.ItemAt(CellProblems(&fDictionaries).ReferenceColumn());
    const EntryIdText::Style ids = EntryNumberFormat() == 1 ? EntryIdText::Style::Hexadecimal
                                                            : EntryIdText::Style::Decimal;
    if (document == nullptr || reference == nullptr) {
        editor->Unlock();
        beep();
        return;
    }
    PoTransfer transfer;
    const bool written = transfer.Export(*document, *reference, ids, directory.path + "/" + name);
    editor->Unlock();
    // The error text belongs to the local transfer object, not to a document, so it can be read
    // after the unlock.
    if (!written)
        ShowFailure(kExportTitleEntry, kExportFailedEntry, {transfer.Error()});
}

void LumoraApp::OpenFilePanel()
{
    entry_ref start;
    fOpenDirectory->GetRef(&start);
    BMessenger application(this);
    // The panel answers with the same message that opening files from outside sends, so both ways
    // lead through RefsReceived to OpenDictionary. The panel allows several files to be chosen at
    // once.
    BMessage message(B_REFS_RECEIVED);
    fPanel = std::make_unique<BFilePanel>(B_OPEN_PANEL, &application, &start, 0, true, &message,
                                          new LumoraRefFilter(), false, false);
    fPanel->Show();
}

// Loads all named files first and only then touches the list and the grid, so several files cost
// one merge of IDs and one pass over the cells. Files already open, named twice or not readable as
// resource files are passed over, and the others still open.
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
    bool folderTaken = false;
    std::vector<std::unique_ptr<LuDictionary>> opened;
    for (int32 i = 0; i < count; i++) {
        entry_ref ref;
        if (message->FindRef("refs", i, &ref) != B_OK)
            continue;
        // Links are followed, so a link and the file it points to count as the same file in the
        // comparisons below.
        auto entry = std::make_unique<BEntry>(&ref, true);
        auto parent = std::make_unique<BEntry>();
        // Every file with a parent folder sets the folder, so the last one wins, even if that file
        // is then passed over. The settings are written once, at the end.
        if (entry->GetParent(parent.get()) == B_OK) {
            fOpenDirectory = std::move(parent);
            folderTaken = true;
        }
        if (CheckFileAgainstList(entry.get())) {
            entry.release(); // deleted by the check
            continue;
        }
        // Documents loaded in this call are not in fDictionaries yet, so the check above cannot
        // see them; the same file named twice in one message is caught here.
        const bool twice = std::any_of(opened.begin(), opened.end(), [&](const auto& document) {
            return *document->GetFileRef() == *entry;
        });
        if (twice)
            continue;
        // The document takes the entry over, which is why it is released and not moved.
        auto document = std::make_unique<LuDictionary>(entry.release());
        // A file that is not a resource file is left alone: no column, no change.
        if (document->InitCheck() != B_OK)
            continue;
        opened.push_back(std::move(document));
    }
    const bool added = !opened.empty();
    if (added) {
        // The first document and the row count are taken before the merge, which may already add
        // entries to the open documents.
        LuDictionary* first = fDictionaries.FirstItem();
        const int32 rowsBefore = first != nullptr ? int32(first->GetEntryList()->size()) : 0;
        // Makes sure the merged IDs hold at least one, even when every chosen file is empty.
        if (first == nullptr)
            opened.front()->EnsureOneEntry();
        std::vector<LuDictionary*> documents;
        for (const auto& document : opened)
            documents.push_back(document.get());
        SynchronizeList(documents);
        // The first column of an empty grid brings its one row with it.
        const int32 rows = int32(documents.front()->GetEntryList()->size());
        // With 5 rows in the grid and 7 entries after the merge, 2 rows are added. In an empty
        // grid 7 entries add only 6, because the first column has brought one.
        const int32 rowsToAdd = first != nullptr ? rows - rowsBefore : rows - 1;
        for (auto& document : opened) {
            fDictionaries.AddItem(std::move(document));
            editor->AddColumn();
        }
        editor->AddRows(rowsToAdd);
    }
    // One pass over all cells once every file is in: the window stays locked meanwhile.
    if (added)
        editor->Reconcile();
    if (editor->CurrentCol() < 0)
        editor->SetCurrentCol(0);
    if (editor->CurrentRow() < 0)
        editor->SetCurrentRow(0);
    editor->Unlock();
    if (folderTaken)
        WritePreferences();
}

// Returns true, and has deleted the entry, when an open document already uses that file; on false
// the entry still belongs to the caller. Documents without a file match nothing.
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

void LumoraApp::SynchronizeList(const std::vector<LuDictionary*>& newDocuments)
{
    // Every open document holds the same IDs, so the first stands for them all.
    std::vector<int32> ids;
    if (LuDictionary* first = fDictionaries.FirstItem())
        ids = first->IDs();
    // Builds the union of all IDs one document at a time; set_union needs both lists ascending, as
    // IDs() gives them. Open IDs 1, 2 with new documents holding 2, 5 and 3 grow to 1, 2, 5 and
    // then to 1, 2, 3, 5.
    for (LuDictionary* document : newDocuments) {
        const std::vector<int32> theirs = document->IDs();
        std::vector<int32> both;
        both.reserve(ids.size() + theirs.size());
        std::set_union(ids.begin(), ids.end(), theirs.begin(), theirs.end(),
                       std::back_inserter(both));
        ids = std::move(both);
    }
    // The open documents need the union as well: an ID that only a new file has must become an
    // empty entry in each of them, or their rows would no longer line up.
    for (int32 i = 0; i < fDictionaries.CountItems(); i++)
        MatchDictionaries(fDictionaries.ItemAt(i), ids);
    for (LuDictionary* document : newDocuments)
        MatchDictionaries(document, ids);
}

void LumoraApp::MatchDictionaries(LuDictionary* target, const std::vector<int32>& ids)
{
    // Entries are only added: IDs the target has and the list lacks stay, which is why
    // SynchronizeList passes the union.
    target->AddMissingEntries(ids);
}

void LumoraApp::NewEntryMessage(BMessage*)
{
    NewEntry();
}

void LumoraApp::DeleteEntryMessage(BMessage*)
{
    DeleteEntry();
}

void LumoraApp::NewEntry()
{
    LumoraEditor* editor = fEditor.load();
    if (editor == nullptr || !editor->Lock())
        return;
    if (LuDictionary* first = fDictionaries.FirstItem()) {
        // One ID is chosen from the first document and used for all, since they hold the same IDs.
        // It has to be chosen before the loop, which adds to that first document too.
        const int32 id = NewEntryID(*first->GetEntryList());
        // An ID below the last one lands inside the list and moves the rows after it.
        const bool appended = first->GetEntryList()->empty() ||
                              first->GetEntryList()->back()->GetID() < id;
        for (int32 i = 0; i < fDictionaries.CountItems(); i++) {
            LuDictionary* document = fDictionaries.ItemAt(i);
            document->GetEntryList()->push_back(
                std::make_unique<LumoraEntry>(id, std::string(), document));
            // Sorting each list by the same rule puts the new entry at the same index everywhere,
            // so the row stays common to all columns. The dirty flags are left alone, because an
            // empty entry is not written.
            SortEntries(*document->GetEntryList());
        }
        editor->AddRow();
        // Reached only when the list ends in the largest int32 and NewEntryID had to return a gap;
        // in all other cases the new ID is above the last one and the added row is already in
        // place.
        if (!appended)
            editor->Reconcile();
    }
    editor->Unlock();
}

void LumoraApp::DeleteEntry()
{
    LumoraEditor* editor = fEditor.load();
    if (editor == nullptr || !editor->Lock())
        return;
    const int32 row = editor->CurrentRow();
    const LuDictionary* first = fDictionaries.FirstItem();
    const int32 rows = first != nullptr ? int32(first->GetEntryList()->size()) : 0;
    // The grid keeps its last row, so the documents keep their last entry with it.
    if (row >= 0 && row < rows && rows > 1) {
        // The same index is removed from each document, because a row stands for one ID across all
        // columns.
        for (int32 i = 0; i < fDictionaries.CountItems(); i++) {
            LuDictionary* document = fDictionaries.ItemAt(i);
            EntryList* entries = document->GetEntryList();
            if (row < int32(entries->size()))
                entries->erase(entries->begin() + row);
            // Marked in every document, also where the deleted entry was empty, so each will be
            // asked about on closing.
            document->SetDirty(true);
        }
        // The grid loses its row under the same lock as the documents, so it is never drawn with a
        // row that has no entries.
        editor->DeleteRow(row);
    }
    editor->Unlock();
}

void LumoraApp::SaveMessage(BMessage*)
{
    Save();
}

void LumoraApp::SaveAllMessage(BMessage*)
{
    SaveAll();
}

void LumoraApp::SaveAsMessage(BMessage*)
{
    SaveAsPanel();
}

void LumoraApp::SavePanelAnswer(BMessage* message)
{
    SaveAs(message);
}

void LumoraApp::CloseMessage(BMessage*)
{
    CloseDictionary();
}

// Saves one document and turns the outcome into the next step. kPanelOpened means that nothing is
// written yet: the caller must note what it wanted to do afterwards and return, and SaveAs goes on
// from there.
LumoraApp::SaveStep LumoraApp::SaveDocument(LuDictionary* document)
{
    LumoraEditor* editor = fEditor.load();
    if (editor == nullptr || !editor->Lock())
        return SaveStep::kFailed;
    const SaveResult result = document->Save();
    // The header is refreshed whatever the outcome, while the lock that covered the save is still
    // held.
    editor->UpdateHeader(fDictionaries.IndexOf(document));
    editor->Unlock();
    switch (result.outcome) {
    case SaveResult::kClean:
        return SaveStep::kClean;
    case SaveResult::kNeedsFile:
        // Panel and alert both come after the unlock, so the window keeps working while they are
        // open.
        OpenSavePanel(document);
        return SaveStep::kPanelOpened;
    case SaveResult::kFailed:
        break;
    }
    ShowSaveFailure(document, result);
    return SaveStep::kFailed;
}

void LumoraApp::ShowSaveFailure(LuDictionary* document, const SaveResult& result)
{
    const int32 language = DictionaryFormat::kDefaultLanguageToken;
    std::string reason;
    // Each problem has its own text, and only two of them carry a detail: the system's status, and
    // the ID that occurs twice.
    switch (result.problem) {
    case SaveResult::kSystem:
        reason = SystemReason::Text(*fOwnDictionary, result.status);
        break;
    case SaveResult::kEntryIdTwice:
        reason = EntryFormat::WithInteger(fOwnDictionary->Entry(kEntryIdTwiceEntry, language),
                                          result.entryId);
        break;
    case SaveResult::kEntryIdZero:
        reason = fOwnDictionary->Entry(kEntryIdZeroEntry, language);
        break;
    case SaveResult::kExecutable:
        reason = fOwnDictionary->Entry(kExecutableEntry, language);
        break;
    }
    const BEntry* file = document->GetFileRef();
    // A document that has no file is named by its language name.
    const std::string name = file != nullptr ? file->PathName() : document->GetName();
    ShowFailure(kSaveTitleEntry, kSaveFailedEntry, {name, reason});
}

void LumoraApp::ShowFailure(int32 titleEntry, int32 textEntry,
                            std::initializer_list<std::string_view> values)
{
    const int32 language = DictionaryFormat::kDefaultLanguageToken;
    // The values fill the text in the order given, so callers must pass them as the dictionary's
    // text expects them, such as the file first and then the reason.
    const std::string text =
        EntryFormat::WithTexts(fOwnDictionary->Entry(textEntry, language), values);
    auto* alert = new BAlert(fOwnDictionary->Entry(titleEntry, language), text.c_str(),
                             fOwnDictionary->Entry(kOkEntry, language), nullptr, nullptr,
                             B_WIDTH_AS_USUAL, B_STOP_ALERT);
    // The alert has a single button, and Escape presses it.
    alert->SetShortcut(0, B_ESCAPE);
    alert->Go();
}

// Gives the document of the current column, or null when there is no window. The lock is released
// again on return, so callers that work on the document take it themselves.
LuDictionary* LumoraApp::CurrentDocument()
{
    LumoraEditor* editor = fEditor.load();
    if (editor == nullptr || !editor->Lock())
        return nullptr;
    LuDictionary* document = fDictionaries.ItemAt(editor->CurrentCol());
    editor->Unlock();
    return document;
}

void LumoraApp::Save()
{
    if (LuDictionary* document = CurrentDocument())
        SaveDocument(document);
}

void LumoraApp::SaveAll()
{
    // A panel or an alert may let other commands close documents meanwhile: each one is
    // looked up afresh by its serial.
    std::vector<uint64> serials;
    for (int32 i = 0; i < fDictionaries.CountItems(); i++)
        serials.push_back(fDictionaries.ItemAt(i)->Serial());
    for (uint64 serial : serials) {
        // A document closed in the meantime is no longer found and is skipped. One without a file
        // gets its own panel and the loop goes on, so several panels can be open together.
        if (LuDictionary* document = fDictionaries.ItemWithSerial(serial))
            SaveDocument(document);
    }
}

void LumoraApp::SaveAsPanel()
{
    if (LuDictionary* document = CurrentDocument())
        OpenSavePanel(document);
}

void LumoraApp::OpenSavePanel(LuDictionary* document)
{
    // Each document has at most one save panel; asking again brings the open one forward.
    if (auto open = fSavePanels.find(document->Serial()); open != fSavePanels.end()) {
        open->second->Show();
        return;
    }
    entry_ref start;
    fSaveDirectory->GetRef(&start);
    BMessenger application(this);
    BMessage message(EditorCommand::kSavePanelAnswer);
    // The serial travels with the panel's answer, so the answer finds its document even after
    // columns were closed or the current one changed.
    message.AddInt64(kDocumentField, int64(document->Serial()));
    auto* panel = new BFilePanel(B_SAVE_PANEL, &application, &start, 0, false, &message,
                                 new LumoraRefFilter(), false, false);
    // A document that was never saved has no file name to offer, so the panel's name field is left
    // as it is.
    if (document->GetFileRef() != nullptr)
        panel->SetSaveText(document->GetFilename());
    // The map owns the panel. It is entered before SetPanel runs, which then recognizes it and
    // does not file it a second time.
    fSavePanels[document->Serial()].reset(panel);
    SetPanel(panel);
}

void LumoraApp::SetPanel(BFilePanel* panel)
{
    if (panel == nullptr)
        return;
    // A panel made elsewhere is kept like the editor's own until the program ends.
    bool known = false;
    for (const auto& [serial, open] : fSavePanels)
        known = known || open.get() == panel;
    if (!known)
        fSavePanels[0].reset(panel);
    panel->Show();
}

// Takes a save panel's answer: finds the document, refuses a file that another document uses,
// binds the new file and saves. A failed save restores the old file. A good one then carries on
// with a close or quit that was waiting for it.
void LumoraApp::SaveAs(BMessage* message)
{
    int64 serial = 0;
    LuDictionary* document = nullptr;
    if (message->FindInt64(kDocumentField, &serial) == B_OK) {
        document = fDictionaries.ItemWithSerial(uint64(serial));
    } else if (LumoraEditor* editor = fEditor.load(); editor != nullptr && editor->Lock()) {
        // While a quit is running, the document in question is the one the sequence stopped at,
        // not the one in the current column.
        document = fDictionaries.ItemAt(fQuitting.load() ? fQuitIndex : editor->CurrentCol());
        editor->Unlock();
    }
    // The panel has given its answer; it goes whatever comes of the save.
    std::unique_ptr<BFilePanel> panel;
    if (auto open = fSavePanels.find(uint64(serial)); open != fSavePanels.end()) {
        // Moved out of the map first, so that the panel lives until this method returns while a
        // new one can already be opened for the same document.
        panel = std::move(open->second);
        fSavePanels.erase(open);
    }
    entry_ref folderRef;
    const char* name = nullptr;
    if (document == nullptr || message->FindRef("directory", &folderRef) != B_OK ||
        message->FindString("name", &name) != B_OK)
        return;
    BDirectory folder(&folderRef);
    // Links are followed, so the comparison below also notices a link to a file that another
    // document has open.
    auto target = std::make_unique<BEntry>(&folder, name, true);
    for (int32 i = 0; i < fDictionaries.CountItems(); i++) {
        LuDictionary* other = fDictionaries.ItemAt(i);
        if (other != document && other->GetFileRef() != nullptr && *other->GetFileRef() == *target) {
            // Two columns bound to one file would overwrite each other's saves.
            SaveResult refused;
            refused.outcome = SaveResult::kFailed;
            const std::string reason =
                fOwnDictionary->Entry(kOpenElsewhereEntry, DictionaryFormat::kDefaultLanguageToken);
            const std::string text = EntryFormat::WithTexts(
                fOwnDictionary->Entry(kSaveFailedEntry, DictionaryFormat::kDefaultLanguageToken),
                {target->PathName(), reason});
            auto* alert = new BAlert(
                fOwnDictionary->Entry(kSaveTitleEntry, DictionaryFormat::kDefaultLanguageToken),
                text.c_str(), fOwnDictionary->Entry(kOkEntry, DictionaryFormat::kDefaultLanguageToken),
                nullptr, nullptr, B_WIDTH_AS_USUAL, B_STOP_ALERT);
            alert->SetShortcut(0, B_ESCAPE);
            alert->Go();
            // Nothing was saved, so a quit or close that waited for this save is given up and
            // everything stays open.
            StopWaitingQuit();
            fCloseAfterSave = 0;
            return;
        }
    }
    auto parent = std::make_unique<BEntry>();
    // The folder is remembered before the save is tried, so the next panel starts there even if
    // the save fails.
    if (target->GetParent(parent.get()) == B_OK)
        fSaveDirectory = std::move(parent);
    WritePreferences();

    // A save that fails keeps the document bound to the file it had.
    std::unique_ptr<BEntry> previous;
    // A copy is needed because SetFileRef replaces the document's own entry. For a document
    // without a file it stays null, and restoring null leaves it without one again.
    if (const BEntry* old = document->GetFileRef())
        previous = std::make_unique<BEntry>(*old);
    LumoraEditor* editor = fEditor.load();
    if (editor == nullptr || !editor->Lock())
        return;
    document->SetFileRef(target.release());
    editor->Unlock();
    const SaveStep step = SaveDocument(document);
    if (step != SaveStep::kClean) {
        if (editor->Lock()) {
            // The window stayed unlocked during the save and its alert, so the lock is taken anew
            // to put the old file back.
            document->SetFileRef(previous.release());
            editor->Unlock();
        }
        StopWaitingQuit();
        fCloseAfterSave = 0;
        return;
    }
    // Compared by serial, so only the document that the user wanted to close is closed. It has
    // just been saved, so CloseDocument does not ask about it.
    if (fCloseAfterSave == document->Serial()) {
        fCloseAfterSave = 0;
        CloseDocument(document);
    }
    if (fQuitAfterSave) {
        // Cleared before the sequence goes on, because QuitSequence sets it again when a later
        // document needs a panel too.
        fQuitAfterSave = false;
        // The original request was answered with false when the panel opened, so nothing else will
        // end the program: Quit has to be called here once no document is left.
        if (QuitSequence())
            Quit();
    }
}

void LumoraApp::PanelCancelled(BMessage* message)
{
    int32 oldWhat = 0;
    int64 serial = 0;
    // The open, import and export panels report a cancel with the same message; old_what holds the
    // code each would have answered with, and only save panels matter here.
    if (message->FindInt32("old_what", &oldWhat) != B_OK ||
        uint32(oldWhat) != EditorCommand::kSavePanelAnswer)
        return;
    message->FindInt64(kDocumentField, &serial);
    fSavePanels.erase(uint64(serial));
    // A close that was waiting for this panel is dropped, or a later save of the document would
    // close it unexpectedly.
    if (fCloseAfterSave == uint64(serial))
        fCloseAfterSave = 0;
    if (fQuitAfterSave)
        StopWaitingQuit();
}

void LumoraApp::CloseDictionary()
{
    if (LuDictionary* document = CurrentDocument())
        CloseDocument(document);
}

// Closes the document after asking about unsaved changes. When its save needs a panel, the wish to
// close is kept in fCloseAfterSave, and SaveAs calls this method again after the save.
void LumoraApp::CloseDocument(LuDictionary* document)
{
    if (document->IsDirty()) {
        const int32 answer = AskToSave(
            fOwnDictionary->Entry(kCloseQuestionEntry, DictionaryFormat::kDefaultLanguageToken));
        // Save goes on to close only if the file was written; Don't Save closes at once and drops
        // the changes; any other answer leaves the document open.
        if (answer == kSave) {
            const SaveStep step = SaveDocument(document);
            if (step == SaveStep::kPanelOpened) {
                fCloseAfterSave = document->Serial();
                return;
            }
            if (step == SaveStep::kFailed) {
                fCloseAfterSave = 0;
                return;
            }
        } else if (answer != kDontSave) {
            return;
        }
    }
    LumoraEditor* editor = fEditor.load();
    if (editor == nullptr || !editor->Lock())
        return;
    // The alert let other commands run: the document is looked up again.
    const int32 column = fDictionaries.IndexOf(document);
    if (column >= 0) {
        // A save panel still open for the document goes with it, as its answer would have nothing
        // left to save.
        fSavePanels.erase(document->Serial());
        std::unique_ptr<LuDictionary> closed = fDictionaries.RemoveItemAt(column);
        editor->DeleteColumn(column);
        const int32 count = fDictionaries.CountItems();
        if (count > 0) {
            // The column that moved into the gap becomes current, or the last one if the end was
            // closed. Of three columns, closing 0 keeps 0, and closing 2 gives min(2, 1), which is
            // 1.
            editor->SetCurrentCol(std::min(column, count - 1));
            editor->ColorizeColumn();
        } else {
            // With no column left, -1 in both places means that there is no current cell.
            editor->SetCurrentCol(-1);
            editor->SetCurrentRow(-1);
        }
        // The views stop showing it before it goes.
        closed.reset();
    }
    editor->Unlock();
}
