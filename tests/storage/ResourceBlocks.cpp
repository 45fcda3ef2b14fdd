/*
 * Builds resource blocks in memory for tests: a small valid one, a list of broken ones and blocks
 * made from given resources. A block is a 32-byte header, then the data and names, then an index
 * with one 20-byte record per resource, and its numbers are stored lowest byte first. The broken
 * blocks are made by changing the valid one, and the checksum is worked out again after a change
 * unless the checksum is what the case is about. That way a reader has to find the fault itself
 * and cannot reject the block for its checksum alone.
 */
#include "tests/storage/ResourceBlocks.h"

#include "platform/kernel/TypeConstants.h"

#include <cstring>
#include <initializer_list>
#include <zlib.h>

namespace ResourceBlocks {

namespace {

constexpr uint8 kMagic[8] = {0x89, 'L', 'R', 'S', '\r', '\n', 0x1a, '\n'};

// Writes byte by byte so that the result does not depend on the byte order of the machine:
// 0x01020304 becomes 04 03 02 01.
void AppendU32(std::vector<uint8>& bytes, uint32 value)
{
    for (int i = 0; i < 4; i++)
        bytes.push_back(uint8(value >> (8 * i)));
}

// Eight magic bytes and six 32-bit fields give the 32 bytes that the offsets elsewhere count from.
// The checksum is left at zero here, because it can only be computed once everything after the
// header is in place.
std::vector<uint8> Header(uint32 count, uint32 indexOffset, uint32 blockSize)
{
    std::vector<uint8> bytes(kMagic, kMagic + sizeof kMagic);
    AppendU32(bytes, 1);
    AppendU32(bytes, count);
    AppendU32(bytes, indexOffset);
    AppendU32(bytes, blockSize);
    AppendU32(bytes, 0);
    AppendU32(bytes, 0);
    return bytes;
}

// Makes a case with a single wrong field. It starts from a new valid block each time, so faults do
// not add up and a reader that accepts the block is known to miss this one check.
Malformed Changed(std::string what, size_t offset, uint32 value)
{
    std::vector<uint8> block = ValidBlock();
    SetU32(block, offset, value);
    FixChecksum(block);
    return {std::move(what), std::move(block)};
}

} // namespace

// Overwrites four bytes in place and does not grow the block, so offset + 4 must not be past its
// end. The checksum is stale afterwards if the offset is 32 or higher.
void SetU32(std::vector<uint8>& block, size_t offset, uint32 value)
{
    for (size_t i = 0; i < 4; i++)
        block[offset + i] = uint8(value >> (8 * i));
}

// Covers everything after the header and nothing in it, so changes to header fields leave the
// checksum valid. The block must hold at least the 32 header bytes, or the length below would wrap
// around.
void FixChecksum(std::vector<uint8>& block)
{
    uLong crc = crc32(0L, Z_NULL, 0);
    crc = crc32(crc, block.data() + 32, uInt(block.size() - 32));
    SetU32(block, Layout::kChecksum, uint32(crc));
}

// The pieces have to be appended in exactly the order that the Layout offsets describe. The text
// takes 6 bytes from 32, the name 9 from 38 and the number 4 from 47, so the index starts at 51
// and the block ends at 51 + 2 x 20 = 91. Changing a string here means changing Layout too. The
// number and the index are not aligned, so a reader cannot count on alignment.
std::vector<uint8> ValidBlock()
{
    using namespace Layout;
    std::vector<uint8> block = Header(2, kIndex, kSize);
    const char text[] = "hello";
    const char name[] = "greeting";
    block.insert(block.end(), text, text + sizeof text);
    block.insert(block.end(), name, name + sizeof name);
    AppendU32(block, 0x01020304);
    for (uint32 field :
         std::initializer_list<uint32>{B_STRING_TYPE, 1u, uint32(kTextData), 6u, uint32(kName)})
        AppendU32(block, field);
    // The second record has no name, which is written as name offset 0. No real name can start
    // there, as that is inside the header.
    for (uint32 field : std::initializer_list<uint32>{B_INT32_TYPE, 2u, uint32(kLongData), 4u, 0u})
        AppendU32(block, field);
    FixChecksum(block);
    return block;
}

std::vector<Malformed> MalformedBlocks()
{
    using namespace Layout;
    std::vector<Malformed> cases;
    const std::vector<uint8> valid = ValidBlock();

    // Covers each length from 0 up to one byte short of the full block, so that every boundary
    // between fields is hit, as well as the places inside them.
    for (size_t length = 0; length < kSize; length++)
        cases.push_back({"truncated to " + std::to_string(length) + " bytes",
                         std::vector<uint8>(valid.begin(), valid.begin() + long(length))});

    for (size_t byte : {0, 1, 7}) {
        std::vector<uint8> block = valid;
        block[byte] ^= 0x20;
        cases.push_back({"magic byte " + std::to_string(byte) + " changed", block});
    }
    cases.push_back(Changed("version 0", kVersion, 0));
    cases.push_back(Changed("version 2", kVersion, 2));
    // Stored as 00 00 00 01, which is 1 only to a reader that takes the highest byte first.
    cases.push_back(Changed("version 1 in the wrong byte order", kVersion, 0x01000000));

    {
        std::vector<uint8> block = valid;
        // In this group the checksum is left wrong on purpose. The blocks are otherwise well
        // formed, so only comparing the checksum can reject them.
        block[kChecksum] ^= 1;
        cases.push_back({"checksum changed", block});
        block = valid;
        block[kTextData] = 'j';
        cases.push_back({"data changed under the checksum", block});
        block = valid;
        block[Record(1) + 4] ^= 1;
        cases.push_back({"index changed under the checksum", block});
    }

    // Three records would need 51 + 60 = 111 bytes, more than the 91 there are.
    cases.push_back(Changed("count 3, index past the block", kCount, 3));
    cases.push_back(Changed("count 0xffffffff", kCount, 0xffffffff));
    // 20 x 0x0ccccccd is 0x100000004: in 32 bits the index would seem to fit.
    cases.push_back(Changed("count wrapping 32-bit arithmetic", kCount, 0x0ccccccd));
    cases.push_back(Changed("index offset 0", kIndexOffset, 0));
    // 31 + 40 = 71 still lies within the block, so only a check against the end of the header
    // catches this one. With 52 it is the other way round: 52 + 40 = 92 is one byte too many.
    cases.push_back(Changed("index offset 31, inside the header", kIndexOffset, 31));
    cases.push_back(Changed("index offset 52, index past the block", kIndexOffset, 52));
    cases.push_back(Changed("index offset past the block", kIndexOffset, 92));
    cases.push_back(Changed("index offset 0xffffffff", kIndexOffset, 0xffffffff));
    cases.push_back(Changed("block size 0", kBlockSize, 0));
    cases.push_back(Changed("block size 31", kBlockSize, 31));
    cases.push_back(Changed("block size one larger than the file", kBlockSize, kSize + 1));
    cases.push_back(Changed("block size 0xffffffff", kBlockSize, 0xffffffff));

    cases.push_back(Changed("data offset 0", Record(0) + kDataOffset, 0));
    cases.push_back(Changed("data offset 31, inside the header", Record(0) + kDataOffset, 31));
    cases.push_back(Changed("data offset at the index", Record(0) + kDataOffset, kIndex));
    cases.push_back(Changed("data offset past the block", Record(0) + kDataOffset, kSize));
    cases.push_back(Changed("data offset 0xffffffff", Record(0) + kDataOffset, 0xffffffff));
    cases.push_back(Changed("data size 0xffffffff", Record(0) + kDataSize, 0xffffffff));
    // 32 + 20 = 52 passes the start of the index at 51 by one byte but stays well inside the
    // block, so the data has to be checked against the index and not against the block size.
    cases.push_back(Changed("data running into the index", Record(0) + kDataSize, 20));
    cases.push_back(
        Changed("data overlapping the index by one byte", Record(1) + kDataOffset, kLongData + 1));
    {
        // 0x80000000 + 0x80000000 wraps to 0 in 32 bits.
        std::vector<uint8> block = valid;
        // Two fields have to change together here, which Changed cannot do.
        SetU32(block, Record(0) + kDataOffset, 0x80000000);
        SetU32(block, Record(0) + kDataSize, 0x80000000);
        FixChecksum(block);
        cases.push_back({"data range wrapping 32-bit arithmetic", block});
    }

    {
        std::vector<uint8> block = valid;
        // The next zero byte now lies inside the index, so a search for the terminator has to stop
        // where the index starts and not at the end of the block.
        block[kNameTerminator] = 'x';
        FixChecksum(block);
        cases.push_back({"name without a terminator", block});
    }
    cases.push_back(Changed("name offset 1, inside the magic", Record(0) + kNameOffset, 1));
    cases.push_back(Changed("name offset 31, inside the header", Record(0) + kNameOffset, 31));
    cases.push_back(Changed("name offset at the index", Record(0) + kNameOffset, kIndex));
    // This last byte is zero, as the high byte of the second record's name offset, and would read
    // as an empty name. Only the rule that names lie before the index rejects it.
    cases.push_back(Changed("name offset in the last byte", Record(0) + kNameOffset, kSize - 1));
    cases.push_back(Changed("name offset at the block's end", Record(0) + kNameOffset, kSize));
    cases.push_back(Changed("name offset 0xffffffff", Record(0) + kNameOffset, 0xffffffff));
    return cases;
}

// Lays out the resources in the order given and checks nothing, so duplicate types and ids go into
// the block as they are. An empty list gives a bare header with the index offset and the block
// size both 32.
std::vector<uint8> BuildBlock(const std::vector<RawResource>& resources)
{
    std::vector<uint8> data;
    std::vector<std::pair<uint32, uint32>> places;
    for (const RawResource& resource : resources) {
        // Offsets count from the start of the block, so the header is added to the position in the
        // data. With 3 bytes of data and the name "ab", the first resource has its data at 32 and
        // its name at 35, and the next one starts at 38.
        uint32 dataOffset = uint32(32 + data.size());
        data.insert(data.end(), resource.data.begin(), resource.data.end());
        uint32 nameOffset = 0;
        // Tests whether there is a name, not whether it has characters. An empty name is stored as
        // a single zero byte and gets a real offset, which keeps it distinct from no name.
        if (resource.name) {
            nameOffset = uint32(32 + data.size());
            data.insert(data.end(), resource.name->begin(), resource.name->end());
            data.push_back(0);
        }
        // Remembered until the second loop, because the index follows all the data and its own
        // position is known only after this loop.
        places.emplace_back(dataOffset, nameOffset);
    }
    uint32 indexOffset = uint32(32 + data.size());
    uint32 blockSize = indexOffset + uint32(20 * resources.size());
    std::vector<uint8> block = Header(uint32(resources.size()), indexOffset, blockSize);
    block.insert(block.end(), data.begin(), data.end());
    for (size_t i = 0; i < resources.size(); i++) {
        AppendU32(block, resources[i].type);
        AppendU32(block, uint32(resources[i].id));
        AppendU32(block, places[i].first);
        AppendU32(block, uint32(resources[i].data.size()));
        AppendU32(block, places[i].second);
    }
    FixChecksum(block);
    return block;
}

} // namespace ResourceBlocks
