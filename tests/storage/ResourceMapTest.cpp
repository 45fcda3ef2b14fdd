/*
 * Checks how a ResourceMap parses, serializes and looks up records, entirely in memory. Blocks
 * come from ResourceBlocks when their exact bytes matter or a writer would not produce them, and
 * from Serialize when a round trip is under test. They go through Parse, and the records are then
 * read by position with Resources(), by type and id with Find, or by place within one type with
 * FindByTypeIndex. Each test builds its own maps, so no state passes between tests.
 */
#include "platform/storage/ResourceMap.h"
#include "platform/kernel/Errors.h"
#include "platform/kernel/TypeConstants.h"
#include "tests/storage/ResourceBlocks.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using ResourceBlocks::RawResource;

std::string Text(const ResourceMap::Resource* resource)
{
    return resource == nullptr ? "<none>"
                               : std::string(resource->data.begin(), resource->data.end());
}

} // namespace

TEST(ResourceMapTest, ReadsTheHandLaidBlock)
{
    ResourceMap map;
    ASSERT_EQ(map.Parse(ResourceBlocks::ValidBlock()), B_OK);
    ASSERT_EQ(map.Resources().size(), 2u);
    const ResourceMap::Resource& text = map.Resources()[0];
    EXPECT_EQ(text.type, B_STRING_TYPE);
    EXPECT_EQ(text.id, 1);
    EXPECT_EQ(text.name, std::optional<std::string>("greeting"));
    // The terminator is part of the stored data: it runs from offset 32 to the name at 38, which
    // is 6 bytes for "hello".
    EXPECT_EQ(Text(&text), std::string("hello", 6));
    const ResourceMap::Resource& number = map.Resources()[1];
    EXPECT_EQ(number.type, B_INT32_TYPE);
    EXPECT_EQ(number.name, std::nullopt);
    // 0x01020304 is stored low byte first.
    EXPECT_EQ(number.data, (std::vector<uint8>{4, 3, 2, 1}));
}

TEST(ResourceMapTest, TurnsAwayEveryMalformedBlock)
{
    for (const ResourceBlocks::Malformed& block : ResourceBlocks::MalformedBlocks()) {
        SCOPED_TRACE(block.what);
        ResourceMap map;
        // Without a record already in the map, the IsEmpty check below could not tell a parse that
        // clears the map from one that returns early and leaves old contents behind.
        map.Add(B_STRING_TYPE, 7, std::vector<uint8>{'x'}, std::nullopt);
        EXPECT_EQ(map.Parse(block.bytes), B_BAD_DATA);
        EXPECT_TRUE(map.IsEmpty()) << "a failed parse must not keep earlier or partial records";
    }
}

TEST(ResourceMapTest, SerializesWhatItParses)
{
    ResourceMap map;
    map.Add(B_INT32_TYPE, 1, std::vector<uint8>{0x00, 0x67, 0x6e, 0x65}, std::nullopt);
    map.Add(B_STRING_TYPE, 0, std::vector<uint8>{'E', 'n', 0}, std::nullopt);
    map.Add(B_STRING_TYPE, -5, std::vector<uint8>{}, std::string("empty"));
    // The lowest int32 catches an id that loses its sign, and the empty name must come back as an
    // empty string, distinct from the nullopt of a nameless record.
    map.Add(FourCC("bits"), int32(0x80000000), std::vector<uint8>(4096, 0xab), std::string(""));
    map.Add(B_ASCII_TYPE, 0, std::vector<uint8>{}, std::nullopt);

    std::vector<uint8> bytes = map.Serialize();
    ResourceMap read;
    ASSERT_EQ(read.Parse(bytes), B_OK);
    ASSERT_EQ(read.Resources().size(), map.Resources().size());
    for (size_t i = 0; i < map.Resources().size(); i++) {
        SCOPED_TRACE(i);
        EXPECT_EQ(read.Resources()[i].type, map.Resources()[i].type);
        EXPECT_EQ(read.Resources()[i].id, map.Resources()[i].id);
        EXPECT_EQ(read.Resources()[i].name, map.Resources()[i].name);
        EXPECT_EQ(read.Resources()[i].data, map.Resources()[i].data);
    }
    // Equal bytes show that parsing loses nothing the format stores and that serializing keeps the
    // record order.
    EXPECT_EQ(read.Serialize(), bytes);
}

TEST(ResourceMapTest, EmptyMapIsTheMinimalBlock)
{
    std::vector<uint8> bytes = ResourceMap().Serialize();
    // With no records there is only the 32-byte header, so the index offset and the block size
    // both point at its end.
    ASSERT_EQ(bytes.size(), 32u);
    EXPECT_EQ(bytes[12], 0);  // count
    EXPECT_EQ(bytes[16], 32); // index offset
    EXPECT_EQ(bytes[20], 32); // block size
    ResourceMap read;
    // A successful parse replaces what the map held; if it merged instead, this record would
    // survive.
    read.Add(B_STRING_TYPE, 1, std::vector<uint8>{'x'}, std::nullopt);
    EXPECT_EQ(read.Parse(bytes), B_OK);
    EXPECT_TRUE(read.IsEmpty());
}

TEST(ResourceMapTest, AcceptsWhatTheFormatAllows)
{
    // Record 2 is pointed into the middle of record 1 ("cd" inside "abcdef"), record 3 is
    // empty and sits at the index offset itself, and bytes follow the block.
    std::vector<uint8> block =
        ResourceBlocks::BuildBlock({{B_STRING_TYPE, 1, "abcdef", std::nullopt},
                                    {B_STRING_TYPE, 2, "xx", std::nullopt},
                                    {B_STRING_TYPE, 3, "", std::nullopt}});
    // The header takes 32 bytes and the data 6 + 2 + 0, so the index starts at 40. Record 2 is the
    // second 20-byte entry, at 60, and its data offset becomes 34, where "cd" begins.
    constexpr size_t kIndex = 32 + 8;
    ResourceBlocks::SetU32(block, kIndex + 20 + ResourceBlocks::Layout::kDataOffset, 32 + 2);
    ResourceBlocks::FixChecksum(block);
    // Appended after the checksum is fixed, so these bytes lie outside both the checksum and the
    // block size in the header.
    block.insert(block.end(), {1, 2, 3});

    ResourceMap map;
    ASSERT_EQ(map.Parse(block), B_OK);
    EXPECT_EQ(Text(map.Find(B_STRING_TYPE, 1)), "abcdef");
    EXPECT_EQ(Text(map.Find(B_STRING_TYPE, 2)), "cd");
    ASSERT_NE(map.Find(B_STRING_TYPE, 3), nullptr);
    EXPECT_TRUE(map.Find(B_STRING_TYPE, 3)->data.empty());
}

TEST(ResourceMapTest, FirstOfDuplicateRecordsCounts)
{
    std::vector<uint8> block = ResourceBlocks::BuildBlock({
        {B_STRING_TYPE, 3, "first", std::nullopt},
        {B_INT32_TYPE, 3, "long", std::nullopt},
        {B_STRING_TYPE, 3, "second", std::string("later")},
        {B_STRING_TYPE, 4, "four", std::nullopt},
    });
    ResourceMap map;
    ASSERT_EQ(map.Parse(block), B_OK);
    EXPECT_EQ(Text(map.Find(B_STRING_TYPE, 3)), "first");
    // The dropped duplicate was named "later"; nullopt shows that no part of it was merged into
    // the record that stays.
    EXPECT_EQ(map.Find(B_STRING_TYPE, 3)->name, std::nullopt);
    EXPECT_EQ(Text(map.FindByTypeIndex(B_STRING_TYPE, 0)), "first");
    EXPECT_EQ(Text(map.FindByTypeIndex(B_STRING_TYPE, 1)), "four");
    EXPECT_EQ(map.FindByTypeIndex(B_STRING_TYPE, 2), nullptr);
    EXPECT_EQ(Text(map.Find(B_INT32_TYPE, 3)), "long");
    // Written back, the file holds each key once.
    ResourceMap again;
    ASSERT_EQ(again.Parse(map.Serialize()), B_OK);
    EXPECT_EQ(again.Resources().size(), 3u);
}

TEST(ResourceMapTest, AddReplacesInPlaceAndIndexesByType)
{
    ResourceMap map;
    map.Add(B_STRING_TYPE, 10, std::vector<uint8>{'a'}, std::nullopt);
    map.Add(B_INT32_TYPE, 1, std::vector<uint8>{1, 0, 0, 0}, std::nullopt);
    map.Add(B_STRING_TYPE, 5, std::vector<uint8>{'b'}, std::nullopt);
    // Same type and id as the first call, so the size stays 3 and the resource keeps position 0
    // among the strings, while both data and name are replaced.
    map.Add(B_STRING_TYPE, 10, std::vector<uint8>{'c'}, std::string("renamed"));
    ASSERT_EQ(map.Resources().size(), 3u);
    EXPECT_EQ(Text(map.FindByTypeIndex(B_STRING_TYPE, 0)), "c");
    EXPECT_EQ(map.FindByTypeIndex(B_STRING_TYPE, 0)->name, std::optional<std::string>("renamed"));
    EXPECT_EQ(Text(map.FindByTypeIndex(B_STRING_TYPE, 1)), "b");
    EXPECT_EQ(map.FindByTypeIndex(B_STRING_TYPE, -1), nullptr);
    EXPECT_EQ(map.FindByTypeIndex(B_INT32_TYPE, 1), nullptr);
    EXPECT_TRUE(map.Remove(B_STRING_TYPE, 10));
    EXPECT_FALSE(map.Remove(B_STRING_TYPE, 10));
    EXPECT_EQ(Text(map.FindByTypeIndex(B_STRING_TYPE, 0)), "b");
    // The positions of every type move up past a removed resource.
    ASSERT_NE(map.FindByTypeIndex(B_INT32_TYPE, 0), nullptr);
    EXPECT_EQ(map.FindByTypeIndex(B_INT32_TYPE, 0)->id, 1);
    // Once removed, a key has lost its old place: adding it again puts it behind "b", at position
    // 1.
    map.Add(B_STRING_TYPE, 10, std::vector<uint8>{'d'}, std::nullopt);
    EXPECT_EQ(Text(map.FindByTypeIndex(B_STRING_TYPE, 1)), "d");
    EXPECT_EQ(map.FindByTypeIndex(B_STRING_TYPE, 2), nullptr);
    map.Clear();
    EXPECT_EQ(map.FindByTypeIndex(B_STRING_TYPE, 0), nullptr);
}

TEST(ResourceMapTest, NamesEndAtTheirFirstZeroByte)
{
    ResourceMap map;
    // The explicit length of 7 carries the zero byte into the string; a plain literal would stop
    // at "Lu".
    map.Add(FourCC("CSTR"), 1, std::vector<uint8>{1}, std::string("Lu\0mora", 7));
    ResourceMap read;
    ASSERT_EQ(read.Parse(map.Serialize()), B_OK);
    ASSERT_EQ(read.Resources().size(), 1u);
    EXPECT_EQ(read.Resources()[0].name, std::optional<std::string>("Lu"));
    // The map that was never serialized holds the short name too, so the cut happens in Add and
    // not just on the way through a block.
    EXPECT_EQ(map.Resources()[0].name, read.Resources()[0].name);
}
