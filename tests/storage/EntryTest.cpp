/*
 * Checks that BEntry names a place in a folder, whether or not a file is there, and that it
 * resolves links only when asked. The fixture builds one tree of files and links that the tests
 * share in layout but not on disk, since it is made anew for each. Expected paths go through P,
 * which starts from the tree's real path, and links are read the way the kernel does, from the
 * folder where they really lie. Equality, parents, refs and folder-plus-name construction are then
 * compared against those places.
 */
#include "platform/storage/Entry.h"
#include "platform/kernel/Errors.h"
#include "platform/storage/Directory.h"
#include "platform/storage/EntryRef.h"
#include "platform/storage/Path.h"
#include "platform/storage/StorageDefs.h"
#include "tests/support/TempTree.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// The path with every folder resolved, the last component left as it is.
fs::path Physical(const std::string& path)
{
    fs::path place(path);
    // canonical fails on a path that does not exist, so only the parent is resolved. This lets the
    // helper also take places without a file, such as folder/missing.
    return fs::canonical(place.parent_path()) / place.filename();
}

// folder/file with links to it: relative, chained, absolute, hard; a dangling link, a
// loop, and a relative link that climbs out of a symbolically linked folder.
class EntryTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        fTree.WriteFile("folder/file", "data");
        fs::create_symlink("file", fTree.Path("folder/link"));
        fs::create_symlink("link", fTree.Path("folder/chain"));
        fs::create_symlink(fTree.Path("folder/file"), fTree.Path("absolute"));
        // A hard link is a second name for the same file and not a link to follow, so equality has
        // to find it without traversing.
        fs::create_hard_link(fTree.Path("folder/file"), fTree.Path("folder/hard"));
        fs::create_symlink("missing", fTree.Path("folder/dangling"));
        fs::create_symlink("loop2", fTree.Path("folder/loop1"));
        fs::create_symlink("loop1", fTree.Path("folder/loop2"));
        fTree.WriteFile("real/deep/file", "deep");
        fTree.MakeFolder("real/deep/sub");
        fs::create_symlink("../file", fTree.Path("real/deep/sub/up"));
        fs::create_symlink("real/deep/sub", fTree.Path("view"));
        // If "../file" in view/up were shortened as text, it would lead to this file; it exists so
        // that the mistake would give a wrong answer and not just an error.
        fTree.WriteFile("file", "decoy at the lexical place");
    }

    // Below the tree's real path, so that lexical and resolved names agree.
    std::string P(const std::string& relative) const
    {
        // The temporary folder may itself be reached through a link. Without resolving it first,
        // the same place could have two spellings and the string comparisons would fail.
        return fs::canonical(fTree.Root()).string() + "/" + relative;
    }

    TempTree fTree;
};

} // namespace

TEST_F(EntryTest, FromAPath)
{
    BEntry entry(P("folder/file").c_str());
    ASSERT_EQ(entry.InitCheck(), B_OK);
    EXPECT_TRUE(entry.Exists());
    EXPECT_TRUE(entry.IsFile());
    EXPECT_FALSE(entry.IsDirectory());

    BPath path;
    ASSERT_EQ(entry.GetPath(&path), B_OK);
    EXPECT_EQ(std::string(path.Path()), P("folder/file"));
    char name[B_FILE_NAME_LENGTH];
    ASSERT_EQ(entry.GetName(name), B_OK);
    EXPECT_STREQ(name, "file");

    // The trailing slash does not leave an empty last name; the entry is still the folder.
    BEntry folder(P("folder/").c_str());
    EXPECT_TRUE(folder.IsDirectory());
}

TEST_F(EntryTest, NamesAPlaceThatMayHoldNoFileYet)
{
    // The last component may be missing, but its folder may not: that difference separates this
    // entry from no-folder/file below.
    BEntry future(P("folder/not-yet").c_str());
    EXPECT_EQ(future.InitCheck(), B_OK);
    EXPECT_FALSE(future.Exists());
    EXPECT_FALSE(future.IsFile());

    EXPECT_EQ(BEntry(P("no-folder/file").c_str()).InitCheck(), B_ENTRY_NOT_FOUND);
    EXPECT_EQ(BEntry(P("folder/file/below").c_str()).InitCheck(), B_NOT_A_DIRECTORY);
    // The cast picks the constructor that takes a path; a bare nullptr would fit the ones taking
    // other pointers as well.
    EXPECT_EQ(BEntry(static_cast<const char*>(nullptr)).InitCheck(), B_BAD_VALUE);
    EXPECT_EQ(BEntry("").InitCheck(), B_BAD_VALUE);

    BEntry unset;
    EXPECT_NE(unset.InitCheck(), B_OK);
    EXPECT_FALSE(unset.Exists());
    // Given a value beforehand, so the null afterwards shows that a failed GetPath clears the
    // result and does not leave the old path in it.
    BPath path("/somewhere");
    EXPECT_NE(unset.GetPath(&path), B_OK);
    EXPECT_EQ(path.Path(), nullptr);
    entry_ref ref;
    EXPECT_NE(unset.GetRef(&ref), B_OK);
}

TEST_F(EntryTest, LinksFollowedOrNot)
{
    struct Case
    {
        const char* path;
        bool traverse;
        const char* expected;
        bool isLink;
    };
    // Following "folder/dangling" ends at folder/missing, a valid place that holds no file, so the
    // entry is fine and no longer a link.
    const Case cases[] = {
        {"folder/link", false, "folder/link", true},
        {"folder/link", true, "folder/file", false},
        {"folder/chain", true, "folder/file", false},
        {"absolute", true, "folder/file", false},
        {"folder/dangling", false, "folder/dangling", true},
        {"folder/dangling", true, "folder/missing", false},
        // The kernel reads "../file" from where the linked folder really lies.
        {"view/up", true, "real/deep/file", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.path) + (c.traverse ? " followed" : " not followed"));
        BEntry entry(P(c.path).c_str(), c.traverse);
        ASSERT_EQ(entry.InitCheck(), B_OK);
        EXPECT_EQ(fs::path(entry.PathName()), Physical(P(c.expected)));
        EXPECT_EQ(entry.IsSymLink(), c.isLink);
    }
    // A loop has no end to reach, so following it fails, while the link itself can still be named
    // without following.
    EXPECT_EQ(BEntry(P("folder/loop1").c_str(), true).InitCheck(), B_LINK_LIMIT);
    BEntry loop(P("folder/loop1").c_str(), false);
    EXPECT_EQ(loop.InitCheck(), B_OK);
    EXPECT_TRUE(loop.IsSymLink());
}

TEST_F(EntryTest, EqualityMeansTheSameFile)
{
    BEntry file(P("folder/file").c_str());
    EXPECT_TRUE(file == BEntry(P("folder/link").c_str(), true));
    EXPECT_TRUE(file == BEntry(P("folder/chain").c_str(), true));
    EXPECT_TRUE(file == BEntry(P("absolute").c_str(), true));
    EXPECT_TRUE(file == BEntry(P("folder/hard").c_str()));
    // "." and ".." in the path make no difference to which file is meant.
    EXPECT_TRUE(file == BEntry(P("folder/../folder/./file").c_str()));
    EXPECT_TRUE(BEntry(P("real/deep/file").c_str()) == BEntry(P("view/up").c_str(), true));
    // Not followed, an entry is the link itself.
    EXPECT_TRUE(file != BEntry(P("folder/link").c_str(), false));
    // This is the decoy in the tree's root: it shares the last name with folder/file but is
    // another file.
    EXPECT_TRUE(file != BEntry(P("file").c_str()));
    // Places without a file are equal only by name.
    EXPECT_TRUE(BEntry(P("folder/none").c_str()) == BEntry(P("folder/./none").c_str()));
    EXPECT_TRUE(BEntry(P("folder/none").c_str()) != BEntry(P("folder/other").c_str()));
    // A place without a file never equals an existing one, even in the same folder.
    EXPECT_TRUE(BEntry(P("folder/none").c_str()) != file);
}

TEST_F(EntryTest, FromARefAndFromAFolderAndAName)
{
    BEntry file(P("folder/file").c_str());
    entry_ref ref;
    ASSERT_EQ(file.GetRef(&ref), B_OK);
    // The ref carries the full path, which is enough to build an equal entry again.
    EXPECT_EQ(ref.path, P("folder/file"));
    BEntry fromRef(&ref);
    ASSERT_EQ(fromRef.InitCheck(), B_OK);
    EXPECT_EQ(fromRef.PathName(), file.PathName());

    // A ref to a link names the link; whether it is followed is decided when the entry is made
    // from it.
    entry_ref linkRef(P("folder/link"));
    EXPECT_TRUE(BEntry(&linkRef, true) == file);
    EXPECT_TRUE(BEntry(&linkRef, false).IsSymLink());
    entry_ref empty;
    EXPECT_EQ(BEntry(&empty).InitCheck(), B_BAD_VALUE);

    BDirectory folder(P("folder").c_str());
    ASSERT_EQ(folder.InitCheck(), B_OK);
    BEntry named(&folder, "file");
    ASSERT_EQ(named.InitCheck(), B_OK);
    EXPECT_EQ(named.PathName(), P("folder/file"));
    EXPECT_TRUE(BEntry(&folder, "link", true) == file);
    EXPECT_TRUE(BEntry(&folder, "link", false).IsSymLink());
    // An absolute path is taken as it stands, and the folder passed with it plays no part.
    EXPECT_EQ(BEntry(&folder, P("absolute").c_str(), true).PathName(), P("folder/file"));
    EXPECT_EQ(BEntry(&folder, "").InitCheck(), B_BAD_VALUE);
    BDirectory unset;
    // The name alone would be valid, but an unset folder gives it no place to start from.
    EXPECT_EQ(BEntry(&unset, "file").InitCheck(), B_BAD_VALUE);
}

TEST_F(EntryTest, GetParent)
{
    BEntry file(P("folder/file").c_str());
    BEntry parent;
    ASSERT_EQ(file.GetParent(&parent), B_OK);
    EXPECT_EQ(parent.PathName(), P("folder"));
    EXPECT_TRUE(parent.IsDirectory());

    // GetParent can also fill a BDirectory, which is then open and ready for lookups.
    BDirectory folder;
    ASSERT_EQ(file.GetParent(&folder), B_OK);
    EXPECT_EQ(folder.PathName(), P("folder"));
    EXPECT_TRUE(folder.Contains("file"));

    // The parent of a followed link is the target's folder.
    BEntry deep(P("view/up").c_str(), true);
    ASSERT_EQ(deep.GetParent(&parent), B_OK);
    // The textual parent of view/up would be "view". Since the link was followed, the entry is
    // real/deep/file and its parent real/deep.
    EXPECT_TRUE(parent == BEntry(P("real/deep").c_str()));

    BEntry root("/");
    // The root has no parent. The entry passed in still holds real/deep from the step before, so
    // the check below shows that failure unsets it.
    EXPECT_EQ(root.GetParent(&parent), B_ENTRY_NOT_FOUND);
    EXPECT_NE(parent.InitCheck(), B_OK);
    BEntry unset;
    EXPECT_NE(unset.GetParent(&parent), B_OK);
}
