/*
 * Runs LumoraDictionary against a temporary tree that holds the library, three common dictionaries
 * and a settings file. The tests rewrite the settings or remove files between calls, then look at
 * the text, language, menu or bitmap that comes back. The same entry id has a different text in
 * each common dictionary, so the text alone tells which language answered. Menus are flattened
 * into plain records so that a whole menu can be compared at once.
 */
#include "client/Binding.h"
#include "client/LumoraDictionary.h"
#include "platform/app/Application.h"
#include "platform/app/Message.h"
#include "platform/interface/Bitmap.h"
#include "platform/interface/MenuItem.h"
#include "platform/kernel/FreeDeleter.h"
#include "platform/interface/PopUpMenu.h"
#include "tests/support/TempTree.h"
#include "tests/support/TestDictionary.h"

#include <cstring>
#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>
#include <set>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Besides naming the English dictionary, this code acts as the token for the default language:
// passed as a language, it yields whatever the settings name at that time.
constexpr int32 kEnglish = 0x656E6700;
constexpr int32 kGerman = 0x64657500;
constexpr int32 kFrench = 0x66726100;

// The library installed, with an English, a German and a French common dictionary.
class LumoraDictionaryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The environment has to point into the tree before a dictionary object is made, or the
        // test would read the files of the machine it runs on.
        fTree.PointEnvironmentHere();
        // A copy, so that a test can delete the library without touching the one that was built.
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
        // The id has its top bit set, so the cast makes it a negative int32. Id 1, used by some
        // tests, comes from the built-in dictionary instead.
        dictionary.Entry(int32(0x80020003), save);
        WriteDictionaryFile(fTree.Path("sysroot/etc/xdg/Lumora/" + file), dictionary);
    }

    // Writes the settings file anew, so a test can call this repeatedly to change the default
    // under a living dictionary object. Only the code is set.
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
    // The token passed here becomes German at once, which is why the later change to French does
    // not reach calls without a language.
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
    // Unlike the constructor, the setter stores the token itself. Each lookup then resolves it
    // again, giving French and later German without another call to the setter.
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
    // The pointers are kept across further calls on purpose: a shared buffer overwritten by each
    // call would make all three read as the last text.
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

TEST_F(LumoraDictionaryTest, LanguageChangesKeepOneCopyPerText)
{
    // A flood of language changes, each relabelling: the object must not grow with them.
    LumoraDictionary dictionary(kGerman, false);
    // Addresses are collected, not texts, so a fresh copy of a text already handed out would raise
    // the count.
    std::set<const char*> copies;
    for (int change = 0; change < 2000; change++) {
        dictionary.SetAppLanguage(change % 2 == 0 ? kGerman : kFrench);
        copies.insert(dictionary.Entry(int32(0x80020003)));
        copies.insert(dictionary.Entry(1));
    }
    EXPECT_EQ(copies.size(), 3u); // "Speichern", "Enregistrer" and the built-in "Host one"
    EXPECT_STREQ(dictionary.Entry(int32(0x80020003), kGerman), "Speichern");
    EXPECT_STREQ(dictionary.Entry(int32(0x80020003), kFrench), "Enregistrer");
}

TEST_F(LumoraDictionaryTest, BufferRequestsStoreNothing)
{
    LumoraDictionary dictionary(kGerman, false);
    const char* kept = dictionary.Entry(int32(0x80020003));
    // Room for five characters and the terminator, so the eleven letters of "Enregistrer" are cut
    // to "Enreg".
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
    // Seven letters and the terminator.
    EXPECT_EQ(size, 8u);
    EXPECT_STREQ(name, "Deutsch");
    char buffer[4] = {};
    // With a limit of 3 only the bytes "Fra" are copied and no terminator is added, so the check
    // builds a string of exactly three bytes.
    EXPECT_EQ(dictionary.Blob(FourCC("CSTR"), 0, &size, kFrench, buffer, 3), buffer);
    EXPECT_EQ(std::string(buffer, 3), "Fra");
    // The request into the caller's buffer has not disturbed the blob handed out before it.
    EXPECT_STREQ(name, "Deutsch");
    EXPECT_EQ(dictionary.Blob(FourCC("CSTR"), 12345, &size), nullptr);
}

namespace {

struct MenuItemSeen {
    std::string label;
    int32 language;
    bool marked;
};

// Turns a menu into records in item order, checking on the way that each item carries the expected
// message and is aimed at the application.
std::vector<MenuItemSeen> ItemsOf(BPopUpMenu* menu)
{
    std::vector<MenuItemSeen> items;
    for (int32 i = 0; i < menu->CountItems(); i++) {
        BMenuItem* item = menu->ItemAt(i);
        // Stays -1 when the message has no "langid", which differs from the 0 of the item that
        // picks no language.
        int32 language = -1;
        EXPECT_EQ(item->Message()->what, FourCC("LULC"));
        item->Message()->FindInt32("langid", &language);
        EXPECT_EQ(item->Target(), be_app);
        items.push_back({item->Label(), language, item->IsMarked()});
    }
    return items;
}

// Lets EXPECT_EQ compare whole vectors. It sits in the namespace of MenuItemSeen because the
// lookup from inside std::vector's comparison finds it there.
bool operator==(const MenuItemSeen& a, const MenuItemSeen& b)
{
    return a.label == b.label && a.language == b.language && a.marked == b.marked;
}

std::ostream& operator<<(std::ostream& out, const MenuItemSeen& item)
{
    return out << "{" << item.label << ", " << std::hex << item.language << ", " << item.marked
               << "}";
}

} // namespace

TEST_F(LumoraDictionaryTest, LanguageMenuListsInstalledLanguagesAndMarksTheDefault)
{
    // Items are compared with be_app as their target, so an application object has to exist before
    // the menu is built.
    BApplication application("application/x-vnd.Lumora-ClientTest");
    TestDictionary nameless;
    nameless.code = 0x6e6f6e00;
    WriteDictionaryFile(fTree.Path("sysroot/etc/xdg/Lumora/05-nameless"), nameless);
    TestDictionary unmarked;
    unmarked.name = "Unmarked";
    unmarked.code = 0x756e6d00;
    WriteDictionaryFile(fTree.Path("sysroot/etc/xdg/Lumora/06-unmarked"), unmarked,
                        DictionaryMark::Unmarked);
    // Larger than any dictionary may be: passed over unread.
    Common("07-huge", "Huge", 0x68756700, "Huge");
    // The cast comes before the shift because 4 << 30 does not fit in an int. The result is
    // 4294967296 bytes, one more than 32 bits can count.
    fs::resize_file(fTree.Path("sysroot/etc/xdg/Lumora/07-huge"), uint64(4) << 30);
    LumoraDictionary dictionary(kEnglish, false);

    SetDefaultLanguage(kGerman);
    std::unique_ptr<BPopUpMenu> menu(dictionary.LanguagePopupMenu());
    EXPECT_TRUE(menu->IsRadioMode());
    EXPECT_TRUE(menu->IsLabelFromMarked());
    // The nameless, unmarked and oversized files give no items. The rest appear in the order of
    // their file names: 00, 10, 20.
    std::vector<MenuItemSeen> expected = {{"English", kEnglish, false},
                                          {"Deutsch", kGerman, true},
                                          {"Français", kFrench, false}};
    EXPECT_EQ(ItemsOf(menu.get()), expected);

    // A default language no dictionary has: the last item added is marked.
    SetDefaultLanguage(0x78797a00);
    menu.reset(dictionary.LanguagePopupMenu());
    expected = {{"English", kEnglish, false},
                {"Deutsch", kGerman, false},
                {"Français", kFrench, true}};
    EXPECT_EQ(ItemsOf(menu.get()), expected);
}

// Each language is named in the menu as its dictionary names it, which is in its own
// script: the names pass through whole, whatever their length in bytes.
TEST_F(LumoraDictionaryTest, LanguageMenuNamesEachLanguageInItsOwnScript)
{
    BApplication application("application/x-vnd.Lumora-ClientTest");
    Common("30-arabic", "العربية", 0x61726100, "حفظ");
    Common("31-hebrew", "עברית", 0x68656200, "שמור");
    Common("32-hindi", "हिन्दी", 0x68696e00, "सहेजें");
    Common("33-thai", "ไทย", 0x74686100, "บันทึก");
    Common("34-japanese", "日本語", 0x6a706e00, "保存");
    LumoraDictionary dictionary(kEnglish, false);
    // The default is one of the added languages, so the mark has to land in the middle of the list
    // and not on the last item.
    SetDefaultLanguage(0x61726100);
    std::unique_ptr<BPopUpMenu> menu(dictionary.LanguagePopupMenu());
    const std::vector<MenuItemSeen> expected = {
        {"English", kEnglish, false},  {"Deutsch", kGerman, false},   {"Français", kFrench, false},
        {"العربية", 0x61726100, true}, {"עברית", 0x68656200, false},  {"हिन्दी", 0x68696e00, false},
        {"ไทย", 0x74686100, false},    {"日本語", 0x6a706e00, false},
    };
    EXPECT_EQ(ItemsOf(menu.get()), expected);
}

TEST_F(LumoraDictionaryTest, LanguageMenuWithoutDictionaries)
{
    BApplication application("application/x-vnd.Lumora-ClientTest");
    LumoraDictionary dictionary(kEnglish, false);
    fs::remove_all(fTree.Path("sysroot/etc/xdg/Lumora"));
    // An empty folder and a missing one are different cases: the first gives a menu with no items,
    // the second a menu with one blank item.
    fTree.MakeFolder("sysroot/etc/xdg/Lumora");
    std::unique_ptr<BPopUpMenu> menu(dictionary.LanguagePopupMenu());
    EXPECT_EQ(menu->CountItems(), 0);
    EXPECT_EQ(menu->FindMarked(), nullptr);

    // No folder at all: one item without a label that picks no language.
    fs::remove_all(fTree.Path("sysroot/etc/xdg/Lumora"));
    menu.reset(dictionary.LanguagePopupMenu());
    std::vector<MenuItemSeen> expected = {{"", 0, false}};
    EXPECT_EQ(ItemsOf(menu.get()), expected);
    // Removing the parent folders as well must not change the result.
    fs::remove_all(fTree.Path("sysroot/etc"));
    menu.reset(dictionary.LanguagePopupMenu());
    EXPECT_EQ(ItemsOf(menu.get()), expected);
}

TEST_F(LumoraDictionaryTest, BitmapOfTheLibrarysPicture)
{
    LumoraDictionary dictionary(kEnglish, false);
    std::unique_ptr<BBitmap> bitmap(dictionary.LumoraBitmap());
    ASSERT_NE(bitmap, nullptr);
    // Bounds include both edges, so 0 to 63 is 64 pixels. At one byte per pixel, 64 rows of 64
    // make the 4096 bytes expected below.
    EXPECT_EQ(bitmap->Bounds(), BRect(0, 0, 63, 63));
    EXPECT_EQ(bitmap->ColorSpace(), B_CMAP8);
    void* bits = nullptr;
    ASSERT_EQ(LumoraBinding::Table().get_raw_bits(&bits), 4096);
    MallocPtr<void> picture(bits);
    // Rows without padding are what allow the single memcmp over all 4096 bytes.
    EXPECT_EQ(bitmap->BytesPerRow(), 64);
    EXPECT_EQ(std::memcmp(bitmap->Bits(), picture.get(), 4096), 0);

    // Without the library there is no picture and so no bitmap.
    fs::remove(fTree.Path("sysroot/usr/lib/lumora.so"));
    // A new object is made after the file is gone, so the check does not rest on the one that
    // already found the library.
    LumoraDictionary withoutLibrary(kEnglish, false);
    EXPECT_EQ(withoutLibrary.LumoraBitmap(), nullptr);
}
