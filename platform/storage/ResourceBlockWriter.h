#pragma once

#include "platform/kernel/Types.h"

#include <optional>
#include <span>
#include <string_view>
#include <vector>

// Lays out one resource block from resources given one by one, each copied once, straight
// into the block: a writer of many thousand resources builds no map of them first. The
// caller gives each type and ID at most once, as the file format asks.
class ResourceBlockWriter
{
public:
    // Room for `count` resources of `dataBytes` bytes of data and names in all, when the
    // caller knows them, so that the block is allocated once.
    explicit ResourceBlockWriter(size_t count = 0, size_t dataBytes = 0);

    // A name ends at its first zero byte, as it will when read back.
    void Add(type_code type, int32 id, std::span<const uint8> data,
             std::optional<std::string_view> name = std::nullopt);

    // The whole block, header and checksum filled in; the writer is empty afterwards.
    std::vector<uint8> Finish();

private:
    struct Record
    {
        type_code type;
        int32 id;
        uint32 dataOffset;
        uint32 dataSize;
        uint32 nameOffset;
    };

    std::vector<uint8> fBytes;
    std::vector<Record> fRecords;
};
