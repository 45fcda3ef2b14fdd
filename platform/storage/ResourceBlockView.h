#pragma once

#include "platform/kernel/Types.h"

#include <optional>
#include <span>
#include <string_view>

// A resource block read in place: every rule of the file format checked once, then
// records and their data found without copying anything. Readers that want one or two
// resources of a large dictionary take them from here; ResourceMap builds its editable
// copy from it.
class ResourceBlockView {
public:
    struct Record {
        type_code type = 0;
        int32 id = 0;
        uint32 dataOffset = 0;
        uint32 dataSize = 0;
        uint32 nameOffset = 0; // 0: no name
    };

    // Checks a block that starts at the first byte of `bytes` (bytes after the block's own
    // size are ignored); B_BAD_DATA for anything that is not a valid block, which leaves
    // the view empty. The bytes must outlive the view.
    status_t SetTo(std::span<const uint8> bytes);

    uint32 CountRecords() const { return fCount; }
    // The index-th record, in the order the writer added them; duplicates included.
    Record RecordAt(uint32 index) const;
    std::span<const uint8> DataOf(const Record& record) const;
    std::optional<std::string_view> NameOf(const Record& record) const;
    // The first record of that type and ID, which is the one that counts.
    std::optional<Record> Find(type_code type, int32 id) const;

    static uint32 ReadU32(std::span<const uint8> bytes, size_t offset);
    // The block's checksum: zlib's CRC-32 of everything after the header.
    static uint32 Checksum(std::span<const uint8> bytes);

private:
    std::span<const uint8> fBlock;
    uint32 fCount = 0;
    uint32 fIndexOffset = 0;
};
