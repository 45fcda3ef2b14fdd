#pragma once

#include "platform/interface/Window.h"

class LumoraDictionary;

// The example's one window: a File menu, a greeting and the language menu. It is built
// with placeholder labels; Relabel gives it its texts. Closing it ends the program.
class ExampleWindow : public BWindow {
public:
    explicit ExampleWindow(LumoraDictionary* dictionary);

    // Shows every text in the language and marks it in the language menu; the window
    // must be locked. Says on standard output what it shows, so that a terminal (or a
    // test) can follow the changes.
    void Relabel(LumoraDictionary* dictionary, int32 language);

    bool QuitRequested() override;
};
