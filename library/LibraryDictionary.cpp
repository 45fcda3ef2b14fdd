#include "library/LibraryDictionary.h"

#include "library/lumora.h"

namespace {

constexpr LookupTable kLibraryLookups = {
    &has_application_dictionary,
    &get_default_language,
    &get_entry,
    &get_blob,
    &get_entry_length,
    &get_max_length,
    &get_language_list,
    &language_name,
    &language_id,
    &get_raw_bits,
};

} // namespace

LibraryDictionary::LibraryDictionary(int32 language, bool require)
    : LumoraDictionary(language, require, kLibraryLookups)
{
}
