/*
 * Builds a resource block front to back in a single buffer: header space, then each resource's
 * data and name, then the index. Add appends the bytes and notes their offsets in fRecords; Finish
 * turns those notes into the index and fills in the header last.
 */
#include "platform/storage/ResourceBlockWriter.h"

#include "platform/storage/ResourceBlockView.h"
#include "platform/storage/ResourceMap.h"

#include <cstring>
#include <utility>

namespace {

// Stores the low byte first, the order ResourceBlockView::ReadU32 expects.
void WriteU32(uint8* bytes, uint32 value)
{
    for (size_t i = 0; i < 4; i++)
        bytes[i] = uint8(value >> (8 * i));
}

} // namespace

ResourceBlockWriter::ResourceBlockWriter(size_t count, size_t dataBytes)
{
    fBytes.reserve(ResourceMap::kHeaderSize + dataBytes + count * ResourceMap::kRecordSize);
    // With the header's space taken at once, fBytes.size() is already the final offset of whatever
    // comes next, and no name can land at 0, which means "no name".
    fBytes.resize(ResourceMap::kHeaderSize);
    fRecords.reserve(count);
}

void ResourceBlockWriter::Add(type_code type, int32 id, std::span<const uint8> data,
                              std::optional<std::string_view> name)
{
    Record record{type, id, uint32(fBytes.size()), uint32(data.size()), 0};
    fBytes.insert(fBytes.end(), data.begin(), data.end());
    if (name) {
        const std::string_view stored = name->substr(0, name->find('\0'));
        // Five bytes of data at 32 put the name "ab" at 37 and the next resource at 40.
        record.nameOffset = uint32(fBytes.size());
        fBytes.insert(fBytes.end(), stored.begin(), stored.end());
        fBytes.push_back(0);
    }
    fRecords.push_back(record);
}

std::vector<uint8> ResourceBlockWriter::Finish()
{
    const size_t indexOffset = fBytes.size();
    fBytes.resize(indexOffset + fRecords.size() * ResourceMap::kRecordSize);
    // Taken only after the resize, which may move the buffer.
    uint8* place = fBytes.data() + indexOffset;
    for (const Record& record : fRecords) {
        WriteU32(place, record.type);
        WriteU32(place + 4, uint32(record.id));
        WriteU32(place + 8, record.dataOffset);
        WriteU32(place + 12, record.dataSize);
        WriteU32(place + 16, record.nameOffset);
        place += ResourceMap::kRecordSize;
    }
    uint8* header = fBytes.data();
    std::memcpy(header, ResourceMap::kMagic, sizeof ResourceMap::kMagic);
    WriteU32(header + 8, ResourceMap::kVersion);
    WriteU32(header + 12, uint32(fRecords.size()));
    WriteU32(header + 16, uint32(indexOffset));
    WriteU32(header + 20, uint32(fBytes.size()));
    // The index has to be in place by now, since the checksum covers it.
    WriteU32(header + 24, ResourceBlockView::Checksum(
                              std::span<const uint8>(fBytes).subspan(ResourceMap::kHeaderSize)));
    WriteU32(header + 28, 0);
    fRecords.clear();
    std::vector<uint8> block = std::move(fBytes);
    // Puts the empty header space back, so that another block can be started with Add.
    fBytes.assign(ResourceMap::kHeaderSize, 0);
    return block;
}
