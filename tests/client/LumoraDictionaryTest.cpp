#include "client/Binding.h"
#include "client/LumoraDictionary.h"
#include "tests/support/TempTree.h"
#include "tests/support/TestDictionary.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>

namespace fs = std::filesystem;

namespace {

constexpr int32 kEnglish = 0x656E6700;
constexpr int32 kGerman = 0x64657500;
constexpr int32 kFrench = 0x66726100;

// The library installed, with an English, a German and a French common dictionary.
class LumoraDictionaryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        fTree.PointEnvironmentHere();
        fs::copy_file(LUMORA_LIBRARY, fTree.MakeFolder("sysroot/usr/lib") + "/lumora.so");
        fTree.MakeFolder("sysroot/etc/xdg/Lumora");
        fTree.MakeFolder("home/.config");
        Common("00-english", "English", kEnglish, "Save");
        Common("10-deutsch", "Deutsch", kGerman, "Speichern");
        Common("20-francais", "Français", kFrench, "Enregistrer");
    }

    void Common(const std::string& file, const char* name, int32 code, const char* save)
    {
        TestDictionary dictionary;
        dictionary.name = name;
        dictionary.code = code;
        dictionary.Entry(int32(0x80020003), save);
        WriteDictionaryFile(fTree.Path("sysroot/etc/xdg/Lumora/" + file), dictionary);
    }

    void SetDefaultLanguage(int32 language)
    {
        TestDictionary settings;
        settings.code = language;
        WriteDictionaryFile(fTree.Path("home/.config/lumora_settings"), settings,
                            DictionaryMark::Unmarked);
    }

    TempTree fTree;
};

} // namespace

TEST_F(LumoraDictionaryTest, DefaultLanguageTokenIsResolvedAtConstruction)
{
    SetDefaultLanguage(kGerman);
    LumoraDictionary dictionary(kEnglish, false);
    EXPECT_EQ(dictionary.AppLanguage(), kGerman);
    SetDefaultLanguage(kFrench);
    // The object keeps the language it was given; explicit tokens follow the settings.
    EXPECT_STREQ(dictionary.Entry(int32(0x80020003)), "Speichern");
    EXPECT_STREQ(dictionary.Entry(int32(0x80020003), kEnglish), "Enregistrer");
    EXPECT_STREQ(dictionary.Entry(int32(0x80020003), kGerman), "Speichern");
}

TEST_F(LumoraDictionaryTest, TokenAsAppLanguageFollowsLaterChanges)
{
    LumoraDictionary dictionary(kGerman, false);
    dictionary.SetAppLanguage(kEnglish);
    EXPECT_EQ(dictionary.AppLanguage(), kEnglish);
    SetDefaultLanguage(kFrench);
    EXPECT_STREQ(dictionary.Entry(int32(0x80020003), LumoraDictionary::kOwnLanguage),
                 "Enregistrer");
    SetDefaultLanguage(kGerman);
    EXPECT_STREQ(dictionary.Entry(int32(0x80020003)), "Speichern");
}

TEST_F(LumoraDictionaryTest, TextsHandedOutStayValid)
{
    LumoraDictionary dictionary(kGerman, false);
    const char* first = dictionary.Entry(int32(0x80020003));
    const char* second = dictionary.Entry(int32(0x80020003), kFrench);
    const char* third = dictionary.Entry(1);
    EXPECT_STREQ(first, "Speichern");
    EXPECT_STREQ(second, "Enregistrer");
    EXPECT_STREQ(third, "Host one");
    // Only the last text goes with ClearTemp; the earlier ones live on with the object.
    dictionary.ClearTemp();
    EXPECT_STREQ(first, "Speichern");
    EXPECT_STREQ(second, "Enregistrer");
}

TEST_F(LumoraDictionaryTest, BufferRequestsStoreNothing)
{
    LumoraDictionary dictionary(kGerman, false);
    const char* kept = dictionary.Entry(int32(0x80020003));
    char buffer[6];
    EXPECT_EQ(dictionary.Entry(int32(0x80020003), kFrench, buffer, sizeof buffer), buffer);
    EXPECT_STREQ(buffer, "Enreg");
    // A negative length asks for a text of the object's own, never one the caller leaks.
    EXPECT_STREQ(dictionary.Entry(int32(0x80020003), kFrench, buffer, -1), "Enregistrer");
    EXPECT_STREQ(kept, "Speichern");
}

TEST_F(LumoraDictionaryTest, BlobsReplaceTheLastText)
{
    LumoraDictionary dictionary(kGerman, false);
    dictionary.Entry(int32(0x80020003));
    uint32 size = 0;
    auto* name = static_cast<const char*>(dictionary.Blob(FourCC("CSTR"), 0, &size));
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(size, 8u);
    EXPECT_STREQ(name, "Deutsch");
    char buffer[4] = {};
    EXPECT_EQ(dictionary.Blob(FourCC("CSTR"), 0, &size, kFrench, buffer, 3), buffer);
    EXPECT_EQ(std::string(buffer, 3), "Fra");
    EXPECT_STREQ(name, "Deutsch");
    EXPECT_EQ(dictionary.Blob(FourCC("CSTR"), 12345, &size), nullptr);
}
