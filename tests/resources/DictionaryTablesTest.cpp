// The shipped dictionaries, read back from their compiled files, against the tables of
// texts they must hold.

#include "platform/kernel/Errors.h"
#include "platform/kernel/FreeDeleter.h"
#include "platform/kernel/TypeConstants.h"
#include "platform/storage/File.h"
#include "platform/storage/NodeInfo.h"
#include "platform/storage/Resources.h"
#include "platform/storage/StorageDefs.h"
#include "tests/support/TempTree.h"
#include "tests/support/RunProgram.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

// Reads compiled dictionaries and other resource files back and compares them with tables of
// expected entries. Dictionary opens a file and hands out raw bytes, texts, integers or a map of
// entries, which the tests hold against kCommonEntries and kEditorEntries. LongestEntry,
// Conversions and IsCleanUtf8 judge the texts, and Hex writes IDs into failure messages. The last
// test first runs the resource compiler, then inspects its output through the same class. IDs are
// unsigned in the tables but signed in the files, so lookups cast them to int32.
struct Entry
{
    // Values from 0x80000000 up turn negative when cast to int32: 0x80010000 becomes -2147418112,
    // which puts the common entries before the editor's in signed order.
    uint32 id;
    // With null, HoldsExactlyTheTextsOfTheTables checks only that the ID is present. Rows of
    // kCommonEntries must not be null, since another test turns each text into a std::string.
    const char* text;
};

// The common entries with their English texts.
const std::vector<Entry> kCommonEntries = {
    {0x80000000, "0x%08x Unavailable"},
    {0x80000001, "A Lumora dictionary is missing for this language."},
    {0x80000002, "No Application Dictionary"},
    {0x80010000, "File"},
    {0x80010001, "Edit"},
    {0x80010002, "Font"},
    {0x80010003, "Size"},
    {0x80010004, "Style"},
    {0x80010005, "Tools"},
    {0x80010006, "Window"},
    {0x80010007, "Help"},
    {0x80010008, "Add-Ons"},
    {0x80010009, "Color"},
    {0x8001000A, "Sound"},
    {0x8001000B, "Change Language"},
    {0x80020000, "New"},
    {0x80020001, "Open\u2026"},
    {0x80020002, "Close"},
    {0x80020003, "Save"},
    {0x80020004, "Save As\u2026"},
    {0x80020005, "Save A Copy As\u2026"},
    {0x80020006, "Revert"},
    {0x80020007, "Print"},
    {0x80020008, "Page Setup"},
    {0x80020009, "About %s\u2026"},
    {0x8002000A, "%s Help"},
    {0x8002000B, "Quit"},
    {0x8002000C, "Undo"},
    {0x8002000D, "Undo %s"},
    {0x8002000E, "Cut"},
    {0x8002000F, "Copy"},
    {0x80020010, "Paste"},
    {0x80020011, "Clear"},
    {0x80020012, "Select All"},
    {0x80020013, "Settings\u2026"},
    {0x80020014, "Find\u2026"},
    {0x80020015, "Find Next"},
    {0x80020016, "Replace"},
    {0x80020017, "Replace All"},
    {0x80020018, "Replace and Find Again"},
    {0x80020019, "Stack"},
    {0x8002001A, "Tile"},
    {0x8002001B, "Get Info\u2026"},
    {0x8002001C, "Redo"},
    {0x80030000, "Add"},
    {0x80030001, "Remove"},
    {0x80030002, "Okay"},
    {0x80030003, "Cancel"},
    {0x80030004, "Continue"},
    {0x80030005, "Don't Save"},
    {0x80030006, "Yes"},
    {0x80030007, "No"},
    {0x80040000, "Do you want to save changes?"},
    {0x80040001, "All rights reserved"},
    {0x80040002, "The application dictionary for English does not exist for this application. "
                 "Continuing in English may not give the best results. Would you like to switch "
                 "to another language?"},
    {0x80050001, "Use the pop-up menu to select the default language for Lumora-aware "
                 "applications. If the check box is on, Lumora-aware applications that are "
                 "currently running will be notified when the default language is changed."},
    {0x80050002, "Language:"},
    {0x80050003, "Notify Lumora-aware applications"},
    {0x80050004, "Lumora Settings"},
};

// The editor's own entries; a null text is one the editor's makers write themselves.
const std::vector<Entry> kEditorEntries = {
    {1, "Lumora Editor"},
    {2, "Save Dictionary"},
    {3, "Lumora Settings"},
    {4, "Untitled %d"},
    {5, nullptr},
    {6, "Lumora Editor Settings"},
    {16, "Do you want to save changes to language %s, ID %d, before closing?"},
    {17, "Do you want to save changes before closing?"},
    {18, "\u201c%s\u201d could not be saved: %s. The dictionary keeps its changes."},
    {19, "entry ID %d is used by more than one entry"},
    {20, "entry ID 0 holds the language name and cannot hold an entry"},
    {21, "it is a program whose built-in dictionary cannot be rewritten safely in its file"},
    {22, "it is the file of another open dictionary"},
    {32, "Save All"},
    {33, "New Entry"},
    {34, "Delete Entry"},
    {48, "Filename:"},
    {49, "Language:"},
    {50, "ID:"},
    {51, "Entry ID Format:"},
    {52, "Decimal"},
    {53, "Hexadecimal"},
    {54, "Highlight Color:"},
    {55, "Selection Color:"},
    {64, "Updating Language\u2026"},
    {66, "Lumora"},
    {67, nullptr},
    {68, nullptr},
    {69, "Author:"},
    {70, "Next Problem"},
    {71, "Next Untranslated"},
    {72, "Statistics\u2026"},
    {73, "Translation Statistics"},
    {74, "Dictionary"},
    {75, "Entries"},
    {76, "Translated"},
    {77, "Untranslated"},
    {78, "Errors"},
    {79, "Warnings"},
    {80, "Done"},
    {81, "Import PO\u2026"},
    {82, "Export PO\u2026"},
    {83, "PO Import"},
    {84, "PO Export"},
    {85, "The PO file was not imported and the dictionary is unchanged: %s"},
    {86, "The PO file was not written: %s"},
    {100, "out of memory"},
    {101, "invalid argument"},
    {102, "no such file or folder"},
    {103, "file exists"},
    {104, "permission denied"},
    {105, "is a folder"},
    {106, "not a folder"},
    {107, "name too long"},
    {108, "too many levels of symbolic links"},
    {109, "no space left on the device"},
    {110, "read-only file system"},
    {111, "file too large"},
    {112, "not supported (extended attributes may be unavailable here)"},
    {113, "input/output error"},
    {114, "not a valid resource file"},
    {115, "not allowed"},
    {116, "error %d"},
};

// One dictionary file, read through the storage kit the way the library reads it.
class Dictionary
{
public:
    explicit Dictionary(const char* path) : fFile(path, B_READ_ONLY), fResources(&fFile) {}

    bool IsValid() const { return fResources.InitCheck() == B_OK; }

    // The resource's bytes, or nothing when it is missing.
    std::optional<std::string> Find(type_code type, int32 id)
    {
        size_t length = 0;
        std::unique_ptr<void, FreeDeleter> data(fResources.FindResource(type, id, &length));
        if (data == nullptr)
            return std::nullopt;
        // The explicit length keeps zero bytes inside the data, which integers contain and which
        // Text must see to check the terminator.
        return std::string(static_cast<const char*>(data.get()), length);
    }

    // A text without its terminator; fails the test when it is stored without one.
    std::optional<std::string> Text(type_code type, int32 id)
    {
        std::optional<std::string> bytes = Find(type, id);
        if (!bytes)
            return std::nullopt;
        // The first zero byte must also be the last byte, so a zero in the middle fails as a
        // missing one does. EXPECT lets the test go on, so the return below must cope with bad
        // data.
        EXPECT_TRUE(!bytes->empty() && bytes->back() == '\0' &&
                    bytes->find('\0') == bytes->size() - 1)
            << "resource " << id << " is not one text with one terminating zero byte";
        // The last byte goes whatever it is: File stored without its zero comes back as Fil,
        // besides the failure above. Empty data is handled apart because size() - 1 would wrap
        // around.
        return bytes->substr(0, bytes->empty() ? 0 : bytes->size() - 1);
    }

    // Puts four little-endian bytes together by hand, so the machine's own byte order does not
    // matter: D5 00 00 00 gives 213. A missing resource, or one of another size, gives nothing.
    std::optional<int32> Long(int32 id)
    {
        std::optional<std::string> bytes = Find(B_INT32_TYPE, id);
        if (!bytes || bytes->size() != 4)
            return std::nullopt;
        // Reading as uint8 stops a byte such as 0xD5 from being sign-extended where char is
        // signed; widening to uint32 keeps the shift by 24 out of the sign bit of int.
        const auto* b = reinterpret_cast<const uint8*>(bytes->data());
        return int32(uint32(b[0]) | uint32(b[1]) << 8 | uint32(b[2]) << 16 | uint32(b[3]) << 24);
    }

    // Entry IDs and their texts: every 'CSTR' except the language name.
    std::map<int32, std::string> Entries()
    {
        std::map<int32, std::string> entries;
        int32 id = 0;
        for (int32 index = 0;
             fResources.GetResourceInfo(B_STRING_TYPE, index, &id, nullptr, nullptr); index++) {
            // The name under ID 0 would otherwise count as an entry and could be taken for the
            // longest text.
            if (id != 0)
                entries[id] = Text(B_STRING_TYPE, id).value_or("");
        }
        return entries;
    }

    const ResourceMap& Map() const { return fResources.Map(); }
    // Not const, since BNodeInfo works on the open node to read the file type, which is kept
    // outside the resources.
    BFile& File() { return fFile; }

private:
    // Must stay declared before fResources, which is given its address: members are constructed in
    // this order and destroyed in reverse.
    BFile fFile;
    BResources fResources;
};

// Counts bytes, not characters, and leaves out the terminator; an ellipsis alone adds three. An
// empty map gives 0.
size_t LongestEntry(const std::map<int32, std::string>& entries)
{
    size_t longest = 0;
    for (const auto& [id, text] : entries)
        longest = std::max(longest, text.size());
    return longest;
}

// The printf conversions of a text, in order: what a translation must keep.
std::vector<std::string> Conversions(const std::string& text)
{
    // A list and not a set, because arguments are matched by position: "language %s, ID %d" gives
    // %s then %d, and a translation that swaps them must differ.
    std::vector<std::string> conversions;
    for (size_t i = text.find('%'); i != std::string::npos; i = text.find('%', i)) {
        // Skips flags, width, precision and the letter l to reach the conversion letter. In
        // "0x%08x Unavailable" i is 2 and end is 5, giving %08x. A text that ends too early yields
        // its tail, so "50%" gives a lone percent sign.
        size_t end = text.find_first_not_of("0123456789.-+ #l", i + 1);
        if (end == std::string::npos)
            end = text.size() - 1;
        conversions.push_back(text.substr(i, end - i + 1));
        i = end + 1;
    }
    return conversions;
}

// Takes each character's length from its lead byte, then checks the bytes that follow. Control
// characters below 0x20 are refused too, so a real newline or tab fails. An empty text passes,
// which is why the caller tests for that itself.
bool IsCleanUtf8(const std::string& text)
{
    const auto* bytes = reinterpret_cast<const uint8*>(text.data());
    size_t i = 0;
    while (i < text.size()) {
        uint8 first = bytes[i];
        // The top bits tell the length: 0xC3, which starts a c with cedilla, gives 2 and 0xE2,
        // which starts an ellipsis, gives 3. Zero marks a byte that cannot start a character, such
        // as a stray 0x80.
        size_t length = first < 0x80             ? 1
                        : (first & 0xE0) == 0xC0 ? 2
                        : (first & 0xF0) == 0xE0 ? 3
                        : (first & 0xF8) == 0xF0 ? 4
                                                 : 0;
        // Must come before the loop below, which reads length - 1 bytes further on, and before the
        // final step, where a length of 0 would never advance.
        if (length == 0 || i + length > text.size() || (length == 1 && first < 0x20))
            return false;
        for (size_t k = 1; k < length; k++) {
            if ((bytes[i + k] & 0xC0) != 0x80)
                return false;
        }
        // Refuses two- and three-byte forms that are longer than needed: C1 81 would spell the
        // letter A, 0x41, in two bytes, and E0 followed by less than A0 encodes a value under
        // 0x800, which fits in two.
        if ((length == 2 && first < 0xC2) || (length == 3 && first == 0xE0 && bytes[i + 1] < 0xA0))
            return false;
        i += length;
    }
    return true;
}

// Ten characters and the terminator fit in the twelve bytes. Callers holding a signed map key cast
// it back to uint32.
std::string Hex(uint32 id)
{
    char text[12];
    std::snprintf(text, sizeof text, "0x%08X", id);
    return text;
}

// Compares both ways: the loop looks for each table ID in the file, and the comparison of sets
// finds stored IDs that no table lists. The resources around the entries follow.
TEST(EditorDictionaryTest, HoldsExactlyTheTextsOfTheTables)
{
    Dictionary dictionary(LUMORA_EDITOR_DICTIONARY);
    ASSERT_TRUE(dictionary.IsValid());
    std::map<int32, std::string> entries = dictionary.Entries();

    std::set<int32> expectedIds;
    for (const std::vector<Entry>* table : {&kCommonEntries, &kEditorEntries}) {
        for (const Entry& entry : *table) {
            expectedIds.insert(int32(entry.id));
            auto found = entries.find(int32(entry.id));
            ASSERT_NE(found, entries.end()) << "entry " << Hex(entry.id) << " is missing";
            if (entry.text != nullptr) {
                EXPECT_EQ(found->second, entry.text) << "entry " << Hex(entry.id);
            }
        }
    }
    std::set<int32> storedIds;
    for (const auto& [id, text] : entries)
        storedIds.insert(id);
    EXPECT_EQ(storedIds, expectedIds) << "the dictionary holds entries of no table";

    EXPECT_EQ(dictionary.Text(B_STRING_TYPE, 0), "English");
    // The length is given because the first byte is zero and would end the string at once. These
    // are the bytes of 0x656E6700, lowest first, the code kCommonDictionaries pairs with English.
    EXPECT_EQ(dictionary.Find(B_INT32_TYPE, 1), std::string("\x00\x67\x6E\x65", 4));
    // 0xD5 is 213, and the checks below tie it to the texts: it equals the longest entry, and
    // entry 0x80050001 has that many bytes. A longer entry would change the bytes expected here.
    EXPECT_EQ(dictionary.Find(B_INT32_TYPE, 2), std::string("\xD5\x00\x00\x00", 4));
    // A missing value becomes -1 and, as size_t, the largest number there is, so it cannot match a
    // real length.
    EXPECT_EQ(size_t(dictionary.Long(2).value_or(-1)), LongestEntry(entries));
    EXPECT_EQ(entries[int32(0x80050001)].size(), 213u);
    std::optional<std::string> author = dictionary.Text(B_ASCII_TYPE, 0);
    ASSERT_TRUE(author.has_value());
    EXPECT_FALSE(author->empty());
}

// Covers the rows whose text is null in kEditorEntries, 5, 67 and 68, by looking for parts that
// must appear. A missing text reads as empty and fails at least one check.
TEST(EditorDictionaryTest, OwnTextsNameTheProgramMakerAndYear)
{
    Dictionary dictionary(LUMORA_EDITOR_DICTIONARY);
    ASSERT_TRUE(dictionary.IsValid());
    std::string byline = dictionary.Text(B_STRING_TYPE, 5).value_or("");
    EXPECT_NE(byline.find("Lumora Editor"), std::string::npos) << byline;
    EXPECT_NE(byline.find("2026"), std::string::npos) << byline;
    std::string maker = dictionary.Text(B_STRING_TYPE, 67).value_or("");
    EXPECT_NE(maker.find("Lumora"), std::string::npos) << maker;
    EXPECT_NE(maker.find("2026"), std::string::npos) << maker;
    // Several lines, broken by backslash and n for the lookup to convert.
    std::string credits = dictionary.Text(B_STRING_TYPE, 68).value_or("");
    EXPECT_EQ(credits.find('\n'), std::string::npos);
    size_t breaks = 0;
    for (size_t at = credits.find("\\n"); at != std::string::npos; at = credits.find("\\n", at + 2))
        breaks++;
    EXPECT_GE(breaks, 2u) << credits;
}

// Pins the order of the resources, which lookups by type and ID would not notice: language code,
// name, author, entries, then the longest length.
TEST(EditorDictionaryTest, LaidOutAsTheEditorWritesDictionaries)
{
    Dictionary dictionary(LUMORA_EDITOR_DICTIONARY);
    ASSERT_TRUE(dictionary.IsValid());
    const std::vector<ResourceMap::Resource>& resources = dictionary.Map().Resources();
    ASSERT_GE(resources.size(), 5u);
    using Key = std::pair<type_code, int32>;
    auto key = [](const ResourceMap::Resource& r) { return Key(r.type, r.id); };
    EXPECT_EQ(key(resources[0]), Key(B_INT32_TYPE, 1));
    EXPECT_EQ(key(resources[1]), Key(B_STRING_TYPE, 0));
    EXPECT_EQ(key(resources[2]), Key(B_ASCII_TYPE, 0));
    EXPECT_EQ(key(resources.back()), Key(B_INT32_TYPE, 2));
    // The size check above leaves at least one entry here, between three leading resources and the
    // last. The first entry has no entry before it to compare with. Signed order puts 0x80000000,
    // the smallest int32, ahead of 1, and the strict comparison also refuses a repeated ID.
    for (size_t i = 3; i + 1 < resources.size(); i++) {
        EXPECT_EQ(resources[i].type, B_STRING_TYPE);
        if (i > 3) {
            EXPECT_LT(resources[i - 1].id, resources[i].id) << "entries in ascending signed order";
        }
    }
    for (const ResourceMap::Resource& resource : resources)
        EXPECT_FALSE(resource.name.has_value()) << "resource " << resource.id << " has a name";
}

struct CommonDictionary
{
    const char* path;
    const char* name;
    // Must equal integer resource 1. The tests also tell languages apart by it: 0x656E6700 marks
    // the row whose texts must match the table exactly.
    uint32 code;
};

const std::vector<CommonDictionary> kCommonDictionaries = {
    {LUMORA_COMMON_ENGLISH, "English", 0x656E6700},
    {LUMORA_COMMON_GERMAN, "Deutsch", 0x64657500},
    {LUMORA_COMMON_FRENCH, "Fran\u00E7ais", 0x66726100},
};

// Takes the expected English from kCommonEntries, not from the English file, so that file is
// checked like the others. Translations must have the same IDs and conversions, while their
// wording is free.
TEST(CommonDictionariesTest, EachHoldsEveryCommonEntryAndDescribesItself)
{
    std::map<int32, std::string> english;
    for (const Entry& entry : kCommonEntries)
        english[int32(entry.id)] = entry.text;

    for (const CommonDictionary& common : kCommonDictionaries) {
        SCOPED_TRACE(common.name);
        Dictionary dictionary(common.path);
        ASSERT_TRUE(dictionary.IsValid());
        char type[B_MIME_TYPE_LENGTH];
        ASSERT_EQ(BNodeInfo(&dictionary.File()).GetType(type), B_OK);
        EXPECT_STREQ(type, "application/x-vnd.Corvane-LumoraDict");
        EXPECT_EQ(dictionary.Text(B_STRING_TYPE, 0), common.name);
        EXPECT_EQ(dictionary.Long(1), int32(common.code));
        EXPECT_FALSE(dictionary.Text(B_ASCII_TYPE, 0).value_or("").empty());

        std::map<int32, std::string> entries = dictionary.Entries();
        EXPECT_EQ(size_t(dictionary.Long(2).value_or(-1)), LongestEntry(entries));
        // Equal sizes, together with finding each expected ID below, rule out extra entries.
        ASSERT_EQ(entries.size(), english.size());
        for (const auto& [id, englishText] : english) {
            auto found = entries.find(id);
            ASSERT_NE(found, entries.end()) << Hex(uint32(id)) << " is missing";
            const std::string& text = found->second;
            EXPECT_TRUE(IsCleanUtf8(text) && !text.empty()) << Hex(uint32(id));
            // Callers fill these in; a translation that drops or adds one breaks them.
            EXPECT_EQ(Conversions(text), Conversions(englishText))
                << Hex(uint32(id)) << " " << text;
            if (common.code == 0x656E6700) {
                EXPECT_EQ(text, englishText) << Hex(uint32(id));
            }
        }
    }
}

// Compares each translation with the English file, which is itself skipped. The word sought in the
// alert has two cases, Deutsch for code 0x64657500 and the French name for any other code, so a
// further row in kCommonDictionaries needs its own word here.
TEST(CommonDictionariesTest, TranslationsAreInTheirLanguage)
{
    // A few entries that no translation can leave in English.
    const std::vector<uint32> ids = {0x80010000, 0x80020003, 0x80030003,
                                     0x80040000, 0x80050001, 0x80050004};
    Dictionary english(LUMORA_COMMON_ENGLISH);
    for (const CommonDictionary& common : kCommonDictionaries) {
        if (common.code == 0x656E6700)
            continue;
        Dictionary dictionary(common.path);
        ASSERT_TRUE(dictionary.IsValid());
        for (uint32 id : ids)
            EXPECT_NE(dictionary.Text(B_STRING_TYPE, int32(id)),
                      english.Text(B_STRING_TYPE, int32(id)))
                << common.name << " " << Hex(id);
        // The missing-dictionary alert names the dictionary's own language.
        EXPECT_NE(dictionary.Text(B_STRING_TYPE, int32(0x80040002))
                      .value_or("")
                      .find(common.code == 0x64657500 ? "Deutsch" : "fran\u00E7ais"),
                  std::string::npos)
            << common.name;
    }
}

// Compiles the library's resource source into a temporary file and reads it as plain resources,
// not as a dictionary: lookups go through Map by four-letter type and ID, which also shows names
// and sizes.
TEST(LibraryResourcesTest, PictureAndProgramResources)
{
    TempTree tree;
    ProgramResult result =
        RunProgram({LUMORA_RC, "-o", tree.Path("library.rsrc"), LUMORA_LIBRARY_SOURCE});
    ASSERT_EQ(result.exitCode, 0) << result.errors;
    Dictionary resources(tree.Path("library.rsrc").c_str());
    ASSERT_TRUE(resources.IsValid());
    const ResourceMap& map = resources.Map();

    const ResourceMap::Resource* picture = map.Find(FourCC("bits"), 1);
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->name, std::optional<std::string>("Lumora"));
    ASSERT_EQ(picture->data.size(), 4096u);
    std::set<uint8> indices(picture->data.begin(), picture->data.end());
    EXPECT_GE(indices.size(), 4u) << "a picture, not a plain square";

    // Run as a program, the library is the settings tool: its signature, single launch,
    // version 1.0.0 final and its two icons.
    const ResourceMap::Resource* signature = map.Find(FourCC("MIMS"), 1);
    ASSERT_NE(signature, nullptr);
    EXPECT_EQ(signature->name, std::optional<std::string>("BEOS:APP_SIG"));
    EXPECT_STREQ(reinterpret_cast<const char*>(signature->data.data()),
                 "application/x-vnd.Corvane-LumoraSettings");
    const ResourceMap::Resource* flags = map.Find(FourCC("APPF"), 1);
    ASSERT_NE(flags, nullptr);
    EXPECT_EQ(flags->name, std::optional<std::string>("BEOS:APP_FLAGS"));
    // The extra parentheses keep the commas in the braces from splitting the macro's arguments.
    EXPECT_EQ(flags->data, (std::vector<uint8>{0, 0, 0, 0}));
    const ResourceMap::Resource* version = map.Find(FourCC("APPV"), 1);
    ASSERT_NE(version, nullptr);
    // Five 32-bit numbers, a short text of 64 bytes and a long one of 256. The size is asserted
    // first because the long text is read at offset 84, which is 20 + 64.
    ASSERT_EQ(version->data.size(), 20u + 64u + 256u);
    // Four little-endian numbers, 1, 0, 0 and 5; the fifth is not compared.
    EXPECT_EQ(std::vector<uint8>(version->data.begin(), version->data.begin() + 16),
              (std::vector<uint8>{1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 5, 0, 0, 0}));
    EXPECT_STREQ(reinterpret_cast<const char*>(version->data.data() + 84),
                 "Lumora Shared Library v1.0");
    const ResourceMap::Resource* large = map.Find(FourCC("ICON"), 101);
    const ResourceMap::Resource* small = map.Find(FourCC("MICN"), 101);
    ASSERT_NE(large, nullptr);
    ASSERT_NE(small, nullptr);
    EXPECT_EQ(large->name, std::optional<std::string>("BEOS:L:STD_ICON"));
    EXPECT_EQ(small->name, std::optional<std::string>("BEOS:M:STD_ICON"));
    // One byte for each pixel: 32 by 32 makes 1024, and 16 by 16 makes 256.
    EXPECT_EQ(large->data.size(), 1024u);
    EXPECT_EQ(small->data.size(), 256u);
}

} // namespace
