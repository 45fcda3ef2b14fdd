/*
 * Checks that ReplaceFileAtomically puts a new file with the given bytes under the old name,
 * carries over mode, ownership, extended attributes and access list, and leaves the folder as it
 * was when it fails. The tests that touch the disk build their own TempTree, prepare a target,
 * make the call and read the outcome back through lstat, getxattr and folder listings. Two of them
 * also construct StagedFile directly, to look at the temporary before anything takes the target's
 * place. The umask belongs to the whole process, so tests that depend on it change it through
 * UmaskScope.
 */
#include "platform/storage/AtomicReplace.h"
#include "platform/storage/StagedFile.h"
#include "platform/kernel/Errors.h"
#include "tests/support/TempTree.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Builds contents in the element type ReplaceFileAtomically takes. Unsigned builds the same bytes
// in the type that TempTree's ReadFile results are compared with, so neither side needs a cast.
std::vector<uint8> Bytes(const std::string& text)
{
    return std::vector<uint8>(text.begin(), text.end());
}

std::vector<unsigned char> Unsigned(const std::string& text)
{
    return std::vector<unsigned char>(text.begin(), text.end());
}

// Uses lstat, so a link is described itself and not the file it leads to. A failed call is
// recorded with the path, but the test goes on with the zeroed structure.
struct stat Status(const std::string& path)
{
    struct stat info
    {
    };
    EXPECT_EQ(lstat(path.c_str(), &info), 0) << path;
    return info;
}

std::string Attribute(const std::string& path, const char* key)
{
    char value[256];
    ssize_t size = getxattr(path.c_str(), key, value, sizeof value);
    return size < 0 ? "<none>" : std::string(value, size_t(size));
}

// Restores the process's umask when a test changed it.
class UmaskScope
{
public:
    // umask sets the new mask and returns the old one in a single call. The destructor puts that
    // back even when a failed ASSERT returns early from the test.
    explicit UmaskScope(mode_t mask) : fOld(umask(mask)) {}
    ~UmaskScope() { umask(fOld); }

private:
    mode_t fOld;
};

} // namespace

TEST(AtomicReplaceTest, ReplacesTheFileWithANewOne)
{
    TempTree tree;
    tree.WriteFile("folder/file", "old");
    // The inode number identifies the file behind the name, so a different number afterwards shows
    // that the name now belongs to another file.
    const ino_t before = Status(tree.Path("folder/file")).st_ino;
    ASSERT_EQ(ReplaceFileAtomically(tree.Path("folder/file"), Bytes("new contents")), B_OK);
    EXPECT_EQ(tree.ReadFile("folder/file"), Unsigned("new contents"));
    // Never written in place: a reader holding the old file keeps reading it.
    EXPECT_NE(Status(tree.Path("folder/file")).st_ino, before);
    // The listing would also show a temporary left beside the target.
    EXPECT_EQ(tree.List("folder"), std::vector<std::string>{"file"});

    // Empty contents are a valid save that must leave an empty file, not a request to do nothing.
    ASSERT_EQ(ReplaceFileAtomically(tree.Path("folder/file"), {}), B_OK);
    EXPECT_TRUE(tree.ReadFile("folder/file").empty());
}

TEST(AtomicReplaceTest, KeepsThePermissionBits)
{
    TempTree tree;
    // Under this mask a file created with 0644 would come out as 0600, so the wider modes below
    // survive only if they are set explicitly and not just passed at creation.
    UmaskScope strict(077);
    // 0444 shows that a file its owner may not write can still be replaced, since a rename needs
    // write access to the folder, not to the file. 02750 adds the set-group-ID bit, which a mask
    // of 0777 would lose.
    for (mode_t mode : {0600, 0640, 0644, 0755, 0444, 02750}) {
        // The trace prints the mode in decimal: 0640 appears as 416.
        SCOPED_TRACE(mode);
        tree.WriteFile("file", "old");
        ASSERT_EQ(chmod(tree.Path("file").c_str(), mode), 0);
        ASSERT_EQ(ReplaceFileAtomically(tree.Path("file"), Bytes("new")), B_OK);
        EXPECT_EQ(Status(tree.Path("file")).st_mode & 07777, mode);
        // An ordinary user cannot write over the 0444 file, so the next round has to start from a
        // fresh one.
        tree.Remove("file");
    }
}

TEST(AtomicReplaceTest, ANewFileGetsTheUsualMode)
{
    TempTree tree;
    // With no old file to take a mode from, the umask decides: 0666 without the 022 bits is 0644.
    // The mask is fixed here because the one inherited from the shell could be anything.
    UmaskScope usual(022);
    ASSERT_EQ(ReplaceFileAtomically(tree.Path("made"), Bytes("new")), B_OK);
    EXPECT_EQ(Status(tree.Path("made")).st_mode & 07777, mode_t(0644));
    EXPECT_EQ(tree.ReadFile("made"), Unsigned("new"));
}

TEST(AtomicReplaceTest, ExtendedAttributesSurvive)
{
    TempTree tree;
    tree.WriteFile("file", "old");
    const std::string path = tree.Path("file");
    // The explicit length of 15 counts both zero bytes (4 + 1 + 4 + 1 + 5). Without it the string
    // would end after "RTSC", and a copy that stops at the first zero would go unnoticed.
    const std::string binary("RTSC\0with\0zeros", 15);
    ASSERT_EQ(setxattr(path.c_str(), "user.BEOS:TYPE", binary.data(), binary.size(), 0), 0);
    ASSERT_EQ(setxattr(path.c_str(), "user.other", "x", 1, 0), 0);
    ASSERT_EQ(setxattr(path.c_str(), "user.empty", "", 0, 0), 0);
    // Attributes outside the user's namespace go along where the writer may set them.
    const bool privileged = geteuid() == 0;
    if (privileged) {
        ASSERT_EQ(setxattr(path.c_str(), "trusted.lumora", "t", 1, 0), 0);
    }
    ASSERT_EQ(ReplaceFileAtomically(path, Bytes("new")), B_OK);
    EXPECT_EQ(Attribute(path, "user.BEOS:TYPE"), binary);
    EXPECT_EQ(Attribute(path, "user.other"), "x");
    EXPECT_EQ(Attribute(path, "user.empty"), "");
    if (privileged) {
        EXPECT_EQ(Attribute(path, "trusted.lumora"), "t");
    }
}

TEST(AtomicReplaceTest, ALinkStaysALinkAndItsTargetIsReplaced)
{
    TempTree tree;
    tree.WriteFile("store/file", "old");
    ASSERT_EQ(chmod(tree.Path("store/file").c_str(), 0640), 0);
    ASSERT_EQ(setxattr(tree.Path("store/file").c_str(), "user.kept", "k", 1, 0), 0);
    fs::create_symlink("store/file", tree.Path("first"));
    // The chain mixes both kinds of link: "second" holds an absolute path, "first" a relative one
    // that counts from its own folder.
    fs::create_symlink(tree.Path("first"), tree.Path("second"));
    ASSERT_EQ(ReplaceFileAtomically(tree.Path("second"), Bytes("new")), B_OK);
    EXPECT_TRUE(fs::is_symlink(tree.Path("second")));
    // Comparing the stored text, not just the kind of file, shows that neither link was rewritten
    // to point elsewhere.
    EXPECT_EQ(fs::read_symlink(tree.Path("second")), tree.Path("first"));
    EXPECT_EQ(fs::read_symlink(tree.Path("first")), "store/file");
    EXPECT_EQ(tree.ReadFile("store/file"), Unsigned("new"));
    EXPECT_EQ(Status(tree.Path("store/file")).st_mode & 07777, mode_t(0640));
    EXPECT_EQ(Attribute(tree.Path("store/file"), "user.kept"), "k");
    // Both folders are listed, because a leftover temporary could lie beside the links or beside
    // the target.
    EXPECT_EQ(tree.List(""), (std::vector<std::string>{"first", "second", "store"}));
    EXPECT_EQ(tree.List("store"), std::vector<std::string>{"file"});
}

TEST(AtomicReplaceTest, ARelativeLinkIsReadFromWhereItReallyLies)
{
    // view -> real/deep/sub, and sub/up -> ../file, which is real/deep/file, not ./file.
    TempTree tree;
    tree.WriteFile("real/deep/file", "old");
    tree.MakeFolder("real/deep/sub");
    fs::create_symlink("../file", tree.Path("real/deep/sub/up"));
    fs::create_symlink("real/deep/sub", tree.Path("view"));
    ASSERT_EQ(ReplaceFileAtomically(tree.Path("view/up"), Bytes("new")), B_OK);
    EXPECT_EQ(tree.ReadFile("real/deep/file"), Unsigned("new"));
    // Shortening view/../file as plain text would lead to "file" in the tree's root, so a file
    // appearing there would show that the link was read from the wrong folder.
    EXPECT_FALSE(tree.Exists("file"));
    EXPECT_TRUE(fs::is_symlink(tree.Path("real/deep/sub/up")));
}

TEST(AtomicReplaceTest, ADanglingLinksTargetIsCreated)
{
    TempTree tree;
    // Only the folder exists; the link's target does not. A missing folder is a different case,
    // which has to fail, as "into-nowhere" shows further down.
    tree.MakeFolder("store");
    fs::create_symlink("store/new", tree.Path("link"));
    ASSERT_EQ(ReplaceFileAtomically(tree.Path("link"), Bytes("made")), B_OK);
    EXPECT_TRUE(fs::is_symlink(tree.Path("link")));
    EXPECT_EQ(tree.ReadFile("store/new"), Unsigned("made"));
    EXPECT_EQ(tree.ReadFile("link"), Unsigned("made"));
}

TEST(AtomicReplaceTest, ALongNameCanStillBeSaved)
{
    TempTree tree;
    // 255 bytes is the longest name common Linux file systems allow. A staged name as IsStagedName
    // accepts it adds a dot, ".partial-" and 16 digits, 26 bytes in all, so the full name with
    // these added would be 281 bytes and could not be created.
    const std::string name(255, 'n');
    tree.WriteFile(name, "old");
    ASSERT_EQ(ReplaceFileAtomically(tree.Path(name), Bytes("new")), B_OK);
    EXPECT_EQ(tree.ReadFile(name), Unsigned("new"));
    EXPECT_EQ(tree.List(""), std::vector<std::string>{name});
}

TEST(AtomicReplaceTest, FailureLeavesTheOldFileAndNoTemporary)
{
    TempTree tree;
    tree.WriteFile("folder/file", "old");
    tree.MakeFolder("folder/sub");
    ASSERT_EQ(mkfifo(tree.Path("folder/fifo").c_str(), 0600), 0);
    fs::create_symlink("loop", tree.Path("folder/loop"));
    fs::create_symlink("../nowhere/file", tree.Path("folder/into-nowhere"));
    // Taken after the fifo and the links are made, so the comparison at the end covers them too.
    const std::vector<std::string> before = tree.List("folder");

    struct Case
    {
        const char* path;
        status_t expected;
    };
    // Each path fails for its own reason: a folder, a file that is not a regular one, a link to
    // itself, a link into a folder that does not exist, a missing parent, and a plain file used as
    // a folder.
    const Case cases[] = {
        {"folder/sub", B_IS_A_DIRECTORY},    {"folder/fifo", B_NOT_ALLOWED},
        {"folder/loop", B_LINK_LIMIT},       {"folder/into-nowhere", B_ENTRY_NOT_FOUND},
        {"missing/file", B_ENTRY_NOT_FOUND}, {"folder/file/below", B_NOT_A_DIRECTORY},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(ReplaceFileAtomically(tree.Path(c.path), Bytes("new")), c.expected);
    }
    EXPECT_EQ(tree.List("folder"), before);
    EXPECT_EQ(tree.ReadFile("folder/file"), Unsigned("old"));
    // Following the link must not create the missing folder on the way.
    EXPECT_FALSE(tree.Exists("nowhere"));
}

TEST(AtomicReplaceTest, RecognisesOnlyItsOwnTemporaries)
{
    // An accepted name is a dot, a stem of at least one character, ".partial-" and exactly 16
    // lowercase hexadecimal digits. Each rejected name breaks one part of this, such as 15 or 17
    // digits, capitals, a "g" or no stem.
    EXPECT_TRUE(StagedFile::IsStagedName(".dict.partial-0123456789abcdef"));
    EXPECT_TRUE(StagedFile::IsStagedName(".a.partial-ffffffffffffffff"));
    for (const char* name :
         {"dict", ".dict", "dict.partial-0123456789abcdef", ".dict.partial-0123456789abcde",
          ".dict.partial-0123456789abcdef0", ".dict.partial-0123456789ABCDEF",
          ".dict.partial-0123456789abcdeg", ".partial-0123456789abcdef", ""}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(StagedFile::IsStagedName(name));
    }
}

namespace {

// A POSIX access control list as the kernel stores it in system.posix_acl_access: the
// owner may read and write, one named user may read, the group and others nothing.
std::string ReadableByOneUser(uint32 user)
{
    std::string list;
    // Writes the low byte first whatever the machine's own order: append(2, 4) gives 02 00 00 00.
    auto append = [&list](uint32 value, size_t bytes) {
        for (size_t i = 0; i < bytes; i++)
            list.push_back(char(value >> (8 * i)));
    };
    constexpr uint32 kVersion = 2;
    constexpr uint32 kNoId = 0xFFFFFFFF;
    append(kVersion, 4);
    // Each entry takes 8 bytes: tag, permissions and id in 2, 2 and 4. With the 4-byte version the
    // list is 4 + 5 * 8 = 44 bytes. The kernel wants the tags in this order, and a mask as soon as
    // a named user appears.
    const uint32 entries[][3] = {
        {0x01, 06 /* rw- */, kNoId}, // the owner
        {0x02, 04 /* r-- */, user},  // the named user
        {0x04, 00, kNoId},           // the owning group
        {0x10, 04 /* r-- */, kNoId}, // the mask
        {0x20, 00, kNoId},           // others
    };
    for (const auto& entry : entries) {
        append(entry[0], 2);
        append(entry[1], 2);
        append(entry[2], 4);
    }
    return list;
}

constexpr const char kAccessList[] = "system.posix_acl_access";
// Serves as both user and group id. It has to differ from root's 0, under which the ownership test
// runs; chown needs no account behind the number.
constexpr uid_t kNobody = 65534;

} // namespace

TEST(AtomicReplaceTest, TheTemporaryIsNoMoreOpenThanTheTarget)
{
    TempTree tree;
    UmaskScope usual(022);
    tree.WriteFile("secret", "old");
    ASSERT_EQ(chmod(tree.Path("secret").c_str(), 0600), 0);
    for (StagedFile::Naming naming : {StagedFile::Naming::Unnamed, StagedFile::Naming::Named}) {
        SCOPED_TRACE(naming == StagedFile::Naming::Named ? "named" : "unnamed");
        // Neither staged file is put in place here. Both go out of scope at the end of the round,
        // and the listing after the loop checks that no temporary and no "fresh" remain.
        StagedFile replacing(tree.Path("secret"), naming);
        ASSERT_EQ(replacing.InitCheck(), B_OK);
        EXPECT_EQ(Status(replacing.Path()).st_mode & 0077, mode_t(0)) << "a replacement";
        // A new file is the writer's alone until it is complete.
        StagedFile fresh(tree.Path("fresh"), naming);
        ASSERT_EQ(fresh.InitCheck(), B_OK);
        struct stat info
        {
        };
        ASSERT_EQ(stat(fresh.Path().c_str(), &info), 0);
        // The umask of 022 would have let 0644 through, so 0600 has to come from the staged file
        // itself.
        EXPECT_EQ(info.st_mode & 0777, mode_t(0600));
    }
    EXPECT_EQ(tree.List(""), std::vector<std::string>{"secret"});
}

TEST(AtomicReplaceTest, AnAccessControlListSurvives)
{
    TempTree tree;
    tree.WriteFile("shared", "old");
    const std::string path = tree.Path("shared");
    ASSERT_EQ(chmod(path.c_str(), 0600), 0);
    const std::string list = ReadableByOneUser(kNobody);
    if (setxattr(path.c_str(), kAccessList, list.data(), list.size(), 0) != 0)
        GTEST_SKIP() << "no access control lists here: " << std::strerror(errno);
    // Read back from the file system, so later comparisons use the form it returns and not the
    // bytes handed in.
    const std::string before = Attribute(path, kAccessList);
    // The group's bits show the mask: the named user's read access, not the group's.
    ASSERT_EQ(Status(path).st_mode & 0777, mode_t(0640));

    {
        // The inner block ends this staged file before the real replacement starts.
        StagedFile staged(path);
        ASSERT_EQ(staged.InitCheck(), B_OK);
        EXPECT_EQ(Attribute(staged.Path(), kAccessList), before) << "while it is written";
    }
    ASSERT_EQ(ReplaceFileAtomically(path, Bytes("new")), B_OK);
    EXPECT_EQ(tree.ReadFile("shared"), Unsigned("new"));
    EXPECT_EQ(Attribute(path, kAccessList), before);
    EXPECT_EQ(Status(path).st_mode & 0777, mode_t(0640));
}

TEST(AtomicReplaceTest, OwnerAndGroupSurviveWherePermitted)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "only a privileged writer may keep another user's ownership";
    TempTree tree;
    tree.WriteFile("theirs", "old");
    const std::string path = tree.Path("theirs");
    ASSERT_EQ(chown(path.c_str(), kNobody, kNobody), 0);
    // Set after chown, because changing the owner clears the set-user-ID bit: in the other order
    // the file would start as 0750 and the test would prove nothing about that bit.
    ASSERT_EQ(chmod(path.c_str(), 04750), 0);
    ASSERT_EQ(ReplaceFileAtomically(path, Bytes("new")), B_OK);
    struct stat info = Status(path);
    EXPECT_EQ(info.st_uid, kNobody);
    EXPECT_EQ(info.st_gid, gid_t(kNobody));
    // Giving the file away clears the set-ID bits; they come back after it.
    EXPECT_EQ(info.st_mode & 07777, mode_t(04750));
}
