/*
 * Exercises BResources against real files in a temporary folder: loading from plain resource files
 * and ELF programs, lookups, and writing back. Fixture bytes reach the disk through TempTree, a
 * BFile opens them, and a BResources built on that file loads the records. Changes stay in memory
 * until Sync or the destructor writes them, which is why writers sit in inner scopes that close
 * before a second BFile and BResources read the result. The open mode, the clobber argument and
 * the kind of file together decide whether InitCheck and AddResource succeed.
 */
#include "platform/storage/Resources.h"
#include "platform/kernel/Errors.h"
#include "platform/kernel/FreeDeleter.h"
#include "platform/kernel/TypeConstants.h"
#include "platform/storage/File.h"
#include "platform/storage/Node.h"
#include "platform/storage/NodeInfo.h"
#include "platform/storage/ResourceMap.h"
#include "platform/storage/StorageDefs.h"
#include "tests/storage/ResourceBlocks.h"
#include "tests/support/TempTree.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <vector>

// Sections: helpers, plain files, malformed files, writing, executables.

namespace fs = std::filesystem;

namespace {

// Creates the file if it is missing and starts from nothing if it exists, for writers that replace
// the whole content.
constexpr uint32 kWholeFileWriter = B_READ_WRITE | B_CREATE_FILE | B_ERASE_FILE;
constexpr char kDictionaryType[] = "application/x-vnd.Corvane-LumoraDict";


// String resources count their terminator as data, so "five" becomes 5 bytes and "" becomes 1.
// That keeps an empty string distinct from a resource with no data.
std::vector<uint8> Bytes(const std::string& text, bool terminated = true)
{
    std::vector<uint8> bytes(text.begin(), text.end());
    if (terminated)
        bytes.push_back(0);
    return bytes;
}

// The text of a resource, "<none>" when it is missing.
std::string Text(BResources& resources, type_code type, int32 id)
{
    // An unlikely starting value, so that the check for a missing resource proves FindResource
    // sets the length to 0 itself.
    size_t length = 12345;
    // FindResource hands over heap memory that the caller must free; MallocPtr does so on both
    // return paths.
    MallocPtr<char> data(static_cast<char*>(resources.FindResource(type, id, &length)));
    if (data == nullptr) {
        EXPECT_EQ(length, 0u);
        return "<none>";
    }
    return std::string(data.get(), length);
}

// A resource file with a dictionary's typical resources, in this order.
ResourceMap Dictionary()
{
    // Tests rely on this order. Over the whole map the positions are 0 to 6, with string id
    // 0x80020001 at 3; among the strings alone, ids 0, 0x80020001 and 5 sit at 0, 1 and 2.
    // Inserting or moving an entry shifts the indexes that GetResourceInfo is asked for below.
    ResourceMap map;
    map.Add(B_INT32_TYPE, 1, std::vector<uint8>{0x00, 0x67, 0x6e, 0x65}, std::nullopt);
    map.Add(B_STRING_TYPE, 0, Bytes("English"), std::nullopt);
    map.Add(B_ASCII_TYPE, 0, Bytes(""), std::nullopt);
    map.Add(B_STRING_TYPE, int32(0x80020001), Bytes("Open\xe2\x80\xa6"), std::nullopt);
    map.Add(B_STRING_TYPE, 5, Bytes("five"), std::string("named"));
    map.Add(B_INT32_TYPE, 2, std::vector<uint8>{7, 0, 0, 0}, std::nullopt);
    map.Add(B_RAW_TYPE, 9, std::vector<uint8>{}, std::nullopt);
    return map;
}

void WriteMap(const TempTree& tree, const std::string& relative, const ResourceMap& map)
{
    std::vector<uint8> block = map.Serialize();
    tree.WriteFile(relative, std::vector<unsigned char>(block.begin(), block.end()));
}

// A file replaced by a new one has a different inode number even when its bytes are the same,
// which comparing contents would miss.
ino_t Inode(const std::string& path)
{
    struct stat info
    {
    };
    stat(path.c_str(), &info);
    return info.st_ino;
}

} // namespace

TEST(ResourcesTest, ReadsAPlainFile)
{
    TempTree tree;
    WriteMap(tree, "dict", Dictionary());
    auto file = std::make_unique<BFile>(tree.Path("dict").c_str(), B_READ_ONLY);
    BResources resources(file.get(), false);
    // The map holds on to what it read; readers drop their file at once.
    file.reset();
    ASSERT_EQ(resources.InitCheck(), B_OK);

    EXPECT_EQ(Text(resources, B_STRING_TYPE, 0), std::string("English", 8));
    EXPECT_EQ(Text(resources, B_STRING_TYPE, int32(0x80020001)),
              std::string("Open\xe2\x80\xa6", 8));
    // Starts with a zero byte, so the length has to be given; without it the expected string would
    // be empty.
    EXPECT_EQ(Text(resources, B_INT32_TYPE, 1), std::string("\0gne", 4));
    EXPECT_EQ(Text(resources, B_STRING_TYPE, 6), "<none>");
    // Id 0 exists for strings but not for this type: type and id form the key together.
    EXPECT_EQ(Text(resources, B_INT32_TYPE, 0), "<none>");
    EXPECT_TRUE(resources.HasResource(B_ASCII_TYPE, 0));
    EXPECT_FALSE(resources.HasResource(B_ASCII_TYPE, 1));

    // Every lookup is a fresh heap copy of its own, even of an empty resource.
    size_t length = 99;
    MallocPtr<char> first(static_cast<char*>(resources.FindResource(B_STRING_TYPE, 5, &length)));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(length, 5u);
    // Writing into the first copy must not reach the map, so the second lookup still has to find
    // "five".
    first.get()[0] = 'X';
    MallocPtr<char> second(static_cast<char*>(resources.FindResource(B_STRING_TYPE, 5, &length)));
    ASSERT_NE(second, nullptr);
    EXPECT_NE(first.get(), second.get());
    EXPECT_STREQ(second.get(), "five");
    // A non-null pointer with length 0 is how a caller tells an empty resource from a missing one,
    // which gives null.
    MallocPtr<char> empty(static_cast<char*>(resources.FindResource(B_RAW_TYPE, 9, &length)));
    EXPECT_NE(empty, nullptr);
    EXPECT_EQ(length, 0u);
    MallocPtr<char> noLength(static_cast<char*>(resources.FindResource(B_STRING_TYPE, 0, nullptr)));
    EXPECT_NE(noLength, nullptr);
}

TEST(ResourcesTest, GetResourceInfoWalksOneTypeInAddingOrder)
{
    TempTree tree;
    WriteMap(tree, "dict", Dictionary());
    BFile file(tree.Path("dict").c_str(), B_READ_ONLY);
    BResources resources(&file);
    ASSERT_EQ(resources.InitCheck(), B_OK);

    struct Expected
    {
        int32 id;
        const char* name;
        size_t length;
    };
    const Expected strings[] = {{0, nullptr, 8}, {int32(0x80020001), nullptr, 8}, {5, "named", 5}};
    int32 index = 0;
    int32 id = -1;
    // A leftover value, so that a nameless resource passes only if GetResourceInfo sets the
    // pointer to null rather than leaving it alone.
    const char* name = "stale";
    size_t length = 0;
    for (const Expected& expected : strings) {
        SCOPED_TRACE(index);
        ASSERT_TRUE(resources.GetResourceInfo(B_STRING_TYPE, index++, &id, &name, &length));
        EXPECT_EQ(id, expected.id);
        EXPECT_EQ(length, expected.length);
        if (expected.name == nullptr)
            EXPECT_EQ(name, nullptr);
        else
            EXPECT_STREQ(name, expected.name);
    }
    // The loop leaves index at 3, one past the last string. A negative index must be refused in
    // the same way.
    EXPECT_FALSE(resources.GetResourceInfo(B_STRING_TYPE, index, &id, &name, &length));
    EXPECT_FALSE(resources.GetResourceInfo(B_STRING_TYPE, -1, &id, &name, &length));
    // Callers may pass null for the outputs they do not want.
    ASSERT_TRUE(resources.GetResourceInfo(B_INT32_TYPE, 1, &id, nullptr, nullptr));
    EXPECT_EQ(id, 2);
    EXPECT_FALSE(resources.GetResourceInfo(FourCC("none"), 0, &id, &name, &length));

    type_code type = 0;
    // This overload counts across types: position 3 is the second string, behind an int32, a
    // string and an ASCII resource. With 7 resources in the file, 7 is the first index out of
    // range.
    ASSERT_TRUE(resources.GetResourceInfo(3, &type, &id, &name, &length));
    EXPECT_EQ(type, B_STRING_TYPE);
    EXPECT_EQ(id, int32(0x80020001));
    EXPECT_FALSE(resources.GetResourceInfo(7, &type, &id, &name, &length));
}

TEST(ResourcesTest, MalformedFilesAreNotResourceFiles)
{
    TempTree tree;
    std::vector<ResourceBlocks::Malformed> cases = ResourceBlocks::MalformedBlocks();
    // Longer than the 32-byte header, so it has to be refused for its content and not for its
    // length.
    cases.push_back({"plain text", Bytes("just some text that is long enough to be a header")});
    // Looks like a program from its first four bytes, yet has no ELF header to go with them.
    cases.push_back({"the ELF magic and nothing else", {0x7f, 'E', 'L', 'F'}});
    for (const ResourceBlocks::Malformed& block : cases) {
        SCOPED_TRACE(block.what);
        tree.WriteFile("bad", std::vector<unsigned char>(block.bytes.begin(), block.bytes.end()));
        BFile file(tree.Path("bad").c_str(), B_READ_ONLY);
        // The file itself opens well, so the failure below belongs to the resources alone.
        ASSERT_EQ(file.InitCheck(), B_OK);
        BResources resources(&file);
        EXPECT_NE(resources.InitCheck(), B_OK);
        size_t length = 1;
        // The valid block holds string 1 and int32 2. Asking for just these shows that no record
        // read before the fault was found stays visible.
        EXPECT_EQ(resources.FindResource(B_STRING_TYPE, 1, &length), nullptr);
        EXPECT_EQ(length, 0u);
        EXPECT_FALSE(resources.HasResource(B_INT32_TYPE, 2));
        int32 id = 0;
        EXPECT_FALSE(resources.GetResourceInfo(B_STRING_TYPE, 0, &id, nullptr, nullptr));
    }
}

TEST(ResourcesTest, DuplicateRecordsInAFileFirstCounts)
{
    TempTree tree;
    std::vector<uint8> block =
        ResourceBlocks::BuildBlock({{B_STRING_TYPE, 1, "one", std::nullopt},
                                    {B_STRING_TYPE, 1, "uno", std::nullopt},
                                    {B_STRING_TYPE, 2, "two", std::nullopt}});
    tree.WriteFile("dups", std::vector<unsigned char>(block.begin(), block.end()));
    BFile file(tree.Path("dups").c_str(), B_READ_ONLY);
    BResources resources(&file);
    ASSERT_EQ(resources.InitCheck(), B_OK);
    EXPECT_EQ(Text(resources, B_STRING_TYPE, 1), "one");
    int32 id = 0;
    // "uno" takes up no position, so index 1 is already id 2 and index 2 is past the end.
    ASSERT_TRUE(resources.GetResourceInfo(B_STRING_TYPE, 1, &id, nullptr, nullptr));
    EXPECT_EQ(id, 2);
    EXPECT_FALSE(resources.GetResourceInfo(B_STRING_TYPE, 2, &id, nullptr, nullptr));
}

TEST(ResourcesTest, WholeFileWriterCreatesTheFileOnDestruction)
{
    TempTree tree;
    const std::string path = tree.Path("lumora_settings");
    {
        BFile file(path.c_str(), kWholeFileWriter);
        ASSERT_EQ(file.InitCheck(), B_OK);
        // Held by pointer so that it can be destroyed while the BFile is still open; the attribute
        // written afterwards needs both the new file and that BFile.
        auto resources = std::make_unique<BResources>(&file, true);
        ASSERT_EQ(resources->InitCheck(), B_OK);
        // Stored low byte first as 00 75 65 64, which the reader below sees as "\0ued".
        int32 language = 0x64657500;
        ASSERT_EQ(resources->AddResource(B_INT32_TYPE, 1, &language, 4), B_OK);
        ASSERT_EQ(resources->AddResource(FourCC("lunt"), 1, "\1", 1), B_OK);
        const float position[2] = {10.5f, 20.25f};
        ASSERT_EQ(resources->AddResource(FourCC("winp"), 1, position, sizeof position), B_OK);
        // Holds although the file was opened with B_CREATE_FILE and InitCheck succeeded: opening
        // alone does not put it on disk.
        EXPECT_FALSE(tree.Exists("lumora_settings")) << "nothing is written before the end";
        resources.reset();
        ASSERT_TRUE(tree.Exists("lumora_settings"));
        // The type goes on the new file through the writer's own node.
        ASSERT_EQ(
            file.WriteAttr("BEOS:TYPE", B_STRING_TYPE, 0, kDictionaryType, sizeof kDictionaryType),
            ssize_t(sizeof kDictionaryType));
    }
    BFile file(path.c_str(), B_READ_ONLY);
    BResources resources(&file);
    ASSERT_EQ(resources.InitCheck(), B_OK);
    EXPECT_EQ(Text(resources, B_INT32_TYPE, 1), std::string("\0ued", 4));
    EXPECT_EQ(Text(resources, FourCC("lunt"), 1), "\1");
    // Two 4-byte floats.
    EXPECT_EQ(Text(resources, FourCC("winp"), 1).size(), 8u);
    type_code type = 0;
    ASSERT_TRUE(resources.GetResourceInfo(2, &type, nullptr, nullptr, nullptr));
    EXPECT_EQ(type, FourCC("winp"));
    // Opened afresh by path, so the attribute is found only if it went onto the file that now has
    // this name.
    BNode node(path.c_str());
    char read[B_MIME_TYPE_LENGTH];
    ASSERT_EQ(BNodeInfo(&node).GetType(read), B_OK);
    EXPECT_STREQ(read, kDictionaryType);
}

TEST(ResourcesTest, WritingWithTheCallersFileAlreadyGone)
{
    TempTree tree;
    auto file = std::make_unique<BFile>(tree.Path("dict").c_str(), kWholeFileWriter);
    BResources resources(file.get(), true);
    // From here on the resources must work through their own hold on the file, for adding as well
    // as for writing.
    file.reset();
    ASSERT_EQ(resources.AddResource(B_STRING_TYPE, 3, "three", 6), B_OK);
    // Sync writes at once; the reader below opens the file while the writing BResources still
    // exists.
    ASSERT_EQ(resources.Sync(), B_OK);
    BFile reader(tree.Path("dict").c_str(), B_READ_ONLY);
    BResources read(&reader);
    EXPECT_EQ(Text(read, B_STRING_TYPE, 3), std::string("three", 6));
}

TEST(ResourcesTest, ClobberReplacesEveryResource)
{
    TempTree tree;
    WriteMap(tree, "dict", Dictionary());
    {
        BFile file(tree.Path("dict").c_str(), kWholeFileWriter);
        BResources resources(&file, true);
        ASSERT_EQ(resources.InitCheck(), B_OK);
        int32 id = 0;
        // The seven resources on disk are already out of sight for a clobbering writer, before
        // anything is written.
        EXPECT_FALSE(resources.GetResourceInfo(B_STRING_TYPE, 0, &id, nullptr, nullptr));
        ASSERT_EQ(resources.AddResource(B_STRING_TYPE, 0, "Deutsch", 8), B_OK);
    }
    BFile file(tree.Path("dict").c_str(), B_READ_ONLY);
    BResources resources(&file);
    ASSERT_EQ(resources.InitCheck(), B_OK);
    // Counting the records matters here: looking up the new string alone would not reveal old ones
    // left beside it.
    EXPECT_EQ(resources.Map().Resources().size(), 1u);
    EXPECT_EQ(Text(resources, B_STRING_TYPE, 0), std::string("Deutsch", 8));

    // A clobbering writer that adds nothing still leaves a valid, empty resource file.
    {
        BFile writer(tree.Path("dict").c_str(), kWholeFileWriter);
        // Nothing is added, yet the destructor has to write: starting from nothing is itself a
        // change to a file that held a resource.
        BResources emptied(&writer, true);
    }
    BFile again(tree.Path("dict").c_str(), B_READ_ONLY);
    BResources emptied(&again);
    ASSERT_EQ(emptied.InitCheck(), B_OK);
    EXPECT_TRUE(emptied.Map().IsEmpty());
}

TEST(ResourcesTest, AddingToAnExistingFileKeepsItsResources)
{
    TempTree tree;
    WriteMap(tree, "dict", Dictionary());
    {
        // No B_ERASE_FILE here, and clobber is false below; either one would make the writer start
        // empty.
        BFile file(tree.Path("dict").c_str(), B_READ_WRITE);
        BResources resources(&file, false);
        ASSERT_EQ(resources.InitCheck(), B_OK);
        ASSERT_EQ(resources.AddResource(B_STRING_TYPE, 5, "FIVE", 5), B_OK);
        ASSERT_EQ(resources.AddResource(B_STRING_TYPE, 6, "six", 4), B_OK);
    }
    BFile file(tree.Path("dict").c_str(), B_READ_ONLY);
    BResources resources(&file);
    EXPECT_EQ(Text(resources, B_STRING_TYPE, 0), std::string("English", 8));
    EXPECT_EQ(Text(resources, B_STRING_TYPE, 5), std::string("FIVE", 5));
    // A replaced resource keeps its place in the order.
    int32 id = 0;
    // The strings are now 0, 0x80020001, 5 and 6: the replaced one stays at position 2 and the new
    // one follows at 3.
    ASSERT_TRUE(resources.GetResourceInfo(B_STRING_TYPE, 2, &id, nullptr, nullptr));
    EXPECT_EQ(id, 5);
    ASSERT_TRUE(resources.GetResourceInfo(B_STRING_TYPE, 3, &id, nullptr, nullptr));
    EXPECT_EQ(id, 6);
}

TEST(ResourcesTest, OnlyWhatChangedIsWritten)
{
    TempTree tree;
    WriteMap(tree, "dict", Dictionary());
    const ino_t before = Inode(tree.Path("dict"));
    {
        BFile file(tree.Path("dict").c_str(), B_READ_WRITE);
        BResources resources(&file);
        ASSERT_EQ(resources.InitCheck(), B_OK);
        // A lookup in between shows that reading does not mark the map as changed.
        EXPECT_EQ(Text(resources, B_STRING_TYPE, 5), std::string("five", 5));
    }
    EXPECT_EQ(Inode(tree.Path("dict")), before) << "an unchanged map must not rewrite the file";
}

TEST(ResourcesTest, ReadersAndWritersThatMayNotWrite)
{
    TempTree tree;
    WriteMap(tree, "dict", Dictionary());
    // Compared again once the scoped BResources are gone, so that a write from one of their
    // destructors would be noticed too.
    const std::vector<unsigned char> original = tree.ReadFile("dict");

    BFile reader(tree.Path("dict").c_str(), B_READ_ONLY);
    {
        BResources resources(&reader, false);
        EXPECT_EQ(resources.AddResource(B_STRING_TYPE, 1, "x", 2), B_NOT_ALLOWED);
        EXPECT_EQ(resources.RemoveResource(B_STRING_TYPE, 0), B_NOT_ALLOWED);
        // Clobbering needs a writable file, so it already fails at construction, whereas the plain
        // reader above loads and refuses only changes.
        BResources clobbering(&reader, true);
        EXPECT_EQ(clobbering.InitCheck(), B_NOT_ALLOWED);
    }
    // A write-only file's resources cannot be read, so writing a map back would lose them.
    BFile writeOnly(tree.Path("dict").c_str(), B_WRITE_ONLY);
    ASSERT_EQ(writeOnly.InitCheck(), B_OK);
    {
        BResources resources(&writeOnly, false);
        EXPECT_NE(resources.InitCheck(), B_OK);
        EXPECT_NE(resources.AddResource(B_STRING_TYPE, 1, "x", 2), B_OK);
    }
    EXPECT_EQ(tree.ReadFile("dict"), original);

    // A BFile that was never opened and a null pointer both count as bad values, not as files
    // without resources.
    BFile unset;
    EXPECT_EQ(BResources(&unset).InitCheck(), B_BAD_VALUE);
    EXPECT_EQ(BResources(nullptr).InitCheck(), B_BAD_VALUE);
    // Without a file, lookups find nothing and additions are refused.
    BResources none;
    EXPECT_EQ(none.FindResource(B_STRING_TYPE, 0, nullptr), nullptr);
    EXPECT_NE(none.AddResource(B_STRING_TYPE, 0, "x", 2), B_OK);
}

TEST(ResourcesTest, EmptyFileIsNoResourceFileButMayBeWritten)
{
    TempTree tree;
    tree.WriteFile("empty", "");
    {
        BFile reader(tree.Path("empty").c_str(), B_READ_ONLY);
        BResources resources(&reader);
        // Zero bytes do not make a resource file, unlike the header-only block that an empty map
        // writes.
        EXPECT_NE(resources.InitCheck(), B_OK);
    }
    {
        BFile writer(tree.Path("empty").c_str(), B_READ_WRITE);
        BResources resources(&writer);
        // For a file that may be written, the same zero bytes count as an empty start, so a
        // freshly created file can receive its first resources.
        ASSERT_EQ(resources.InitCheck(), B_OK);
        ASSERT_EQ(resources.AddResource(B_STRING_TYPE, 1, "one", 4), B_OK);
    }
    BFile reader(tree.Path("empty").c_str(), B_READ_ONLY);
    BResources resources(&reader);
    EXPECT_EQ(Text(resources, B_STRING_TYPE, 1), std::string("one", 4));
}

TEST(ResourcesTest, SyncReportsAFailedWrite)
{
    TempTree tree;
    tree.MakeFolder("folder");
    BFile file(tree.Path("folder/dict").c_str(), kWholeFileWriter);
    BResources resources(&file, true);
    // Succeeds because adding touches only memory; the folder is still there and holds no file
    // yet.
    ASSERT_EQ(resources.AddResource(B_STRING_TYPE, 1, "one", 4), B_OK);
    tree.Remove("folder");
    // The missing folder has to come back as an error from Sync, and the write must not create the
    // folder again.
    EXPECT_EQ(resources.Sync(), B_ENTRY_NOT_FOUND);
    EXPECT_FALSE(tree.Exists("folder"));
}

// Executables carry their resources in an ELF section named ".rsrc".
namespace {

// Builds the ELF programs these tests need by running the objcopy tool on a small sample program.
// Tool and program paths are macros that must expand to string literals. Each test gets a fixture,
// and so a temporary folder, of its own.
class ElfResourcesTest : public ::testing::Test
{
protected:
    // A copy of a real program with `block` attached as its .rsrc section.
    std::string MakeProgram(const std::string& name, const std::vector<uint8>& block)
    {
        std::string blob = fTree.Path(name + ".rsrc");
        // The tool takes a section's content from a file, so the block goes to disk first and is
        // removed once the program is built.
        fTree.WriteFile(name + ".rsrc", std::vector<unsigned char>(block.begin(), block.end()));
        std::string output = fTree.Path(name);
        // The paths stand in single quotes for the shell, so spaces are fine but a path must not
        // contain a single quote itself. The noload flag keeps the section out of the memory image
        // when the program runs.
        std::string command = std::string("'") + LUMORA_OBJCOPY + "' --add-section .rsrc='" + blob +
                              "' --set-section-flags .rsrc=noload,readonly '" +
                              LUMORA_TINY_PROGRAM + "' '" + output + "'";
        // An ASSERT would not compile in a function that returns a value, so a failed tool run is
        // reported with its command and the test goes on.
        EXPECT_EQ(std::system(command.c_str()), 0) << command;
        fTree.Remove(name + ".rsrc");
        return output;
    }

    std::string PlainProgram(const std::string& name)
    {
        fs::copy_file(LUMORA_TINY_PROGRAM, fTree.Path(name));
        return fTree.Path(name);
    }

    TempTree fTree;
};

} // namespace

TEST_F(ElfResourcesTest, ReadsTheResourceSection)
{
    std::string program = MakeProgram("program", Dictionary().Serialize());
    // The program still runs with its resources attached.
    EXPECT_EQ(std::system(("'" + program + "'").c_str()), 0);
    {
        BFile file(program.c_str(), B_READ_ONLY);
        BResources resources(&file);
        ASSERT_EQ(resources.InitCheck(), B_OK);
        EXPECT_EQ(Text(resources, B_STRING_TYPE, 0), std::string("English", 8));
        int32 id = 0;
        // Positions within a type are the same as in a plain file, so the third string is id 5.
        ASSERT_TRUE(resources.GetResourceInfo(B_STRING_TYPE, 2, &id, nullptr, nullptr));
        EXPECT_EQ(id, 5);
    }
    // Stripping the program keeps the section.
    std::string command = std::string("'") + LUMORA_STRIP + "' '" + program + "'";
    ASSERT_EQ(std::system(command.c_str()), 0);
    BFile file(program.c_str(), B_READ_ONLY);
    BResources resources(&file);
    ASSERT_EQ(resources.InitCheck(), B_OK);
    EXPECT_EQ(Text(resources, B_STRING_TYPE, int32(0x80020001)),
              std::string("Open\xe2\x80\xa6", 8));
}

TEST_F(ElfResourcesTest, ProgramsWithoutTheSectionHoldNoResources)
{
    std::string plain = PlainProgram("plain");
    std::vector<unsigned char> bytes = fTree.ReadFile("plain");
    // The same program as if it were 32-bit or big-endian: not ours to read.
    std::vector<unsigned char> otherClass = bytes;
    // Byte 4 of an ELF file gives its class, where 1 means 32-bit.
    otherClass[4] = 1;
    fTree.WriteFile("other-class", otherClass);
    std::vector<unsigned char> otherOrder = fTree.ReadFile("plain");
    // Byte 5 gives the byte order, where 2 means big-endian.
    otherOrder[5] = 2;
    fTree.WriteFile("other-order", otherOrder);

    for (const char* name : {"plain", "other-class", "other-order"}) {
        SCOPED_TRACE(name);
        BFile file(fTree.Path(name).c_str(), B_READ_ONLY);
        BResources resources(&file);
        // Having no resources is not an error for a program: InitCheck succeeds and the map is
        // empty, in contrast to the broken programs in the next test.
        EXPECT_EQ(resources.InitCheck(), B_OK);
        EXPECT_EQ(Text(resources, B_STRING_TYPE, 0), "<none>");
        EXPECT_FALSE(resources.GetResourceInfo(0, nullptr, nullptr, nullptr, nullptr));
    }
}

TEST_F(ElfResourcesTest, BrokenProgramsAreNotResourceFiles)
{
    std::vector<uint8> badBlock = Dictionary().Serialize();
    // Byte 40 lies behind the 32-byte header, in the part the checksum covers, so one flipped bit
    // makes the block invalid inside an otherwise sound program.
    badBlock[40] ^= 1;
    MakeProgram("bad-block", badBlock);
    // 20 bytes are fewer than the block's header needs.
    MakeProgram("short-block", std::vector<uint8>(badBlock.begin(), badBlock.begin() + 20));

    std::string good = MakeProgram("good", Dictionary().Serialize());
    // The remaining cases start from this one working program, so each differs from it in a single
    // fault.
    std::vector<unsigned char> bytes = fTree.ReadFile("good");
    // The section header table's offset (e_shoff, at 40) pointing past the end.
    std::vector<unsigned char> tablePastEnd = bytes;
    // The field is 8 bytes wide, so it becomes the largest 64-bit value. Adding a table size to it
    // wraps around, which a bounds check written as offset plus size would miss.
    for (int i = 0; i < 8; i++)
        tablePastEnd[40 + size_t(i)] = 0xff;
    fTree.WriteFile("table-past-end", tablePastEnd);
    // The section-name table's index (e_shstrndx, at 62) out of range.
    std::vector<unsigned char> namesOutOfRange = bytes;
    // Low byte first this reads 0xfffe, or 65534, far more sections than the program has. ELF
    // reserves 0xffff as an escape value, so that would test something else.
    namesOutOfRange[62] = 0xfe;
    namesOutOfRange[63] = 0xff;
    fTree.WriteFile("names-out-of-range", namesOutOfRange);
    // A 64-bit ELF header has 64 bytes; 40 of them stop just before the table offset.
    fTree.WriteFile("truncated-header",
                    std::vector<unsigned char>(bytes.begin(), bytes.begin() + 40));
    // The tool places the section header table at the end of the file, so losing 10 bytes cuts
    // into its last 64-byte entry.
    fTree.WriteFile("truncated-table", std::vector<unsigned char>(bytes.begin(), bytes.end() - 10));

    for (const char* name : {"bad-block", "short-block", "table-past-end", "names-out-of-range",
                             "truncated-header", "truncated-table"}) {
        SCOPED_TRACE(name);
        BFile file(fTree.Path(name).c_str(), B_READ_ONLY);
        BResources resources(&file);
        EXPECT_NE(resources.InitCheck(), B_OK);
        EXPECT_EQ(Text(resources, B_STRING_TYPE, 0), "<none>");
    }
}

TEST_F(ElfResourcesTest, ProgramsAreNeverRewritten)
{
    std::string program = MakeProgram("program", Dictionary().Serialize());
    // The target is relative to the link's own folder, so it names the program beside it.
    fs::create_symlink("program", fTree.Path("link"));
    const std::vector<unsigned char> original = fTree.ReadFile("program");
    for (const char* name : {"program", "link"}) {
        SCOPED_TRACE(name);
        // Opening with B_ERASE_FILE succeeds but must not empty the program: the reader further
        // down still finds "English" in it.
        BFile writer(fTree.Path(name).c_str(), kWholeFileWriter);
        ASSERT_EQ(writer.InitCheck(), B_OK);
        BResources clobbering(&writer, true);
        EXPECT_EQ(clobbering.InitCheck(), B_NOT_ALLOWED);
        EXPECT_NE(clobbering.AddResource(B_STRING_TYPE, 1, "x", 2), B_OK);
        // An erasing writer starts from nothing just as a clobbering one does.
        BResources erasing(&writer, false);
        EXPECT_EQ(erasing.InitCheck(), B_NOT_ALLOWED);
        EXPECT_NE(erasing.AddResource(B_STRING_TYPE, 1, "x", 2), B_OK);

        BFile keeping(fTree.Path(name).c_str(), B_READ_WRITE);
        BResources reading(&keeping, false);
        ASSERT_EQ(reading.InitCheck(), B_OK);
        EXPECT_EQ(Text(reading, B_STRING_TYPE, 0), std::string("English", 8));
        // Write access does not help here: a program's resources can be read, but adding and
        // removing are refused.
        EXPECT_EQ(reading.AddResource(B_STRING_TYPE, 1, "x", 2), B_NOT_ALLOWED);
        EXPECT_EQ(reading.RemoveResource(B_STRING_TYPE, 0), B_NOT_ALLOWED);
    }
    // By now the destructors of both passes have run, so this covers writes they might have made
    // as well.
    EXPECT_EQ(fTree.ReadFile("program"), original);
    // A writer that replaced the path itself would have left a regular file where the link was.
    EXPECT_TRUE(fs::is_symlink(fTree.Path("link")));
}
