// The library's own copy of the client dictionary object, which its settings program
// uses: it asks the library's functions directly and binds nothing.

#include "client/Binding.h"
#include "library/LibraryDictionary.h"
#include "library/LibraryLookups.h"
#include "platform/app/Application.h"
#include "platform/app/Message.h"
#include "platform/interface/Bitmap.h"
#include "platform/interface/MenuItem.h"
#include "platform/interface/PopUpMenu.h"
#include "tests/support/TempTree.h"
#include "tests/support/TestDictionary.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <memory>

namespace fs = std::filesystem;

namespace {

constexpr int32 kEnglish = 0x656E6700;
constexpr int32 kGerman = 0x64657500;
constexpr int32 kFrench = 0x66726100;

// Each test starts with two common dictionaries, English before German in name order, each holding
// one text under the same ID.
class LibraryDictionaryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        fTree.PointEnvironmentHere();
        fTree.MakeFolder("sysroot/etc/xdg/Lumora");
        Common("00-english", "English", kEnglish, "Save");
        Common("10-deutsch", "Deutsch", kGerman, "Speichern");
    }

    // Writes a dictionary with a single text into the common folder. A null name leaves the
    // dictionary without one; the number that starts the file name sets its place in the menu.
    void Common(const std::string& file, std::optional<std::string> name, int32 code,
                const char* save)
    {
        TestDictionary dictionary;
        dictionary.name = std::move(name);
        dictionary.code = code;
        // The ID does not fit a positive int32, so the cast keeps its bits and makes it negative.
        dictionary.Entry(int32(0x80050002), save);
        WriteDictionaryFile(fTree.Path("sysroot/etc/xdg/Lumora/" + file), dictionary);
    }

    TempTree fTree;
};

} // namespace

TEST_F(LibraryDictionaryTest, AsksTheLibraryWithoutBinding)
{
    LibraryDictionary dictionary(kEnglish, false, LibraryLookups());
    EXPECT_EQ(LumoraBinding::Table().get_entry, nullptr) << "the library copy binds nothing";
    EXPECT_EQ(dictionary.AppLanguage(), kEnglish);
    // A language given outright wins; without one, the next call answers in the application's
    // language, English.
    EXPECT_STREQ(dictionary.Entry(int32(0x80050002), kGerman), "Speichern");
    EXPECT_STREQ(dictionary.Entry(int32(0x80050002)), "Save");
}

TEST_F(LibraryDictionaryTest, LanguageMenuPassesOverIncompleteDictionaries)
{
    // The application object has to exist before the menu is made, since be_app is the target
    // expected of the items.
    BApplication application("application/x-vnd.Lumora-LibraryTest");
    // This file sorts between the two of SetUp, so four files must give three items with no gap
    // where the nameless one was.
    Common("05-nameless", std::nullopt, 0x6e6f6e00, "-");
    Common("20-francais", "Français", kFrench, "Enregistrer");
    LibraryDictionary dictionary(kEnglish, false, LibraryLookups());
    std::unique_ptr<BPopUpMenu> menu(dictionary.LanguagePopupMenu());
    ASSERT_EQ(menu->CountItems(), 3);
    EXPECT_STREQ(menu->ItemAt(0)->Label(), "English");
    EXPECT_STREQ(menu->ItemAt(1)->Label(), "Deutsch");
    EXPECT_STREQ(menu->ItemAt(2)->Label(), "Français");
    // The marked item is the one for the language given to the constructor.
    EXPECT_EQ(menu->FindMarked(), menu->ItemAt(0));
    EXPECT_EQ(menu->ItemAt(2)->Target(), be_app);
}

TEST_F(LibraryDictionaryTest, LanguageMenuIsEmptyWithoutAConfigurationFolder)
{
    fs::remove_all(fTree.Path("sysroot/etc"));
    LibraryDictionary dictionary(kEnglish, false, LibraryLookups());
    std::unique_ptr<BPopUpMenu> menu(dictionary.LanguagePopupMenu());
    EXPECT_EQ(menu->CountItems(), 0);
}

TEST_F(LibraryDictionaryTest, BitmapWithoutAPictureIsEmpty)
{
    // No lumora.so in the library folders here, so no picture to copy.
    LibraryDictionary dictionary(kEnglish, false, LibraryLookups());
    std::unique_ptr<BBitmap> bitmap(dictionary.LumoraBitmap());
    ASSERT_NE(bitmap, nullptr);
    // BRect edges are inclusive, so 0 to 63 is 64 pixels each way.
    EXPECT_EQ(bitmap->Bounds(), BRect(0, 0, 63, 63));
    EXPECT_EQ(bitmap->ColorSpace(), B_CMAP8);
}
