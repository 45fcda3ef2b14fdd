#pragma once

#include "client/LumoraDictionary.h"

// The client dictionary object as lumora.so's own settings program uses it: it asks the
// library's functions, given as a table, instead of binding them.
class LibraryDictionary : public LumoraDictionary {
public:
    LibraryDictionary(int32 language, bool require, const LookupTable& lookups);
};
