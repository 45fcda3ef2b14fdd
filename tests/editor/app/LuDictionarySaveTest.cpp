/*
 * Checks what saving a document puts on disk and what a refused or failed save leaves behind. Most
 * tests write a small dictionary file, open and edit it through OpenEdited(), save it and compare
 * the file with its earlier bytes or load it again. The failures come from bad entries, a
 * truncated program, a limit on file size and file systems mounted for the test. After a failure
 * the file must be unchanged and the document still dirty, so that the edit is not lost and the
 * save can be tried again.
 */
#include "editor/app/LuDictionary.h"
#include "platform/kernel/Errors.h"
#include "platform/kernel/TypeConstants.h"
#include "platform/storage/Entry.h"
#include "platform/storage/File.h"
#include "platform/storage/Node.h"
#include "platform/storage/Resources.h"
#include "platform/storage/StorageDefs.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/TempTree.h"
#include "tests/support/TestDictionary.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr const char* kDictionaryType = "application/x-vnd.Corvane-LumoraDict";

std::vector<uint8> Resource(BResources& resources, type_code type, int32 id)
{
    // The length starts at 0 and the bytes are copied out, because the buffer FindResource()
    // returns belongs to the caller and is freed here.
    size_t length = 0;
    void* data = resources.FindResource(type, id, &length);
    std::vector<uint8> bytes(static_cast<uint8*>(data), static_cast<uint8*>(data) + length);
    free(data);
    return bytes;
}

std::vector<uint8> Bytes(const std::string& text)
{
    return std::vector<uint8>(text.begin(), text.end() + 1);
}

std::vector<uint8> Int32Bytes(int32 value)
{
    // The lowest byte comes first, whatever the machine's own order: 0x656E6700 gives 00 67 6E 65.
    return {uint8(value), uint8(value >> 8), uint8(value >> 16), uint8(uint32(value) >> 24)};
}

// Gives each test a tree of its own, a ready edited document and mounts that are undone at the
// end.
class LuDictionarySaveTest : public testing::Test {
protected:
    // A dictionary file "name" with one entry, opened as a document, then edited.
    std::unique_ptr<LuDictionary> OpenEdited(const std::string& path)
    {
        TestDictionary stored;
        stored.name = "Deutsch";
        stored.code = 0x64657500;
        stored.Entry(7, "Alt");
        // The file is written without the type mark, so it can also be made on a file system that
        // has no attributes.
        WriteDictionaryFile(path, stored, DictionaryMark::Unmarked);
        auto document = std::make_unique<LuDictionary>(new BEntry(path.c_str()));
        // Changing the text makes the document dirty, without which Save() would leave the file
        // alone.
        document->GetEntryList()->front()->SetText("Neu");
        return document;
    }

    // A file system of its own at "name", mounted for the test; false (the test skips)
    // where mounting is not permitted.
    bool Mount(const std::string& name, const char* type, const char* options)
    {
        const std::string folder = fTree.MakeFolder(name);
        // These file systems have no device behind them, so the type's name also serves as the
        // source.
        if (mount(type, folder.c_str(), type, 0, options) != 0)
            return false;
        // A folder is noted after its mount has succeeded, so TearDown() unmounts just what was
        // mounted, even when a later mount fails and the test skips.
        fMounts.push_back(folder);
        return true;
    }

    void TearDown() override
    {
        for (const std::string& folder : fMounts)
            umount2(folder.c_str(), MNT_DETACH);
    }

    // A failed save names its reason, keeps the file byte for byte and the document dirty.
    void ExpectFailedAndKept(LuDictionary& document, const std::string& path,
                             const std::vector<unsigned char>& before, status_t reason)
    {
        const SaveResult result = document.Save();
        EXPECT_EQ(result.outcome, SaveResult::kFailed);
        EXPECT_EQ(result.problem, SaveResult::kSystem);
        EXPECT_EQ(result.status, reason);
        EXPECT_TRUE(document.IsDirty());
        // ReadFile() takes a path relative to the tree, so the root and the slash after it are cut
        // off: with the root "/t", "/t/full/d" becomes "full/d".
        EXPECT_EQ(fTree.ReadFile(path.substr(fTree.Root().size() + 1)), before);
    }

    TempTree fTree;
    // Full paths of the folders mounted by this test, in the order they were mounted.
    std::vector<std::string> fMounts;
};

TEST_F(LuDictionarySaveTest, WritesTheLayoutLeavesEmptyEntriesOutAndMarksTheFileType)
{
    LuDictionary document("English", 0x656E6700);
    document.SetAuthor("Ann");
    // The first ID has its top bit set and is negative as an int32, which checks that such IDs
    // survive the save. Entry 5 has no text and must be missing from the file.
    for (auto [id, text] : std::vector<std::pair<int32, const char*>>{
             {int32(0x80010000), "File"}, {5, ""}, {7, "Quit"}})
        document.GetEntryList()->push_back(std::make_unique<LumoraEntry>(id, text, &document));
    document.SetFileRef(new BEntry(fTree.Path("English").c_str()));
    ASSERT_EQ(document.Save().outcome, SaveResult::kClean);
    EXPECT_FALSE(document.IsDirty());

    BFile file(fTree.Path("English").c_str(), B_READ_ONLY);
    BResources resources(&file);
    ASSERT_EQ(resources.InitCheck(), B_OK);
    std::vector<std::pair<type_code, int32>> order;
    type_code type = 0;
    int32 id = 0;
    const char* name = nullptr;
    size_t length = 0;
    for (int32 i = 0; resources.GetResourceInfo(i, &type, &id, &name, &length); i++)
        order.emplace_back(type, id);
    // The expected order is the language code, the name, the author, the entries with a text and a
    // closing number. The name is itself the string resource with ID 0, next to the entries' own
    // string resources.
    EXPECT_EQ(order, (std::vector<std::pair<type_code, int32>>{{B_INT32_TYPE, 1},
                                                               {B_STRING_TYPE, 0},
                                                               {B_ASCII_TYPE, 0},
                                                               {B_STRING_TYPE, int32(0x80010000)},
                                                               {B_STRING_TYPE, 7},
                                                               {B_INT32_TYPE, 2}}));
    EXPECT_EQ(Resource(resources, B_INT32_TYPE, 1), Int32Bytes(0x656E6700));
    EXPECT_EQ(Resource(resources, B_STRING_TYPE, 0), Bytes("English"));
    EXPECT_EQ(Resource(resources, B_ASCII_TYPE, 0), Bytes("Ann"));
    EXPECT_EQ(Resource(resources, B_STRING_TYPE, 7), Bytes("Quit"));
    EXPECT_EQ(Resource(resources, B_INT32_TYPE, 2), Int32Bytes(4));

    BNode node(fTree.Path("English").c_str());
    char stored[64] = {};
    type_code attributeType = 0;
    off_t size = 0;
    ASSERT_EQ(node.GetAttrInfo("BEOS:TYPE", &attributeType, &size), B_OK);
    EXPECT_EQ(attributeType, B_STRING_TYPE);
    // The stored type includes its closing zero byte, hence the 1 added to the string's length.
    EXPECT_EQ(size, off_t(std::strlen(kDictionaryType) + 1));
    node.ReadAttr("BEOS:TYPE", B_STRING_TYPE, 0, stored, sizeof stored);
    EXPECT_STREQ(stored, kDictionaryType);

    // Loaded again, it is the same document.
    LuDictionary loaded(new BEntry(fTree.Path("English").c_str()));
    EXPECT_STREQ(loaded.GetName(), "English");
    EXPECT_STREQ(loaded.GetAuthor(), "Ann");
    EXPECT_EQ(loaded.GetID(), 0x656E6700);
    // Three entries were put in and two come back, since the empty one was never written.
    ASSERT_EQ(loaded.GetEntryList()->size(), 2u);
    EXPECT_STREQ(loaded.GetEntryList()->back()->Text(), "Quit");
}

TEST_F(LuDictionarySaveTest, CleanDocumentsTouchNoFileAndOnesWithoutAFileNeedOne)
{
    auto document = OpenEdited(fTree.Path("d"));
    document->SetDirty(false);
    // With the file gone, any write by Save() would show as the file being there again.
    fTree.Remove("d");
    EXPECT_EQ(document->Save().outcome, SaveResult::kClean);
    EXPECT_FALSE(fTree.Exists("d"));

    LuDictionary untitled("Untitled 1", 0x78787878);
    untitled.SetDirty(true);
    // No file was ever set for this document, so Save() asks for one and leaves it dirty for the
    // later attempt.
    EXPECT_EQ(untitled.Save().outcome, SaveResult::kNeedsFile);
    EXPECT_TRUE(untitled.IsDirty());
}

TEST_F(LuDictionarySaveTest, AnEntryWithIdZeroOrTwoEntriesWithOneIdAreRefusedAndTheFileKept)
{
    struct Case {
        std::vector<std::pair<int32, const char*>> entries;
        SaveResult::Problem problem;
        int32 entryId;
    };
    // In this table kSystem stands for a save that must succeed; the loop checks such a case for a
    // clean outcome and goes on to the next.
    const Case cases[] = {
        {{{0, "Name"}, {7, "Neu"}}, SaveResult::kEntryIdZero, 0},
        {{{3, "a"}, {7, "b"}, {7, "c"}}, SaveResult::kEntryIdTwice, 7},
        // A list out of order, with the two apart.
        {{{9, "a"}, {3, "b"}, {5, "c"}, {9, "d"}}, SaveResult::kEntryIdTwice, 9},
        // An empty text is not written, so it takes no ID from another.
        {{{3, "a"}, {7, ""}, {7, "c"}}, SaveResult::kSystem, 0},
    };
    for (const Case& c : cases) {
        // The file is written anew for each case, so one case's save cannot affect the next one's
        // comparison.
        auto document = OpenEdited(fTree.Path("d"));
        const std::vector<unsigned char> before = fTree.ReadFile("d");
        // The entry that came with the file has ID 7 and would clash with the cases' own 7, so the
        // list is emptied first.
        document->GetEntryList()->clear();
        for (auto [id, text] : c.entries)
            document->GetEntryList()->push_back(
                std::make_unique<LumoraEntry>(id, text, document.get()));
        const SaveResult result = document->Save();
        if (c.problem == SaveResult::kSystem) {
            EXPECT_EQ(result.outcome, SaveResult::kClean);
            continue;
        }
        EXPECT_EQ(result.outcome, SaveResult::kFailed);
        EXPECT_EQ(result.problem, c.problem);
        EXPECT_EQ(result.entryId, c.entryId);
        EXPECT_TRUE(document->IsDirty());
        EXPECT_EQ(fTree.ReadFile("d"), before);
    }
}

TEST_F(LuDictionarySaveTest, KeepsPermissionsOtherAttributesAndLinks)
{
    auto document = OpenEdited(fTree.Path("real"));
    ASSERT_EQ(chmod(fTree.Path("real").c_str(), 0640), 0);
    ASSERT_EQ(setxattr(fTree.Path("real").c_str(), "user.comment", "mine", 4, 0), 0);
    ASSERT_EQ(symlink("real", fTree.Path("link").c_str()), 0);
    // The document was opened through the real file and is now saved through the link, which must
    // lead the save to its target.
    document->SetFileRef(new BEntry(fTree.Path("link").c_str()));
    ASSERT_EQ(document->Save().outcome, SaveResult::kClean);

    struct stat link = {};
    // lstat() looks at the link itself and stat() below at its target, so a save that replaced the
    // link with a plain file would be noticed.
    ASSERT_EQ(lstat(fTree.Path("link").c_str(), &link), 0);
    EXPECT_TRUE(S_ISLNK(link.st_mode));
    struct stat real = {};
    ASSERT_EQ(stat(fTree.Path("real").c_str(), &real), 0);
    // The mask drops the file type bits and keeps the permissions, with the set-ID and sticky
    // bits.
    EXPECT_EQ(real.st_mode & 07777, 0640u);
    char comment[8] = {};
    // The attribute was stored as 4 bytes without a closing zero; the zeroed buffer of 8 supplies
    // it for the string comparison.
    EXPECT_EQ(getxattr(fTree.Path("real").c_str(), "user.comment", comment, sizeof comment), 4);
    EXPECT_STREQ(comment, "mine");
    LuDictionary loaded(new BEntry(fTree.Path("real").c_str()));
    EXPECT_STREQ(loaded.GetEntryList()->front()->Text(), "Neu");
}

TEST_F(LuDictionarySaveTest, AProgramWithHeadersCutShortIsRefusedAndLeftAsItWas)
{
    // The bytes begin as an ELF program does but stop inside its header, so there is no complete
    // program to which the dictionary could be added.
    fTree.WriteFile("program", std::vector<unsigned char>{0x7F, 'E', 'L', 'F', 2, 1, 1, 0});
    const std::vector<unsigned char> before = fTree.ReadFile("program");
    LuDictionary document("English", 0x656E6700);
    document.GetEntryList()->push_back(std::make_unique<LumoraEntry>(1, "a", &document));
    document.SetFileRef(new BEntry(fTree.Path("program").c_str()));
    const SaveResult result = document.Save();
    EXPECT_EQ(result.outcome, SaveResult::kFailed);
    EXPECT_EQ(result.problem, SaveResult::kExecutable);
    EXPECT_TRUE(document.IsDirty());
    EXPECT_EQ(fTree.ReadFile("program"), before);
}

TEST_F(LuDictionarySaveTest, WritesThatFailForALimitOnFileSizeKeepTheOldFile)
{
    auto document = OpenEdited(fTree.Path("d"));
    const std::vector<unsigned char> before = fTree.ReadFile("d");
    // The 300 new entries carry 40 characters each, 12,000 bytes of text, which cannot fit below
    // the limit of 4096.
    for (int32 id = 100; id < 400; id++)
        document->GetEntryList()->push_back(
            std::make_unique<LumoraEntry>(id, std::string(40, 'x').c_str(), document.get()));
    SaveResult result;
    {
        // The limit covers the save alone and ends with this block, before the results are
        // reported and the file is read back.
        FileSizeLimit limit(4096);
        ASSERT_TRUE(limit.Applied());
        result = document->Save();
    }
    EXPECT_EQ(result.outcome, SaveResult::kFailed);
    EXPECT_EQ(result.status, B_FILE_TOO_LARGE);
    EXPECT_TRUE(document->IsDirty());
    EXPECT_EQ(fTree.ReadFile("d"), before);
}

TEST_F(LuDictionarySaveTest, AReadOnlyFolderAFullDeviceAndNoAttributesKeepTheOldFile)
{
    // The first mount that fails skips the whole test, whichever of the three it is.
    if (!Mount("full", "tmpfs", "size=16k") || !Mount("bare", "ramfs", "") ||
        !Mount("readonly", "tmpfs", "size=64k"))
        GTEST_SKIP() << "mounting file systems needs root (CAP_SYS_ADMIN); run as root to "
                        "test a full device, one without attributes and a read-only one";
    struct Case {
        const char* folder;
        // The status the failed save must report, which tells the three causes apart.
        status_t reason;
    };
    for (const Case& c : {Case{"full", B_DEVICE_FULL}, Case{"bare", B_UNSUPPORTED},
                          Case{"readonly", B_READ_ONLY_DEVICE}}) {
        SCOPED_TRACE(c.folder);
        const std::string path = fTree.Path(std::string(c.folder) + "/d");
        auto document = OpenEdited(path);
        const std::vector<unsigned char> before = fTree.ReadFile(std::string(c.folder) + "/d");
        if (std::string(c.folder) == "full") {
            // Fill what is left of the device, so that the new version cannot fit.
            for (int32 id = 100; id < 2000; id++)
                document->GetEntryList()->push_back(std::make_unique<LumoraEntry>(
                    id, std::string(40, 'x').c_str(), document.get()));
        }
        if (std::string(c.folder) == "readonly") {
            // The folder turns read-only at this point and not when it is mounted, because
            // OpenEdited() first has to write the file there.
            ASSERT_EQ(mount(nullptr, fTree.Path("readonly").c_str(), nullptr,
                            MS_REMOUNT | MS_RDONLY, nullptr),
                      0);
        }
        ExpectFailedAndKept(*document, path, before, c.reason);
    }
}

} // namespace
