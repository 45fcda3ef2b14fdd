#pragma once

#include "platform/kernel/Types.h"
#include "platform/storage/ResourceMap.h"

#include <map>
#include <optional>
#include <string>

// What translators work on in one dictionary: its language, its author and its entry texts,
// taken from the dictionary's resources and turned back into them.
class DictionaryTexts {
public:
    // Ascending signed entry ID, so common entries come first, as in every entry list.
    using Entries = std::map<int32, std::string>;

    // Missing texts read as empty; an entry's text ends at its first zero byte.
    static DictionaryTexts FromResources(const ResourceMap& resources);
    // The resources in the order every dictionary writer adds them, with empty entries left
    // out and the maximum entry length computed afresh.
    ResourceMap ToResources() const;

    const std::string* Find(int32 id) const;
    // The byte length of the longest stored entry, as a writer records it.
    int32 LongestEntry() const;

    std::string name;
    std::optional<int32> code;
    std::string author;
    // The maximum entry length as the file records it; nothing when the file has none.
    std::optional<int32> maxLength;
    Entries entries;
};
