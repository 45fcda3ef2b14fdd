#include "editor/app/LuDictionary.h"
#include "platform/kernel/Errors.h"
#include "platform/storage/Entry.h"
#include "tests/library/LookupFixture.h"
#include "tests/support/ElfImage.h"
#include "tests/support/RunProgram.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <sys/xattr.h>

namespace {

class EditorSaveLookupTest : public LookupFixture {};

std::string AskFor(int32 id, int32 language)
{
    char command[64];
    std::snprintf(command, sizeof command, "entry %d 0x%08x 0 0", int(id), unsigned(language));
    return command;
}

} // namespace

// The end-to-end path: a dictionary in the program's folder is opened in the editor, one
// text is edited and the document saved; the running program's next call through
// lumora.so answers with the new text.
TEST_F(EditorSaveLookupTest, AProgramReadsTheSavedTextAtItsNextCall)
{
    TestDictionary stored;
    stored.name = "Deutsch";
    stored.code = kGerman;
    stored.Entry(1, "alt").Entry(2, "bleibt");
    WriteLocal("Deutsch", stored);
    char code[16];
    std::snprintf(code, sizeof code, "0x%08x", unsigned(kGerman));
    const std::string ask = std::string("entry 1 ") + code + " 0 0";
    EXPECT_EQ(Ask(ask), "new:alt");

    LuDictionary document(new BEntry(LocalPath("Deutsch").c_str()));
    ASSERT_EQ(document.GetEntryList()->size(), 2u);
    document.GetEntryList()->front()->SetText("neu");
    ASSERT_EQ(document.Save().outcome, SaveResult::kClean);

    EXPECT_EQ(Ask(ask), "new:neu");
    EXPECT_EQ(Ask(std::string("entry 2 ") + code + " 0 0"), "new:bleibt");
}

// A program's built-in dictionary opened in the editor: the save rewrites only the program's
// resource section, the program still runs, and started again it answers with the new text.
TEST_F(EditorSaveLookupTest, SavingIntoAProgramChangesItsBuiltInDictionaryOnly)
{
    EXPECT_EQ(Ask(AskFor(1, kEnglish)), "new:Built-in one");
    const std::string program = fTree.Path("app/probe");
    const ElfImage before = ElfImage::Parse(fTree.ReadFile("app/probe"));

    LuDictionary document(new BEntry(program.c_str()));
    ASSERT_EQ(document.InitCheck(), B_OK);
    ASSERT_EQ(document.GetEntryList()->size(), 3u);
    EXPECT_STREQ(document.GetName(), "English");
    document.GetEntryList()->back()->SetText("Built-in two, edited");
    ASSERT_EQ(document.Save().outcome, SaveResult::kClean);
    EXPECT_FALSE(document.IsDirty());

    ProbeProcess started(program, LUMORA_LIBRARY);
    EXPECT_EQ(started.Ask(AskFor(2, kEnglish)), "new:Built-in two, edited");
    EXPECT_EQ(started.Ask(AskFor(1, kEnglish)), "new:Built-in one");

    const ProgramResult dump = RunProgram({LUMORA_DUMP, program});
    ASSERT_EQ(dump.exitCode, 0) << dump.errors;
    EXPECT_NE(dump.output.find("'CSTR' 2 = \"Built-in two, edited\"\n"), std::string::npos)
        << dump.output;
    EXPECT_NE(dump.output.find("'CSTR' 0 = \"English\"\n"), std::string::npos) << dump.output;

    const ElfImage after = ElfImage::Parse(fTree.ReadFile("app/probe"));
    EXPECT_EQ(after.loaded, before.loaded);
    for (const auto& [name, contents] : before.sections) {
        if (name != ".rsrc") {
            EXPECT_EQ(after.sections.at(name), contents) << name;
        }
    }
    // A program is no dictionary file: it keeps its own type.
    EXPECT_LT(getxattr(program.c_str(), "user.BEOS:TYPE", nullptr, 0), 0);
}
