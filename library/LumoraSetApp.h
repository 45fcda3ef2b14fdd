#pragma once

#include "platform/app/Application.h"
#include "platform/app/Messenger.h"

class LumoraDictionary;
class LumoraSetWindow;
struct LookupTable;

// The language settings program: picks the default language of every aware program,
// stores it in the settings file and, when asked to, tells the running programs.
class LumoraSetApp : public BApplication {
public:
    // Asks the library's lookups through `lookups`, which must outlive the object.
    explicit LumoraSetApp(const LookupTable& lookups);
    ~LumoraSetApp() override;

    void ReadyToRun() override;
    void MessageReceived(BMessage* message) override;

    // Relabels the window in `language`; does nothing without a window or its lock.
    void LumoraUpdate(int32 language);

private:
    // The window locked, or null when it is gone; the caller unlocks it.
    LumoraSetWindow* LockWindow() const;

    // The window deletes itself when it closes; a messenger knows when it is gone.
    BMessenger fWindow;
    const LookupTable& fLookups;
    LumoraDictionary* fDictionary = nullptr;
};
