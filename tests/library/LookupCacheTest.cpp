// What the process-wide cache keeps, weighed against what its searches read: the files
// are counted once each, as they are on disk, and the answers kept never take more than
// twice those bytes however many distinct questions are asked.

#include "library/LookupCache.h"
#include "library/lumora.h"
#include "tests/support/TempTree.h"
#include "tests/support/TestDictionary.h"

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>

namespace fs = std::filesystem;

namespace {

constexpr int32 kGerman = 0x64657500;
constexpr int32 kTexts = 3000;

std::string TextOf(int32 id)
{
    return "Übersetzter Text Nummer " + std::to_string(id) + " für die Messung";
}

class LookupCacheTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        fTree.PointEnvironmentHere();
        fTree.MakeFolder("sysroot/etc/xdg/Lumora");
        fTree.MakeFolder("home/.config");
        TestDictionary german;
        german.name = "Deutsch";
        german.code = kGerman;
        for (int32 id = 1; id <= kTexts; id++)
            german.Entry(id, TextOf(id));
        WriteDictionaryFile(fTree.Path("sysroot/etc/xdg/Lumora/10-deutsch"), german);
    }

    uintmax_t DictionarySize() const
    {
        return fs::file_size(fTree.Path("sysroot/etc/xdg/Lumora/10-deutsch"));
    }

    TempTree fTree;
};

} // namespace

TEST_F(LookupCacheTest, CountsEachFileReadOnceAtItsSize)
{
    char buffer[128];
    ASSERT_STREQ(get_entry(1, kGerman, buffer, sizeof buffer), TextOf(1).c_str());
    LookupCache::Usage first = LookupCache::Instance().Measure();
    EXPECT_GT(first.held, 0u);
    EXPECT_EQ(first.read, DictionarySize());

    // The same file read again for other answers is no more bytes read.
    for (int32 id = 2; id <= 10; id++)
        ASSERT_STREQ(get_entry(id, kGerman, buffer, sizeof buffer), TextOf(id).c_str());
    EXPECT_EQ(LookupCache::Instance().Measure().read, DictionarySize());
}

TEST_F(LookupCacheTest, KeepsAtMostTwiceTheBytesRead)
{
    // Every text, as its own copy and with a buffer, and its length: far more answers
    // than fit, so the cache must start over, and every answer stays right.
    char buffer[128];
    for (int32 id = 1; id <= kTexts; id++) {
        ASSERT_STREQ(get_entry(id, kGerman, buffer, sizeof buffer), TextOf(id).c_str());
        char* copy = get_entry(id, kGerman, nullptr, 0);
        ASSERT_STREQ(copy, TextOf(id).c_str());
        std::free(copy);
        // The stored size, terminator included, plus one.
        ASSERT_EQ(get_entry_length(id, kGerman), int32(TextOf(id).size() + 2));
        LookupCache::Usage usage = LookupCache::Instance().Measure();
        ASSERT_LE(usage.held, 2 * usage.read) << "after text " << id;
    }
}
