/*
 * Runs the language settings tool as an application with a single window. Once started, it builds
 * the window, gives it its texts in the default language and shows it. After that, messages drive
 * it: a chosen language is written to the settings and, if the check box is on, broadcast to
 * running programs, while a change announced by message relabels the window. The window is reached
 * through a messenger and locked for each use, because it can close at any time.
 */
#include "library/LumoraSetApp.h"

#include "client/DictionaryFormat.h"
#include "client/LookupTable.h"
#include "library/LanguageSettings.h"
#include "library/LibraryDictionary.h"
#include "library/LumoraSetWindow.h"
#include "platform/app/Message.h"
#include "platform/app/Roster.h"
#include "platform/interface/CheckBox.h"
#include "platform/interface/MenuBar.h"
#include "platform/interface/MenuField.h"
#include "platform/interface/TextView.h"

namespace {

constexpr const char* kSignature = "application/x-Corvane.LumoraSettings";
constexpr uint32 kLanguageChosen = FourCC("LULC");
constexpr uint32 kLanguageChanged = FourCC("LUUL");

constexpr int32 kInstructionsEntry = int32(0x80050001);
constexpr int32 kLanguageLabelEntry = int32(0x80050002);
constexpr int32 kNotifyLabelEntry = int32(0x80050003);
constexpr int32 kTitleEntry = int32(0x80050004);

} // namespace

// The dictionary is built over the same lookups that the window receives, so both read their texts
// and settings through one table.
LumoraSetApp::LumoraSetApp(const LookupTable& lookups)
    : BApplication(kSignature),
      fLookups(lookups),
      fDictionary(new LibraryDictionary(DictionaryFormat::kDefaultLanguageToken, false, lookups))
{
}

LumoraSetApp::~LumoraSetApp()
{
    delete fDictionary;
}

void LumoraSetApp::ReadyToRun()
{
    auto* window = new LumoraSetWindow(fDictionary, fLookups);
    // Must be set before LumoraUpdate, which finds the window through this messenger.
    fWindow = BMessenger(nullptr, window);
    // Replaces the placeholder labels before the window becomes visible.
    LumoraUpdate(fLookups.get_default_language());
    window->Show();
}

LumoraSetWindow* LumoraSetApp::LockWindow() const
{
    if (!fWindow.LockTarget())
        return nullptr;
    BLooper* looper = nullptr;
    fWindow.Target(&looper);
    // The cast holds because ReadyToRun points the messenger at a LumoraSetWindow and nothing else
    // sets it.
    return static_cast<LumoraSetWindow*>(looper);
}

void LumoraSetApp::LumoraUpdate(int32 language)
{
    LumoraSetWindow* window = LockWindow();
    if (window == nullptr)
        return;
    window->SetTitle(fDictionary->Entry(kTitleEntry, language));
    if (auto* instructions = dynamic_cast<BTextView*>(window->FindView("instructions")))
        instructions->SetText(fDictionary->Entry(kInstructionsEntry, language));
    if (auto* field = dynamic_cast<BMenuField*>(window->FindView("menubar"))) {
        const char* label = fDictionary->Entry(kLanguageLabelEntry, language);
        field->SetLabel(label);
        // The divider follows the width of the translated label, and the field is then widened to
        // fit label and menu. A label 80 wide puts the divider at 90, and with a menu bar 100 wide
        // the field becomes 200.
        field->SetDivider(field->StringWidth(label) + 10);
        float width = field->MenuBar()->Bounds().Width();
        field->ResizeTo(width + field->Divider() + 10, field->Bounds().Height());
    }
    if (auto* notify = dynamic_cast<BCheckBox*>(window->FindView("notify")))
        notify->SetLabel(fDictionary->Entry(kNotifyLabelEntry, language));
    window->Unlock();
}

void LumoraSetApp::MessageReceived(BMessage* message)
{
    int32 language = 0;
    switch (message->what) {
    case kLanguageChosen: {
        if (message->FindInt32("langid", &language) != B_OK)
            return;
        LumoraSetWindow* window = LockWindow();
        if (window == nullptr)
            return;
        // Everything needed from the window is read under one lock, which is released before the
        // file is written and the message is sent.
        bool notify = window->ShouldNotify();
        BRect frame = window->Frame();
        window->Unlock();
        // Stored before the broadcast, so a program that reacts by asking for the default language
        // finds the new one.
        LanguageSettings::Write(language, notify, {frame.left, frame.top});
        if (notify) {
            BMessage changed(kLanguageChanged);
            changed.AddInt32("langid", language);
            be_roster->Broadcast(&changed);
        }
        return;
    }
    case kLanguageChanged:
        if (message->FindInt32("langid", &language) == B_OK)
            LumoraUpdate(language);
        return;
    default:
        BApplication::MessageReceived(message);
    }
}
