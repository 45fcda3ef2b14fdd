/*
 * Turns a status code into a sentence: Text asks EntryFor for a dictionary entry and, when it gets
 * 0, formats the numbered message instead.
 */
#include "editor/app/SystemReason.h"

#include "client/DictionaryFormat.h"
#include "client/LumoraDictionary.h"
#include "editor/app/EntryFormat.h"
#include "platform/kernel/Errors.h"

#include <iterator>

namespace {

struct Reason
{
    status_t status;
    int32 entry;
};

// Searched from the top, so the first row with a status wins. No row may use entry 0, which
// EntryFor returns for "not found".
constexpr Reason kReasons[] = {
    {B_NO_MEMORY, 100},       {B_BAD_VALUE, 101},         {B_ENTRY_NOT_FOUND, 102},
    {B_FILE_EXISTS, 103},     {B_PERMISSION_DENIED, 104}, {B_IS_A_DIRECTORY, 105},
    {B_NOT_A_DIRECTORY, 106}, {B_NAME_TOO_LONG, 107},     {B_LINK_LIMIT, 108},
    {B_DEVICE_FULL, 109},     {B_READ_ONLY_DEVICE, 110},  {B_FILE_TOO_LARGE, 111},
    {B_UNSUPPORTED, 112},     {B_IO_ERROR, 113},          {B_BAD_DATA, 114},
    {B_NOT_ALLOWED, 115},
};
// "error %d", for a status the table does not name.
constexpr int32 kNumberedErrorEntry = 116;

} // namespace

int32 SystemReason::EntryFor(status_t status)
{
    for (const Reason& reason : kReasons) {
        if (reason.status == status)
            return reason.entry;
    }
    return 0;
}

std::string SystemReason::Text(LumoraDictionary& dictionary, status_t status)
{
    const int32 language = DictionaryFormat::kDefaultLanguageToken;
    if (const int32 entry = EntryFor(status))
        return dictionary.Entry(entry, language);
    // The status itself fills the placeholder, so an unlisted failure can still be told apart.
    return EntryFormat::WithInteger(dictionary.Entry(kNumberedErrorEntry, language), status);
}
