#pragma once

#include "client/LumoraDictionary.h"
#include "platform/app/Application.h"
#include "platform/app/Messenger.h"

// The example's application object: it owns the program's dictionary and relabels the
// window when the user picks a language from its menu, or when the settings tool says
// that the user's default language changed.
class ExampleApp : public BApplication {
public:
    static constexpr const char* kSignature = "application/x-vnd.Lumora-WindowExample";

    ExampleApp();

    void ReadyToRun() override;
    void MessageReceived(BMessage* message) override;

private:
    void ShowLanguage(int32 language);

    LumoraDictionary fDictionary;
    // The window deletes itself when it closes; a messenger knows when it is gone.
    BMessenger fWindow;
};
