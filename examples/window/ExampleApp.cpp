#include "ExampleApp.h"

#include "ExampleWindow.h"

#include "client/DictionaryFormat.h"
#include "platform/app/Message.h"

namespace {

// A pick from the language menu, and the settings tool's broadcast of a new default.
constexpr uint32 kLanguageChosen = FourCC("LULC");
constexpr uint32 kLanguageChanged = FourCC("LUUL");

} // namespace

ExampleApp::ExampleApp()
    : BApplication(kSignature),
      fDictionary(DictionaryFormat::kDefaultLanguageToken, false)
{
}

void ExampleApp::ReadyToRun()
{
    auto* window = new ExampleWindow(&fDictionary);
    fWindow = BMessenger(nullptr, window);
    // The user's default language, as the dictionary took it when the program started.
    ShowLanguage(fDictionary.AppLanguage());
    window->Show();
}

void ExampleApp::MessageReceived(BMessage* message)
{
    int32 language = 0;
    switch (message->what) {
    case kLanguageChosen:
    case kLanguageChanged:
        if (message->FindInt32("langid", &language) == B_OK)
            ShowLanguage(language);
        return;
    default:
        BApplication::MessageReceived(message);
    }
}

void ExampleApp::ShowLanguage(int32 language)
{
    fDictionary.SetAppLanguage(language);
    if (!fWindow.LockTarget())
        return;
    BLooper* looper = nullptr;
    fWindow.Target(&looper);
    static_cast<ExampleWindow*>(looper)->Relabel(&fDictionary, language);
    looper->Unlock();
}
