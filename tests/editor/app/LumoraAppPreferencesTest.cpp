// The editor's settings as the running program keeps them: read once at start, applied
// to the grid, changed in the settings window and stored at every change.

#include "editor/app/EditorCommands.h"
#include "editor/app/EditorPreferences.h"
#include "editor/app/LumoraApp.h"
#include "editor/app/PrefWindow.h"
#include "editor/window/LumoraDictionaryTable.h"
#include "editor/window/LumoraEditor.h"
#include "platform/app/Message.h"
#include "platform/kernel/Errors.h"
#include "platform/storage/File.h"
#include "platform/storage/Resources.h"
#include "platform/storage/StorageDefs.h"
#include "tests/editor/app/EditorProgramFixture.h"

#include <gtest/gtest.h>
#include <string>

namespace {

using LumoraAppPreferencesTest = EditorProgramFixture;

// A copy of both grid colours, which can be compared after the table's lock is released.
struct GridColors {
    rgb_color highlight;
    rgb_color selection;
};

GridColors ColorsOf(LumoraDictionaryTable* table)
{
    // Both colours are taken under one lock, so they belong to the same moment even if the
    // settings window is changing one of them.
    table->LockLooper();
    GridColors colors{table->GetHighlightColor(), table->GetSelectionColor()};
    table->UnlockLooper();
    return colors;
}

// Nothing is stored before Start, so the values found afterwards were written by the program
// itself. They are checked twice: in the file and in the running grid.
TEST_F(LumoraAppPreferencesTest, FirstRunStoresTheHomeFolderAndTheDefaultColours)
{
    Start();
    // Reads the stored settings afresh, so it shows what a next start would get and not what the
    // program holds in memory.
    EditorPreferences stored = EditorPreferences::Read();
    EXPECT_TRUE(stored.complete);
    EXPECT_EQ(stored.openDirectory, fTree.Path("home"));
    EXPECT_EQ(stored.saveDirectory, fTree.Path("home"));
    EXPECT_EQ(stored.entryIdFormat, EditorPreferences::kDecimal);
    EXPECT_EQ(stored.highlightColor, make_color(255, 255, 70, 0));
    EXPECT_EQ(stored.selectionColor, make_color(255, 255, 220, 0));
    GridColors colors = ColorsOf(fTable);
    EXPECT_EQ(colors.highlight, make_color(255, 255, 70, 0));
    EXPECT_EQ(colors.selection, make_color(255, 255, 220, 0));
    // The program reports the format as a number: 0 for decimal here, 1 once hexadecimal is
    // chosen.
    EXPECT_EQ(fApplication->EntryNumberFormat(), 0);
}

// Checks the format at three points: right after the click, after a file is opened and after a
// restart.
TEST_F(LumoraAppPreferencesTest, HexadecimalHoldsThroughAnOpenAndTheNextStart)
{
    WriteDictionary("Deutsch", kGerman, {"Eins", "Zwei"});
    Start();
    Command(EditorCommand::kPreferences);
    auto* window = OnlyWindowOf<PrefWindow>();
    ASSERT_NE(window, nullptr);
    fHarness.Click(fHarness.FindView(window, "hex"), BPoint(5, 5));
    fHarness.WaitUntilIdle();
    EXPECT_EQ(fApplication->EntryNumberFormat(), 1);
    // Stored at once, with the window still open.
    EXPECT_EQ(EditorPreferences::Read().entryIdFormat, EditorPreferences::kHexadecimal);

    // Opening a file does not read the settings again.
    BMessage refs(B_REFS_RECEIVED);
    // Sends the message that opens files in a running program, so the settings already in memory
    // must survive it.
    entry_ref ref(fTree.Path("Deutsch"));
    refs.AddRef("refs", &ref);
    fApplication->PostMessage(&refs);
    fHarness.WaitUntilIdle();
    // The document the program started with stays open, and the file becomes the second.
    EXPECT_EQ(fApplication->GetDictionaryList()->CountItems(), 2);
    EXPECT_EQ(fApplication->EntryNumberFormat(), 1);
    // The folder of the file opened is stored as where the Open panel starts.
    EXPECT_EQ(EditorPreferences::Read().openDirectory, fTree.Root());

    // The new program has only the stored settings to go by, so a 1 here must have come from the
    // file.
    Quit();
    Start();
    EXPECT_EQ(fApplication->EntryNumberFormat(), 1);
}

TEST_F(LumoraAppPreferencesTest, APickedColourRecoloursTheGridAndOutlivesAQuitWithTheWindowOpen)
{
    Start();
    Command(EditorCommand::kPreferences);
    auto* window = OnlyWindowOf<PrefWindow>();
    ASSERT_NE(window, nullptr);
    // The first cell is the palette's black; the last row holds its greys.
    fHarness.Click(fHarness.FindView(window, "highlight"), BPoint(3, 3));
    fHarness.WaitUntilIdle();
    EXPECT_EQ(ColorsOf(fTable).highlight, make_color(0, 0, 0));
    // The click went to the highlight palette, so the selection colour must keep its default.
    EXPECT_EQ(ColorsOf(fTable).selection, make_color(255, 255, 220, 0));

    // The settings window is left open on purpose: the colour must be stored without the window
    // being closed first.
    Quit();
    EditorPreferences stored = EditorPreferences::Read();
    EXPECT_EQ(stored.highlightColor, make_color(0, 0, 0));
    EXPECT_EQ(stored.selectionColor, make_color(255, 255, 220, 0));
    Start();
    EXPECT_EQ(ColorsOf(fTable).highlight, make_color(0, 0, 0));
}

// The file holds one bad value after another and one good colour, and has no selection colour at
// all. Each setting is judged by itself: the good colour is kept, the others fall back to their
// defaults, and the program then stores a complete set.
TEST_F(LumoraAppPreferencesTest, ADamagedFileGivesTheDefaultsForWhatIsBadAndIsWrittenWhole)
{
    {
        // The file and its resource map live only in this block, so both are closed before the
        // program starts and opens the same file.
        BFile file(fTree.Path("home/.config/lumora_editor").c_str(),
                   B_READ_WRITE | B_CREATE_FILE | B_ERASE_FILE);
        // The true argument makes the map start from an empty resource file instead of reading
        // what is there.
        BResources map(&file, true);
        // Only the path is built and the folder is never made. The text itself is well formed,
        // with its closing zero counted in the size below.
        const std::string gone = fTree.Path("home/gone");
        // This folder does exist, so the missing closing zero is the only reason for the setting
        // to be turned down.
        const std::string save = fTree.MakeFolder("home/saved");
        map.AddResource(FourCC("podr"), 1, gone.c_str(), gone.size() + 1);
        map.AddResource(FourCC("psdr"), 1, save.c_str(), save.size()); // no terminator
        // A 1 would mean hexadecimal, but in two bytes it is not accepted, and the format stays at
        // 0.
        const uint8 format[2] = {1, 0};
        map.AddResource(FourCC("pfmt"), 1, format, sizeof format);
        // The bytes stand for red, green, blue and alpha in that order, and come back as
        // make_color(1, 2, 3, 4).
        const uint8 highlight[4] = {1, 2, 3, 4};
        map.AddResource(FourCC("phil"), 1, highlight, sizeof highlight);
        // Writes the map to the file. Without it the program might start with no settings, and the
        // defaults would prove nothing.
        ASSERT_EQ(map.Sync(), B_OK);
    }
    Start();
    EXPECT_EQ(fApplication->EntryNumberFormat(), 0);
    GridColors colors = ColorsOf(fTable);
    EXPECT_EQ(colors.highlight, make_color(1, 2, 3, 4));
    EXPECT_EQ(colors.selection, make_color(255, 255, 220, 0));
    EditorPreferences stored = EditorPreferences::Read();
    EXPECT_TRUE(stored.complete);
    EXPECT_EQ(stored.openDirectory, fTree.Path("home"));
    EXPECT_EQ(stored.saveDirectory, fTree.Path("home"));
    EXPECT_EQ(stored.highlightColor, make_color(1, 2, 3, 4));
}

TEST_F(LumoraAppPreferencesTest, SettingsTwiceLeavesOneWindowBesideTheEditor)
{
    Start();
    Command(EditorCommand::kPreferences);
    Command(EditorCommand::kPreferences);
    auto* window = OnlyWindowOf<PrefWindow>();
    ASSERT_NE(window, nullptr);
    fEditor->Lock();
    BRect editor = fEditor->Frame();
    fEditor->Unlock();
    window->Lock();
    // The window's corner lies 100 right of and below the editor's, and it is 350 wide and 400
    // high: 450 - 100 and 500 - 100.
    EXPECT_EQ(window->Frame(), BRect(editor.left + 100, editor.top + 100, editor.left + 450,
                                     editor.top + 500));
    EXPECT_TRUE(window->IsActive());
    window->Unlock();

    // Closed, it asks for the settings to be stored; the next Settings… opens a new one.
    window->PostMessage(B_QUIT_REQUESTED);
    fHarness.WaitUntilIdle();
    EXPECT_TRUE(WindowsOf<PrefWindow>().empty());
    Command(EditorCommand::kPreferences);
    EXPECT_EQ(WindowsOf<PrefWindow>().size(), 1u);
}

} // namespace
