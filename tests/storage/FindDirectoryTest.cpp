/*
 * Checks how find_directory turns a constant into a path from HOME, the XDG variables and
 * LUMORA_SYSROOT, and that it succeeds only when the folder exists or can be made on request. The
 * fixture first points the environment at a temporary tree, and each test then changes just the
 * variables or folders it is about. Environment variables belong to the whole process, so a test
 * must set or unset whatever its result depends on. Two tests leave the tree on purpose and rely
 * on folders of the machine they run on.
 */
#include "platform/storage/FindDirectory.h"
#include "platform/kernel/Errors.h"
#include "platform/storage/Path.h"
#include "tests/support/TempTree.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <pwd.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Every folder the mapping can name, below the tree; the ones a case needs are made.
class FindDirectoryTest : public ::testing::Test
{
protected:
    // Runs before each test, so the variables changed by one test are pointed at a new tree before
    // the next one starts.
    void SetUp() override { fTree.PointEnvironmentHere(); }

    // Kept out of SetUp because the tests for missing and newly created folders need a tree
    // without them. find_directory fails for a folder that does not exist, so the mapping test has
    // to call this first.
    void MakeAllFolders()
    {
        for (const char* folder :
             {"home/.config", "home/.local/lib", "sysroot/etc/xdg", "sysroot/usr/local/lib",
              "sysroot/usr/lib", "xdg-home", "xdg-dir-1", "xdg-dir-2"})
            fTree.MakeFolder(folder);
    }

    TempTree fTree;
};

// An empty optional means that the variable is unset, while an empty string means that it is set
// to nothing. The mapping test covers both, since a lookup could easily treat them differently.
struct Variables
{
    std::optional<std::string> configHome;
    std::optional<std::string> configDirs;
};

} // namespace

TEST_F(FindDirectoryTest, MapsEveryConstant)
{
    MakeAllFolders();
    const std::string root = fTree.Root();
    struct Case
    {
        const char* what;
        directory_which which;
        Variables variables;
        std::string expected;
    };
    // A variable counts only when it holds an absolute path. For a list, the first absolute entry
    // wins: "xdg-dir-1::" followed by an absolute path splits into a relative entry, an empty one
    // and the absolute one, which is taken. The case for user libraries sets XDG_CONFIG_HOME to
    // show that it has no effect on them.
    const Case cases[] = {
        {"home", B_USER_DIRECTORY, {}, root + "/home"},
        {"settings by default", B_USER_SETTINGS_DIRECTORY, {}, root + "/home/.config"},
        {"settings from XDG_CONFIG_HOME",
         B_USER_SETTINGS_DIRECTORY,
         {root + "/xdg-home", {}},
         root + "/xdg-home"},
        {"relative XDG_CONFIG_HOME ignored",
         B_USER_SETTINGS_DIRECTORY,
         {"xdg-home", {}},
         root + "/home/.config"},
        {"empty XDG_CONFIG_HOME ignored",
         B_USER_SETTINGS_DIRECTORY,
         {"", {}},
         root + "/home/.config"},
        {"user libraries",
         B_USER_LIB_DIRECTORY,
         {root + "/xdg-home", {}},
         root + "/home/.local/lib"},
        {"common etc by default, below the sysroot",
         B_COMMON_ETC_DIRECTORY,
         {},
         root + "/sysroot/etc/xdg"},
        {"common etc from XDG_CONFIG_DIRS, not below the sysroot",
         B_COMMON_ETC_DIRECTORY,
         {{}, root + "/xdg-dir-1:" + root + "/xdg-dir-2"},
         root + "/xdg-dir-1"},
        {"relative XDG_CONFIG_DIRS entries passed over",
         B_COMMON_ETC_DIRECTORY,
         {{}, "xdg-dir-1::" + root + "/xdg-dir-2"},
         root + "/xdg-dir-2"},
        {"XDG_CONFIG_DIRS without an absolute entry",
         B_COMMON_ETC_DIRECTORY,
         {{}, "a:b"},
         root + "/sysroot/etc/xdg"},
        {"empty XDG_CONFIG_DIRS", B_COMMON_ETC_DIRECTORY, {{}, ""}, root + "/sysroot/etc/xdg"},
        {"common libraries", B_COMMON_LIB_DIRECTORY, {}, root + "/sysroot/usr/local/lib"},
        {"system libraries", B_BEOS_LIB_DIRECTORY, {}, root + "/sysroot/usr/lib"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Both variables are set or unset in every round, because a value left by the previous
        // case would otherwise decide this one.
        if (c.variables.configHome)
            setenv("XDG_CONFIG_HOME", c.variables.configHome->c_str(), 1);
        else
            unsetenv("XDG_CONFIG_HOME");
        if (c.variables.configDirs)
            setenv("XDG_CONFIG_DIRS", c.variables.configDirs->c_str(), 1);
        else
            unsetenv("XDG_CONFIG_DIRS");
        BPath path;
        ASSERT_EQ(find_directory(c.which, &path), B_OK);
        EXPECT_EQ(std::string(path.Path()), c.expected);
    }
}

TEST_F(FindDirectoryTest, WithoutTheSysrootTheSystemFoldersAreTheRealOnes)
{
    unsetenv("LUMORA_SYSROOT");
    BPath path;
    // This looks at the real /usr/lib, which has to exist on the machine, as a missing folder
    // would be reported as an error.
    ASSERT_EQ(find_directory(B_BEOS_LIB_DIRECTORY, &path), B_OK);
    EXPECT_STREQ(path.Path(), "/usr/lib");
    // A relative sysroot cannot say where it is meant to be and counts as unset.
    setenv("LUMORA_SYSROOT", "sysroot", 1);
    ASSERT_EQ(find_directory(B_BEOS_LIB_DIRECTORY, &path), B_OK);
    EXPECT_STREQ(path.Path(), "/usr/lib");
}

TEST_F(FindDirectoryTest, AMissingFolderIsAnError)
{
    const directory_which all[] = {B_USER_SETTINGS_DIRECTORY, B_USER_LIB_DIRECTORY,
                                   B_COMMON_ETC_DIRECTORY, B_COMMON_LIB_DIRECTORY,
                                   B_BEOS_LIB_DIRECTORY};
    for (directory_which which : all) {
        SCOPED_TRACE(which);
        // Starts out as a valid path so that the check below proves that a failed lookup clears
        // it. A caller that ignores the status then cannot go on with an old folder.
        BPath path("/stale");
        EXPECT_NE(find_directory(which, &path), B_OK);
        EXPECT_NE(path.InitCheck(), B_OK);
    }
    // A file where the folder should be is no folder either.
    fTree.WriteFile("home/.config", "not a folder");
    BPath path;
    EXPECT_NE(find_directory(B_USER_SETTINGS_DIRECTORY, &path), B_OK);
    // Asking for creation does not help when a plain file already has the name: the call must fail
    // and not report the file as a folder.
    EXPECT_NE(find_directory(B_USER_SETTINGS_DIRECTORY, &path, true), B_OK);
    EXPECT_EQ(find_directory(B_USER_DIRECTORY, nullptr), B_BAD_VALUE);
}

TEST_F(FindDirectoryTest, CreateMakesTheFolder)
{
    BPath path;
    // The folder is absent at this point, since MakeAllFolders was not called. The expected path
    // also depends on XDG_CONFIG_DIRS holding no absolute entry after SetUp.
    ASSERT_EQ(find_directory(B_COMMON_ETC_DIRECTORY, &path, true), B_OK);
    EXPECT_EQ(std::string(path.Path()), fTree.Path("sysroot/etc/xdg"));
    struct stat info;
    ASSERT_EQ(stat(path.Path(), &info), 0);
    EXPECT_TRUE(S_ISDIR(info.st_mode));
}

TEST_F(FindDirectoryTest, WithoutAUsableHomeTheAccountsFolderCounts)
{
    const passwd* account = getpwuid(getuid());
    ASSERT_NE(account, nullptr);
    struct stat info;
    // The fallback is subject to the same rule as the other folders and fails when the folder is
    // missing, so an account without a home folder cannot run this test.
    if (stat(account->pw_dir, &info) != 0 || !S_ISDIR(info.st_mode))
        GTEST_SKIP() << "this account's home folder does not exist";
    // Copied before the first lookup because getpwuid returns storage that a later call may
    // overwrite. Going through BPath normalizes the path in the same way as the result, for
    // example by dropping a trailing slash.
    const std::string expected = BPath(account->pw_dir).Path();
    // The cast gives the null pointer the same type as the two strings, without which the list has
    // no common element type.
    for (const char* home : {static_cast<const char*>(nullptr), "relative/home", ""}) {
        SCOPED_TRACE(home == nullptr ? "unset" : home);
        if (home == nullptr)
            unsetenv("HOME");
        else
            setenv("HOME", home, 1);
        BPath path;
        ASSERT_EQ(find_directory(B_USER_DIRECTORY, &path), B_OK);
        EXPECT_EQ(std::string(path.Path()), expected);
    }
}
