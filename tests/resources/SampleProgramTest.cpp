// The sample aware program, run as a process against an installed tree of its own: the
// library in a library folder, the common dictionaries, its German dictionary beside it.

#include "platform/kernel/Errors.h"
#include "platform/storage/Node.h"
#include "platform/storage/NodeInfo.h"
#include "tests/support/TempTree.h"
#include "tests/support/RunProgram.h"
#include "tests/support/TestDictionary.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {

// Runs the sample program as a separate process in a temporary tree and checks what it prints.
// SetUp lays out folders, dictionaries and the program but no library; each test then decides
// where the library goes, or leaves it out, before calling RunSample. Section cuts the part for
// one language out of the output, so a text can be looked for under the right heading.
class SampleProgramTest : public ::testing::Test
{
protected:
    // Folders come first because the copies need them. The three library folders start empty, so a
    // test that fills one knows where the library was found.
    void SetUp() override
    {
        fTree.PointEnvironmentHere();
        fTree.MakeFolder("sysroot/usr/lib");
        fTree.MakeFolder("sysroot/usr/local/lib");
        fTree.MakeFolder("home/.local/lib");
        fTree.MakeFolder("sysroot/etc/xdg/Lumora");
        fTree.MakeFolder("app/Lumora");
        InstallDictionary(LUMORA_COMMON_ENGLISH, "sysroot/etc/xdg/Lumora/00-English");
        InstallDictionary(LUMORA_COMMON_GERMAN, "sysroot/etc/xdg/Lumora/10-Deutsch");
        InstallDictionary(LUMORA_COMMON_FRENCH, "sysroot/etc/xdg/Lumora/10-Francais");
        InstallDictionary(LUMORA_SAMPLE_DICTIONARY, "app/Lumora/Deutsch");
        fs::copy_file(LUMORA_SAMPLE, fTree.Path("app/lumora-sample"));
        // Replaces the mode of the copy, leaving read, write and execute for the owner, so that it
        // can be run.
        fs::permissions(fTree.Path("app/lumora-sample"), fs::perms::owner_all);
    }

    // Copying drops extended attributes; the type is set again as an install does.
    void InstallDictionary(const char* from, const std::string& to)
    {
        fs::copy_file(from, fTree.Path(to));
        BNode node(fTree.Path(to).c_str());
        // A failure here leaves only this helper, and SetUp goes on with its other copies;
        // googletest then skips the test body because SetUp had a fatal failure.
        ASSERT_EQ(BNodeInfo(&node).SetType("application/x-vnd.Corvane-LumoraDict"), B_OK);
    }

    ProgramResult RunSample() const
    {
        return RunProgram({fTree.Path("app/lumora-sample")});
    }

    // The lines the program prints for one language, up to the next language.
    static std::string Section(const std::string& output, const std::string& header)
    {
        // The newline and the " (" tie the match to a heading, so the language's name inside a
        // sentence does not count. The result therefore begins with that newline.
        size_t start = output.find("\n" + header + " (");
        if (start == std::string::npos)
            return {};
        // A blank line ends the section, and the last one may run to the end of the output. From
        // "\nEnglish (x)\nCancel\n\nDeutsch (y)" the English section is "\nEnglish (x)\nCancel".
        size_t end = output.find("\n\n", start + 1);
        return output.substr(start, end == std::string::npos ? std::string::npos : end - start);
    }

    TempTree fTree;
};

// Only a German application dictionary is installed, so German shows its texts while English and
// French fall back to the built-in ones.
TEST_F(SampleProgramTest, PrintsItsTextsInEveryInstalledLanguage)
{
    fs::copy_file(LUMORA_LIBRARY, fTree.Path("sysroot/usr/lib/lumora.so"));
    ProgramResult result = RunSample();
    ASSERT_EQ(result.exitCode, 0) << result.output << result.errors;
    EXPECT_NE(result.output.find("Installed languages: 3"), std::string::npos) << result.output;

    std::string english = Section(result.output, "English");
    std::string german = Section(result.output, "Deutsch");
    std::string french = Section(result.output, "Fran\u00E7ais");
    // Stops with the whole output when a heading is missing, instead of failing each search below
    // on an empty text.
    ASSERT_FALSE(english.empty() || german.empty() || french.empty()) << result.output;

    // Built in, overridden by the German application dictionary, only in it.
    EXPECT_NE(english.find("Hello! This text is built into the program."), std::string::npos);
    EXPECT_NE(german.find("Hallo! Dieser Text kommt aus dem Anwendungsw\u00F6rterbuch."),
              std::string::npos);
    EXPECT_NE(german.find("Diesen Eintrag gibt es nur im deutschen"), std::string::npos);
    EXPECT_NE(german.find("with an application dictionary"), std::string::npos);
    EXPECT_NE(french.find("Hello! This text is built into the program."), std::string::npos);
    // Entry 3 exists only in the German dictionary. The others fill its ID into their common text:
    // "0x%08x Unavailable" with 3 gives "0x00000003 Unavailable".
    EXPECT_NE(french.find("0x00000003 indisponible"), std::string::npos) << french;
    EXPECT_NE(english.find("0x00000003 Unavailable"), std::string::npos) << english;
    // Built-in texts count in every language; common ones come from the common dictionaries.
    for (const std::string* section : {&english, &german, &french})
        EXPECT_NE(section->find("Lumora Sample"), std::string::npos) << *section;
    EXPECT_NE(german.find("Speichern"), std::string::npos);
    EXPECT_NE(french.find("Enregistrer"), std::string::npos);
    EXPECT_NE(english.find("Cancel"), std::string::npos);
}

TEST_F(SampleProgramTest, SaysThatTheEnglishCodeStandsForTheDefaultLanguage)
{
    fs::copy_file(LUMORA_LIBRARY, fTree.Path("sysroot/usr/lib/lumora.so"));
    fTree.MakeFolder("home/.config");
    TestDictionary settings;
    // The same code as the common Deutsch dictionary, so the section headed English is expected to
    // hold German texts such as Speichern.
    settings.code = 0x64657500;
    WriteDictionaryFile(fTree.Path("home/.config/lumora_settings"), settings,
                        DictionaryMark::Unmarked);
    ProgramResult result = RunSample();
    ASSERT_EQ(result.exitCode, 0) << result.output << result.errors;
    std::string token = Section(result.output, "English");
    // Position 0 and not just found: Section returns the text from the newline before the heading,
    // so the heading has to match from its start.
    EXPECT_EQ(token.find("\nEnglish ('eng', the default-language token: these texts come in the "
                         "default language, Deutsch, with an application dictionary)"),
              0u)
        << token;
    EXPECT_NE(token.find("Speichern"), std::string::npos) << token;
}

// The two sysroot folders stay empty, so a run that lists three languages must have loaded this
// copy.
TEST_F(SampleProgramTest, FindsTheLibraryInTheUsersLibraryFolder)
{
    fs::copy_file(LUMORA_LIBRARY, fTree.Path("home/.local/lib/lumora.so"));
    ProgramResult result = RunSample();
    ASSERT_EQ(result.exitCode, 0) << result.output << result.errors;
    EXPECT_NE(result.output.find("Installed languages: 3"), std::string::npos) << result.output;
}

// The other two folders hold nothing, so no candidate can be loaded. The program must exit with 1
// and name the full path of all three places.
TEST_F(SampleProgramTest, SaysSoWhenTheLibraryIsMissing)
{
    // Something by the name that is not a loadable library counts as missing too.
    fTree.WriteFile("sysroot/usr/local/lib/lumora.so", "not a shared object");
    ProgramResult result = RunSample();
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_NE(result.output.find("is not installed"), std::string::npos) << result.output;
    for (const char* folder : {"sysroot/usr/lib", "sysroot/usr/local/lib", "home/.local/lib"})
        EXPECT_NE(result.output.find(fTree.Path(folder) + "/lumora.so"), std::string::npos)
            << result.output;
}

} // namespace
