#pragma once

#include "platform/interface/Window.h"

class LumoraDictionary;

// The settings program's one window: the instructions, the language pop-up menu and the
// notify check box. Built with placeholder labels; the application gives it its texts
// before it shows. Closing it stores the settings and ends the program.
class LumoraSetWindow : public BWindow {
public:
    explicit LumoraSetWindow(LumoraDictionary* dictionary);
    ~LumoraSetWindow() override;

    // Whether the notify check box is on. Call with the window locked.
    bool ShouldNotify();
};
