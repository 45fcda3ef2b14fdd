#pragma once

#include "platform/kernel/Types.h"

#include <optional>
#include <string>

class LuDictionary;

// One text of a dictionary document and its entry ID. A change of the text or the ID marks
// the owner changed; the owner's list is not re-sorted (see EntrySort).
class LumoraEntry {
public:
    // Copies the text; a null text stays null.
    LumoraEntry(int32 id, const char* text, LuDictionary* owner);
    LumoraEntry(int32 id, std::string text, LuDictionary* owner);

    int32 GetID() const { return fID; }
    void SetID(int32 id);
    // Null only for an entry made from a null text.
    const char* Text() const { return fText ? fText->c_str() : nullptr; }
    void SetText(const char* text);

private:
    int32 fID;
    std::optional<std::string> fText;
    LuDictionary* fOwner;
};
