#include "editor/app/LuDictionary.h"
#include "platform/storage/Entry.h"
#include "tests/library/LookupFixture.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class EditorSaveLookupTest : public LookupFixture {};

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
