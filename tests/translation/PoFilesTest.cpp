// PO text read and written, and dictionary texts mapped to PO values and back.

#include "translation/PoReader.h"
#include "translation/PoTextMapping.h"
#include "translation/PoWriter.h"

#include <gtest/gtest.h>

namespace {

// Checks PO text in both directions, and the mapping between the texts a dictionary stores and the
// values a PO file holds. The first two tests feed PoReader hand-written text, one well formed and
// many broken, and look at the catalog or at the line of the error. The third sends a catalog
// through PoWriter and back through PoReader. The last sends stored texts through
// PoTextMapping::ToPo and FromPo, and what comes back must equal what went in.
TEST(PoFilesTest, ReadsWhatGettextWrites)
{
    // The byte order mark and the carriage return on the first line must not end up in the
    // comment's text. The obsolete #~ message at the end does not count, which leaves three: the
    // header, entry 26 and the plural.
    const char* text = "\xEF\xBB\xBF# translator's note\r\n"
                       "msgid \"\"\n"
                       "msgstr \"\"\n"
                       "\"Language: de\\n\"\n"
                       "\"content-type: text/plain; charset=UTF-8\\n\"\n"
                       "\n"
                       "#. extracted\n"
                       "#: main.c:12\n"
                       "#, fuzzy, c-format\n"
                       "#| msgid \"Old\"\n"
                       "msgctxt \"26\"\n"
                       "msgid \"\"\n"
                       "\"Two\\n\"\n"
                       "\"lines\"\n"
                       "msgstr \"Tab\\there \\\"q\\\" \\\\ \\101\\x42\\a\"\n"
                       "\n"
                       "msgid \"file\"\n"
                       "msgid_plural \"files\"\n"
                       "msgstr[0] \"Datei\"\n"
                       "msgstr[1] \"Dateien\"\n"
                       "\n"
                       "#~ msgid \"gone\"\n"
                       "#~ msgstr \"weg\"\n";
    PoReader reader;
    ASSERT_TRUE(reader.Read(text)) << reader.ErrorLine() << ": " << reader.Error();
    const PoCatalog& catalog = reader.Catalog();
    ASSERT_EQ(catalog.messages.size(), 3u);
    EXPECT_EQ(catalog.HeaderField("Language"), "de");
    // The file spells this field in small letters, so the lookup has to ignore case.
    EXPECT_EQ(catalog.HeaderField("Content-Type"), "text/plain; charset=UTF-8");
    EXPECT_EQ(catalog.HeaderField("Language-Team"), std::nullopt);
    EXPECT_EQ(catalog.messages[0].translatorComments, std::vector<std::string>{"translator's note"});

    const PoMessage& entry = catalog.messages[1];
    EXPECT_EQ(entry.line, 11);
    EXPECT_EQ(entry.context, "26");
    EXPECT_EQ(entry.id, "Two\nlines");
    // Octal 101 is 65, the letter A, and hexadecimal 42 is 66, the letter B.
    EXPECT_EQ(entry.strings, std::vector<std::string>{"Tab\there \"q\" \\ AB\a"});
    EXPECT_EQ(entry.flags, (std::vector<std::string>{"fuzzy", "c-format"}));
    EXPECT_EQ(entry.extractedComments, std::vector<std::string>{"extracted"});
    EXPECT_EQ(entry.references, std::vector<std::string>{"main.c:12"});
    EXPECT_EQ(catalog.messages[2].idPlural, "files");
    EXPECT_EQ(catalog.messages[2].strings, (std::vector<std::string>{"Datei", "Dateien"}));
}

TEST(PoFilesTest, RefusesMalformedFilesAtTheirLine)
{
    const struct {
        const char* text;
        int line;
    } cases[] = {
        {"msgid \"a\"\nmsgstr \"b\n", 2},             // string not closed
        {"msgid \"a\"\nmsgstr \"b\" x\n", 2},         // text after the string
        {"msgid \"a\"\nmsgstr \"\\q\"\n", 2},         // unknown escape
        {"msgid \"a\"\n\nmsgid \"b\"\nmsgstr \"\"\n", 1}, // no msgstr
        {"msgstr \"a\"\n", 1},                        // msgstr first
        {"msgid \"a\"\nmsgstr \"b\"\nmsgstr \"c\"\n", 3},
        {"msgid \"a\"\nmsgstr[0] \"b\"\n", 2},        // index without plural
        {"msgid \"a\"\nmsgid_plural \"b\"\nmsgstr[1] \"c\"\n", 3},
        {"msgid \"a\"\n# note\nmsgstr \"b\"\n", 2},
        {"\"a\"\n", 1},                               // string before any keyword
        {"msgid a\nmsgstr \"\"\n", 1},
        {"msgtext \"a\"\n", 1},
        {"msgid \"a\"\nmsgstr \"b\"\n\nmsgid \"a\"\nmsgstr \"c\"\n", 4}, // duplicate
        {"msgid \"a\"\nmsgstr \"\\777\"\n", 2},
        {"msgid \"a\"\nmsgstr \"b\"\n# dangling\n", 3},
    };
    for (const auto& test : cases) {
        PoReader reader;
        EXPECT_FALSE(reader.Read(test.text)) << test.text;
        EXPECT_EQ(reader.ErrorLine(), test.line) << test.text << " -> " << reader.Error();
        EXPECT_FALSE(reader.Error().empty());
    }
}

TEST(PoFilesTest, WrittenStringsReadBackWhole)
{
    std::string every;
    // Zero is left out. The bytes 1 to 255 in a row are not valid UTF-8, so writer and reader must
    // pass bytes through without judging the encoding.
    for (int c = 1; c < 256; c++)
        every.push_back(char(c));
    PoCatalog catalog;
    for (const std::string& value : {every, std::string("a\nb\n"), std::string("\n\nlast"),
                                     std::string("ends\n"), std::string("")}) {
        PoMessage message;
        message.context = std::to_string(catalog.messages.size() + 1);
        // An empty msgid is how PO marks the header, so the empty value is tried as a msgstr
        // alone.
        message.id = value.empty() ? "x" : value;
        message.strings.push_back(value);
        message.flags = {"c-format"};
        message.extractedComments = {"comment"};
        catalog.messages.push_back(message);
    }
    std::string text = PoWriter::Write(catalog);
    PoReader reader;
    ASSERT_TRUE(reader.Read(text)) << reader.ErrorLine() << ": " << reader.Error();
    // ASSERT, since the loop below indexes the messages read by the number of those written.
    ASSERT_EQ(reader.Catalog().messages.size(), catalog.messages.size());
    for (size_t i = 0; i < catalog.messages.size(); i++) {
        const PoMessage& read = reader.Catalog().messages[i];
        EXPECT_EQ(read.id, catalog.messages[i].id) << i;
        EXPECT_EQ(read.strings, catalog.messages[i].strings) << i;
        EXPECT_EQ(read.context, catalog.messages[i].context);
        EXPECT_EQ(read.flags, catalog.messages[i].flags);
        EXPECT_EQ(read.extractedComments, catalog.messages[i].extractedComments);
    }
    // Lines of text stay lines of the file.
    EXPECT_NE(text.find("msgid \"\"\n\"a\\n\"\n\"b\\n\"\n"), std::string::npos) << text;
}

TEST(PoFilesTest, StoredEscapesBecomeCharactersAndComeBack)
{
    // Backslashes pair up from the left: one followed by n, t or r becomes the control character,
    // while a doubled one stays doubled and uses up both. Three backslashes and an n therefore
    // give two backslashes and a line break. Other escapes and a lone backslash at the end pass
    // unchanged.
    const struct {
        const char* stored;
        const char* value;
    } cases[] = {
        {"Line\\nnext", "Line\nnext"},
        {"a\\tb\\r", "a\tb\r"},
        {"C:\\\\new", "C:\\\\new"},    // a doubled backslash is no line break
        {"C:\\\\\\n", "C:\\\\\n"},
        {"\\q \\\" \\b \\0", "\\q \\\" \\b \\0"},
        {"ends in \\", "ends in \\"},
        {"\"quoted\" 'single'", "\"quoted\" 'single'"},
        {"Ελληνικά 日本語 עברית العربية 🙂", "Ελληνικά 日本語 עברית العربية 🙂"},
    };
    for (const auto& test : cases) {
        EXPECT_FALSE(PoTextMapping::NeedsVerbatim(test.stored)) << test.stored;
        EXPECT_EQ(PoTextMapping::ToPo(test.stored), test.value) << test.stored;
        EXPECT_EQ(PoTextMapping::FromPo(PoTextMapping::ToPo(test.stored)), test.stored);
    }
    // Raw line breaks and tabs would come back escaped: such texts go verbatim.
    EXPECT_TRUE(PoTextMapping::NeedsVerbatim("raw\nbreak"));
    EXPECT_TRUE(PoTextMapping::NeedsVerbatim("raw\ttab"));
    // What a translator types as a literal backslash and n is a line break for the lookup.
    EXPECT_EQ(PoTextMapping::FromPo("a\\nb"), "a\\nb");
}

} // namespace
