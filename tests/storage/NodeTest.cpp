/*
 * Checks BNode's attributes from both sides: through its own calls and through the raw extended
 * attributes of the file system. An attribute is stored under its name with "user." in front, as a
 * four-byte type code followed by the data, and sizes and offsets given to BNode count the data
 * alone. The tests that write need a temporary folder on a file system that supports user
 * attributes. The last test uses a file that has none, to show that the failure reaches the
 * caller.
 */
#include "platform/storage/Node.h"
#include "platform/kernel/Errors.h"
#include "platform/kernel/TypeConstants.h"
#include "platform/storage/Entry.h"
#include "platform/storage/EntryRef.h"
#include "tests/support/TempTree.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <sys/xattr.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Reads the stored bytes without BNode, so that a mistake made in both writing and reading cannot
// cancel itself out. The key needs its "user." prefix. A missing attribute gives the same empty
// result as one without bytes.
std::vector<uint8> RawAttribute(const std::string& path, const char* key)
{
    // Larger than the 64 KiB that Linux allows for one attribute value, so the call cannot fail
    // for lack of room.
    std::vector<uint8> value(70000);
    ssize_t size = getxattr(path.c_str(), key, value.data(), value.size());
    value.resize(size < 0 ? 0 : size_t(size));
    return value;
}

} // namespace

TEST(NodeTest, AttributeIsTheTypeCodeThenTheData)
{
    TempTree tree;
    tree.WriteFile("file", "contents");
    BNode node(tree.Path("file").c_str());
    ASSERT_EQ(node.InitCheck(), B_OK);
    const char type[] = "application/x-test";
    ASSERT_EQ(node.WriteAttr("BEOS:TYPE", B_STRING_TYPE, 0, type, sizeof type),
              ssize_t(sizeof type));

    // The type code is stored lowest byte first, so 'CSTR' appears as R, T, S, C. With the 19
    // bytes of the string and its terminator, the raw value is 23 bytes long, while GetAttrInfo
    // below reports 19.
    std::vector<uint8> expected = {'R', 'T', 'S', 'C'};
    expected.insert(expected.end(), type, type + sizeof type);
    EXPECT_EQ(RawAttribute(tree.Path("file"), "user.BEOS:TYPE"), expected);

    type_code storedType = 0;
    off_t size = 0;
    ASSERT_EQ(node.GetAttrInfo("BEOS:TYPE", &storedType, &size), B_OK);
    EXPECT_EQ(storedType, B_STRING_TYPE);
    EXPECT_EQ(size, off_t(sizeof type));
    // The file's contents are not touched.
    EXPECT_EQ(tree.ReadFile("file"),
              (std::vector<unsigned char>{'c', 'o', 'n', 't', 'e', 'n', 't', 's'}));
}

TEST(NodeTest, ReadAttrCutsAndOffsets)
{
    TempTree tree;
    tree.WriteFile("file", "");
    BNode node(tree.Path("file").c_str());
    ASSERT_EQ(node.WriteAttr("note", B_RAW_TYPE, 0, "0123456789", 10), 10);

    char buffer[16] = {};
    // Any type may be asked for; the data comes back whatever type it was written with.
    EXPECT_EQ(node.ReadAttr("note", B_STRING_TYPE, 0, buffer, sizeof buffer), 10);
    EXPECT_EQ(std::string(buffer, 10), "0123456789");
    // The fourth byte is a guard: a read limited to 3 bytes must leave it alone and add no
    // terminator.
    char small[4] = {'-', '-', '-', '-'};
    EXPECT_EQ(node.ReadAttr("note", B_RAW_TYPE, 0, small, 3), 3);
    EXPECT_EQ(std::string(small, 4), "012-");
    EXPECT_EQ(node.ReadAttr("note", B_RAW_TYPE, 7, buffer, sizeof buffer), 3);
    EXPECT_EQ(std::string(buffer, 3), "789");
    // An offset at or past the end is no error and gives 0 bytes, in the same way as reading a
    // file at its end. Only a negative offset is refused.
    EXPECT_EQ(node.ReadAttr("note", B_RAW_TYPE, 10, buffer, sizeof buffer), 0);
    EXPECT_EQ(node.ReadAttr("note", B_RAW_TYPE, 1000, buffer, sizeof buffer), 0);
    EXPECT_EQ(node.ReadAttr("note", B_RAW_TYPE, -1, buffer, sizeof buffer), B_BAD_VALUE);
    EXPECT_EQ(node.ReadAttr("missing", B_RAW_TYPE, 0, buffer, sizeof buffer), B_ENTRY_NOT_FOUND);

    // Writing at an offset keeps the bytes before it and may change the type.
    EXPECT_EQ(node.WriteAttr("note", B_ASCII_TYPE, 2, "ab", 2), 2);
    // The write ended at 2 + 2 = 4, and the six old bytes after that are gone. A write therefore
    // sets the new end of the attribute and does not patch its middle.
    EXPECT_EQ(node.ReadAttr("note", B_ANY_TYPE, 0, buffer, sizeof buffer), 4);
    EXPECT_EQ(std::string(buffer, 4), "01ab");
    type_code type = 0;
    ASSERT_EQ(node.GetAttrInfo("note", &type, nullptr), B_OK);
    EXPECT_EQ(type, B_ASCII_TYPE);
    // Past the end of an attribute that does not exist yet, the gap is zeros.
    EXPECT_EQ(node.WriteAttr("gap", B_RAW_TYPE, 2, "z", 1), 1);
    // WriteAttr returned 1, the number of bytes it was given, although the attribute is now 3
    // bytes long with the gap included.
    EXPECT_EQ(node.ReadAttr("gap", B_RAW_TYPE, 0, buffer, sizeof buffer), 3);
    // The explicit length is needed because the string would otherwise end at its first zero byte.
    EXPECT_EQ(std::string(buffer, 3), std::string("\0\0z", 3));
}

TEST(NodeTest, ForeignAndBrokenAttributes)
{
    TempTree tree;
    tree.WriteFile("file", "");
    const std::string path = tree.Path("file");
    // Set by another tool without a type code: too short to be ours.
    ASSERT_EQ(setxattr(path.c_str(), "user.short", "ab", 2, 0), 0);
    ASSERT_EQ(setxattr(path.c_str(), "user.empty", "", 0, 0), 0);
    BNode node(path.c_str());
    char buffer[8];
    // With 2 and 0 bytes, neither value can hold the four-byte type code. This must differ from
    // B_ENTRY_NOT_FOUND, since the attributes do exist.
    EXPECT_EQ(node.ReadAttr("short", B_ANY_TYPE, 0, buffer, sizeof buffer), B_BAD_DATA);
    EXPECT_EQ(node.ReadAttr("empty", B_ANY_TYPE, 0, buffer, sizeof buffer), B_BAD_DATA);
    EXPECT_EQ(node.GetAttrInfo("short", nullptr, nullptr), B_BAD_DATA);
    // Exactly a type code and no data is an empty attribute.
    ASSERT_EQ(setxattr(path.c_str(), "user.bare", "RTSC", 4, 0), 0);
    EXPECT_EQ(node.ReadAttr("bare", B_ANY_TYPE, 0, buffer, sizeof buffer), 0);
}

TEST(NodeTest, RemoveAndRefuse)
{
    TempTree tree;
    tree.WriteFile("file", "");
    BNode node(tree.Path("file").c_str());
    ASSERT_EQ(node.WriteAttr("gone", B_RAW_TYPE, 0, "x", 1), 1);
    EXPECT_EQ(node.RemoveAttr("gone"), B_OK);
    EXPECT_EQ(node.RemoveAttr("gone"), B_ENTRY_NOT_FOUND);
    EXPECT_EQ(node.GetAttrInfo("gone", nullptr, nullptr), B_ENTRY_NOT_FOUND);

    // Linux allows 255 bytes for a name including the "user." prefix, so 300 is too long in any
    // case.
    const std::string longName(300, 'n');
    EXPECT_EQ(node.WriteAttr(longName.c_str(), B_RAW_TYPE, 0, "x", 1), B_BAD_VALUE);
    EXPECT_EQ(node.WriteAttr("", B_RAW_TYPE, 0, "x", 1), B_BAD_VALUE);
    EXPECT_EQ(node.WriteAttr(nullptr, B_RAW_TYPE, 0, "x", 1), B_BAD_VALUE);
    EXPECT_EQ(node.WriteAttr("null", B_RAW_TYPE, 0, nullptr, 1), B_BAD_VALUE);
    EXPECT_EQ(node.WriteAttr("offset", B_RAW_TYPE, -1, "x", 1), B_BAD_VALUE);
    // More than the 64 KiB limit for a value. The lookup that follows makes sure that the refused
    // write left no shortened attribute behind.
    const std::vector<char> huge(70000, 'h');
    EXPECT_EQ(node.WriteAttr("huge", B_RAW_TYPE, 0, huge.data(), huge.size()), B_FILE_TOO_LARGE);
    EXPECT_EQ(node.GetAttrInfo("huge", nullptr, nullptr), B_ENTRY_NOT_FOUND);

    BNode unset;
    EXPECT_NE(unset.WriteAttr("x", B_RAW_TYPE, 0, "x", 1), 1);
    EXPECT_LT(unset.ReadAttr("x", B_RAW_TYPE, 0, nullptr, 0), 0);
}

TEST(NodeTest, ReachesTheFileThroughLinksRefsAndEntries)
{
    TempTree tree;
    tree.WriteFile("file", "");
    fs::create_symlink("file", tree.Path("link"));
    // Attributes written through a link must land on its target, which is why the raw check below
    // reads "file" and not "link".
    BNode viaLink(tree.Path("link").c_str());
    ASSERT_EQ(viaLink.InitCheck(), B_OK);
    ASSERT_EQ(viaLink.WriteAttr("where", B_RAW_TYPE, 0, "target", 6), 6);
    // Four bytes of type code and the six of "target".
    EXPECT_EQ(RawAttribute(tree.Path("file"), "user.where").size(), 4u + 6u);

    entry_ref ref(tree.Path("file"));
    BNode viaRef(&ref);
    char buffer[8] = {};
    EXPECT_EQ(viaRef.ReadAttr("where", B_RAW_TYPE, 0, buffer, sizeof buffer), 6);
    BEntry entry(tree.Path("file").c_str());
    EXPECT_EQ(BNode(&entry).InitCheck(), B_OK);

    EXPECT_EQ(BNode(tree.Path("missing").c_str()).InitCheck(), B_ENTRY_NOT_FOUND);
    fs::create_symlink("missing", tree.Path("dangling"));
    EXPECT_EQ(BNode(tree.Path("dangling").c_str()).InitCheck(), B_ENTRY_NOT_FOUND);
}

TEST(NodeTest, NoEmulationWhereTheFileSystemHasNoUserAttributes)
{
    // The kernel's process files take no user attributes; writing must fail, not pretend.
    BNode node("/proc/self/status");
    // Opening the node works, so the failures below come from the attribute calls themselves and
    // not from a node that was never set.
    ASSERT_EQ(node.InitCheck(), B_OK);
    EXPECT_LT(node.WriteAttr("BEOS:TYPE", B_STRING_TYPE, 0, "x", 2), 0);
    char buffer[4];
    EXPECT_LT(node.ReadAttr("BEOS:TYPE", B_STRING_TYPE, 0, buffer, sizeof buffer), 0);
}
