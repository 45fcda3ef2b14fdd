/*
 * Checks that BNodeInfo keeps a file's type in the node's "BEOS:TYPE" attribute, by writing
 * through one class and reading through the other. Reading is lenient about the type code, a
 * missing terminator and excess length, while writing always uses one form and refuses what would
 * not fit a reader's buffer. The info object works on the node it is given, so the node is
 * declared first and outlives it.
 */
#include "platform/storage/NodeInfo.h"
#include "platform/kernel/Errors.h"
#include "platform/kernel/TypeConstants.h"
#include "platform/storage/Node.h"
#include "platform/storage/StorageDefs.h"
#include "tests/support/TempTree.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// An array and not a pointer, so that sizeof counts the terminator, which is part of the stored
// value.
constexpr char kDictionaryType[] = "application/x-vnd.Corvane-LumoraDict";

} // namespace

TEST(NodeInfoTest, GetTypeReadsAnyTypeCodeAsAString)
{
    TempTree tree;
    tree.WriteFile("file", "");
    BNode node(tree.Path("file").c_str());
    // Made once, before any attribute exists. It still has to return what each later WriteAttr
    // stores, so the type must be read from the node on every call.
    BNodeInfo info(&node);
    ASSERT_EQ(info.InitCheck(), B_OK);
    const type_code types[] = {B_STRING_TYPE, B_MIME_STRING_TYPE, B_RAW_TYPE, 0};
    for (type_code type : types) {
        SCOPED_TRACE(type);
        ASSERT_EQ(node.WriteAttr("BEOS:TYPE", type, 0, kDictionaryType, sizeof kDictionaryType),
                  ssize_t(sizeof kDictionaryType));
        char read[B_MIME_TYPE_LENGTH];
        ASSERT_EQ(info.GetType(read), B_OK);
        EXPECT_STREQ(read, kDictionaryType);
    }
    // Stored without its terminator, the type still reads as the same string.
    ASSERT_EQ(node.WriteAttr("BEOS:TYPE", B_MIME_STRING_TYPE, 0, "text/plain", 10), 10);
    char read[B_MIME_TYPE_LENGTH];
    ASSERT_EQ(info.GetType(read), B_OK);
    EXPECT_STREQ(read, "text/plain");
}

TEST(NodeInfoTest, OverLongTypeIsCutToTheBuffer)
{
    TempTree tree;
    tree.WriteFile("file", "");
    BNode node(tree.Path("file").c_str());
    // Has to be longer than B_MIME_TYPE_LENGTH for the cut to happen. The result then has one
    // character less than the buffer, which leaves the last byte for the terminator.
    const std::string longType(1000, 't');
    ASSERT_EQ(node.WriteAttr("BEOS:TYPE", B_STRING_TYPE, 0, longType.data(), longType.size()),
              ssize_t(longType.size()));
    // Exactly the documented buffer on the heap, so that AddressSanitizer sees any overrun.
    auto read = std::make_unique<char[]>(B_MIME_TYPE_LENGTH);
    BNodeInfo info(&node);
    ASSERT_EQ(info.GetType(read.get()), B_OK);
    EXPECT_EQ(std::string(read.get()), std::string(B_MIME_TYPE_LENGTH - 1, 't'));
}

TEST(NodeInfoTest, SetTypeAndMissingType)
{
    TempTree tree;
    tree.WriteFile("file", "");
    BNode node(tree.Path("file").c_str());
    BNodeInfo info(&node);
    // Holds old text so that the empty string expected below shows that GetType clears the buffer
    // even when it fails.
    char read[B_MIME_TYPE_LENGTH] = "stale";
    EXPECT_EQ(info.GetType(read), B_ENTRY_NOT_FOUND);
    EXPECT_STREQ(read, "");

    ASSERT_EQ(info.SetType(kDictionaryType), B_OK);
    type_code type = 0;
    off_t size = 0;
    ASSERT_EQ(node.GetAttrInfo("BEOS:TYPE", &type, &size), B_OK);
    EXPECT_EQ(type, B_STRING_TYPE);
    EXPECT_EQ(size, off_t(sizeof kDictionaryType));
    ASSERT_EQ(info.GetType(read), B_OK);
    EXPECT_STREQ(read, kDictionaryType);
    // B_MIME_TYPE_LENGTH characters need one more byte for the terminator, so this is the shortest
    // type that is too long. SetType refuses it where GetType would cut it.
    EXPECT_EQ(info.SetType(std::string(B_MIME_TYPE_LENGTH, 'x').c_str()), B_BAD_VALUE);

    BNode unset;
    BNodeInfo unsetInfo(&unset);
    EXPECT_NE(unsetInfo.InitCheck(), B_OK);
    EXPECT_NE(unsetInfo.GetType(read), B_OK);
    EXPECT_EQ(info.GetType(nullptr), B_BAD_VALUE);
}
