// The exported lookups, asked by a plain C program that loads lumora.so, over real
// dictionary files in a temporary tree.

#include "library/lumora.h"
#include "tests/library/LookupFixture.h"
#include "tests/support/RunProgram.h"
#include "tests/support/TempTree.h"

#include <cstdio>
#include <filesystem>
#include <functional>
#include <set>
#include <sstream>

namespace fs = std::filesystem;

namespace {

// Spells a language code as the probe prints it, with eight hexadecimal digits: kGerman gives
// 0x64657500. The same text serves in commands, where the probe needs the 0x prefix to read the
// number as hexadecimal.
std::string Code(int32 language)
{
    char text[16];
    std::snprintf(text, sizeof text, "0x%08x", unsigned(language));
    return text;
}

// One command line for the probe and the whole line it must print. The answer also tells which
// pointer came back: "new:" for a text of its own, "dst:" for the caller's buffer, "null" for
// none.
struct Question {
    std::string command;
    std::string answer;
};

// Makes a dictionary with a name and a code but no maximum and no texts, so a test adds just the
// parts it is about.
TestDictionary Dictionary(const char* name, int32 code)
{
    TestDictionary dictionary;
    dictionary.name = name;
    dictionary.code = code;
    return dictionary;
}

class LookupTest : public LookupFixture {
protected:
    void SetUp() override
    {
        // The base class points the environment at the tree and makes the common folder, so it has
        // to run before the files are written.
        LookupFixture::SetUp();
        TestDictionary english = Dictionary("English", kEnglish);
        // Below the built-in maximum of 100, while the German 213 is above it; the test of maxima
        // needs both cases.
        english.maxLength = 30;
        // The text with ID 0x80000000 is the placeholder a lookup falls back on when the asked ID
        // is found nowhere.
        english.Entry(int32(0x80000000), "0x%08x Unavailable").Entry(int32(0x80020003), "Save");
        WriteCommon("00-english", english);
        TestDictionary german = Dictionary("Deutsch", kGerman);
        german.maxLength = 213;
        german.Entry(int32(0x80000000), "0x%08x nicht verfügbar")
            .Entry(int32(0x80020003), "Speichern");
        WriteCommon("10-deutsch", german);
    }

    // Asks in the order given, all of the same process. A wrong answer does not stop the rest, and
    // the failure names its command.
    void ExpectAnswers(const std::vector<Question>& questions)
    {
        for (const Question& question : questions)
            EXPECT_EQ(Ask(question.command), question.answer) << question.command;
    }

    // A change to the tree made between two calls of the same running program.
    struct Change {
        const char* what;
        // Run between two questions, while the probe waits for its next line.
        std::function<void()> change;
        std::string question;
        std::string answer;
    };

    // The cases run in order on one tree and one process, so each starts from what the one before
    // it left behind. Moving or dropping a case can change the answers expected of later ones.
    void ExpectEveryChangeSeen(const std::vector<Change>& changes)
    {
        for (const Change& change : changes) {
            // Asked twice first, so the answer is the cached one.
            Ask(change.question);
            Ask(change.question);
            change.change();
            // A single question after the change: the very next call has to be right, not a later
            // one.
            EXPECT_EQ(Ask(change.question), change.answer) << change.what;
        }
    }
};

} // namespace

TEST_F(LookupTest, SearchesLocalThenCommonThenBuiltInDictionary)
{
    // The local file has only text 1, so the three German questions below end in three different
    // places: 1 in the local file, 0x80020003 in the common one and 2 in the built-in dictionary.
    // French has neither a local nor a common file and still gets the built-in text, though that
    // dictionary is English.
    WriteLocal("a-deutsch", Dictionary("Deutsch", kGerman).Entry(1, "Lokal eins"));
    const std::string german = Code(kGerman);
    ExpectAnswers({
        {"entry 1 " + german + " 0 0", "new:Lokal eins"},
        {"entry 0x80020003 " + german + " 0 0", "new:Speichern"},
        {"entry 2 " + german + " 0 0", "new:Built-in two"},
        {"entry 1 " + Code(kFrench) + " 0 0", "new:Built-in one"},
        // Missing everywhere: the placeholder of the language's common dictionary.
        {"entry 42 " + german + " 0 0", "new:0x0000002a nicht verf\\xc3\\xbcgbar"},
        {"entry 42 " + Code(kEnglish) + " 0 0", "new:0x0000002a Unavailable"},
        // No common dictionary of the language: the bare hexadecimal ID.
        {"entry 42 " + Code(kFrench) + " 0 0", "new:2a"},
        {"entry 0x80040001 " + Code(kFrench) + " 0 0", "new:80040001"},
        {"entry -1 " + Code(kFrench) + " 0 0", "new:ffffffff"},
    });
}

TEST_F(LookupTest, WalksTheApplicationFolderInNameOrder)
{
    const std::string german = Code(kGerman);
    // Sorts before g-second, which also has a text 1, so "first" must win.
    WriteLocal("a-first", Dictionary("Deutsch", kGerman).Entry(1, "first"));
    WriteLocal("b-french", Dictionary("Français", kFrench).Entry(2, "deuxième"));
    // Would answer text 2 ahead of g-second if files without the dictionary type counted.
    WriteLocal("c-unmarked", Dictionary("Deutsch", kGerman).Entry(2, "unmarked"),
               DictionaryMark::Unmarked);
    fTree.MakeFolder("app/Lumora/d-folder");
    TestDictionary withoutCode;
    withoutCode.name = "Deutsch";
    // Text 3 is in this file alone, so a placeholder as its answer shows that a file without a
    // language code is passed over.
    withoutCode.Entry(3, "without code");
    WriteLocal("e-no-code", withoutCode);
    // Has the right type but no readable contents; the walk must go on to the files after it.
    fTree.WriteFile("app/Lumora/f-corrupt", std::string(64, 'x'));
    MarkAsDictionary(LocalPath("f-corrupt"));
    WriteLocal("g-second", Dictionary("Deutsch", kGerman).Entry(1, "second").Entry(2, "only second"));
    WriteLocal("h-suffixed", Dictionary("Deutsch", kGerman).Entry(4, "suffixed type"));
    // A type with something after the dictionary type's name still marks a dictionary.
    MarkAsDictionary(LocalPath("h-suffixed"), "application/x-vnd.Corvane-LumoraDict.v2");
    fs::create_symlink(LocalPath("g-second"), LocalPath("i-link-to-second"));
    // Sorts after the link, so text 5 is found only if the link does not end the walk.
    WriteLocal("j-third", Dictionary("Deutsch", kGerman).Entry(5, "behind a link"));

    // The two English dictionaries, common and built in, do not make "hasapp" true; only files in
    // the program's own folder do.
    ExpectAnswers({
        {"entry 1 " + german + " 0 0", "new:first"},
        {"entry 2 " + german + " 0 0", "new:only second"},
        {"entry 3 " + german + " 0 0", "new:0x00000003 nicht verf\\xc3\\xbcgbar"},
        {"entry 4 " + german + " 0 0", "new:suffixed type"},
        {"entry 5 " + german + " 0 0", "new:behind a link"},
        {"entry 2 " + Code(kFrench) + " 0 0", "new:deuxi\\xc3\\xa8me"},
        {"hasapp " + german, "1"},
        {"hasapp " + Code(kFrench), "1"},
        {"hasapp " + Code(kEnglish), "0"},
        {"name " + german + " 0 0", "new:Deutsch"},
    });
}

// The length passed counts the terminator: 6 leaves room for the five bytes of "Lokal", and 1 for
// an empty text. The probe fills its buffer with Z beforehand, so the Zs left over show which
// bytes the library did not write.
TEST_F(LookupTest, CutsResultsToTheCallersBuffer)
{
    const std::string german = Code(kGerman);
    WriteLocal("a", Dictionary("Deutsch", kGerman).Entry(1, "Lokal eins").Entry(5, "Größe"));
    ExpectAnswers({
        {"entry 1 " + german + " 1 1", "dst: buf:\\x00"},
        {"entry 1 " + german + " 6 6", "dst:Lokal buf:Lokal\\x00"},
        {"entry 1 " + german + " 16 16", "dst:Lokal eins buf:Lokal eins\\x00ZZZZZ"},
        // Cutting counts bytes: the second character of "ö" is cut away.
        {"entry 5 " + german + " 4 4", "dst:Gr\\xc3 buf:Gr\\xc3\\x00"},
        {"entry 42 " + german + " 11 11", "dst:0x0000002a buf:0x0000002a\\x00"},
        // The bare hexadecimal ID always comes back as a text of its own.
        {"entry 42 " + Code(kFrench) + " 4 4", "new:2a buf:ZZZZ"},
        // A length of zero or less asks for a text of its own, as a null buffer does.
        {"entry 1 " + german + " 4 0", "new:Lokal eins buf:ZZZZ"},
        {"entry 1 " + german + " 4 -5", "new:Lokal eins buf:ZZZZ"},
        {"entry 1 " + german + " 0 10", "new:Lokal eins"},
        {"name " + german + " 4 4", "dst:Deu buf:Deu\\x00"},
        {"name " + german + " 4 -1", "new:Deutsch buf:ZZZZ"},
    });
}

TEST_F(LookupTest, ConvertsEscapesOfStoredTexts)
{
    const std::string german = Code(kGerman);
    // The doubled backslashes are C++ spelling: text 10 is stored with a backslash and an n, not a
    // line feed. The lookup converts such pairs. An escaped backslash is used up first, so text 11
    // keeps its n; a lone backslash at the end stays; and \0 ends the text early.
    WriteLocal("a", Dictionary("Deutsch", kGerman)
                        .Entry(10, "eins\\nzwei")
                        .Entry(11, "a\\\\nb")
                        .Entry(12, "ends with\\")
                        .Entry(13, "cut\\0here")
                        .Entry(14, "\\q\\t\\\"\\'")
                        .Entry(15, "\\b\\f\\r"));
    // The probe prints a backslash and unprintable bytes as \xHH, so \x0a here is one real line
    // feed. Length 12 is the stored text: ten bytes, the terminator and one more. The unknown
    // escape \q comes out as a backslash alone.
    ExpectAnswers({
        {"entry 10 " + german + " 0 0", "new:eins\\x0azwei"},
        {"entry 11 " + german + " 0 0", "new:a\\x5cnb"},
        {"entry 12 " + german + " 0 0", "new:ends with\\x5c"},
        {"entry 13 " + german + " 0 0", "new:cut"},
        {"entry 14 " + german + " 0 0", "new:\\x5c\\x09\"'"},
        {"entry 15 " + german + " 0 0", "new:\\x08\\x0c\\x0d"},
        // Lengths are of the stored text: no conversion, no placeholder.
        {"length 10 " + german, "12"},
        {"length 42 " + german, "0"},
    });
}

// Only %08x is replaced by the ID and %% by one percent sign; whatever else looks like a
// conversion is copied as text. Handing the placeholder to a printf function would make %s and %n
// use arguments that do not exist.
TEST_F(LookupTest, NeverUsesAPlaceholderAsAFormat)
{
    const std::string french = Code(kFrench);
    struct Case {
        const char* placeholder;
        const char* answer;
    };
    // In "%%08x" the pair is taken first, which leaves a plain "08x" after the percent sign. The
    // last case shows that escapes are converted in placeholders too.
    const Case cases[] = {
        {"%s%n%d %08x %%", "new:%s%n%d 0000002a %"},
        {"%%08x", "new:%08x"},
        {"%08x/%08x", "new:0000002a/0000002a"},
        {"Missing", "new:Missing"},
        {"%08", "new:%08"},
        {"trailing %", "new:trailing %"},
        {"%08x\\n%x", "new:0000002a\\x0a%x"},
    };
    for (const Case& placeholderCase : cases) {
        // Each round rewrites the same file, so the running probe also has to drop the previous
        // round's placeholder.
        WriteCommon("20-french", Dictionary("Français", kFrench)
                                     .Entry(int32(0x80000000), placeholderCase.placeholder));
        EXPECT_EQ(Ask("entry 42 " + french + " 0 0"), placeholderCase.answer)
            << placeholderCase.placeholder;
    }
}

// A length is the stored size with its terminator, plus one: "Save" gives 4 + 1 + 1 = 6 and
// "Speichern" 9 + 1 + 1 = 11. The maximum is the largest of one local, one common and the built-in
// value.
TEST_F(LookupTest, ReportsLengthsAndTheLargestMaximum)
{
    const std::string german = Code(kGerman);
    // Sorts first but has no maximum, so the search for a local one goes on to b-forty.
    WriteLocal("a-no-maximum", Dictionary("Deutsch", kGerman));
    TestDictionary local = Dictionary("Deutsch", kGerman);
    local.maxLength = 40;
    WriteLocal("b-forty", local);
    local.maxLength = 500;
    // Its 500 would beat every other value; the answer 213 proves that local files after the first
    // with a maximum are not looked at.
    WriteLocal("c-ignored", local);
    TestDictionary french = Dictionary("Français", kFrench);
    french.maxLength = -7;
    // A negative maximum loses to the built-in 100.
    WriteCommon("20-french", french);
    ExpectAnswers({
        {"length 0x80020003 " + Code(kEnglish), "6"},
        {"length 0x80020003 " + german, "11"},
        {"length 77 " + german, "0"},
        // 40 from the first local dictionary that has one, 213 common, 100 built in.
        {"max " + german, "213"},
        {"max " + Code(kEnglish), "100"},
        {"max " + Code(kFrench), "100"},
    });
}

// The built-in dictionary has the only maximum French can reach, so nothing larger hides the -3
// and the answer has to be raised to 0.
TEST_F(LookupTest, MaximumIsNeverNegative)
{
    TestDictionary builtIn;
    builtIn.maxLength = -3;
    SetBuiltIn(builtIn);
    EXPECT_EQ(Ask("max " + Code(kFrench)), "0");
}

TEST_F(LookupTest, ListsAndNamesInstalledLanguages)
{
    // Files of the common folder count for the list whatever their type.
    WriteCommon("20-francais", Dictionary("Français", kFrench), DictionaryMark::Unmarked);
    // Neither this file nor the nameless dictionary below may appear in the list or be counted in
    // it.
    fTree.WriteFile("sysroot/etc/xdg/Lumora/30-readme", std::string("not a dictionary"));
    TestDictionary nameless;
    nameless.code = 0x6e6f6e00;
    WriteCommon("40-nameless", nameless);
    TestDictionary codeless;
    codeless.name = "Codeless";
    // Listed because it has a name, yet "id Codeless" answers 0 because it has no code to give.
    WriteCommon("50-codeless", codeless);
    // The number before the colon is the count of names, each followed by a comma. Names match
    // byte for byte: a small first letter or a trailing blank is enough to miss.
    ExpectAnswers({
        {"list", "4:English,Deutsch,Fran\\xc3\\xa7ais,Codeless,"},
        {"id Deutsch", Code(kGerman)},
        {"id Français", Code(kFrench)},
        {"id deutsch", "0x00000000"},
        {"id Deutsch ", "0x00000000"},
        {"id Codeless", "0x00000000"},
        {"id Klingon", "0x00000000"},
        {"id -", "0x00000000"},
        {"name " + Code(kGerman) + " 0 0", "new:Deutsch"},
        {"name " + Code(kFrench) + " 0 0", "new:English"},
    });
}

TEST_F(LookupTest, LanguageNamePrefersTheFirstLocalDictionary)
{
    WriteLocal("a", Dictionary("Deutsch (eigene)", kGerman));
    // A built-in dictionary without a name removes the last fallback, so the French questions
    // below reach the case where no name is found.
    TestDictionary builtIn;
    builtIn.code = kEnglish;
    SetBuiltIn(builtIn);
    ExpectAnswers({
        {"name " + Code(kGerman) + " 0 0", "new:Deutsch (eigene)"},
        // No dictionary has a name: the caller's buffer comes back as it was.
        {"name " + Code(kFrench) + " 0 0", "null"},
        {"name " + Code(kFrench) + " 3 3", "dst:ZZZ buf:ZZZ"},
    });
}

TEST_F(LookupTest, EmptyOrMissingCommonFolder)
{
    fs::remove(CommonPath("00-english"));
    fs::remove(CommonPath("10-deutsch"));
    // The folder exists but is empty: the list comes back as an empty text, the default is
    // English, and an unknown ID has no placeholder left and shows as bare digits.
    ExpectAnswers({
        {"list", "0:"},
        {"default", Code(kEnglish)},
        {"entry 42 " + Code(kGerman) + " 0 0", "new:2a"},
    });
    // Now the folder itself is gone, which is a different case: the caller's list pointer is not
    // written at all, and the default language is 0 instead of English. Built-in texts still
    // answer.
    fs::remove_all(fTree.Path("sysroot/etc"));
    ExpectAnswers({
        {"list", "0:untouched"},
        {"id Deutsch", "0x00000000"},
        {"default", "0x00000000"},
        {"entry 1 " + Code(kGerman) + " 0 0", "new:Built-in one"},
    });
}

TEST_F(LookupTest, DefaultLanguageComesFromTheSettingsFile)
{
    // Sorts between the English and the German file, so English stays first and remains the
    // default until the settings say otherwise.
    WriteCommon("05-french", Dictionary("Français", kFrench).Entry(int32(0x80020003), "Enregistrer"));
    ExpectAnswers({
        {"default", Code(kEnglish)},
        {"entry 0x80020003 " + Code(kEnglish) + " 0 0", "new:Save"},
    });
    // From here a question with the English code gets the German text, although the English
    // dictionary has that ID too.
    WriteSettings(kGerman);
    ExpectAnswers({
        {"default", Code(kGerman)},
        // The English code stands for the user's default language.
        {"entry 0x80020003 " + Code(kEnglish) + " 0 0", "new:Speichern"},
        {"entry 42 " + Code(kEnglish) + " 0 0", "new:0x0000002a nicht verf\\xc3\\xbcgbar"},
    });
    // A settings file without a language, and then one that is not readable as resources, both
    // count as no setting.
    WriteSettings(std::nullopt);
    EXPECT_EQ(Ask("default"), Code(kEnglish));
    fTree.WriteFile("home/.config/lumora_settings", std::string("garbage"));
    EXPECT_EQ(Ask("default"), Code(kEnglish));
    // Without a settings file the first dictionary in name order decides.
    fs::rename(CommonPath("05-french"), CommonPath("00-a-french"));
    fs::remove(SettingsPath());
    // The renamed file sorts before 00-english, since "a" comes before "e".
    EXPECT_EQ(Ask("default"), Code(kFrench));
}

TEST_F(LookupTest, SettingsFolderFollowsXdgConfigHome)
{
    std::string config = fTree.MakeFolder("elsewhere");
    // Set before the first Ask, because the probe is started there and takes its environment from
    // this process.
    setenv("XDG_CONFIG_HOME", config.c_str(), 1);
    TestDictionary settings;
    settings.code = kGerman;
    WriteDictionaryFile(config + "/lumora_settings", settings, DictionaryMark::Unmarked);
    EXPECT_EQ(Ask("default"), Code(kGerman));
}

// The first Ask starts the probe and the same process answers to the end, so each new answer means
// that it noticed the file added, rewritten or removed in between.
TEST_F(LookupTest, FollowsDictionariesChangedBetweenTwoCalls)
{
    const std::string ask = "entry 1 " + Code(kGerman) + " 0 0";
    EXPECT_EQ(Ask(ask), "new:Built-in one");
    EXPECT_EQ(Ask("hasapp " + Code(kGerman)), "0");
    WriteLocal("a", Dictionary("Deutsch", kGerman).Entry(1, "neu"));
    EXPECT_EQ(Ask(ask), "new:neu");
    EXPECT_EQ(Ask("hasapp " + Code(kGerman)), "1");
    WriteLocal("a", Dictionary("Deutsch", kGerman).Entry(1, "geändert"));
    EXPECT_EQ(Ask(ask), "new:ge\\xc3\\xa4ndert");
    fs::remove(LocalPath("a"));
    // With the file gone the search falls through to the built-in dictionary again, instead of
    // keeping the last text it had.
    EXPECT_EQ(Ask(ask), "new:Built-in one");
    EXPECT_EQ(Ask("list"), "2:English,Deutsch,");
    WriteCommon("20-french", Dictionary("Français", kFrench));
    EXPECT_EQ(Ask("list"), "3:English,Deutsch,Fran\\xc3\\xa7ais,");
}

TEST_F(LookupTest, PassesOverFilesLargerThanTheCap)
{
    // Valid dictionaries grown (sparsely) past the cap: a hostile file of gigabytes would
    // otherwise be read whole by every lookup.
    const std::string german = Code(kGerman);
    WriteLocal("a-huge", Dictionary("Deutsch", kGerman).Entry(1, "huge"));
    // One byte over the cap. The file sorts first, so "huge" would be the answer if it were read.
    fs::resize_file(LocalPath("a-huge"), uint64(LUMORA_MAX_FILE_SIZE) + 1);
    WriteLocal("b-at-the-cap", Dictionary("Deutsch", kGerman).Entry(1, "at the cap"));
    // Exactly the cap is still accepted, which fixes the limit as inclusive.
    fs::resize_file(LocalPath("b-at-the-cap"), uint64(LUMORA_MAX_FILE_SIZE));
    WriteCommon("00-a-huge", Dictionary("Français", kFrench).Entry(int32(0x80020003), "x"));
    // The cast matters: 4 << 30 does not fit an int. The size is 2 to the power of 32, so a length
    // kept in 32 bits would come out as 0 and seem to be under the cap.
    fs::resize_file(CommonPath("00-a-huge"), uint64(4) << 30);
    WriteSettings(kFrench);
    // The oversized settings name French, but are passed over; the default falls back to English,
    // the first common dictionary that is small enough.
    fs::resize_file(SettingsPath(), uint64(4) << 30);
    ExpectAnswers({
        {"entry 1 " + german + " 0 0", "new:at the cap"},
        {"entry 0x80020003 " + Code(kFrench) + " 0 0", "new:Built-in Save"},
        {"list", "2:English,Deutsch,"},
        {"id Français", "0x00000000"},
        {"default", Code(kEnglish)},
    });
}

TEST_F(LookupTest, EveryChangeBeforeACallIsSeenByIt)
{
    // Each case changes the tree between two calls of the same running program, whose
    // answers are cached in between.
    const std::string ask = "entry 1 " + Code(kGerman) + " 0 0";
    const std::string german = Code(kGerman);
    // The cases form a chain: file b is added, rewritten, replaced, unmarked, marked again and
    // removed before the links come in. "ersetzt" after "marked" is the text the rename brought,
    // so the contents have to be intact.
    const std::vector<Change> cases = {
        {"added", [&] { WriteLocal("b", Dictionary("Deutsch", kGerman).Entry(1, "neu")); }, ask,
         "new:neu"},
        {"changed in place",
         [&] { WriteLocal("b", Dictionary("Deutsch", kGerman).Entry(1, "anders")); }, ask,
         "new:anders"},
        {"renamed over",
         [&] {
             // Written outside the dictionary folder, so that the rename is the only thing that
             // happens inside it.
             WriteDictionaryFile(fTree.Path("app/new"), Dictionary("Deutsch", kGerman).Entry(1, "ersetzt"));
             fs::rename(fTree.Path("app/new"), LocalPath("b"));
         },
         ask, "new:ersetzt"},
        {"unmarked", [&] { MarkAsDictionary(LocalPath("b"), "text/plain"); }, ask,
         "new:Built-in one"},
        {"marked", [&] { MarkAsDictionary(LocalPath("b")); }, ask, "new:ersetzt"},
        {"removed", [&] { fs::remove(LocalPath("b")); }, ask, "new:Built-in one"},
        {"linked", [&] {
             // The target lies outside the program's dictionary folder; only the link is inside.
             WriteDictionaryFile(fTree.Path("elsewhere-a"), Dictionary("Deutsch", kGerman).Entry(1, "Ziel A"));
             fs::create_symlink(fTree.Path("elsewhere-a"), LocalPath("c-link"));
         },
         ask, "new:Ziel A"},
        {"link target changed",
         [&] {
             // Nothing in the dictionary folder changes here, neither the link nor its name.
             // Watching that folder alone would miss it.
             WriteDictionaryFile(fTree.Path("elsewhere-a"), Dictionary("Deutsch", kGerman).Entry(1, "Ziel B"));
         },
         ask, "new:Ziel B"},
        {"new settings file", [&] { WriteSettings(kGerman); }, "default", german},
        {"settings removed", [&] { fs::remove(SettingsPath()); }, "default", Code(kEnglish)},
        {"settings folder removed", [&] { fs::remove_all(fTree.Path("home/.config")); },
         "default", Code(kEnglish)},
        {"settings folder created", [&] {
             // The settings folder was removed by the case before, so its reappearance has to be
             // noticed as well as the new file.
             fTree.MakeFolder("home/.config");
             WriteSettings(kGerman);
         },
         "default", german},
        {"dictionary folder removed", [&] { fs::remove_all(fTree.Path("app/Lumora")); }, ask,
         "new:Built-in one"},
        {"dictionary folder created", [&] {
             // A new folder under the old name; a watch tied to the removed one would never report
             // this file.
             fTree.MakeFolder("app/Lumora");
             WriteLocal("d", Dictionary("Deutsch", kGerman).Entry(1, "wieder da"));
         },
         ask, "new:wieder da"},
        {"common dictionary added",
         [&] { WriteCommon("20-french", Dictionary("Français", kFrench)); }, "list",
         "3:English,Deutsch,Fran\\xc3\\xa7ais,"},
        {"library installed", [&] { InstallLibraryCopy("sysroot/usr/lib", 'n'); }, "bits",
         "4096:nnnn"},
    };
    ExpectEveryChangeSeen(cases);
}

TEST_F(LookupTest, FoldersReachedThroughLinksAreSeenRetargeted)
{
    // The dictionary folders are links, one of them through a second link; each case
    // retargets or changes something on the way between two calls.
    const std::string ask = "entry 1 " + Code(kGerman) + " 0 0";
    // Puts a German text 1 in file x of the folder, so the answer tells which folder was reached.
    // Calling it again for the same folder changes the text in place.
    auto writeInto = [&](const std::string& folder, const char* text) {
        fTree.MakeFolder(folder);
        WriteDictionaryFile(fTree.Path(folder + "/x"), Dictionary("Deutsch", kGerman).Entry(1, text));
    };
    // Replaces the link at `link` by one to `target`, as a rename over it.
    auto relink = [&](const std::string& link, const std::string& target) {
        // The new link is made under another name and then renamed over the old one, so the path
        // is never missing in between. The case that removes the link and makes it again covers
        // the other way.
        fs::create_symlink(fTree.Path(target), fTree.Path(link + ".next"));
        fs::rename(fTree.Path(link + ".next"), fTree.Path(link));
    };
    writeInto("folders/a", "aus A");
    writeInto("folders/b", "aus B");
    writeInto("folders/c", "aus C");
    // A link cannot be created where a folder stands, so the real one has to go first.
    fs::remove_all(fTree.Path("app/Lumora"));
    fs::create_symlink(fTree.Path("folders/a"), fTree.Path("app/Lumora"));
    fTree.MakeFolder("common");
    fTree.MakeFolder("common-only-french");
    for (const char* folder : {"common", "common-only-french"})
        fs::copy(CommonPath("00-english"), fTree.Path(std::string(folder) + "/00-english"));
    // The two common folders differ in this file alone, so Français in the list shows that the
    // link now leads to the second.
    WriteDictionaryFile(fTree.Path("common-only-french/20-french"), Dictionary("Français", kFrench));
    fs::remove_all(fTree.Path("sysroot/etc/xdg/Lumora"));
    fs::create_symlink(fTree.Path("common"), fTree.Path("sysroot/etc/xdg/Lumora"));

    const std::vector<Change> cases = {
        {"application folder link renamed over", [&] { relink("app/Lumora", "folders/b"); },
         ask, "new:aus B"},
        {"application folder link removed and made again",
         [&] {
             fs::remove(fTree.Path("app/Lumora"));
             fs::create_symlink(fTree.Path("folders/a"), fTree.Path("app/Lumora"));
         },
         ask, "new:aus A"},
        {"dictionary changed in the new target", [&] { writeInto("folders/a", "A anders"); },
         ask, "new:A anders"},
        {"application folder linked through a second link",
         [&] {
             // The program's folder now leads through "middle" to folders/b.
             fs::create_symlink(fTree.Path("folders/b"), fTree.Path("middle"));
             relink("app/Lumora", "middle");
         },
         ask, "new:aus B"},
        {"second link retargeted", [&] { relink("middle", "folders/c"); }, ask, "new:aus C"},
        {"common folder link retargeted",
         [&] { relink("sysroot/etc/xdg/Lumora", "common-only-french"); }, "list",
         "2:English,Fran\\xc3\\xa7ais,"},
    };
    ExpectEveryChangeSeen(cases);
}

TEST_F(LookupTest, AnOverflowingQueueStillLetsEveryChangeBeSeen)
{
    const std::string ask = "entry 1 " + Code(kGerman) + " 0 0";
    // Starts the probe and fills its cache before the flood; it asks for nothing while the files
    // are written, so the events pile up.
    EXPECT_EQ(Ask(ask), "new:Built-in one");
    // More events than the queue holds (16,384 by default), the change among them.
    for (int i = 0; i < 20000; i++)
        fTree.WriteFile("app/Lumora/flood-" + std::to_string(i), std::string());
    // Written last, when the queue may already be full and drop the event. The answer must then
    // come from looking at the folder again, not from the news. The empty flood files carry no
    // dictionary type and play no part.
    WriteLocal("a", Dictionary("Deutsch", kGerman).Entry(1, "nach der Flut"));
    EXPECT_EQ(Ask(ask), "new:nach der Flut");
    // A second change after the overflow shows that changes are still noticed once the queue has
    // been emptied.
    WriteLocal("a", Dictionary("Deutsch", kGerman).Entry(1, "und danach"));
    EXPECT_EQ(Ask(ask), "new:und danach");
}

TEST_F(LookupTest, AForkedChildWatchesOnItsOwn)
{
    const std::string ask = "entry 1 " + Code(kGerman) + " 0 0";
    EXPECT_EQ(Ask(ask), "new:Built-in one");
    // The parent has not looked since this change, so its news is still waiting when the child is
    // forked.
    WriteLocal("a", Dictionary("Deutsch", kGerman).Entry(1, "vor dem Fork"));
    // The child watches on its own: had it read the queue it shares with its parent, it
    // would have taken the parent's news of the change.
    EXPECT_EQ(Ask("fork " + ask), "new:vor dem Fork");
    // The parent must see the change by itself, after the child has already answered and gone.
    EXPECT_EQ(Ask(ask), "new:vor dem Fork");
    EXPECT_EQ(Ask("fork " + ask), "new:vor dem Fork");
    // The same order again, now with a parent that has cached the text: neither child nor parent
    // may answer with the old one.
    WriteLocal("a", Dictionary("Deutsch", kGerman).Entry(1, "danach"));
    EXPECT_EQ(Ask("fork " + ask), "new:danach");
    EXPECT_EQ(Ask(ask), "new:danach");
}

// A blob is copied raw: the seven bytes of "abcdef" include the terminator, and a cut copy gets
// none, unlike a text. The size reported is the full one even when only three bytes fit, so a
// caller can tell that it was cut.
TEST_F(LookupTest, BlobsAreCopiedAsFarAsTheyFit)
{
    const std::string german = Code(kGerman);
    WriteLocal("a", Dictionary("Deutsch", kGerman).Entry(7, "abcdef"));
    // The four-byte blob is the language code with its low byte first: 0x64657500 prints as \x00,
    // u, e, d.
    ExpectAnswers({
        {"blob 0x43535452 7 " + german + " 0 0", "new7:abcdef\\x00"},
        {"blob 0x43535452 7 " + german + " 3 3", "dst7:abc buf:abc"},
        {"blob 0x43535452 7 " + german + " 10 10", "dst7:abcdef\\x00 buf:abcdef\\x00ZZZ"},
        {"blob 0x4c4f4e47 1 " + german + " 0 0", "new4:\\x00ued"},
        // Nothing found: the buffer comes back as passed, null without one.
        {"blob 0x43535452 99 " + german + " 0 0", "null"},
        {"blob 0x43535452 99 " + german + " 2 2", "dst0: buf:ZZ"},
    });
}

TEST_F(LookupTest, PictureComesFromTheFirstLibraryFolderThatHasTheLibrary)
{
    // The probe has loaded the library from outside the tree, but pictures are looked for in the
    // tree's library folders, which have no copy yet.
    EXPECT_EQ(Ask("bits"), "0:null");
    // Copies are installed from the last folder searched to the first, so each new one has to take
    // over from the one before: home/.local/lib, then usr/local/lib, then usr/lib. The probe
    // prints the size and the first four bytes.
    InstallLibraryCopy("home/.local/lib", 'u');
    EXPECT_EQ(Ask("bits"), "4096:uuuu");
    InstallLibraryCopy("sysroot/usr/local/lib", 'c');
    EXPECT_EQ(Ask("bits"), "4096:cccc");
    InstallLibraryCopy("sysroot/usr/lib", 's');
    EXPECT_EQ(Ask("bits"), "4096:ssss");
    // An empty picture is no picture.
    InstallLibraryCopy("sysroot/usr/lib", 's', 0);
    // The empty picture ends the search: the copies in the other two folders still have theirs,
    // yet are not used.
    EXPECT_EQ(Ask("bits"), "0:null");
    EXPECT_EQ(Ask("init"), "0");
}

// Compares the library's dynamic symbols with the full interface. As the sets must be equal, an
// internal function that becomes visible fails the test just as a lost export does. A new exported
// function has to be added here.
TEST(LibraryExports, OnlyTheLookupInterface)
{
    ProgramResult symbols =
        RunProgram({"nm", "-D", "--defined-only", "--format=posix", LUMORA_LIBRARY});
    ASSERT_EQ(symbols.exitCode, 0) << symbols.errors;
    std::set<std::string> exported;
    std::istringstream lines(symbols.output);
    // In this format a line begins with the symbol's name, which ends at the first blank.
    for (std::string line; std::getline(lines, line);)
        exported.insert(line.substr(0, line.find(' ')));
    const std::set<std::string> expected = {
        "get_default_language", "get_entry",      "get_blob",
        "get_entry_length",     "get_max_length", "get_language_list",
        "language_name",        "language_id",    "get_raw_bits",
        "has_application_dictionary", "lumora_init"};
    EXPECT_EQ(exported, expected);
}

TEST(LibraryDependencies, OnlyWhatLookupsNeed)
{
    // A program that loads lumora.so for its texts must not map the display's libraries.
    ProgramResult dynamic = RunProgram({"readelf", "--dynamic", "--wide", LUMORA_LIBRARY});
    ASSERT_EQ(dynamic.exitCode, 0) << dynamic.errors;
    // The library may need fewer of these, but none besides them, apart from a sanitizer's
    // runtime.
    const std::set<std::string> allowed = {"libc.so.6",     "libm.so.6", "libstdc++.so.6",
                                           "libgcc_s.so.1", "libz.so.1",
                                           "ld-linux-x86-64.so.2"};
    std::istringstream lines(dynamic.output);
    int needed = 0;
    for (std::string line; std::getline(lines, line);) {
        if (line.find("(NEEDED)") == std::string::npos)
            continue;
        // readelf puts the library's name in square brackets, so the name is what lies between
        // them.
        size_t open = line.find('[');
        std::string name = line.substr(open + 1, line.find(']') - open - 1);
        needed++;
        // A sanitizer build carries its runtime in every object.
        bool sanitizer = name.starts_with("libasan") || name.starts_with("libubsan") ||
                         name.starts_with("libtsan");
        EXPECT_TRUE(allowed.contains(name) || sanitizer) << name;
    }
    // Without this, output in which no dependency was recognized would pass with nothing checked.
    EXPECT_GT(needed, 0) << dynamic.output;
}

// Runs the library itself as a program. The copy stands alone in the tree, so the settings module
// it looks for beside itself, in the folder lumora, is absent. It must end with exit code 1 and
// name the full path it tried.
TEST(LibraryDependencies, RunWithoutItsSettingsModuleSaysWhy)
{
    TempTree tree;
    std::string copy = tree.Path("lumora.so");
    fs::copy_file(LUMORA_LIBRARY, copy);
    ProgramResult run = RunProgram({copy});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.errors.find("cannot load the settings program from " +
                              tree.Path("lumora/lumora-settings.so")),
              std::string::npos)
        << run.errors;
}
