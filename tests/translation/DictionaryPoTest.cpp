// Dictionaries turned into PO catalogs and back, entry IDs as text, and ISO 639 codes.

#include "translation/DictionaryTexts.h"
#include "translation/EntryIdText.h"
#include "translation/IsoLanguageCodes.h"
#include "translation/PoExporter.h"
#include "translation/PoImporter.h"
#include "translation/PoReader.h"

#include <gtest/gtest.h>

namespace {

// Checks the path a dictionary takes through the translation code: entry IDs to text and back, ISO
// codes to PO languages and back, texts to resources and back, two dictionaries to one catalog,
// and a catalog to a dictionary. Language codes are written as three letters, which Code packs
// into an int32 with the first letter in the highest byte and zero in the lowest. The tests share
// one IsoLanguageCodes, built on the first call of Languages(). Read parses PO text for the import
// tests, so the importer works on catalogs from the real reader.
constexpr int32 Code(const char (&letters)[4])
{
    // The cast to uint8 keeps a negative char from spreading its sign bits over the other letters,
    // and the cast to uint32 keeps the shift by 24 out of signed arithmetic. "eng" is 0x65, 0x6E,
    // 0x67 and gives 0x656E6700.
    return int32(uint32(uint8(letters[0])) << 24 | uint32(uint8(letters[1])) << 16 |
                 uint32(uint8(letters[2])) << 8);
}

const IsoLanguageCodes& Languages()
{
    static const IsoLanguageCodes languages;
    return languages;
}

TEST(DictionaryPoTest, EntryIdsInBothFormsOfTheEditor)
{
    EXPECT_EQ(EntryIdText::Format(26, EntryIdText::Style::Hexadecimal), "0x0000001a");
    EXPECT_EQ(EntryIdText::Format(26, EntryIdText::Style::Decimal), "26");
    EXPECT_EQ(EntryIdText::Format(int32(0x80000001), EntryIdText::Style::Decimal), "-2147483647");
    EXPECT_EQ(EntryIdText::Format(int32(0x80000001), EntryIdText::Style::Hexadecimal),
              "0x80000001");
    // Decimal text must fit a signed int32, so 2147483648 fails, while hexadecimal is a bit
    // pattern that may fill 32 bits and fails at the 33rd, as in 0x100000000. The whole text must
    // be the number: a bare prefix, a leading space or a trailing letter gives nullopt.
    const std::pair<const char*, std::optional<int32>> cases[] = {
        {"26", 26},           {"0x1a", 26},          {"0x0000001A", 26},
        {"-2147483647", int32(0x80000001)},          {"0x80000001", int32(0x80000001)},
        {"0x", std::nullopt}, {"", std::nullopt},    {"2147483648", std::nullopt},
        {"26a", std::nullopt}, {" 26", std::nullopt}, {"0x100000000", std::nullopt},
        {"0x-1", std::nullopt},
    };
    for (const auto& [text, id] : cases)
        EXPECT_EQ(EntryIdText::Parse(text), id) << text;
}

TEST(DictionaryPoTest, LanguageCodesComeFromIsoCodes)
{
    ASSERT_TRUE(Languages().IsLoaded());
    EXPECT_EQ(Languages().PoLanguage(Code("eng")), "en");
    EXPECT_EQ(Languages().PoLanguage(Code("deu")), "de");
    // ISO 639-2 has two codes for German and both lead to "de". The way back settles on one of
    // them, "deu", just as "fre" becomes "fra".
    EXPECT_EQ(Languages().PoLanguage(Code("ger")), "de");
    EXPECT_EQ(Languages().PoLanguage(Code("yue")), "yue"); // only in ISO 639-3
    EXPECT_EQ(Languages().PoLanguage(Code("qqq")), std::nullopt);
    EXPECT_EQ(Languages().PoLanguage(0), std::nullopt);
    EXPECT_EQ(Languages().DictionaryCode("de"), Code("deu"));
    EXPECT_EQ(Languages().DictionaryCode("de_AT.UTF-8"), Code("deu"));
    EXPECT_EQ(Languages().DictionaryCode("fre"), Code("fra"));
    EXPECT_EQ(Languages().DictionaryCode("sr@latin"), Code("srp"));
    EXPECT_EQ(Languages().DictionaryCode("xx"), std::nullopt);
    EXPECT_EQ(Languages().DictionaryCode("deutsch"), std::nullopt);
    EXPECT_EQ(Languages().EnglishName(Code("fra")), "French");
    EXPECT_FALSE(IsoLanguageCodes("/nonexistent").IsLoaded());
}

TEST(DictionaryPoTest, EveryLanguageHasItsNameInItsOwnScript)
{
    const struct
    {
        // An array and not a pointer, because Code takes a reference to exactly four chars, which
        // a const char* cannot bind to.
        char code[4];
        std::optional<std::string> name;
    } cases[] = {
        {"deu", "Deutsch"},    {"ger", "Deutsch"},  {"fra", "Français"}, // written small in French,
                                                                         // but a menu begins with a
                                                                         // capital
        {"rus", "Русский"},    {"ell", "Ελληνικά"}, {"ara", "العربية"},  {"heb", "עברית"},
        {"hin", "हिंदी"},       {"tha", "ไทย"},      {"jpn", "日本語"},   {"kor", "한국어"},
        {"spa", "Español"}, // the first of the names iso-codes gives
        {"zho", "汉语"},    // from the first regional form, zh_CN
        {"qqq", std::nullopt},
    };
    for (const auto& test : cases)
        EXPECT_EQ(Languages().OwnName(Code(test.code)), test.name) << test.code;
    EXPECT_EQ(IsoLanguageCodes("/nonexistent").OwnName(Code("deu")), std::nullopt);
}

TEST(DictionaryPoTest, ResourcesKeepTheWritersOrderAndDropEmptyEntries)
{
    DictionaryTexts texts;
    texts.name = "Deutsch";
    texts.code = Code("deu");
    // 0x80020000 is negative as an int32, so it comes before 5 in the order expected below. Entry
    // 7 has an empty text and must get no resource.
    texts.entries = {{5, "Öffnen…"}, {int32(0x80020000), "Neu"}, {7, ""}};
    ResourceMap map = texts.ToResources();
    std::vector<std::pair<type_code, int32>> order;
    for (const ResourceMap::Resource& resource : map.Resources())
        order.emplace_back(resource.type, resource.id);
    EXPECT_EQ(order, (std::vector<std::pair<type_code, int32>>{{FourCC("LONG"), 1},
                                                               {FourCC("CSTR"), 0},
                                                               {FourCC("TEXT"), 0},
                                                               {FourCC("CSTR"), int32(0x80020000)},
                                                               {FourCC("CSTR"), 5},
                                                               {FourCC("LONG"), 2}}));
    DictionaryTexts back = DictionaryTexts::FromResources(map);
    // The test sets no maximum, so this one is worked out from the texts, in UTF-8 bytes:
    // "Öffnen…" is 2 + 5 + 3 = 10.
    EXPECT_EQ(back.maxLength, 10);
    EXPECT_EQ(back.name, "Deutsch");
    EXPECT_EQ(back.author, "");
    EXPECT_EQ(back.entries, (DictionaryTexts::Entries{{int32(0x80020000), "Neu"}, {5, "Öffnen…"}}));
}

PoCatalog Read(const std::string& text)
{
    PoReader reader;
    // EXPECT and not ASSERT, because ASSERT returns without a value and cannot stand in a function
    // that has to return one. After a parse error the caller still gets whatever the catalog
    // holds.
    EXPECT_TRUE(reader.Read(text)) << reader.ErrorLine() << ": " << reader.Error();
    return reader.Catalog();
}

TEST(DictionaryPoTest, ExportedMessagesCarryIdsFlagsAndTheReferenceText)
{
    DictionaryTexts english;
    english.code = Code("eng");
    // The reference has entries 1 to 3, the translation 1 and 4. The catalog gets the union, four
    // messages after the header, so here the index of a message equals its entry ID.
    english.entries = {{1, "Open %s"}, {2, "50% off"}, {3, "Raw\nbreak"}};
    DictionaryTexts german;
    german.name = "Deutsch";
    german.author = "Hans";
    german.code = Code("deu");
    german.entries = {{1, "%s öffnen"}, {4, "Nur hier"}};

    PoExporter exporter;
    PoExporter::Options options;
    options.project = "sample";
    ASSERT_TRUE(exporter.Export(english, german, Languages(), options)) << exporter.Error();
    const PoCatalog& catalog = exporter.Catalog();
    EXPECT_EQ(catalog.HeaderField("Language"), "de");
    EXPECT_EQ(catalog.HeaderField("Language-Team"), "Deutsch");
    EXPECT_EQ(catalog.HeaderField("Last-Translator"), "Hans");
    EXPECT_EQ(catalog.HeaderField("Project-Id-Version"), "sample");
    ASSERT_EQ(catalog.messages.size(), 5u);
    EXPECT_EQ(catalog.messages[1].flags, std::vector<std::string>{"c-format"});
    EXPECT_EQ(catalog.messages[1].strings[0], "%s öffnen");
    // To printf a space is a flag and o a conversion, so "% o" in "50% off" could pass for one.
    EXPECT_TRUE(catalog.messages[2].flags.empty()); // "% o" is no conversion here
    EXPECT_EQ(catalog.messages[2].strings[0], "");
    // Entry 3 holds a raw line break, which the usual mapping would bring back as a backslash and
    // an n, so it is marked as verbatim.
    EXPECT_EQ(catalog.messages[3].extractedComments, std::vector<std::string>{"lumora:verbatim"});
    EXPECT_EQ(catalog.messages[4].id, "Nur hier");
    EXPECT_EQ(catalog.messages[4].extractedComments,
              std::vector<std::string>{"not in the reference"});

    // 0xC3 opens a two-byte UTF-8 sequence and needs a byte from 0x80 to 0xBF next, but ( is 0x28.
    german.entries[5] = "bad \xC3(";
    EXPECT_FALSE(exporter.Export(english, german, Languages(), options));
    EXPECT_EQ(exporter.Error(), "entry 5 is not valid UTF-8");
}

TEST(DictionaryPoTest, ImportSkipsFuzzyAndFallsBackForTheHeader)
{
    PoCatalog catalog = Read("msgid \"\"\n"
                             "msgstr \"\"\n"
                             "\"Last-Translator: Automatically generated\\n\"\n"
                             "\"Language-Team: none\\n\"\n"
                             "\"Language: fr_CA\\n\"\n"
                             "\"Content-Type: text/plain; charset=UTF-8\\n\"\n"
                             "\n"
                             "msgctxt \"0x0000001a\"\nmsgid \"Open\"\nmsgstr \"Ouvrir\"\n\n"
                             "#, fuzzy\nmsgctxt \"27\"\nmsgid \"Close\"\nmsgstr \"Fermer\"\n\n"
                             "msgctxt \"28\"\nmsgid \"Quit\"\nmsgstr \"\"\n");
    DictionaryTexts previous;
    // The translator and team in the header are filler that gettext writes, so name and author
    // have to come from the previous dictionary.
    previous.name = "Français";
    previous.author = "Marie";
    PoImporter importer;
    PoImporter::Options options;
    options.previous = &previous;
    ASSERT_TRUE(importer.Import(catalog, Languages(), options)) << importer.Error().message;
    EXPECT_EQ(importer.Dictionary().code, Code("fra"));
    EXPECT_EQ(importer.Dictionary().name, "Français");
    EXPECT_EQ(importer.Dictionary().author, "Marie");
    // 0x0000001a is 26. Entry 28 is left out for its empty msgstr without a report, so Skipped()
    // holds just the fuzzy 27.
    EXPECT_EQ(importer.Dictionary().entries, (DictionaryTexts::Entries{{26, "Ouvrir"}}));
    ASSERT_EQ(importer.Skipped().size(), 1u);
    // The line of msgctxt, not that of the flag comment above it.
    EXPECT_EQ(importer.Skipped()[0].line, 13);
    EXPECT_EQ(importer.Skipped()[0].message, "entry 27 is fuzzy and was not imported");

    options.previous = nullptr;
    // The option wins over the header's fr_CA. With no previous dictionary the author is empty, so
    // nothing of the first import stays behind in the reused importer.
    options.language = "de";
    ASSERT_TRUE(importer.Import(catalog, Languages(), options));
    EXPECT_EQ(importer.Dictionary().code, Code("deu"));
    EXPECT_EQ(importer.Dictionary().name, "Deutsch") << "the language as its readers name it";
    EXPECT_EQ(importer.Dictionary().author, "");
}

TEST(DictionaryPoTest, ImportRefusesWhatNoDictionaryHolds)
{
    const std::string header = "msgid \"\"\nmsgstr \"Language: de\\n\"\n\n";
    const struct {
        std::string text;
        int line;
        const char* message;
    } cases[] = {
        {header + "msgid \"a\"\nmsgstr \"b\"\n", 4, "message without msgctxt, which holds its entry ID"},
        {header + "msgctxt \"x1\"\nmsgid \"a\"\nmsgstr \"b\"\n", 4, "msgctxt \"x1\" is no entry ID"},
        {header + "msgctxt \"0\"\nmsgid \"a\"\nmsgstr \"b\"\n", 4,
         "entry ID 0 is the language name's, never an entry"},
        {header + "msgctxt \"26\"\nmsgid \"a\"\nmsgstr \"b\"\n\nmsgctxt \"0x1a\"\nmsgid \"c\"\nmsgstr \"\"\n",
         8, "entry 0x1a appears twice (first at line 4)"},
        {header + "msgctxt \"1\"\nmsgid \"a\"\nmsgstr \"\\303(\"\n", 4, "entry 1 is not valid UTF-8"},
        {header + "msgctxt \"1\"\nmsgid \"a\"\nmsgstr \"a\\0b\"\n", 4, "entry 1 holds a zero byte"},
        {header + "msgctxt \"1\"\nmsgid \"a\"\nmsgid_plural \"b\"\nmsgstr[0] \"c\"\n", 4,
         "plural forms have no place in a dictionary"},
        {"msgid \"\"\nmsgstr \"Content-Type: text/plain; charset=ISO-8859-1\\nLanguage: de\\n\"\n", 1,
         "charset iso-8859-1 is not supported; convert the file to UTF-8 first (msgconv "
         "--to-code=UTF-8)"},
        {"msgid \"\"\nmsgstr \"Language: klingon\\n\"\n", 1, "language 'klingon' is no ISO 639 language"},
        {"msgid \"\"\nmsgstr \"Project-Id-Version: x\\n\"\n", 1,
         "the file names no language; give one with --language"},
    };
    for (const auto& test : cases) {
        PoImporter importer;
        EXPECT_FALSE(importer.Import(Read(test.text), Languages(), PoImporter::Options()))
            << test.text;
        EXPECT_EQ(importer.Error().line, test.line) << test.text;
        EXPECT_EQ(importer.Error().message, test.message);
    }
}

} // namespace
