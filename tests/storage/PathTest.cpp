/*
 * Checks that BPath turns its arguments into an absolute, normalized path and that its results
 * stay consistent under appending, walking up and comparing. Normalizing works on the text alone,
 * so the folders named here need not exist. An object is either a valid path or unset, and unset
 * means a failing InitCheck and null from Path and Leaf.
 */
#include "platform/storage/Path.h"
#include "platform/kernel/Errors.h"
#include "platform/storage/EntryRef.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <unistd.h>

namespace {

// Supplies the prefix expected for relative paths, asked for at run time because the tests may be
// started from any folder. It is empty when getcwd fails.
std::string WorkingFolder()
{
    char buffer[PATH_MAX];
    return getcwd(buffer, sizeof buffer) != nullptr ? buffer : "";
}

} // namespace

TEST(PathTest, JoinsAndNormalizes)
{
    struct Case
    {
        const char* folder;
        const char* leaf;
        const char* path;
        const char* leafName;
    };
    // Components are resolved from left to right, and ".." at the root stays there: "/a" with
    // "../../x" goes to "/", stays at "/" and ends as "/x". The root is the one path whose leaf is
    // empty, and an empty leaf argument adds nothing.
    const Case cases[] = {
        {"/a//b/./c/../d", nullptr, "/a/b/d", "d"},
        {"/a/b/", nullptr, "/a/b", "b"},
        {"/", nullptr, "/", ""},
        {"/..", nullptr, "/", ""},
        {"/a", "b", "/a/b", "b"},
        {"/a/", "b/c", "/a/b/c", "c"},
        {"/a", "", "/a", "a"},
        {"/a", "../../x", "/x", "x"},
        {"/a", "./b/.", "/a/b", "b"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.folder) + " + " + (c.leaf ? c.leaf : "(null)"));
        BPath path(c.folder, c.leaf);
        ASSERT_EQ(path.InitCheck(), B_OK);
        EXPECT_STREQ(path.Path(), c.path);
        EXPECT_STREQ(path.Leaf(), c.leafName);
    }
}

TEST(PathTest, RelativePathsStandUnderTheWorkingFolder)
{
    BPath path("some/where", "x");
    ASSERT_EQ(path.InitCheck(), B_OK);
    EXPECT_EQ(std::string(path.Path()), WorkingFolder() + "/some/where/x");
}

TEST(PathTest, RefusesBadArguments)
{
    EXPECT_EQ(BPath(nullptr, nullptr).InitCheck(), B_BAD_VALUE);
    EXPECT_EQ(BPath("", nullptr).InitCheck(), B_BAD_VALUE);
    // An absolute leaf is refused and neither replaces the folder nor is joined below it.
    EXPECT_EQ(BPath("/a", "/b").InitCheck(), B_BAD_VALUE);
    BPath unset;
    EXPECT_NE(unset.InitCheck(), B_OK);
    EXPECT_EQ(unset.Path(), nullptr);
    EXPECT_EQ(unset.Leaf(), nullptr);
    // Appending needs a valid path to start from. It must not turn an unset object into a path
    // made of the leaf alone.
    EXPECT_NE(unset.Append("x"), B_OK);
    EXPECT_EQ(unset.Path(), nullptr);
}

TEST(PathTest, AppendAddsRelativeComponentsOnly)
{
    BPath path("/usr");
    ASSERT_EQ(path.Append("local/lib"), B_OK);
    EXPECT_STREQ(path.Path(), "/usr/local/lib");
    ASSERT_EQ(path.Append("Lumora"), B_OK);
    EXPECT_STREQ(path.Path(), "/usr/local/lib/Lumora");
    EXPECT_STREQ(path.Leaf(), "Lumora");

    // A refused append leaves the path as it was.
    EXPECT_EQ(path.Append("/etc"), B_BAD_VALUE);
    EXPECT_EQ(path.Append(nullptr), B_BAD_VALUE);
    EXPECT_STREQ(path.Path(), "/usr/local/lib/Lumora");
    // A ".." is a relative component like any other and is resolved at once, so an append can also
    // shorten the path.
    ASSERT_EQ(path.Append(".."), B_OK);
    EXPECT_STREQ(path.Path(), "/usr/local/lib");
}

TEST(PathTest, GetParentWalksUpToTheRoot)
{
    BPath path("/a/b/c");
    const char* expected[] = {"/a/b", "/a", "/"};
    for (const char* parentPath : expected) {
        BPath parent;
        ASSERT_EQ(path.GetParent(&parent), B_OK);
        EXPECT_STREQ(parent.Path(), parentPath);
        // The next round starts from the parent just found, so after three rounds the path is "/"
        // and the call after the loop asks for the parent of the root.
        path = parent;
    }
    // Set beforehand to show that a failed GetParent clears its result instead of leaving "/x" in
    // place.
    BPath beyond("/x");
    EXPECT_EQ(path.GetParent(&beyond), B_ENTRY_NOT_FOUND);
    EXPECT_EQ(beyond.Path(), nullptr);
    EXPECT_EQ(path.GetParent(nullptr), B_BAD_VALUE);
}

TEST(PathTest, FromARefAndComparing)
{
    entry_ref ref("/x/y/../z");
    BPath fromRef(&ref);
    ASSERT_EQ(fromRef.InitCheck(), B_OK);
    EXPECT_STREQ(fromRef.Path(), "/x/z");
    EXPECT_TRUE(fromRef == BPath("/x", "z"));
    EXPECT_FALSE(fromRef == BPath("/x"));
    entry_ref empty;
    EXPECT_EQ(BPath(&empty).InitCheck(), B_BAD_VALUE);
    // The cast picks the constructor for refs, since a bare null pointer would fit the one for
    // strings just as well.
    EXPECT_EQ(BPath(static_cast<const entry_ref*>(nullptr)).InitCheck(), B_BAD_VALUE);
}
