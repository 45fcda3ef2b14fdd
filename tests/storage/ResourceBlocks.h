#pragma once

#include "platform/kernel/Types.h"

#include <optional>
#include <string>
#include <vector>

// Resource blocks laid out by hand for the reader tests: one valid block whose field
// offsets are known, every way of breaking it that a reader must turn away, and blocks
// with records a writer would never produce (duplicates).
namespace ResourceBlocks {

// The valid block holds 'CSTR' 1 "hello" named "greeting", then 'LONG' 2 = 0x01020304.
// None of the bytes after the name's terminator is zero, so losing that terminator leaves
// the name running into the index.
namespace Layout {
constexpr size_t kVersion = 8;
constexpr size_t kCount = 12;
constexpr size_t kIndexOffset = 16;
constexpr size_t kBlockSize = 20;
constexpr size_t kChecksum = 24;
constexpr size_t kTextData = 32;
constexpr size_t kName = 38;
constexpr size_t kNameTerminator = 46;
constexpr size_t kLongData = 47;
constexpr size_t kIndex = 51;
constexpr size_t kSize = 91;
constexpr size_t kDataOffset = 8;
constexpr size_t kDataSize = 12;
constexpr size_t kNameOffset = 16;
constexpr size_t Record(size_t index)
{
    return kIndex + 20 * index;
}
} // namespace Layout

std::vector<uint8> ValidBlock();

void SetU32(std::vector<uint8>& block, size_t offset, uint32 value);
// Recomputes the checksum over everything after the header, so that a test of another
// field is not turned away by the checksum first.
void FixChecksum(std::vector<uint8>& block);

struct Malformed
{
    std::string what;
    std::vector<uint8> bytes;
};
// Every truncation of the valid block and every field pushed out of its bounds.
std::vector<Malformed> MalformedBlocks();

struct RawResource
{
    type_code type = 0;
    int32 id = 0;
    std::string data;
    std::optional<std::string> name;
};
// Lays the records out as given, duplicates included.
std::vector<uint8> BuildBlock(const std::vector<RawResource>& resources);

} // namespace ResourceBlocks
