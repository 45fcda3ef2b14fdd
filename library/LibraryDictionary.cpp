/*
 * Passes its language, flag and lookup table unchanged to LumoraDictionary.
 */
#include "library/LibraryDictionary.h"

LibraryDictionary::LibraryDictionary(int32 language, bool require, const LookupTable& lookups)
    : LumoraDictionary(language, require, lookups)
{
}
