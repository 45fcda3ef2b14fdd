/*
 * Checks how BDirectory opens a folder and walks its entries in bytewise name order, with links
 * followed or left alone, and how it hides the temporaries of unfinished saves. The tests fill a
 * TempTree, open the folder and mostly gather the paths through Walk, which advances the
 * BDirectory it is given. Since the position lives in that object, a second full walk needs a
 * Rewind first, which also brings in changes made to the folder meanwhile.
 */
#include "platform/storage/Directory.h"
#include "platform/kernel/Errors.h"
#include "platform/storage/Entry.h"
#include "platform/storage/EntryRef.h"
#include "tests/support/TempTree.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Collects what is left from the folder's current position and stops at the first status other
// than B_OK. It does not rewind, so the caller decides where the walk begins.
std::vector<std::string> Walk(BDirectory& folder, bool traverse)
{
    std::vector<std::string> paths;
    BEntry entry;
    while (folder.GetNextEntry(&entry, traverse) == B_OK) {
        EXPECT_EQ(entry.InitCheck(), B_OK);
        paths.push_back(entry.PathName());
    }
    // The one BEntry is reused for each step, so this shows that the final failed call cleared it
    // and did not leave the last entry in it.
    EXPECT_NE(entry.InitCheck(), B_OK) << "the entry after the last one is unset";
    return paths;
}

} // namespace

TEST(DirectoryTest, WalksNamesInBytewiseOrder)
{
    TempTree tree;
    // Made in an order unlike the sorted one; "é" is two bytes above every ASCII letter.
    for (const char* name : {"b", "Z", "10-override", "\xc3\xa9t\xc3\xa9", "00-base", "a", "_x",
                             ".hidden", "B", "a0", "1"})
        tree.WriteFile(std::string("dicts/") + name, name);
    BDirectory folder(tree.Path("dicts").c_str());
    ASSERT_EQ(folder.InitCheck(), B_OK);
    // Counting comes before the walk on purpose: the walk below still yields all 11 names, so
    // counting does not move the position.
    EXPECT_EQ(folder.CountEntries(), 11);

    std::vector<std::string> expected;
    // By byte value "." (0x2E) comes before digits, capitals, "_" (0x5F) and small letters. A name
    // that begins another comes first, so "1" precedes "10-override" and "a" precedes "a0". A
    // locale's order would mix "B" with "b".
    for (const char* name : {".hidden", "00-base", "1", "10-override", "B", "Z", "_x", "a", "a0",
                             "b", "\xc3\xa9t\xc3\xa9"})
        expected.push_back(tree.Path("dicts/") + name);
    EXPECT_EQ(Walk(folder, false), expected);
    // Once past the end, the walk stays there.
    BEntry entry;
    EXPECT_EQ(folder.GetNextEntry(&entry), B_ENTRY_NOT_FOUND);
}

TEST(DirectoryTest, FollowsLinksWhenAsked)
{
    TempTree tree;
    tree.WriteFile("elsewhere/target", "t");
    tree.WriteFile("dicts/b-plain", "p");
    fs::create_symlink(tree.Path("elsewhere/target"), tree.Path("dicts/a-link"));
    fs::create_symlink("gone", tree.Path("dicts/c-dangling"));
    fs::create_symlink("d-loop", tree.Path("dicts/d-loop"));

    BDirectory folder(tree.Path("dicts").c_str());
    ASSERT_EQ(folder.InitCheck(), B_OK);
    // The order follows the names in the folder, not the targets: elsewhere/target comes first
    // because its link is "a-link". A dangling link gives the place it names, and a loop, which
    // has no end to reach, gives the link itself.
    EXPECT_EQ(Walk(folder, true),
              (std::vector<std::string>{tree.Path("elsewhere/target"), tree.Path("dicts/b-plain"),
                                        tree.Path("dicts/gone"), tree.Path("dicts/d-loop")}));
    // A link that leads nowhere is still an entry; it merely fails to open.
    ASSERT_EQ(folder.Rewind(), B_OK);
    EXPECT_EQ(Walk(folder, false),
              (std::vector<std::string>{tree.Path("dicts/a-link"), tree.Path("dicts/b-plain"),
                                        tree.Path("dicts/c-dangling"), tree.Path("dicts/d-loop")}));
}

TEST(DirectoryTest, RewindPicksUpChanges)
{
    TempTree tree;
    tree.WriteFile("dicts/b", "");
    tree.WriteFile("dicts/d", "");
    BDirectory folder(tree.Path("dicts").c_str());
    BEntry entry;
    // Moves past "b" before the folder changes, so the walk after Rewind must start over and also
    // find "a", which sorts before the position reached.
    ASSERT_EQ(folder.GetNextEntry(&entry), B_OK);
    EXPECT_EQ(entry.PathName(), tree.Path("dicts/b"));

    tree.WriteFile("dicts/a", "");
    tree.WriteFile("dicts/c", "");
    tree.Remove("dicts/d");
    ASSERT_EQ(folder.Rewind(), B_OK);
    EXPECT_EQ(Walk(folder, false),
              (std::vector<std::string>{tree.Path("dicts/a"), tree.Path("dicts/b"),
                                        tree.Path("dicts/c")}));
    EXPECT_TRUE(folder.Contains("c"));
    EXPECT_FALSE(folder.Contains("d"));
    EXPECT_EQ(folder.CountEntries(), 3);
}

TEST(DirectoryTest, LeavesOutTemporariesOfUnfinishedSaves)
{
    TempTree tree;
    tree.WriteFile("dicts/English", "e");
    // What a save killed before its rename leaves beside its target.
    tree.WriteFile("dicts/.English.partial-0123456789abcdef", "half");
    // Names that merely look alike are ordinary entries.
    tree.WriteFile("dicts/.English.partial-0123", "");
    tree.WriteFile("dicts/English.partial-0123456789abcdef", "");
    BDirectory folder(tree.Path("dicts").c_str());
    ASSERT_EQ(folder.InitCheck(), B_OK);
    // Only the name with a leading dot and all 16 digits is left out. Contains and CountEntries
    // have to agree with the walk, hence 3 and not 4.
    EXPECT_EQ(Walk(folder, true),
              (std::vector<std::string>{tree.Path("dicts/.English.partial-0123"),
                                        tree.Path("dicts/English"),
                                        tree.Path("dicts/English.partial-0123456789abcdef")}));
    EXPECT_FALSE(folder.Contains(".English.partial-0123456789abcdef"));
    EXPECT_EQ(folder.CountEntries(), 3);
}

TEST(DirectoryTest, OpensOnlyFolders)
{
    TempTree tree;
    tree.WriteFile("real/file", "");
    fs::create_symlink("real", tree.Path("linked"));
    // A link to a folder opens as that folder, so its contents can be looked up through it.
    BDirectory linked(tree.Path("linked").c_str());
    ASSERT_EQ(linked.InitCheck(), B_OK);
    EXPECT_TRUE(linked.Contains("file"));

    BEntry entry(tree.Path("real").c_str());
    EXPECT_EQ(BDirectory(&entry).InitCheck(), B_OK);
    entry_ref ref(tree.Path("real"));
    EXPECT_EQ(BDirectory(&ref).InitCheck(), B_OK);

    EXPECT_EQ(BDirectory(tree.Path("real/file").c_str()).InitCheck(), B_NOT_A_DIRECTORY);
    EXPECT_EQ(BDirectory(tree.Path("missing").c_str()).InitCheck(), B_ENTRY_NOT_FOUND);
    // A directory that was never given a path answers with errors and a count of zero.
    BDirectory unset;
    BEntry next;
    EXPECT_NE(unset.GetNextEntry(&next), B_OK);
    EXPECT_NE(unset.Rewind(), B_OK);
    EXPECT_EQ(unset.CountEntries(), 0);
}
