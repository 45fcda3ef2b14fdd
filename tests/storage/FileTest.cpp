/*
 * Runs BFile against real files, folders, links and FIFOs in a temporary tree and compares its
 * status codes with what is then on disk. The constructor checks the path and mode and reports
 * through InitCheck, while a file is created or changed only when ReplaceContents is called. Reads
 * work on the file as it was opened, so the tests look at both the open object and the path to
 * tell the two states apart. Each test builds its own tree, so no test depends on another having
 * run.
 */
#include "platform/storage/File.h"
#include "platform/kernel/Errors.h"
#include "platform/storage/Entry.h"
#include "platform/storage/EntryRef.h"
#include "platform/storage/StorageDefs.h"
#include "tests/support/TempTree.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Creating and erasing are requests that the open only records. They are carried out by
// ReplaceContents, which is why the table below can use this mode on the same names again and
// again.
constexpr uint32 kWholeFileWriter = B_READ_WRITE | B_CREATE_FILE | B_ERASE_FILE;

std::vector<uint8> Bytes(const std::string& text)
{
    return std::vector<uint8>(text.begin(), text.end());
}

} // namespace

TEST(FileTest, OpenModes)
{
    TempTree tree;
    tree.WriteFile("file", "old");
    tree.MakeFolder("folder");
    ASSERT_EQ(mkfifo(tree.Path("fifo").c_str(), 0600), 0);
    // Link targets are relative, so they resolve against the folder that holds the link, not
    // against the working folder of the test run.
    fs::create_symlink("file", tree.Path("link"));
    fs::create_symlink("nowhere", tree.Path("dangling"));

    struct Case
    {
        const char* path;
        uint32 mode;
        status_t expected;
    };
    // The cases share one tree and run in order. An open that did create "missing" would make the
    // last case fail with B_FILE_EXISTS, so the order itself helps to prove that opening leaves
    // the disk alone.
    const Case cases[] = {
        {"file", B_READ_ONLY, B_OK},
        {"link", B_READ_ONLY, B_OK},
        {"missing", B_READ_ONLY, B_ENTRY_NOT_FOUND},
        {"dangling", B_READ_ONLY, B_ENTRY_NOT_FOUND},
        {"folder", B_READ_ONLY, B_IS_A_DIRECTORY},
        // A reader must never block on a FIFO left in a dictionary folder.
        {"fifo", B_READ_ONLY, B_BAD_VALUE},
        {"fifo", kWholeFileWriter, B_BAD_VALUE},
        {"file", kWholeFileWriter, B_OK},
        {"missing", kWholeFileWriter, B_OK},
        {"dangling", kWholeFileWriter, B_OK},
        {"folder", kWholeFileWriter, B_IS_A_DIRECTORY},
        {"missing", B_READ_WRITE, B_ENTRY_NOT_FOUND},
        {"no-folder/file", kWholeFileWriter, B_ENTRY_NOT_FOUND},
        {"file", B_READ_WRITE | B_CREATE_FILE | B_FAIL_IF_EXISTS, B_FILE_EXISTS},
        {"missing", B_WRITE_ONLY | B_CREATE_FILE | B_FAIL_IF_EXISTS, B_OK},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.path) + " mode " + std::to_string(c.mode));
        BFile file(tree.Path(c.path).c_str(), c.mode);
        EXPECT_EQ(file.InitCheck(), c.expected);
    }
    // Opening for writing creates nothing and changes nothing by itself.
    EXPECT_FALSE(tree.Exists("missing"));
    // "nowhere" is the target of the dangling link, so this catches a file created through the
    // link, which a check of the link's own name would not single out.
    EXPECT_FALSE(tree.Exists("nowhere"));
    EXPECT_EQ(tree.ReadFile("file"), Bytes("old"));
}

TEST(FileTest, ReadsWhatIsThere)
{
    TempTree tree;
    tree.WriteFile("file", "0123456789");
    BFile file(tree.Path("file").c_str(), B_READ_ONLY);
    ASSERT_EQ(file.InitCheck(), B_OK);
    EXPECT_TRUE(file.IsReadable());
    EXPECT_FALSE(file.IsWritable());
    off_t size = 0;
    ASSERT_EQ(file.GetSize(&size), B_OK);
    EXPECT_EQ(size, 10);
    char buffer[16] = {};
    // Asking for 16 bytes at offset 6 of 10 gives the 4 that are left. A short count is normal for
    // ReadAt, and 0 marks the end, while a negative offset is an error.
    EXPECT_EQ(file.ReadAt(6, buffer, sizeof buffer), 4);
    EXPECT_EQ(std::string(buffer, 4), "6789");
    EXPECT_EQ(file.ReadAt(10, buffer, sizeof buffer), 0);
    EXPECT_EQ(file.ReadAt(-1, buffer, sizeof buffer), B_BAD_VALUE);
    // Offset 2 plus 8 bytes ends exactly at 10, the last range that fits. Starting at 3 would need
    // an eleventh byte, and ReadExactly reports that as B_BAD_DATA instead of giving a short
    // count.
    EXPECT_EQ(file.ReadExactly(2, buffer, 8), B_OK);
    EXPECT_EQ(std::string(buffer, 8), "23456789");
    EXPECT_EQ(file.ReadExactly(3, buffer, 8), B_BAD_DATA);
    EXPECT_EQ(file.ReplaceContents(Bytes("new")), B_NOT_ALLOWED);
    EXPECT_EQ(tree.ReadFile("file"), Bytes("0123456789"));
}

TEST(FileTest, AReaderKeepsTheFileItOpened)
{
    TempTree tree;
    tree.WriteFile("file", "first");
    // The reader has to be opened before the replacement. Afterwards it must still see the 5 old
    // bytes, which an overwrite in place would turn into the 14 new ones.
    BFile reader(tree.Path("file").c_str(), B_READ_ONLY);
    BFile writer(tree.Path("file").c_str(), kWholeFileWriter);
    ASSERT_EQ(writer.ReplaceContents(Bytes("second, longer")), B_OK);
    char buffer[32] = {};
    EXPECT_EQ(reader.ReadAt(0, buffer, sizeof buffer), 5);
    EXPECT_EQ(std::string(buffer, 5), "first");
    EXPECT_EQ(tree.ReadFile("file"), Bytes("second, longer"));
}

TEST(FileTest, EraseTakesEffectWhenTheContentsAreReplaced)
{
    TempTree tree;
    tree.WriteFile("file", "old contents");
    BFile file(tree.Path("file").c_str(), kWholeFileWriter);
    ASSERT_EQ(file.InitCheck(), B_OK);
    EXPECT_TRUE(file.IsErased());
    // Starts at -1 so that a GetSize which returned B_OK without storing anything would not pass
    // for an empty file.
    off_t size = -1;
    ASSERT_EQ(file.GetSize(&size), B_OK);
    EXPECT_EQ(size, 0);
    char buffer[4];
    EXPECT_EQ(file.ReadAt(0, buffer, sizeof buffer), 0);
    // Until then a reader still sees the old file.
    EXPECT_EQ(tree.ReadFile("file"), Bytes("old contents"));
    ASSERT_EQ(file.ReplaceContents(Bytes("new")), B_OK);
    EXPECT_EQ(tree.ReadFile("file"), Bytes("new"));

    // Without B_ERASE_FILE the existing contents stay readable through a writable file, here the 3
    // bytes of "new" put there by the replacement above.
    BFile keeping(tree.Path("file").c_str(), B_READ_WRITE);
    ASSERT_EQ(keeping.InitCheck(), B_OK);
    EXPECT_FALSE(keeping.IsErased());
    EXPECT_EQ(keeping.ReadAt(0, buffer, sizeof buffer), 3);
}

TEST(FileTest, CreatesOnReplaceAndThroughEntriesAndRefs)
{
    TempTree tree;
    BEntry entry(tree.Path("made").c_str());
    // The entry names a file that does not exist yet. That is no error for a creating mode, and
    // the file appears with the ReplaceContents call below.
    BFile file(&entry, kWholeFileWriter);
    ASSERT_EQ(file.InitCheck(), B_OK);
    ASSERT_EQ(file.ReplaceContents(Bytes("made")), B_OK);
    EXPECT_EQ(tree.ReadFile("made"), Bytes("made"));

    entry_ref ref(tree.Path("made"));
    BFile byRef(&ref, B_READ_ONLY);
    ASSERT_EQ(byRef.InitCheck(), B_OK);
    off_t size = 0;
    ASSERT_EQ(byRef.GetSize(&size), B_OK);
    EXPECT_EQ(size, 4);
    byRef.Unset();
    EXPECT_NE(byRef.InitCheck(), B_OK);
    EXPECT_FALSE(byRef.IsReadable());
}

TEST(FileTest, WriteModesNeedPermission)
{
    if (geteuid() == 0)
        GTEST_SKIP() << "permission bits do not bind the superuser";
    TempTree tree;
    tree.WriteFile("locked", "keep");
    ASSERT_EQ(chmod(tree.Path("locked").c_str(), 0444), 0);
    EXPECT_EQ(BFile(tree.Path("locked").c_str(), kWholeFileWriter).InitCheck(),
              B_PERMISSION_DENIED);
    tree.MakeFolder("closed");
    ASSERT_EQ(chmod(tree.Path("closed").c_str(), 0555), 0);
    // A new file needs write permission on its folder, not on itself. The refusal is expected from
    // the constructor already, although nothing would be created before ReplaceContents.
    EXPECT_EQ(BFile(tree.Path("closed/new").c_str(), kWholeFileWriter).InitCheck(),
              B_PERMISSION_DENIED);
}
