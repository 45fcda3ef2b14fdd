#pragma once

#include "platform/interface/Window.h"

class LumoraDictionary;
struct LookupTable;

// The settings program's one window: the instructions, the language pop-up menu and the
// notify check box. Built with placeholder labels; the application gives it its texts
// before it shows. Closing it stores the settings and ends the program.
class LumoraSetWindow : public BWindow {
public:
    // `lookups` gives the default language stored when the window closes; it must outlive
    // the window.
    LumoraSetWindow(LumoraDictionary* dictionary, const LookupTable& lookups);
    ~LumoraSetWindow() override;

    // Whether the notify check box is on. Call with the window locked.
    bool ShouldNotify();

private:
    const LookupTable& fLookups;
};
