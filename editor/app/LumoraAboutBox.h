#pragma once

#include "platform/interface/Window.h"

class LumoraDictionary;

// The About window: the program's name, its maker's line, the credits and, when the
// run-time library provides it, the library's picture, white on black. The user closes it
// with its close box; the application finds it again by its class.
class LumoraAboutBox : public BWindow {
public:
    // Builds the window in the user's default language; does not show it.
    LumoraAboutBox(BRect frame, LumoraDictionary* dictionary);

    // Where the box opens: 20 pixels right of and below the editor window's left-top
    // corner, large enough for the whole credits view.
    static BRect FrameBeside(BRect editorFrame);

    // Sets the window's texts in `language`, taking the lock itself.
    void UpdateLanguage(int32 language);

private:
    LumoraDictionary* fDictionary;
};
