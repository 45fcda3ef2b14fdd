/*
 * Holds an entry's text and ID, and marks the owning document dirty only when a setter brings a
 * different value. The constructors fill the fields directly, so making an entry marks nothing.
 */
#include "editor/app/LumoraEntry.h"

#include "editor/app/LuDictionary.h"

#include <cstring>

LumoraEntry::LumoraEntry(int32 id, const char* text, LuDictionary* owner)
    : fID(id), fOwner(owner)
{
    if (text != nullptr)
        fText.emplace(text);
}

LumoraEntry::LumoraEntry(int32 id, std::string text, LuDictionary* owner)
    : fID(id), fText(std::move(text)), fOwner(owner)
{
}

void LumoraEntry::SetID(int32 id)
{
    if (id == fID)
        return;
    fID = id;
    if (fOwner != nullptr)
        fOwner->SetDirty(true);
}

void LumoraEntry::SetText(const char* text)
{
    const char* old = Text();
    // Null equals only null: going from null to "" counts as a change and dirties the owner.
    const bool same = (old == nullptr && text == nullptr) ||
                      (old != nullptr && text != nullptr && std::strcmp(old, text) == 0);
    if (same)
        return;
    // The copy is made before the old text goes: the new one may lie inside it.
    if (text != nullptr)
        fText = std::string(text);
    else
        fText.reset();
    if (fOwner != nullptr)
        fOwner->SetDirty(true);
}
