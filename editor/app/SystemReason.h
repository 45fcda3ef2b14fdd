#pragma once

#include "platform/kernel/Types.h"

#include <string>

class LumoraDictionary;

// Why the system refused a file operation, told in the editor's own language: a translator
// who reads the editor in German reads the reason a save failed in German too. Each common
// failure has an entry of the editor's dictionary; any other is told by its number.
class SystemReason
{
public:
    // The entry that tells the reason for this status; 0 for a status without one.
    static int32 EntryFor(status_t status);

    // The reason in the user's default language.
    static std::string Text(LumoraDictionary& dictionary, status_t status);
};
