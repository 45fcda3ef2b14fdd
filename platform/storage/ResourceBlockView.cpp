/*
 * Checks a serialized resource block once and then finds records, data and names inside it by
 * offset. SetTo does all the checking; the lookups after it do no range checks of their own and
 * depend on that pass having succeeded. The view owns no bytes, and what it hands out points into
 * the caller's buffer.
 */
#include "platform/storage/ResourceBlockView.h"

#include "platform/kernel/Errors.h"
#include "platform/storage/ResourceMap.h"

#include <algorithm>
#include <cstring>
#include <zlib.h>

// Takes the low byte first whatever the host's byte order: 01 02 00 00 reads as 513. The caller
// makes sure that four bytes are there.
uint32 ResourceBlockView::ReadU32(std::span<const uint8> bytes, size_t offset)
{
    return uint32(bytes[offset]) | uint32(bytes[offset + 1]) << 8 |
           uint32(bytes[offset + 2]) << 16 | uint32(bytes[offset + 3]) << 24;
}

uint32 ResourceBlockView::Checksum(std::span<const uint8> bytes)
{
    uLong crc = crc32(0L, Z_NULL, 0);
    // zlib takes lengths as uInt; feed large blocks in pieces.
    size_t done = 0;
    while (done < bytes.size()) {
        size_t piece = std::min<size_t>(bytes.size() - done, 1u << 30);
        crc = crc32(crc, bytes.data() + done, uInt(piece));
        done += piece;
    }
    return uint32(crc);
}

status_t ResourceBlockView::SetTo(std::span<const uint8> bytes)
{
    // Emptying the view first means that each early return below leaves it without records.
    fBlock = {};
    fCount = 0;
    fIndexOffset = 0;
    std::optional<uint32> announced = ResourceMap::PeekBlockSize(bytes);
    if (!announced || *announced > bytes.size())
        return B_BAD_DATA;
    std::span<const uint8> block = bytes.first(*announced);
    constexpr uint64 kHeader = ResourceMap::kHeaderSize;
    constexpr uint64 kRecord = ResourceMap::kRecordSize;
    uint64 count = ReadU32(block, 12);
    uint64 indexOffset = ReadU32(block, 16);
    // The sum is done in 64 bits, so no 32-bit count can wrap it. Two records with the index at 32
    // need a block of at least 72 bytes.
    if (indexOffset < kHeader || indexOffset + kRecord * count > block.size())
        return B_BAD_DATA;
    // The checksum covers data, names and index but not the header, whose fields are checked one
    // by one.
    if (ReadU32(block, 24) != Checksum(block.subspan(kHeader)))
        return B_BAD_DATA;
    for (uint64 i = 0; i < count; i++) {
        size_t record = size_t(indexOffset + kRecord * i);
        uint64 dataOffset = ReadU32(block, record + 8);
        uint64 dataSize = ReadU32(block, record + 12);
        uint64 nameOffset = ReadU32(block, record + 16);
        // Data has to end at or before the index; an empty resource may sit right at indexOffset.
        if (dataOffset < kHeader || dataOffset + dataSize > indexOffset)
            return B_BAD_DATA;
        if (nameOffset == 0)
            continue;
        // A zero byte must come before the index, because NameOf takes the name's length from the
        // first one it meets.
        if (nameOffset < kHeader || nameOffset >= indexOffset ||
            std::memchr(block.data() + nameOffset, 0, size_t(indexOffset - nameOffset)) ==
                nullptr)
            return B_BAD_DATA;
    }
    fBlock = block;
    fCount = uint32(count);
    fIndexOffset = uint32(indexOffset);
    return B_OK;
}

// The index must be below CountRecords(). With the index at 40, record 2 starts at 40 + 20 * 2 =
// 80.
ResourceBlockView::Record ResourceBlockView::RecordAt(uint32 index) const
{
    size_t at = size_t(fIndexOffset) + size_t(ResourceMap::kRecordSize) * index;
    return {ReadU32(fBlock, at), int32(ReadU32(fBlock, at + 4)), ReadU32(fBlock, at + 8),
            ReadU32(fBlock, at + 12), ReadU32(fBlock, at + 16)};
}

std::span<const uint8> ResourceBlockView::DataOf(const Record& record) const
{
    return fBlock.subspan(record.dataOffset, record.dataSize);
}

std::optional<std::string_view> ResourceBlockView::NameOf(const Record& record) const
{
    if (record.nameOffset == 0)
        return std::nullopt;
    return std::string_view(reinterpret_cast<const char*>(fBlock.data() + record.nameOffset));
}

std::optional<ResourceBlockView::Record> ResourceBlockView::Find(type_code type, int32 id) const
{
    // A linear walk: one lookup in a freshly read block costs less than indexing it.
    for (uint32 i = 0; i < fCount; i++) {
        size_t at = size_t(fIndexOffset) + size_t(ResourceMap::kRecordSize) * i;
        if (ReadU32(fBlock, at) == type && int32(ReadU32(fBlock, at + 4)) == id)
            return RecordAt(i);
    }
    return std::nullopt;
}
