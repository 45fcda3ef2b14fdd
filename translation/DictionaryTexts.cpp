/*
 * Converts a dictionary between its resources and plain fields. FromResources and ToResources
 * mirror each other through the helpers above them, which fix the byte layout: zero-terminated
 * text and four-byte little-endian numbers. A round trip can change the data: a missing code comes
 * back as 0, empty entries vanish, and the maximum length is measured from the entries instead of
 * being copied from maxLength.
 */
#include "translation/DictionaryTexts.h"

#include "client/DictionaryFormat.h"

#include <algorithm>
#include <cstring>

namespace {

std::string StoredText(const ResourceMap::Resource* resource)
{
    if (resource == nullptr)
        return std::string();
    const char* data = reinterpret_cast<const char*>(resource->data.data());
    // strnlen stops at the end of the data, so a text stored without its zero byte is still read
    // within bounds.
    return std::string(data, strnlen(data, resource->data.size()));
}

std::optional<int32> StoredInt32(const ResourceMap::Resource* resource)
{
    // A number of any other size counts as missing, which also keeps the four byte reads below in
    // range.
    if (resource == nullptr || resource->data.size() != sizeof(int32))
        return std::nullopt;
    const std::vector<uint8>& bytes = resource->data;
    return int32(uint32(bytes[0]) | uint32(bytes[1]) << 8 | uint32(bytes[2]) << 16 |
                 uint32(bytes[3]) << 24);
}

void AddText(ResourceMap* map, type_code type, int32 id, const std::string& text)
{
    const uint8* bytes = reinterpret_cast<const uint8*>(text.c_str());
    // The extra byte is the terminating zero: "ab" is stored as three bytes.
    map->Add(type, id, std::span<const uint8>(bytes, text.size() + 1), std::nullopt);
}

void AddInt32(ResourceMap* map, int32 id, int32 value)
{
    uint32 bits = uint32(value);
    uint8 bytes[4] = {uint8(bits), uint8(bits >> 8), uint8(bits >> 16), uint8(bits >> 24)};
    map->Add(DictionaryFormat::kLongType, id, bytes, std::nullopt);
}

} // namespace

DictionaryTexts DictionaryTexts::FromResources(const ResourceMap& resources)
{
    using namespace DictionaryFormat;
    DictionaryTexts texts;
    texts.name = StoredText(resources.Find(kEntryType, kLanguageNameId));
    texts.code = StoredInt32(resources.Find(kLongType, kLanguageCodeId));
    texts.author = StoredText(resources.Find(kAuthorType, 0));
    texts.maxLength = StoredInt32(resources.Find(kLongType, kMaxLengthId));
    for (int32 index = 0;; index++) {
        const ResourceMap::Resource* entry = resources.FindByTypeIndex(kEntryType, index);
        if (entry == nullptr)
            break;
        // The language name shares the entries' type and is told apart by its ID alone.
        if (entry->id != kLanguageNameId)
            texts.entries.emplace(entry->id, StoredText(entry));
    }
    return texts;
}

ResourceMap DictionaryTexts::ToResources() const
{
    using namespace DictionaryFormat;
    ResourceMap map;
    AddInt32(&map, kLanguageCodeId, code.value_or(0));
    AddText(&map, kEntryType, kLanguageNameId, name);
    AddText(&map, kAuthorType, 0, author);
    for (const auto& [id, text] : entries) {
        if (!text.empty() && id != kLanguageNameId)
            AddText(&map, kEntryType, id, text);
    }
    AddInt32(&map, kMaxLengthId, LongestEntry());
    return map;
}

const std::string* DictionaryTexts::Find(int32 id) const
{
    auto found = entries.find(id);
    return found == entries.end() ? nullptr : &found->second;
}

int32 DictionaryTexts::LongestEntry() const
{
    size_t longest = 0;
    for (const auto& [id, text] : entries) {
        if (id != DictionaryFormat::kLanguageNameId)
            longest = std::max(longest, text.size());
    }
    // Counts bytes without the terminating zero, so "é" in UTF-8 counts as 2.
    return int32(std::min<size_t>(longest, INT32_MAX));
}
