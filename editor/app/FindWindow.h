#pragma once

#include "platform/interface/Window.h"

#include <string>

class LumoraDictionary;

// The small window of the Find command: the text to look for and a button that asks the
// application to search for it. Shows itself, with the text field focused, when made.
class FindWindow : public BWindow {
public:
    explicit FindWindow(LumoraDictionary* dictionary);

    // A copy of the text to look for. Call with the window locked: the user may be typing.
    std::string FindText() const;

    // Sets the title and the button's label in `language`, taking the lock itself; the
    // text being looked for stays.
    void UpdateLanguage(int32 language);

private:
    LumoraDictionary* fDictionary;
};
