/*
 * Checks the helpers that prepare dictionary text: escape conversion, hex printing of ids and
 * copying of stored bytes. The conversion works in place, while the other two return memory that
 * MallocPtr frees.
 */
#include "client/EntryText.h"
#include "platform/kernel/FreeDeleter.h"

#include <cstring>
#include <gtest/gtest.h>
#include <string>

TEST(EntryText, ConvertEscapesRewritesEverySequence)
{
    struct Case {
        std::string stored;
        std::string shown;
    };
    // Sequences are read from left to right: of two backslashes before an n, the first uses up the
    // second and the n stays a letter. An unknown escape keeps its backslash and loses the
    // character after it.
    const Case cases[] = {
        {"plain", "plain"},
        {"a\\nb", "a\nb"},
        {"\\b\\f\\r\\t", "\b\f\r\t"},
        {"a\\\\nb", "a\\nb"},
        {"\\\\\\\\", "\\\\"},
        {"say \\\"hi\\\" \\'x\\'", "say \"hi\" 'x'"},
        {"stop\\0here", "stop"},
        {"\\q", "\\"},
        // A multi-byte character goes whole, whatever its length.
        {"\\é!", "\\!"},
        {"a\\€b", "a\\b"},
        {"\\😀", "\\"},
        {"end\\", "end\\"},
        {"\\", "\\"},
        {"", ""},
    };
    for (const Case& conversion : cases) {
        std::string buffer = conversion.stored;
        ConvertEscapes(buffer.data());
        // The string keeps its old size when the text shrinks, so c_str() is what cuts it at the
        // new terminator.
        EXPECT_EQ(std::string(buffer.c_str()), conversion.shown) << conversion.stored;
    }
    ConvertEscapes(nullptr);
}

TEST(EntryText, GetHexPrintsThe32BitValue)
{
    const std::pair<int32, const char*> cases[] = {
        {42, "2a"}, {0, "0"}, {int32(0x80000000), "80000000"}, {-1, "ffffffff"},
        {int32(0x80001234), "80001234"}};
    for (const auto& [id, text] : cases) {
        MallocPtr<char> hex(GetHex(id));
        EXPECT_STREQ(hex.get(), text);
    }
}

TEST(EntryText, CopyStoredTextAddsAMissingTerminator)
{
    const char stored[] = {'a', 'b', 'c'};
    MallocPtr<char> copy(CopyStoredText(stored, sizeof stored));
    EXPECT_STREQ(copy.get(), "abc");
    MallocPtr<char> empty(CopyStoredText(nullptr, 0));
    EXPECT_STREQ(empty.get(), "");
}
