// Binding the library at run time, and the built-in fallbacks without it. The test
// program carries its own built-in dictionary (inputs/HostDictionary.lrc).

#include "client/Binding.h"
#include "client/Fallbacks.h"
#include "client/LumoraDictionary.h"
#include "client/LumoraException.h"
#include "platform/kernel/Errors.h"
#include "platform/kernel/Image.h"
#include "platform/kernel/FreeDeleter.h"
#include "tests/support/TempTree.h"
#include "tests/support/TestDictionary.h"

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <thread>

namespace fs = std::filesystem;

namespace {

constexpr int32 kEnglish = 0x656E6700;
constexpr int32 kGerman = 0x64657500;
constexpr int32 kFrench = 0x66726100;

// The file of the image whose code holds `function`.
template <typename Function>
std::string ImageHolding(Function function)
{
    // Walks the loaded images and looks for the one whose code range holds the address.
    auto address = reinterpret_cast<uintptr_t>(function);
    int32 cookie = 0;
    image_info info;
    while (get_next_image_info(0, &cookie, &info) == B_OK) {
        auto start = reinterpret_cast<uintptr_t>(info.text);
        // The first test keeps the subtraction from wrapping below the start. The end is
        // exclusive.
        if (address >= start && address - start < uintptr_t(info.text_size))
            return info.name;
    }
    return "";
}

// Compares slot by slot, so a single function from elsewhere is enough to make it false.
bool TableIsFallbacks()
{
    const LookupTable& table = LumoraBinding::Table();
    return table.has_application_dictionary == &Fallbacks::static_has_application_dictionary &&
           table.get_default_language == &Fallbacks::static_get_default_language &&
           table.get_entry == &Fallbacks::static_get_entry &&
           table.get_blob == &Fallbacks::static_get_blob &&
           table.get_entry_length == &Fallbacks::static_get_entry_length &&
           table.get_max_length == &Fallbacks::static_get_max_length &&
           table.get_language_list == &Fallbacks::static_get_language_list &&
           table.language_name == &Fallbacks::static_language_name &&
           table.language_id == &Fallbacks::static_language_id &&
           table.get_raw_bits == &Fallbacks::static_get_raw_bits;
}

// Every slot points into one image file: the library, never a mix.
bool TableIsLibrary(const std::string& path)
{
    const LookupTable& table = LumoraBinding::Table();
    // Image names are compared as plain strings, so symbolic links are resolved first. The file
    // must exist, or canonical throws.
    std::string expected = fs::canonical(path).string();
    return ImageHolding(table.has_application_dictionary) == expected &&
           ImageHolding(table.get_default_language) == expected &&
           ImageHolding(table.get_entry) == expected && ImageHolding(table.get_blob) == expected &&
           ImageHolding(table.get_entry_length) == expected &&
           ImageHolding(table.get_max_length) == expected &&
           ImageHolding(table.get_language_list) == expected &&
           ImageHolding(table.language_name) == expected &&
           ImageHolding(table.language_id) == expected &&
           ImageHolding(table.get_raw_bits) == expected;
}

class BindingTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Must come before anything binds, so that the search looks into this temporary tree and
        // not at a library installed on the machine.
        fTree.PointEnvironmentHere();
        TestDictionary german;
        german.name = "Deutsch";
        german.code = kGerman;
        german.Entry(int32(0x80020003), "Speichern");
        // Serves as the pattern for missing entries when the library answers: ID 42 gives
        // "0x0000002a fehlt".
        german.Entry(int32(0x80000000), "0x%08x fehlt");
        fTree.MakeFolder("sysroot/etc/xdg/Lumora");
        WriteDictionaryFile(fTree.Path("sysroot/etc/xdg/Lumora/deutsch"), german);
    }

    // Copies a library file into a folder of the tree as lumora.so; returns its path.
    std::string Install(const std::string& folder, const char* library = LUMORA_LIBRARY)
    {
        std::string path = fTree.MakeFolder(folder) + "/lumora.so";
        // Overwriting allows a test to install a second library in the same folder.
        fs::copy_file(library, path, fs::copy_options::overwrite_existing);
        return path;
    }

    TempTree fTree;
};

} // namespace

TEST_F(BindingTest, InitFillsTheTableWithFallbacksWithoutTheLibrary)
{
    // The result is 0 even though no library is there: the fallbacks leave a usable table.
    EXPECT_EQ(LumoraBinding::lumora_init(), 0);
    EXPECT_TRUE(TableIsFallbacks());
}

TEST_F(BindingTest, BindsTheFirstLibraryFolderThatHasTheLibrary)
{
    struct Case {
        std::vector<std::string> folders;
        std::string chosen;
    };
    // The folders are listed in the order they are created, not searched. In the last two cases
    // the system folder wins over the one in the home folder.
    const Case cases[] = {
        {{"home/.local/lib"}, "home/.local/lib"},
        {{"sysroot/usr/local/lib"}, "sysroot/usr/local/lib"},
        {{"sysroot/usr/lib"}, "sysroot/usr/lib"},
        {{"home/.local/lib", "sysroot/usr/lib"}, "sysroot/usr/lib"},
        {{"home/.local/lib", "sysroot/usr/local/lib"}, "sysroot/usr/local/lib"},
    };
    for (const Case& binding : cases) {
        // A tree for each case, so that a library from an earlier case cannot be found.
        TempTree tree;
        tree.PointEnvironmentHere();
        for (const std::string& folder : binding.folders) {
            std::string path = tree.MakeFolder(folder) + "/lumora.so";
            fs::copy_file(LUMORA_LIBRARY, path);
        }
        LumoraBinding::lumora_init();
        EXPECT_TRUE(TableIsLibrary(tree.Path(binding.chosen + "/lumora.so"))) << binding.chosen;
        EXPECT_GT(LumoraBinding::hasSharedLib(), 0);
    }
}

TEST_F(BindingTest, LibraryLackingAFunctionGivesOnlyFallbacks)
{
    Install("sysroot/usr/lib", INCOMPLETE_LIBRARY);
    // The library is found and loads, yet the table takes none of its functions: one missing
    // function rules out the whole library.
    EXPECT_GT(LumoraBinding::hasSharedLib(), 0);
    LumoraBinding::lumora_init();
    EXPECT_TRUE(TableIsFallbacks());
    // A complete library later in the search order does not count: the first one loads.
    Install("home/.local/lib");
    LumoraBinding::lumora_init();
    EXPECT_TRUE(TableIsFallbacks());
}

TEST_F(BindingTest, WithoutTheLibraryTheBuiltInDictionaryAnswers)
{
    EXPECT_EQ(LumoraBinding::hasSharedLib(), -1);
    // Creating the object binds the table. The false means that a missing application dictionary
    // is no error.
    LumoraDictionary dictionary(kGerman, false);
    EXPECT_TRUE(TableIsFallbacks());
    const LookupTable& lookups = LumoraBinding::Table();

    // The fallbacks have just the built-in dictionary and use it for whatever language is asked,
    // so German and French requests get the same texts.
    EXPECT_STREQ(dictionary.Entry(1, kGerman), "Host one");
    EXPECT_STREQ(dictionary.Entry(2, kFrench), "Host two");
    // Missing entries give the bare hexadecimal ID, never a placeholder.
    EXPECT_STREQ(dictionary.Entry(42), "2a");
    EXPECT_STREQ(dictionary.Entry(int32(0x80040001)), "80040001");
    EXPECT_STREQ(dictionary.Entry(3), "escape\tme");
    // The fallback cuts first, then converts inside the caller's buffer.
    char buffer[8];
    // Seven characters and the closing zero fit. The stored text has a backslash and a "t" where
    // the tab belongs, so the cut falls between them and the lone backslash has nothing to
    // convert.
    EXPECT_STREQ(dictionary.Entry(3, kGerman, buffer, sizeof buffer), "escape\\");

    EXPECT_EQ(lookups.get_default_language(), kEnglish);
    EXPECT_TRUE(lookups.has_application_dictionary(kEnglish));
    EXPECT_FALSE(lookups.has_application_dictionary(kGerman));
    // The length of "Save", without its closing zero. A missing entry has length 0.
    EXPECT_EQ(lookups.get_entry_length(int32(0x80020003), kGerman), 4);
    EXPECT_EQ(lookups.get_entry_length(99, kGerman), 0);
    EXPECT_EQ(lookups.get_max_length(kFrench), 50);
    // Any language name leads to the built-in dictionary's own language.
    EXPECT_EQ(lookups.language_id("Deutsch"), kEnglish);

    // With a null buffer the name comes back in memory from malloc, which the caller must free.
    // The language list below is handed over the same way.
    MallocPtr<char> name(lookups.language_name(kGerman, nullptr, 0));
    EXPECT_STREQ(name.get(), "Host English");
    char* list = nullptr;
    EXPECT_EQ(lookups.get_language_list(&list), 1);
    EXPECT_STREQ(list, "Host English,");
    std::free(list);

    // Starts as a non-null address, so the null checked below shows that the call wrote to it.
    void* bits = &list;
    EXPECT_EQ(lookups.get_raw_bits(&bits), 0);
    EXPECT_EQ(bits, nullptr);
    char blob[4] = {'x', 'x', 'x', 'x'};
    uint32 size = 0;
    EXPECT_EQ(lookups.get_blob(FourCC("CSTR"), 99, kGerman, blob, sizeof blob, &size), nullptr);
    // Three bytes are copied and the fourth keeps its "x". The size reports the whole entry, eight
    // characters of "Host one" and the zero, so a caller can tell that its buffer was too small.
    EXPECT_EQ(lookups.get_blob(FourCC("CSTR"), 1, kGerman, blob, 3, &size), blob);
    EXPECT_EQ(size, 9u);
    EXPECT_EQ(std::string(blob, 4), "Hosx");
}

TEST_F(BindingTest, LibraryInstalledBetweenTwoObjectsIsTakenUpByTheSecond)
{
    // Bound before the library is installed, so its answer comes from the built-in dictionary. The
    // second object binds anew and switches the shared table.
    LumoraDictionary before(kGerman, false);
    EXPECT_STREQ(before.Entry(int32(0x80020003)), "Save");
    std::string library = Install("sysroot/usr/lib");
    LumoraDictionary after(kGerman, false);
    EXPECT_TRUE(TableIsLibrary(library));
    EXPECT_STREQ(after.Entry(int32(0x80020003)), "Speichern");
    EXPECT_STREQ(after.Entry(42), "0x0000002a fehlt");
    // The built-in dictionary still answers through the library.
    EXPECT_STREQ(after.Entry(1), "Host one");
}

TEST_F(BindingTest, RequiringAnApplicationDictionary)
{
    // While the fallbacks are bound, the built-in dictionary counts as the application dictionary,
    // but only for its own language; German therefore throws below.
    EXPECT_NO_THROW(LumoraDictionary(kEnglish, true));
    try {
        LumoraDictionary dictionary(kGerman, true);
        ADD_FAILURE() << "no exception for a missing application dictionary";
    } catch (const LumoraException& exception) {
        // Here what() yields a numeric code, not a text as in std::exception.
        EXPECT_EQ(exception.what(), int32(FourCC("NOAP")));
    }
    Install("sysroot/usr/lib");
    // With the library only the folder beside the program counts, and it has none.
    EXPECT_THROW(LumoraDictionary(kEnglish, true), LumoraException);
}

TEST_F(BindingTest, AddOnFindsItsOwnDictionaryFirst)
{
    image_id addOn = load_add_on(TEST_ADD_ON);
    ASSERT_GT(addOn, 0);
    void* entry = nullptr;
    void* language = nullptr;
    ASSERT_EQ(get_image_symbol(addOn, "addon_entry", B_SYMBOL_TYPE_TEXT, &entry), B_OK);
    ASSERT_EQ(get_image_symbol(addOn, "addon_language", B_SYMBOL_TYPE_TEXT, &language), B_OK);
    // The symbols arrive as plain addresses, so these types must match the add-on's functions
    // exactly; the compiler cannot check them.
    auto addOnEntry = reinterpret_cast<char* (*)(int32)>(entry);
    auto addOnLanguage = reinterpret_cast<int32 (*)()>(language);

    EXPECT_EQ(addOnLanguage(), kFrench);
    // Loading an add-on with a dictionary of its own must not change the ID reported for the
    // program.
    EXPECT_EQ(LumoraBinding::GetAppID(), kEnglish);
    MallocPtr<char> own(addOnEntry(1));
    EXPECT_STREQ(own.get(), "Add-on one");
    // The add-on's dictionary does not supply entry 2, so the search goes on to the program's.
    MallocPtr<char> host(addOnEntry(2));
    EXPECT_STREQ(host.get(), "Host two");
    unload_add_on(addOn);
}

// A client object made in one thread binds afresh while another thread asks for texts: that
// thread sees one whole table at a time, the library's or the fallbacks, never a mix.
TEST_F(BindingTest, BindingAgainWhileAnotherThreadLooksUpNeverShowsAMix)
{
    // Two trees, one with the library and one without, so that switching the environment between
    // them changes what the next binding finds.
    TempTree withLibrary;
    fs::copy_file(LUMORA_LIBRARY, withLibrary.MakeFolder("sysroot/usr/lib") + "/lumora.so");
    LumoraBinding::lumora_init();
    std::atomic<bool> done{false};
    std::thread reader([&done] {
        while (!done) {
            // Both slots are read through the one reference. Two calls to Table could rightly
            // return two different tables if a binding fell between them.
            const LookupTable& table = LumoraBinding::Table();
            const bool fallback = table.has_application_dictionary ==
                                  &Fallbacks::static_has_application_dictionary;
            ASSERT_EQ(table.get_raw_bits == &Fallbacks::static_get_raw_bits, fallback);
        }
    });
    // Each round binds the library and then the fallbacks. The last binding is thus to the
    // fallbacks, which the final check relies on.
    for (int i = 0; i < 50; ++i) {
        withLibrary.PointEnvironmentHere();
        LumoraBinding::lumora_init();
        fTree.PointEnvironmentHere();
        LumoraBinding::lumora_init();
    }
    // Must be set before the join, since the reader otherwise loops until one of its checks fails.
    done = true;
    reader.join();
    EXPECT_TRUE(TableIsFallbacks());
}
