// The translators' marks in the editor's grid and the walks to the next problem: the editor
// program in this process on the headless screen, over real dictionary files.

#include "editor/app/EditorCommands.h"
#include "editor/app/LumoraEntry.h"
#include "tests/support/RunProgram.h"
#include "editor/window/StatisticsWindow.h"
#include "platform/display/InputDefs.h"
#include "platform/interface/StringView.h"
#include "platform/interface/Alert.h"
#include "tests/editor/app/EditorAppFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr rgb_color kErrorMark = {210, 30, 30, 255};
constexpr rgb_color kWarningMark = {235, 160, 0, 255};

class TranslationMarksTest : public EditorAppFixture {
protected:
    void WriteTexts(const std::string& name, int32 code,
                    std::vector<std::pair<int32, std::string>> entries)
    {
        TestDictionary dictionary;
        dictionary.name = name;
        dictionary.code = code;
        dictionary.entries = std::move(entries);
        WriteDictionaryFile(fTree.Path(name), dictionary);
    }

    // The German column against the English one: an error, an untranslated entry, and two
    // clean ones.
    void StartWithTranslation()
    {
        WriteTexts("German", 0x64657500, {{1, "%d öffnen"}, {3, "Schließen"}, {4, "Zeile"}});
        WriteTexts("English", 0x656E6700, {{1, "Open %s"}, {2, "Quit"}, {3, "Close"}, {4, "Line"}});
        Start({"German", "English"});
    }

    // The pixel in the top right corner of a cell, where its mark goes.
    rgb_color Corner(int32 column, int32 row)
    {
        fEditor->Lock();
        const BRect frame = fTable->ItemFrame(column, row);
        fEditor->Unlock();
        return fHarness.ColorAt(fTable, BPoint(frame.right - 2, frame.top + 1));
    }

    // The cell's corner shows the cell's own colour, whichever the selection gives it.
    bool Marked(int32 column, int32 row)
    {
        const rgb_color corner = Corner(column, row);
        return corner == kErrorMark || corner == kWarningMark;
    }

    BPoint Current()
    {
        fEditor->Lock();
        const BPoint cell = fTable->GetSelectedCell();
        fEditor->Unlock();
        return cell;
    }

    void SetText(int32 column, int32 row, const char* text)
    {
        fEditor->Lock();
        LuDictionary* document = fEditor->GetDictionaries()->ItemAt(column);
        (*document->GetEntryList())[size_t(row)]->SetText(text);
        fTable->Reconcile();
        fEditor->Unlock();
        fHarness.WaitUntilIdle();
    }

    void Press(const char* key)
    {
        fHarness.PressKey(key, B_COMMAND_KEY);
        fHarness.WaitUntilIdle();
    }

};

TEST_F(TranslationMarksTest, ProblemsAreMarkedInTheirCellsUntilMended)
{
    StartWithTranslation();
    // The English column is the reference although it stands second.
    EXPECT_EQ(Corner(0, 0), kErrorMark);
    EXPECT_EQ(Corner(0, 1), kWarningMark);
    EXPECT_FALSE(Marked(0, 2));
    for (int32 row = 0; row < 4; row++)
        EXPECT_FALSE(Marked(1, row)) << row;

    SetText(0, 0, "%s öffnen");
    EXPECT_FALSE(Marked(0, 0));
    SetText(0, 1, "Beenden");
    EXPECT_FALSE(Marked(0, 1));
    // A mend that breaks another rule changes the mark's colour at once.
    SetText(0, 3, "Zeile\\n");
    EXPECT_EQ(Corner(0, 3), kWarningMark);
    SetText(0, 3, "Zeile %n");
    EXPECT_EQ(Corner(0, 3), kErrorMark);
}

TEST_F(TranslationMarksTest, WalksMoveOnFromTheCurrentCellAndWrap)
{
    StartWithTranslation();
    fEditor->Lock();
    fTable->SetSelectedCell(BPoint(1, 0));
    fEditor->Unlock();
    fHarness.WaitUntilIdle();

    // Down each column and on to the next, round to the start.
    Press("e");
    EXPECT_EQ(Current(), BPoint(0, 0));
    Press("e");
    EXPECT_EQ(Current(), BPoint(0, 1));
    Press("e");
    EXPECT_EQ(Current(), BPoint(0, 0));
    // The untranslated walk passes the error by.
    Press("u");
    EXPECT_EQ(Current(), BPoint(0, 1));
    Press("u");
    EXPECT_EQ(Current(), BPoint(0, 1));

    // With every problem mended the current cell stays where it is.
    SetText(0, 0, "%s öffnen");
    SetText(0, 1, "Beenden");
    Press("e");
    EXPECT_EQ(Current(), BPoint(0, 1));
    Press("u");
    EXPECT_EQ(Current(), BPoint(0, 1));
}

StatisticsWindow* FindStatistics(BApplication* application)
{
    for (int32 i = 0; i < application->CountWindows(); i++) {
        if (auto* window = dynamic_cast<StatisticsWindow*>(application->WindowAt(i)))
            return window;
    }
    return nullptr;
}

// A document's row of the statistics window: entries, translated, untranslated, errors,
// warnings, share translated.
std::vector<std::string> RowOf(StatisticsWindow* window, int32 row)
{
    std::vector<std::string> texts;
    window->Lock();
    for (const char* field : {"name", "entries", "translated", "untranslated", "errors",
                              "warnings", "percent"}) {
        auto* view = dynamic_cast<BStringView*>(
            window->FindView((field + std::to_string(row)).c_str()));
        texts.emplace_back(view != nullptr ? view->Text() : "(none)");
    }
    window->Unlock();
    return texts;
}

TEST_F(TranslationMarksTest, StatisticsCountEveryDocumentAndFollowTheEdits)
{
    StartWithTranslation();
    fEditor->PostMessage(LumoraEditor::kShowStatistics);
    fHarness.WaitUntilIdle();
    StatisticsWindow* statistics = FindStatistics(fApplication);
    ASSERT_NE(statistics, nullptr);
    statistics->Lock();
    EXPECT_STREQ(statistics->Title(), "Translation Statistics");
    auto* label = dynamic_cast<BStringView*>(statistics->FindView("untranslatedlabel"));
    ASSERT_NE(label, nullptr);
    EXPECT_STREQ(label->Text(), "Untranslated");
    statistics->Unlock();
    EXPECT_EQ(RowOf(statistics, 0),
              (std::vector<std::string>{"German", "4", "3", "1", "1", "1", "75 %"}));
    EXPECT_EQ(RowOf(statistics, 1),
              (std::vector<std::string>{"English", "4", "4", "0", "0", "0", "100 %"}));

    // Every write through the grid counts again, the reference's too.
    fTable->SetText("%s öffnen", BPoint(0, 0));
    fTable->SetText("Beenden", BPoint(0, 1));
    fHarness.WaitUntilIdle();
    EXPECT_EQ(RowOf(statistics, 0),
              (std::vector<std::string>{"German", "4", "4", "0", "0", "0", "100 %"}));
    fTable->SetText("Close %d", BPoint(1, 2));
    fHarness.WaitUntilIdle();
    EXPECT_EQ(RowOf(statistics, 0)[4], "1");
    // Asked again, the one window comes with the same counts.
    fEditor->PostMessage(LumoraEditor::kShowStatistics);
    fHarness.WaitUntilIdle();
    EXPECT_EQ(FindStatistics(fApplication), statistics);
    EXPECT_EQ(RowOf(statistics, 0)[4], "1");
}

std::vector<std::pair<int32, std::string>> TextsOf(LuDictionary* document)
{
    std::vector<std::pair<int32, std::string>> texts;
    for (const auto& entry : *document->GetEntryList())
        texts.emplace_back(entry->GetID(), entry->Text() != nullptr ? entry->Text() : "(null)");
    return texts;
}

TEST_F(TranslationMarksTest, TheCurrentColumnGoesToAPoFileAndComesBackFromOne)
{
    StartWithTranslation();
    fTable->SetText("%s öffnen", BPoint(0, 0));
    fEditor->Lock();
    fEditor->SetCurrentCol(0);
    fEditor->Unlock();

    BMessage exported(EditorCommand::kExportPoAnswer);
    entry_ref folder(fTree.Root());
    exported.AddRef("directory", &folder);
    exported.AddString("name", "de.po");
    fApplication->PostMessage(&exported);
    fHarness.WaitUntilIdle();
    std::vector<unsigned char> bytes = fTree.ReadFile("de.po");
    std::string po(bytes.begin(), bytes.end());
    EXPECT_NE(po.find("msgctxt \"1\"\nmsgid \"Open %s\"\nmsgstr \"%s öffnen\"\n"),
              std::string::npos)
        << po;
    EXPECT_NE(po.find("\"Language: de\\n\""), std::string::npos);
    ProgramResult checked = RunProgram({"msgfmt", "-c", "--check-format", "-o", "/dev/null",
                                        fTree.Path("de.po")});
    EXPECT_EQ(checked.exitCode, 0) << checked.errors;

    // A translator's file: one text changed, one added, one fuzzy, one entry new.
    fTree.WriteFile("back.po", std::string("msgid \"\"\nmsgstr \"Language: de\\n\"\n\n"
                                           "msgctxt \"1\"\nmsgid \"Open %s\"\nmsgstr \"%s aufmachen\"\n\n"
                                           "msgctxt \"2\"\nmsgid \"Quit\"\nmsgstr \"Beenden\"\n\n"
                                           "#, fuzzy\nmsgctxt \"3\"\nmsgid \"Close\"\nmsgstr \"Zu\"\n\n"
                                           "msgctxt \"9\"\nmsgid \"New\"\nmsgstr \"Neu\"\n"));
    BMessage imported(EditorCommand::kImportPoAnswer);
    entry_ref file(fTree.Path("back.po"));
    imported.AddRef("refs", &file);
    fApplication->PostMessage(&imported);
    fHarness.WaitUntilIdle();
    fEditor->Lock();
    DictionaryList* documents = fEditor->GetDictionaries();
    EXPECT_EQ(TextsOf(documents->ItemAt(0)),
              (std::vector<std::pair<int32, std::string>>{
                  {1, "%s aufmachen"}, {2, "Beenden"}, {3, ""}, {4, ""}, {9, "Neu"}}));
    EXPECT_TRUE(documents->ItemAt(0)->IsDirty());
    EXPECT_STREQ(documents->ItemAt(0)->GetName(), "German");
    // The new entry is a row of every column.
    EXPECT_EQ(documents->ItemAt(1)->GetEntryList()->size(), 5u);
    EXPECT_EQ(fTable->Dimensions().y, 5);
    fEditor->Unlock();

    // A file that is no PO file changes nothing.
    fTree.WriteFile("broken.po", std::string("msgid \"a\"\nmsgstr \"b\n"));
    entry_ref broken(fTree.Path("broken.po"));
    BMessage refused(EditorCommand::kImportPoAnswer);
    refused.AddRef("refs", &broken);
    fApplication->PostMessage(&refused);
    // The translator is told which line of which file to mend.
    std::string told;
    BAlert* alert = WaitForAlert(&told);
    ASSERT_NE(alert, nullptr);
    EXPECT_NE(told.find(fTree.Path("broken.po") + ":2:"), std::string::npos) << told;
    EXPECT_TRUE(PressAlertButton(alert, 0));
    fHarness.WaitUntilIdle();
    fEditor->Lock();
    EXPECT_EQ(TextsOf(documents->ItemAt(0))[0].second, "%s aufmachen");
    fEditor->Unlock();

    // An export that cannot be written says so too, naming the file.
    BMessage unwritable(EditorCommand::kExportPoAnswer);
    unwritable.AddRef("directory", &folder);
    unwritable.AddString("name", "no-such-folder/de.po");
    fApplication->PostMessage(&unwritable);
    alert = WaitForAlert(&told);
    ASSERT_NE(alert, nullptr);
    EXPECT_NE(told.find(fTree.Path("no-such-folder/de.po")), std::string::npos) << told;
    EXPECT_TRUE(PressAlertButton(alert, 0));
    fHarness.WaitUntilIdle();
}

} // namespace
