/*
 * Checks loading a dictionary from a resource file, change tracking, the padding of documents to a
 * common set of IDs, reordering of the document list, and the filling and cutting of message
 * texts. The load tests work on files in a temporary tree and open them through the fixture; the
 * others work in memory. Entry lists are flattened in list order and compared with literals, so
 * one comparison covers both content and sorting. Several tests also pin down which operations
 * leave a document clean.
 */
#include "editor/app/DictionaryList.h"
#include "editor/app/EntryFormat.h"
#include "editor/app/EntrySort.h"
#include "editor/app/LuDictionary.h"
#include "platform/kernel/Errors.h"
#include "platform/kernel/TypeConstants.h"
#include "platform/storage/Entry.h"
#include "platform/storage/File.h"
#include "platform/storage/Resources.h"
#include "platform/storage/StorageDefs.h"
#include "tests/support/TempTree.h"
#include "tests/support/TestDictionary.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<int32> IdsOf(const LuDictionary& dictionary)
{
    std::vector<int32> ids;
    for (const auto& entry : *dictionary.GetEntryList())
        ids.push_back(entry->GetID());
    return ids;
}

// A null text shows as "(null)", so a failed comparison can tell it from an empty one.
std::vector<std::string> TextsOf(const LuDictionary& dictionary)
{
    std::vector<std::string> texts;
    for (const auto& entry : *dictionary.GetEntryList())
        texts.push_back(entry->Text() != nullptr ? entry->Text() : "(null)");
    return texts;
}

// A document with the given IDs, each text "t<ID>".
std::unique_ptr<LuDictionary> DocumentWith(const std::vector<int32>& ids)
{
    auto document = std::make_unique<LuDictionary>("Test", 0x656E6700);
    // Entries go straight to the back of the list and nothing sorts them here, so callers pass IDs
    // in ascending signed order.
    for (int32 id : ids)
        document->GetEntryList()->push_back(std::make_unique<LumoraEntry>(
            id, ("t" + std::to_string(id)).c_str(), document.get()));
    return document;
}

class LuDictionaryTest : public testing::Test {
protected:
    std::unique_ptr<LuDictionary> Load(const std::string& name)
    {
        return std::make_unique<LuDictionary>(new BEntry(fTree.Path(name).c_str()));
    }

    TempTree fTree;
};

TEST_F(LuDictionaryTest, LoadsNameCodeAuthorAndEntriesInSignedOrder)
{
    TestDictionary stored;
    stored.name = "Deutsch";
    stored.code = 0x64657500;
    stored.author = "Jana";
    stored.Entry(7, "Beenden").Entry(int32(0x80010000), "Datei").Entry(2, "Neu").Entry(
        int32(0x80000001), "fehlt");
    WriteDictionaryFile(fTree.Path("Deutsch"), stored);

    std::unique_ptr<LuDictionary> document = Load("Deutsch");
    EXPECT_EQ(document->InitCheck(), B_OK);
    EXPECT_STREQ(document->GetName(), "Deutsch");
    EXPECT_EQ(document->GetID(), 0x64657500);
    EXPECT_STREQ(document->GetAuthor(), "Jana");
    EXPECT_STREQ(document->GetFilename(), "Deutsch");
    EXPECT_FALSE(document->IsDirty());
    // As signed numbers 0x80000001 is -2147483647 and 0x80010000 is -2147418112, so both come
    // before 2 and 7, although the entries were stored in another order.
    EXPECT_EQ(IdsOf(*document), (std::vector<int32>{int32(0x80000001), int32(0x80010000), 2, 7}));
    EXPECT_EQ(TextsOf(*document), (std::vector<std::string>{"fehlt", "Datei", "Neu", "Beenden"}));
}

TEST_F(LuDictionaryTest, TrustsNoStoredSize)
{
    // Texts without a terminator end at their stored size, a language code of two bytes
    // counts as missing, and a missing name and author read as empty.
    {
        // The block destroys the resources and then the file before the load, so the loader meets
        // finished data.
        BFile file(fTree.Path("raw").c_str(), B_READ_WRITE | B_CREATE_FILE | B_ERASE_FILE);
        BResources resources(&file, true);
        const uint8 code[] = {0x00, 0x67};
        resources.AddResource(B_INT32_TYPE, 1, code, sizeof code);
        // Only three of the six bytes are stored, so the text comes back as "abc". The next one
        // stores four bytes and ends at the zero after "x".
        resources.AddResource(B_STRING_TYPE, 3, "abcdef", 3);
        resources.AddResource(B_STRING_TYPE, 4, "x\0yz", 4);
    }
    std::unique_ptr<LuDictionary> loaded = Load("raw");
    EXPECT_EQ(TextsOf(*loaded), (std::vector<std::string>{"abc", "x"}));
    EXPECT_STREQ(loaded->GetName(), "");
    EXPECT_STREQ(loaded->GetAuthor(), "");
    EXPECT_EQ(loaded->GetID(), 0);
}

TEST_F(LuDictionaryTest, AFileThatIsNoResourceFileIsRefused)
{
    fTree.WriteFile("notes.txt", std::string("just some words\n"));
    std::unique_ptr<LuDictionary> document = Load("notes.txt");
    EXPECT_NE(document->InitCheck(), B_OK);
    // The text written above is 16 bytes long; the same size afterwards shows that refusing the
    // file neither extended nor truncated it.
    EXPECT_EQ(fTree.ReadFile("notes.txt").size(), 16u);
}

TEST_F(LuDictionaryTest, AFileThatCannotBeReadGivesAnEmptyUsableDocument)
{
    std::unique_ptr<LuDictionary> document = Load("missing");
    // Unlike a file of the wrong kind, a missing one reports B_OK, so InitCheck alone cannot tell
    // it from a loaded document.
    EXPECT_EQ(document->InitCheck(), B_OK);
    EXPECT_STREQ(document->GetName(), "");
    EXPECT_STREQ(document->GetAuthor(), "");
    EXPECT_EQ(document->GetID(), 0);
    EXPECT_TRUE(document->GetEntryList()->empty());
    EXPECT_STREQ(document->GetFilename(), "missing");
}

TEST(LuDictionaryEditTest, ChangesMarkTheDocumentOnlyWhenTheyChangeSomething)
{
    LuDictionary document("English", 0x656E6700);
    EXPECT_STREQ(document.GetFilename(), "");
    // The three setters repeat what the document already holds, the author starting empty, so each
    // must compare before it marks the document.
    document.SetName("English");
    document.SetID(0x656E6700);
    document.SetAuthor("");
    EXPECT_FALSE(document.IsDirty());
    document.SetName("Englisch");
    EXPECT_TRUE(document.IsDirty());

    document.SetDirty(false);
    // Adding to the list directly does not mark the document; the entry's own setters do, through
    // the pointer passed here.
    document.GetEntryList()->push_back(std::make_unique<LumoraEntry>(5, "Quit", &document));
    LumoraEntry& entry = *document.GetEntryList()->back();
    entry.SetText("Quit");
    entry.SetID(5);
    EXPECT_FALSE(document.IsDirty());
    entry.SetText("Beenden");
    EXPECT_TRUE(document.IsDirty());
    document.SetDirty(false);
    entry.SetID(6);
    EXPECT_TRUE(document.IsDirty());
}

TEST(EntrySortTest, ComparesIdsAsSignedNumbers)
{
    struct Case {
        int32 a;
        int32 b;
        int expected;
    };
    // The mixed signs show why a plain subtraction will not do: 1 - (-2147483647) is 2147483648,
    // one more than int32 holds. The result is exactly -1, 0 or 1 in these cases.
    for (const Case& c : {Case{int32(0x80000001), 1, -1}, Case{5, 7, -1}, Case{7, 5, 1},
                          Case{9, 9, 0}, Case{1, int32(0x80000001), 1}}) {
        LumoraEntry a(c.a, "", nullptr);
        LumoraEntry b(c.b, "", nullptr);
        EXPECT_EQ(EntrySort(&a, &b), c.expected) << c.a << " against " << c.b;
    }
}

TEST(MatchTest, EachDocumentGetsTheIdsItLacksAsCleanEmptyEntries)
{
    std::unique_ptr<LuDictionary> open = DocumentWith({1, 5, 9});
    std::unique_ptr<LuDictionary> opened = DocumentWith({5, 12});
    opened->AddMissingEntries(open->IDs());
    // By now the other document holds 1, 5, 9 and 12, so only 12 is new to this one.
    open->AddMissingEntries(opened->IDs());
    EXPECT_EQ(IdsOf(*open), (std::vector<int32>{1, 5, 9, 12}));
    EXPECT_EQ(IdsOf(*opened), (std::vector<int32>{1, 5, 9, 12}));
    EXPECT_EQ(TextsOf(*open), (std::vector<std::string>{"t1", "t5", "t9", ""}));
    EXPECT_EQ(TextsOf(*opened), (std::vector<std::string>{"", "t5", "", "t12"}));
    EXPECT_FALSE(open->IsDirty());
    EXPECT_FALSE(opened->IsDirty());

    // Common entries sort first, and an empty document takes every ID.
    LuDictionary fresh("Untitled 1", 0x78787878);
    std::unique_ptr<LuDictionary> common = DocumentWith({int32(0x80020000), 3});
    fresh.AddMissingEntries(common->IDs());
    open->AddMissingEntries(common->IDs());
    EXPECT_EQ(IdsOf(fresh), (std::vector<int32>{int32(0x80020000), 3}));
    // 0x80020000 is negative and goes to the front, while 3 lands between 1 and 5.
    EXPECT_EQ(IdsOf(*open), (std::vector<int32>{int32(0x80020000), 1, 3, 5, 9, 12}));
}

TEST(MatchTest, AnEmptyDocumentFillsOneRow)
{
    LuDictionary document("", 0);
    document.EnsureOneEntry();
    document.EnsureOneEntry();
    EXPECT_EQ(IdsOf(document), (std::vector<int32>{1}));
    EXPECT_EQ(TextsOf(document), (std::vector<std::string>{""}));
    EXPECT_FALSE(document.IsDirty());
}

TEST(DictionaryListTest, MovingADocumentToEitherEndKeepsEveryDocument)
{
    DictionaryList list;
    std::vector<LuDictionary*> documents;
    for (int32 i = 0; i < 3; i++) {
        documents.push_back(new LuDictionary(std::to_string(i).c_str(), i));
        // The list takes ownership; the raw pointers serve only to compare identity and are valid
        // as long as the list keeps the documents.
        list.AddItem(std::unique_ptr<LuDictionary>(documents.back()));
    }
    // The target is the index after the move: the order 0, 1, 2 becomes 1, 2, 0.
    EXPECT_TRUE(list.MoveItem(0, 2));
    EXPECT_EQ(list.ItemAt(0), documents[1]);
    EXPECT_EQ(list.ItemAt(1), documents[2]);
    EXPECT_EQ(list.ItemAt(2), documents[0]);
    EXPECT_TRUE(list.MoveItem(2, 0));
    EXPECT_EQ(list.ItemAt(0), documents[0]);
    EXPECT_FALSE(list.MoveItem(3, 0));
    EXPECT_EQ(list.CountItems(), 3);
    EXPECT_EQ(list.ItemAt(3), nullptr);
    EXPECT_EQ(list.ItemAt(-1), nullptr);
}

TEST(EntryFormatTest, FillsOnlyWhatTheCallerSupplies)
{
    struct Case {
        const char* text;
        const char* expected;
    };
    // Only the first %d, %i or %ld is replaced; the rest, even a doubled percent sign or an
    // unfinished %l, is copied as it stands.
    const Case integers[] = {
        {"Untitled %d", "Untitled 7"},
        {"%s%n%x", "%s%n%x"},
        {"Nr. %ld von %d", "Nr. 7 von %d"},
        {"100%% %i", "100%% 7"},
        {"%", "%"},
        {"ends in %l", "ends in %l"},
    };
    for (const Case& c : integers)
        EXPECT_EQ(EntryFormat::WithInteger(c.text, 7), c.expected) << c.text;
    EXPECT_EQ(EntryFormat::WithInteger("%d", int32(0x80000001)), "-2147483647");

    const Case strings[] = {
        {"About %s\u2026", "About Lumora\u2026"},
        {"%n%x %s %s", "%n%x Lumora %s"},
        {"\u00DCber %d", "\u00DCber %d"},
    };
    for (const Case& c : strings)
        EXPECT_EQ(EntryFormat::WithString(c.text, "Lumora"), c.expected) << c.text;
    EXPECT_EQ(EntryFormat::WithString(nullptr, "x"), "");
}

TEST(EntryFormatTest, CutsOnACharacterBoundary)
{
    // 254 bytes and a two-byte character do not fit 255: the character goes whole.
    const std::string text = std::string(254, 'a') + "\u00E9";
    EXPECT_EQ(EntryFormat::WithString(text.c_str(), ""), std::string(254, 'a'));
    // Each euro sign takes three bytes in UTF-8: five bytes hold one and part of the next, which
    // is dropped, while six hold both.
    EXPECT_EQ(EntryFormat::CutUtf8("\u20AC\u20AC", 5), "\u20AC");
    EXPECT_EQ(EntryFormat::CutUtf8("\u20AC\u20AC", 6), "\u20AC\u20AC");
    EXPECT_EQ(EntryFormat::CutUtf8("ab", 0), "");
}

} // namespace
