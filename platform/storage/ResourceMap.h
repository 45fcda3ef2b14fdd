#pragma once

#include "platform/kernel/Types.h"

#include <map>
#include <optional>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

// The resources of one resource block, in the order they were added, and the block's
// byte layout: reading with every check of the file format, and writing.
class ResourceMap {
public:
    struct Resource {
        type_code type = 0;
        int32 id = 0;
        std::optional<std::string> name;
        std::vector<uint8> data;
    };

    static constexpr uint8 kMagic[8] = {0x89, 'L', 'R', 'S', '\r', '\n', 0x1a, '\n'};
    static constexpr uint32 kVersion = 1;
    static constexpr size_t kHeaderSize = 32;
    static constexpr size_t kRecordSize = 20;

    // Reads a block that starts at the first byte of `bytes`; bytes after the block's size
    // are ignored. Fails with B_BAD_DATA for anything that is not a valid block, leaving
    // the map empty. A later record with the type and ID of an earlier one is dropped.
    status_t Parse(std::span<const uint8> bytes);
    // The block size a header announces, or nothing when the header is not one of ours.
    static std::optional<uint32> PeekBlockSize(std::span<const uint8> header);
    static bool HasMagic(std::span<const uint8> bytes);

    std::vector<uint8> Serialize() const;

    const Resource* Find(type_code type, int32 id) const;
    // The index-th resource of a type, in adding order, in constant time.
    const Resource* FindByTypeIndex(type_code type, int32 index) const;
    // Adds a resource, or replaces the data and name of the one with that type and ID in
    // its place, so the map never holds two records with the same key. A name ends at
    // its first zero byte, as it will when read back.
    void Add(type_code type, int32 id, std::span<const uint8> data,
             std::optional<std::string> name);
    bool Remove(type_code type, int32 id);
    void Clear()
    {
        fResources.clear();
        fIndex.clear();
        fByType.clear();
    }

    const std::vector<Resource>& Resources() const { return fResources; }
    bool IsEmpty() const { return fResources.empty(); }

private:
    using Key = std::pair<type_code, int32>;

    void RebuildIndex();
    void IndexLast();

    std::vector<Resource> fResources;
    // Where each (type, ID) stands in fResources, so lookups and adds stay cheap for
    // dictionaries of many thousand entries.
    std::map<Key, size_t> fIndex;
    // Where each type's resources stand in fResources, in adding order, so that reading a
    // dictionary's entries one by one stays linear.
    std::unordered_map<type_code, std::vector<size_t>> fByType;
};
