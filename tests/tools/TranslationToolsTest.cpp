// The translators' tools run as real processes on real files, with gettext's own programs
// reading what lumora-po writes and writing what it reads.

#include "platform/kernel/Errors.h"
#include "platform/storage/ResourceMap.h"
#include "tests/support/RunProgram.h"
#include "tests/support/TempTree.h"
#include "tests/support/TestDictionary.h"
#include "translation/DictionaryTexts.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace {

// The two codes fill a dictionary's code field. The tests expect kGerman to leave an export as
// "Language: de" and to come back from a PO file that msginit made for de_DE.
constexpr int32 kEnglish = 0x656E6700;
constexpr int32 kGerman = 0x64657500;
// The cast is needed because 0x80000000 is one more than an int32 can hold as a positive number.
// As an int32 it is -2147483648, the lowest ID there is, so findings on this entry come first and
// print as -2147483648 in decimal and 0x80000000 in hex.
constexpr int32 kPlaceholder = int32(0x80000000);

// Builds a dictionary in memory and works out maxLength from its entries, so a test can't state a
// length that disagrees with its texts. An empty entry list gives 0.
TestDictionary Dictionary(const char* name, int32 code, const char* author,
                          std::vector<std::pair<int32, std::string>> entries)
{
    TestDictionary dictionary;
    dictionary.name = name;
    dictionary.code = code;
    dictionary.author = author;
    size_t longest = 0;
    // size() counts bytes, not characters: "Öffnen…" has 7 characters but counts as 10, with two
    // bytes for the Ö and three for the ellipsis.
    for (const auto& [id, text] : entries)
        longest = std::max(longest, text.size());
    dictionary.maxLength = int32(longest);
    // Moving the entries has to wait until the loop above has measured them, since a moved-from
    // vector can no longer be relied on to hold them.
    dictionary.entries = std::move(entries);
    return dictionary;
}

// Every kind of text a dictionary holds, in English and in a German that gettext's checks
// accept.
const TestDictionary kEnglishTexts = Dictionary(
    "English", kEnglish, "Lumora",
    {
        {kPlaceholder, "0x%08x Unavailable"},
        {int32(0x80020001), "Open…"},
        {1, "Plain"},
        {2, "Quotes \"double\" and 'single'"},
        {3, "Line one\\nLine two\\n"},
        {4, "\\tIndented\\tcolumns"},
        {5, "Back\\\\slash, \\\\n is no break"},
        {6, "Ends in a backslash \\"},
        {7, "Raw\nline break"},
        {8, "Raw\ttab"},
        {9, "Greek, Japanese, Korean, Hebrew, Arabic, Hindi, Thai"},
        {10, "%1$s copied %2$d files (%3$.1f%%)"},
        {11, "  leading and trailing  "},
        {12, "\\\"escaped\\\" \\q \\0"},
        {13, std::string(300, 'x')},
        {2147483647, "Last"},
    });
// Has the same IDs as kEnglishTexts, so an export against that reference leaves no entry
// untranslated. Where the English text ends in a line break the German one does too, and entry 10
// may swap its arguments only because %2$d and %1$s name their positions; msgfmt checks both
// points.
const TestDictionary kGermanTexts = Dictionary(
    "Deutsch", kGerman, "Hans Müller <hans@example.org>",
    {
        {kPlaceholder, "0x%08x nicht verfügbar"},
        {int32(0x80020001), "Öffnen…"},
        {1, "Schlicht"},
        {2, "Anführung „doppelt“ \"double\" und 'einfach'"},
        {3, "Zeile eins\\nZeile zwei\\n"},
        {4, "\\tEingerückt\\tSpalten"},
        {5, "Rück\\\\strich, \\\\n ist kein Umbruch"},
        {6, "Endet mit einem Rückstrich \\"},
        {7, "Roher\nUmbruch"},
        {8, "Roher\tTab"},
        {9, "Ελληνικά 日本語 한국어 עברית العربية हिन्दी ไทย 🙂"},
        {10, "%2$d Dateien von %1$s kopiert (%3$.1f%%)"},
        {11, "  vorn und hinten  "},
        {12, "\\\"maskiert\\\" \\q \\0"},
        {13, std::string(300, 'y')},
        {2147483647, "Letzter"},
    });

// Gives the expected side of a comparison. The dictionary goes through Block() and Parse() just as
// a file's bytes do in ReadDictionary, so both sides are built by FromResources and can be
// compared field by field.
DictionaryTexts Texts(const TestDictionary& dictionary)
{
    ResourceMap map;
    // EXPECT rather than ASSERT, because ASSERT returns without a value and so can't be used in a
    // function that returns one. The same holds for ReadDictionary.
    EXPECT_EQ(map.Parse(dictionary.Block()), B_OK);
    return DictionaryTexts::FromResources(map);
}

// GoogleTest makes a new fixture object for each test, so each starts with its own tree and an
// empty "work" folder. Names such as "de.dict" can therefore be used again from one test to the
// next.
class TranslationToolsTest : public ::testing::Test {
protected:
    TranslationToolsTest()
    {
        // The tools have to read their settings from the tree and not from the account that runs
        // the tests. The first test depends on this when it writes home/.config/lumora_editor and
        // expects lumora-check to follow it.
        fTree.PointEnvironmentHere();
        fTree.MakeFolder("work");
    }

    // The full path, as the tools get it on their command line. They repeat it in their messages,
    // so expected output is put together from this same string, while fTree's own methods take the
    // path relative to the tree.
    std::string Work(const std::string& name) const { return fTree.Path("work/" + name); }
    // Returns the full path, so that one call both makes the file and gives the argument for the
    // tool.
    std::string Write(const std::string& name, const TestDictionary& dictionary) const
    {
        WriteDictionaryFile(Work(name), dictionary);
        return Work(name);
    }
    DictionaryTexts ReadDictionary(const std::string& name) const
    {
        std::vector<unsigned char> bytes = fTree.ReadFile("work/" + name);
        ResourceMap map;
        EXPECT_EQ(map.Parse(bytes), B_OK) << name;
        return DictionaryTexts::FromResources(map);
    }
    // Copies the bytes unchanged, so line breaks can be counted and escapes searched for exactly
    // as they stand in the file.
    std::string ReadText(const std::string& name) const
    {
        std::vector<unsigned char> bytes = fTree.ReadFile("work/" + name);
        return std::string(bytes.begin(), bytes.end());
    }
    // For runs that should end with exit code 0 and without any message. A mere warning on
    // standard error fails here too, so a test that expects one calls RunProgram itself. The
    // program's name must be the first argument, as it is read to find msginit.
    void Succeed(const std::vector<std::string>& arguments) const
    {
        ProgramResult result = RunProgram(arguments);
        EXPECT_EQ(result.exitCode, 0) << arguments[0] << ": " << result.errors;
        // msginit tells on standard error what it made; every other program stays silent.
        if (arguments[0] != "msginit") {
            EXPECT_EQ(result.errors, "") << arguments[0];
        }
    }
    // The stored maxLength is compared with the longest entry worked out from the expected texts,
    // not with the expected dictionary's own field. An import that wrote the right texts with a
    // stale length would fail here.
    void ExpectSameTexts(const DictionaryTexts& read, const DictionaryTexts& expected) const
    {
        EXPECT_EQ(read.entries, expected.entries);
        EXPECT_EQ(read.name, expected.name);
        EXPECT_EQ(read.author, expected.author);
        EXPECT_EQ(read.code, expected.code);
        EXPECT_EQ(read.maxLength, expected.LongestEntry());
    }

    TempTree fTree;
};

// The German file differs from the English one in a known way at each ID: the placeholder has lost
// its %08x, which breaks two rules at once, entry 1 has %d for %s, entry 2 is missing, entry 3 has
// lost its line break and entry 4 is extra. That makes three errors and three warnings, expected
// in ascending order of signed ID.
TEST_F(TranslationToolsTest, CheckPrintsOneLinePerFindingAndFailsOnErrors)
{
    std::string german = Write("de.dict", Dictionary("Deutsch", kGerman, "",
                                                     {{kPlaceholder, "nicht verfügbar"},
                                                      {1, "%d öffnen"},
                                                      {3, "Zeile"},
                                                      {4, "Extra"}}));
    // "Line\\n" in C++ is stored as the word followed by two characters, a backslash and an n. It
    // is this stored escape that the line break warning counts, 1 here against 0 in the German
    // text.
    std::string english = Write("en.dict", Dictionary("English", kEnglish, "",
                                                      {{kPlaceholder, "0x%08x Unavailable"},
                                                       {1, "Open %s"},
                                                       {2, "Quit"},
                                                       {3, "Line\\n"}}));
    // The English dictionary is the reference wherever it stands in the list.
    ProgramResult result = RunProgram({LUMORA_CHECK, german, english});
    // Findings are the tool's result and go to standard output, even when they are errors.
    // Standard error has to stay empty, and the exit code alone tells that there were errors.
    EXPECT_EQ(result.exitCode, 1) << result.errors;
    EXPECT_EQ(result.errors, "");
    EXPECT_EQ(result.output,
              german + ":-2147483648: error: printf conversions \"none\" differ from the "
                       "reference's \"%08x\"\n" +
                  german + ":-2147483648: error: the placeholder entry lacks \"%08x\", where "
                           "the missing entry's ID goes\n" +
                  german + ":1: error: printf conversions \"%d\" differ from the reference's "
                           "\"%s\"\n" +
                  german + ":2: warning: untranslated\n" +
                  german + ":3: warning: has 0 \"\\n\" where the reference has 1\n" +
                  german + ":4: warning: is not in the reference\n");

    // Hexadecimal IDs when the editor is set to show them, or when asked for.
    fTree.MakeFolder("home/.config");
    ResourceMap preferences;
    preferences.Add(FourCC("pfmt"), 1, std::vector<uint8>{1, 0, 0, 0}, std::nullopt);
    std::vector<uint8> block = preferences.Serialize();
    fTree.WriteFile("home/.config/lumora_editor", std::vector<unsigned char>(block.begin(), block.end()));
    result = RunProgram({LUMORA_CHECK, english, german});
    // 11 is the length of ":0x80000000", the colon and ten characters, which follows the path at
    // the start of the first finding. Below, ":-2147483648" needs 12.
    EXPECT_EQ(result.output.substr(0, german.size() + 11), german + ":0x80000000");
    // The preferences file is still in place, so this run shows that --ids on the command line
    // wins over the saved setting.
    result = RunProgram({LUMORA_CHECK, "--ids", "decimal", english, german});
    EXPECT_EQ(result.output.substr(0, german.size() + 12), german + ":-2147483648");

    // Warnings alone pass.
    std::string partial = Write("partial.dict", Dictionary("Deutsch", kGerman, "",
                                                           {{kPlaceholder, "0x%08x fehlt"},
                                                            {1, "%s öffnen"}}));
    // Both texts in this file keep their conversions, which leaves only the missing entries 2 and
    // 3. In hex the IDs are padded to eight digits, so 2 prints as 0x00000002.
    result = RunProgram({LUMORA_CHECK, "--ids", "hex", english, partial});
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.output, partial + ":0x00000002: warning: untranslated\n" + partial +
                                 ":0x00000003: warning: untranslated\n");
    // A reference with no translation beside it is a valid call and has nothing to report.
    EXPECT_EQ(RunProgram({LUMORA_CHECK, english}).exitCode, 0);
}

// With the German file as reference, its single entry 1 holds %d. The English file has %s there,
// which is the one error; the French file lacks entry 1 and has an entry 2 the reference doesn't
// know, which are the two warnings.
TEST_F(TranslationToolsTest, CheckWritesJsonAndTellsTroubleApart)
{
    std::string english = Write("en.dict", Dictionary("English", kEnglish, "", {{1, "Open %s"}}));
    std::string german = Write("de.dict", Dictionary("Deutsch", kGerman, "", {{1, "%d"}}));
    std::string french = Write("fr.dict", Dictionary("Français", 0x66726100, "", {{2, "Ouvrir"}}));

    // A reference named by the option; the English dictionary is then a translation too.
    ProgramResult result =
        RunProgram({LUMORA_CHECK, "--json", "--reference", german, english, french});
    EXPECT_EQ(result.exitCode, 1) << result.errors;
    // parse() throws on broken JSON and on text after the document, which fails the test. So it
    // also shows that nothing else is printed to standard output with --json.
    nlohmann::json report = nlohmann::json::parse(result.output);
    EXPECT_EQ(report["reference"], german);
    EXPECT_EQ(report["errors"], 1);
    EXPECT_EQ(report["warnings"], 2);
    // ASSERT, because the lines below index into the list and mean nothing if it is shorter.
    ASSERT_EQ(report["findings"].size(), 3u);
    const nlohmann::json& first = report["findings"][0];
    EXPECT_EQ(first["file"], english);
    // The "entry" field is the ID as text, the "id" field the same ID as a number.
    EXPECT_EQ(first["entry"], "1");
    EXPECT_EQ(first["id"], 1);
    EXPECT_EQ(first["severity"], "error");
    EXPECT_EQ(first["rule"], "conversions");
    EXPECT_EQ(report["findings"][1]["rule"], "untranslated");
    // How far each dictionary is, against the reference's one entry.
    ASSERT_EQ(report["dictionaries"].size(), 3u);
    EXPECT_EQ(report["dictionaries"][0]["file"], german);
    EXPECT_EQ(report["dictionaries"][0]["percent_translated"], 100);
    // The French dictionary has one entry but none translated, since its entry 2 doesn't count
    // towards the reference's entry 1. That gives 0 of 1, or 0 percent, and no error.
    const nlohmann::json& counts = report["dictionaries"][2];
    EXPECT_EQ(counts["entries"], 1);
    EXPECT_EQ(counts["translated"], 0);
    EXPECT_EQ(counts["untranslated"], 1);
    EXPECT_EQ(counts["errors"], 0);
    EXPECT_EQ(counts["warnings"], 2);
    EXPECT_EQ(counts["percent_translated"], 0);
    EXPECT_EQ(report["findings"][2]["rule"], "not-in-reference");

    // Calls that can't lead to a check. Each has to give its exact message on standard error,
    // nothing on standard output and exit code 2, which keeps them apart from code 1 for a check
    // that ran and found errors.
    const struct {
        std::vector<std::string> arguments;
        std::string message;
    } troubles[] = {
        {{LUMORA_CHECK}, "lumora-check: no dictionary given (see --help)\n"},
        {{LUMORA_CHECK, "--frobnicate", english}, "lumora-check: unknown option --frobnicate (see --help)\n"},
        {{LUMORA_CHECK, "--ids", "octal", english}, "lumora-check: --ids needs decimal or hex\n"},
        {{LUMORA_CHECK, english, Work("missing.dict")},
         "lumora-check: " + Work("missing.dict") + ": cannot open: no such file or folder\n"},
    };
    fTree.WriteFile("work/garbage.dict", "not a dictionary");
    for (const auto& trouble : troubles) {
        result = RunProgram(trouble.arguments);
        EXPECT_EQ(result.exitCode, 2);
        EXPECT_EQ(result.errors, trouble.message);
        EXPECT_EQ(result.output, "");
    }
    result = RunProgram({LUMORA_CHECK, Work("garbage.dict")});
    EXPECT_EQ(result.exitCode, 2);
    EXPECT_EQ(result.errors, "lumora-check: " + Work("garbage.dict") + ": not a resource file\n");
    EXPECT_EQ(RunProgram({LUMORA_CHECK, "--help"}).exitCode, 0);
}

// Takes the German dictionary to a PO file and back, with IDs in both forms, and compares the
// result with the original. Entry 3 stores a backslash and an n where entry 7 stores a real line
// break; the two look alike in many editors but must come back as different as they went in.
TEST_F(TranslationToolsTest, PoRoundTripGivesBackEveryTextByteForByte)
{
    std::string english = Write("en.dict", kEnglishTexts);
    std::string german = Write("de.dict", kGermanTexts);
    for (const char* ids : {"decimal", "hex"}) {
        SCOPED_TRACE(ids);
        Succeed({LUMORA_PO, "export", german, "--reference", english, "--ids", ids, "-o",
                 Work("de.po")});
        // gettext's own checks accept the file, and its tools read it.
        Succeed({"msgfmt", "-c", "--check-format", "-o", Work("de.mo"), Work("de.po")});
        // msgcat reads the file and writes it again in gettext's own layout. Importing cat.po as
        // well shows that the import doesn't depend on how lumora-po itself breaks its lines.
        Succeed({"msgcat", "-o", Work("cat.po"), Work("de.po")});

        for (const char* po : {"de.po", "cat.po"}) {
            // An import keeps the name and author of a dictionary it replaces, as a later test
            // shows. A back.dict left from the pass before could thus hide that those fields were
            // lost on the way.
            fTree.Remove("work/back.dict");
            Succeed({LUMORA_PO, "import", Work(po), "-o", Work("back.dict")});
            ExpectSameTexts(ReadDictionary("back.dict"), Texts(kGermanTexts));
        }
    }
    // This is the file from the loop's last pass, which used hex. The msgctxt looked for below
    // would be "-2147483648" if decimal came last.
    std::string po = ReadText("de.po");
    // The file holds a backslash and an n inside the quotes, hence the doubled backslash here. The
    // header carries what has no entry of its own: the code as Language, the name as Language-Team
    // and the author as Last-Translator.
    EXPECT_NE(po.find("\"Language: de\\n\""), std::string::npos) << po;
    EXPECT_NE(po.find("\"Language-Team: Deutsch\\n\""), std::string::npos);
    EXPECT_NE(po.find("\"Last-Translator: Hans Müller <hans@example.org>\\n\""), std::string::npos);
    EXPECT_NE(po.find("\"Content-Type: text/plain; charset=UTF-8\\n\""), std::string::npos);
    EXPECT_NE(po.find("msgctxt \"0x80000000\"\nmsgid \"0x%08x Unavailable\"\n"), std::string::npos);
    // Stored escapes are the PO file's own line breaks, so translators' tools show lines.
    EXPECT_NE(po.find("msgid \"\"\n\"Line one\\n\"\n\"Line two\\n\"\n"), std::string::npos);

    // Exported alone, a dictionary is its own reference, and comes back the same too.
    Succeed({LUMORA_PO, "export", english, "-o", Work("en.po")});
    Succeed({"msgfmt", "-c", "--check-format", "-o", Work("en.mo"), Work("en.po")});
    Succeed({LUMORA_PO, "import", Work("en.po"), "-o", Work("en-back.dict")});
    ExpectSameTexts(ReadDictionary("en-back.dict"), Texts(kEnglishTexts));
}

// Follows a translation through gettext's usual steps: a template, a first PO file, translated
// texts, then a merge with a newer template. The import has to accept files whose header and
// layout come from those tools.
TEST_F(TranslationToolsTest, PoFromGettextsOwnToolsIsImported)
{
    std::string english = Write("en.dict", Dictionary("English", kEnglish, "Lumora",
                                                      {{1, "File"},
                                                       {2, "Open %s…"},
                                                       {3, "Two\\nlines"},
                                                       {4, "Quit"}}));
    Succeed({LUMORA_PO, "export", english, "--template", "-o", Work("sample.pot")});
    // --no-translator keeps msginit from asking for an address, which would block a test. It also
    // means the PO file names no person, so the author is expected to be empty after the import.
    Succeed({"msginit", "--no-translator", "--locale=de_DE.UTF-8", "-i", Work("sample.pot"),
             "-o", Work("de.po")});
    // msgen gives each message its msgid as translation, msgfilter then translates them.
    Succeed({"msgen", "-o", Work("de.po"), Work("de.po")});
    // msgfilter runs sed on each translation. No pattern matches "Quit", so entry 4 keeps the
    // English word msgen put there and still counts as translated.
    Succeed({"msgfilter", "-i", Work("de.po"), "-o", Work("de.po"), "sed", "-e",
             "s/File/Datei/; s/Open/Öffne/; s/Two/Zwei/"});

    // The program changes a text and gains one: msgmerge marks the first fuzzy.
    std::string newer = Write("en2.dict", Dictionary("English", kEnglish, "Lumora",
                                                     {{1, "File"},
                                                      {2, "Open %s…"},
                                                      {3, "Two\\nlines"},
                                                      {4, "Quit now"},
                                                      {5, "Help"}}));
    Succeed({LUMORA_PO, "export", newer, "--template", "-o", Work("sample.pot")});
    // --quiet is needed because msgmerge otherwise shows its progress on standard error, which
    // Succeed takes as a failure. Entry 4 gets its old translation with a fuzzy mark, while entry
    // 5 is new and stays empty.
    Succeed({"msgmerge", "--quiet", "-o", Work("merged.po"), Work("de.po"), Work("sample.pot")});

    // Not run through Succeed, since a warning is expected along with exit code 0.
    ProgramResult result = RunProgram(
        {LUMORA_PO, "import", Work("merged.po"), "-o", Work("de.dict"), "--name", "Deutsch"});
    ASSERT_EQ(result.exitCode, 0) << result.errors;
    std::string merged = ReadText("merged.po");
    size_t fuzzyLine = 1;
    for (size_t at = 0; at < merged.find("msgctxt \"4\""); at++)
        fuzzyLine += merged[at] == '\n';
    EXPECT_EQ(result.errors, "lumora-po: " + Work("merged.po") + ":" + std::to_string(fuzzyLine) +
                                 ": warning: entry 4 is fuzzy and was not imported\n");
    DictionaryTexts read = ReadDictionary("de.dict");
    // Entry 4 is left out as fuzzy and entry 5 as untranslated, the latter without a warning. The
    // line break in entry 3 is back to its stored form, a backslash and an n.
    EXPECT_EQ(read.entries, (DictionaryTexts::Entries{{1, "Datei"}, {2, "Öffne %s…"},
                                                      {3, "Zwei\\nlines"}}));
    EXPECT_EQ(read.code, kGerman);
    EXPECT_EQ(read.name, "Deutsch");
    EXPECT_EQ(read.author, "");

    // Without a name the dictionary being replaced keeps its own; its author stays too.
    Write("de.dict", Dictionary("Deutsch (Schweiz)", kGerman, "Urs", {{9, "alt"}}));
    // Imports de.po as it was before the merge. It has no fuzzy entry, so the run stays silent as
    // Succeed demands.
    Succeed({LUMORA_PO, "import", Work("de.po"), "-o", Work("de.dict")});
    read = ReadDictionary("de.dict");
    EXPECT_EQ(read.name, "Deutsch (Schweiz)");
    EXPECT_EQ(read.author, "Urs");
    // The four entries are those of de.po. The replaced dictionary's entry 9 is gone: an import
    // keeps the old name and author but doesn't mix old texts with new ones.
    EXPECT_EQ(read.entries.size(), 4u);
}

// Whatever stops lumora-po, a bad PO file, a wrong call or a missing input, the dictionary named
// with -o must keep its bytes.
TEST_F(TranslationToolsTest, MalformedPoIsRefusedAndTheDictionaryStaysAsItWas)
{
    std::string german = Write("de.dict", kGermanTexts);
    std::vector<unsigned char> before = fTree.ReadFile("work/de.dict");
    const std::pair<const char*, const char*> cases[] = {
        {"msgid \"\"\nmsgstr \"Language: de\\n\"\n\nmsgctxt \"1\"\nmsgid \"a\"\nmsgstr \"b\n",
         ":6: string not closed with '\"'\n"},
        {"msgid \"\"\nmsgstr \"Language: de\\n\"\n\nmsgctxt \"one\"\nmsgid \"a\"\nmsgstr \"b\"\n",
         ":4: msgctxt \"one\" is no entry ID\n"},
    };
    for (const auto& [text, message] : cases) {
        fTree.WriteFile("work/bad.po", std::string(text));
        ProgramResult result = RunProgram({LUMORA_PO, "import", Work("bad.po"), "-o", german});
        EXPECT_EQ(result.exitCode, 1);
        EXPECT_EQ(result.errors, "lumora-po: " + Work("bad.po") + message);
        EXPECT_EQ(fTree.ReadFile("work/de.dict"), before);
    }
    // Nothing else may be left beside the dictionary, such as a half-written output file. This has
    // to be looked at before the cases below add files to the folder.
    EXPECT_EQ(fTree.List("work"), (std::vector<std::string>{"bad.po", "de.dict"}));

    // lumora-po ends with 1 for these, where lumora-check uses 2. The case with --template still
    // imports the malformed bad.po, so its message also shows that the options are judged before
    // the file is parsed.
    const struct {
        std::vector<std::string> arguments;
        std::string message;
    } troubles[] = {
        {{LUMORA_PO}, "lumora-po: no command given (see --help)\n"},
        {{LUMORA_PO, "convert", german, "-o", Work("x")}, "lumora-po: unknown command convert (see --help)\n"},
        {{LUMORA_PO, "export", german}, "lumora-po: no output file given with -o (see --help)\n"},
        {{LUMORA_PO, "import", Work("bad.po"), "--template", "-o", german},
         "lumora-po: --reference, --template and --ids apply to export only\n"},
        {{LUMORA_PO, "import", Work("none.po"), "-o", german},
         "lumora-po: " + Work("none.po") + ": cannot open: no such file or folder\n"},
        {{LUMORA_PO, "export", Work("none.dict"), "-o", Work("x.po")},
         "lumora-po: " + Work("none.dict") + ": cannot open: no such file or folder\n"},
    };
    for (const auto& trouble : troubles) {
        ProgramResult result = RunProgram(trouble.arguments);
        EXPECT_EQ(result.exitCode, 1);
        EXPECT_EQ(result.errors, trouble.message);
    }
    EXPECT_EQ(fTree.ReadFile("work/de.dict"), before);

    // A text that a UTF-8 PO file cannot carry is refused, and no file is left.
    Write("latin1.dict", Dictionary("Deutsch", kGerman, "", {{1, "Gr\xFC\xDF"}}));
    // The text is in Latin-1, where 0xFC is one letter; in UTF-8 that byte can't begin a
    // character. The message has to name the entry, so a translator can find the text.
    ProgramResult result =
        RunProgram({LUMORA_PO, "export", Work("latin1.dict"), "-o", Work("latin1.po")});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.errors,
              "lumora-po: " + Work("latin1.dict") + ": entry 1 is not valid UTF-8\n");
    EXPECT_FALSE(fTree.Exists("work/latin1.po"));
}

} // namespace
