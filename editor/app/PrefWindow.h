#pragma once

#include "platform/interface/GraphicsDefs.h"
#include "platform/interface/Window.h"

class LumoraDictionary;

// The editor's settings window: the entry ID format as two radio buttons and the grid's
// highlight and selection colours as colour controls. Every control tells the application
// at once; the application applies and stores the change. Shows itself when made.
class PrefWindow : public BWindow {
public:
    PrefWindow(BRect frame, int32 format, rgb_color highlight, rgb_color selection,
               LumoraDictionary* dictionary);
    // Asks the application to store the settings.
    ~PrefWindow() override;

    // Where the window opens: 100 pixels right of and below the editor window's left-top
    // corner, 350 by 400.
    static BRect FrameBeside(BRect editorFrame);

    // Sets the window's texts in `language`, taking the lock itself.
    void UpdateLanguage(int32 language);

private:
    LumoraDictionary* fDictionary;
};
