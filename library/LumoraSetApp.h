#pragma once

#include "platform/app/Application.h"

class LumoraDictionary;
class LumoraSetWindow;

// The language settings program: picks the default language of every aware program,
// stores it in the settings file and, when asked to, tells the running programs.
class LumoraSetApp : public BApplication {
public:
    LumoraSetApp();
    ~LumoraSetApp() override;

    void ReadyToRun() override;
    void MessageReceived(BMessage* message) override;

    // Relabels the window in `language`; does nothing without a window or its lock.
    void LumoraUpdate(int32 language);

private:
    LumoraSetWindow* fWindow = nullptr;
    LumoraDictionary* fDictionary = nullptr;
};
