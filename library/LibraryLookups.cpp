/*
 * Gathers the library's own functions into one constant table.
 */
#include "library/LibraryLookups.h"

#include "library/lumora.h"

const LookupTable& LibraryLookups()
{
    // Entries are matched by position, so their order must follow LookupTable's members.
    static constexpr LookupTable lookups = {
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
    return lookups;
}
