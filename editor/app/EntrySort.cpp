/*
 * Orders entries by ID through one comparison, which the list sort also uses.
 */
#include "editor/app/EntrySort.h"

#include <algorithm>

int EntrySort(const LumoraEntry* a, const LumoraEntry* b)
{
    const int32 first = a->GetID();
    const int32 second = b->GetID();
    // Compares instead of subtracting, since 0x80000000 minus 1 would overflow an int32.
    return first < second ? -1 : (first > second ? 1 : 0);
}

void SortEntries(EntryList& entries)
{
    std::stable_sort(entries.begin(), entries.end(),
                     [](const std::unique_ptr<LumoraEntry>& a,
                        const std::unique_ptr<LumoraEntry>& b) {
                         return EntrySort(a.get(), b.get()) < 0;
                     });
}
