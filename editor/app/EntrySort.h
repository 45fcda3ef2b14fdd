#pragma once

#include "editor/app/LumoraEntry.h"

#include <memory>
#include <vector>

// The entries of a document, kept in EntrySort order; each document owns its entries.
using EntryList = std::vector<std::unique_ptr<LumoraEntry>>;

// The order of every entry list: -1, 0 or 1 as the first entry's ID is less than, equal
// to or greater than the second's, compared as signed 32-bit numbers, so the common
// entries (0x80000000 and up) come before a program's own.
int EntrySort(const LumoraEntry* a, const LumoraEntry* b);

// Sorts a list by EntrySort; entries with equal IDs keep their order.
void SortEntries(EntryList& entries);
