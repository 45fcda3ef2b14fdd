/*
 * Checks what the settings writer puts on disk and what the readers make of a complete, a partial
 * or an absent file. Each test builds a temporary tree and points the environment at it, so Write,
 * ReadDefaultLanguage, ReadWindowPosition and get_notify meet only at the lumora_settings file
 * under home/.config. One test reads that file back as raw resources; the others write or remove
 * it and ask the readers.
 */
#include "library/LanguageSettings.h"
#include "platform/kernel/Errors.h"
#include "platform/kernel/TypeConstants.h"
#include "platform/storage/File.h"
#include "platform/storage/Resources.h"
#include "platform/storage/StorageDefs.h"
#include "tests/support/TempTree.h"
#include "tests/support/TestDictionary.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {

constexpr int32 kGerman = 0x64657500;

class LanguageSettingsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        fTree.PointEnvironmentHere();
        // The folder must exist beforehand: Write does not create it, and fails when it is gone.
        fTree.MakeFolder("home/.config");
    }

    std::string SettingsPath() const { return fTree.Path("home/.config/lumora_settings"); }

    TempTree fTree;
};

} // namespace

TEST_F(LanguageSettingsTest, WritesExactlyTheThreeResourcesInOrder)
{
    // Whatever the file held before is gone after a write.
    TestDictionary old;
    old.code = 7;
    old.name = "stale";
    WriteDictionaryFile(SettingsPath(), old, DictionaryMark::Unmarked);

    ASSERT_EQ(LanguageSettings::Write(kGerman, false, {150.5f, -20}), B_OK);
    BFile file(SettingsPath().c_str(), B_READ_ONLY);
    BResources resources(&file, false);
    ASSERT_EQ(resources.InitCheck(), B_OK);
    const ResourceMap& map = resources.Map();
    ASSERT_EQ(map.Resources().size(), 3u);
    EXPECT_EQ(map.Resources()[0].type, B_INT32_TYPE);
    // The code is stored low byte first: 0x64657500 becomes 00, 75, 65, 64.
    EXPECT_EQ(map.Resources()[0].data, (std::vector<uint8>{0x00, 0x75, 0x65, 0x64}));
    EXPECT_EQ(map.Resources()[1].type, FourCC("lunt"));
    EXPECT_EQ(map.Resources()[1].data, (std::vector<uint8>{0}));
    EXPECT_EQ(map.Resources()[2].type, FourCC("winp"));
    // Eight bytes hold two four-byte floats, the left and top read back below.
    EXPECT_EQ(map.Resources()[2].data.size(), 8u);
    for (const auto& resource : map.Resources()) {
        EXPECT_EQ(resource.id, 1);
        EXPECT_FALSE(resource.name.has_value());
    }

    int32 language = 0;
    EXPECT_TRUE(LanguageSettings::ReadDefaultLanguage(&language));
    EXPECT_EQ(language, kGerman);
    EXPECT_FALSE(get_notify());
    auto position = LanguageSettings::ReadWindowPosition();
    ASSERT_TRUE(position.has_value());
    EXPECT_EQ(position->left, 150.5f);
    EXPECT_EQ(position->top, -20.0f);
}

TEST_F(LanguageSettingsTest, MissingPartsReadAsTheirDefaults)
{
    // No file: notify is on, no position, no language.
    int32 language = 0;
    EXPECT_FALSE(LanguageSettings::ReadDefaultLanguage(&language));
    EXPECT_TRUE(get_notify());
    EXPECT_FALSE(LanguageSettings::ReadWindowPosition().has_value());

    // A file without 'lunt' turns notifying off.
    TestDictionary withoutFlag;
    withoutFlag.code = kGerman;
    WriteDictionaryFile(SettingsPath(), withoutFlag, DictionaryMark::Unmarked);
    EXPECT_FALSE(get_notify());

    ASSERT_EQ(LanguageSettings::Write(kGerman, true, {1, 2}), B_OK);
    EXPECT_TRUE(get_notify());
}

TEST_F(LanguageSettingsTest, WithoutASettingsFolderNothingIsWritten)
{
    // The settings folder goes too, so Write has nowhere to put its file and must not make one.
    fs::remove_all(fTree.Path("home/.config"));
    EXPECT_NE(LanguageSettings::Write(kGerman, true, {1, 2}), B_OK);
    EXPECT_FALSE(fTree.Exists("home/.config"));
    EXPECT_TRUE(get_notify());
}

TEST_F(LanguageSettingsTest, NoLanguageIsNeverStored)
{
    EXPECT_NE(LanguageSettings::Write(0, true, {1, 2}), B_OK);
    EXPECT_FALSE(fs::exists(SettingsPath()));

    ASSERT_EQ(LanguageSettings::Write(kGerman, false, {3, 4}), B_OK);
    // A refused write leaves the earlier file whole: the language, the flag and the position read
    // below come from the write of {3, 4}, not from {5, 6}.
    EXPECT_NE(LanguageSettings::Write(0, true, {5, 6}), B_OK);
    int32 language = 0;
    ASSERT_TRUE(LanguageSettings::ReadDefaultLanguage(&language));
    EXPECT_EQ(language, kGerman);
    EXPECT_FALSE(get_notify());
    EXPECT_EQ(LanguageSettings::ReadWindowPosition()->left, 3);
}
