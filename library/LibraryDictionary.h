#pragma once

#include "client/LumoraDictionary.h"

// The client dictionary object as lumora.so's own settings program uses it: it asks the
// library's functions directly instead of binding them.
class LibraryDictionary : public LumoraDictionary {
public:
    LibraryDictionary(int32 language, bool require);
};
