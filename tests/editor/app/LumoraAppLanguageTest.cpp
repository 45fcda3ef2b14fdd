// The about box in the running program, and every open window of the editor relabelled
// when the language changes.

#include "editor/app/EditorCommands.h"
#include "editor/app/FindWindow.h"
#include "editor/app/LumoraAboutBox.h"
#include "editor/app/LumoraApp.h"
#include "editor/app/PrefWindow.h"
#include "editor/app/SystemReason.h"
#include "editor/window/LumoraEditor.h"
#include "platform/app/Message.h"
#include "platform/interface/Alert.h"
#include "tests/editor/app/EditorProgramFixture.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using LumoraAppLanguageTest = EditorProgramFixture;

// The settings and find windows are opened first to show that the about box neither replaces nor
// closes them.
TEST_F(LumoraAppLanguageTest, AboutTwiceShowsOneBoxBesideTheEditor)
{
    Start();
    Command(EditorCommand::kPreferences);
    Command(EditorCommand::kFind);
    Command(EditorCommand::kAbout);
    Command(EditorCommand::kAbout);
    auto* box = OnlyWindowOf<LumoraAboutBox>();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(Title(box), "Lumora Editor");
    // The editor's frame is copied out and its lock released before the box is locked, so the test
    // does not hold two window locks at once.
    fEditor->Lock();
    BRect editor = fEditor->Frame();
    fEditor->Unlock();
    box->Lock();
    EXPECT_EQ(box->Frame(), LumoraAboutBox::FrameBeside(editor));
    // With the editor's corner at (100, 50), for instance, the box would have its own at (120,
    // 70).
    EXPECT_EQ(box->Frame().LeftTop(), editor.LeftTop() + BPoint(20, 20));
    EXPECT_FALSE(box->IsHidden());
    box->Unlock();
    EXPECT_EQ(WindowsOf<PrefWindow>().size(), 1u);
    EXPECT_EQ(WindowsOf<FindWindow>().size(), 1u);
}

TEST_F(LumoraAppLanguageTest, ALanguageChangeRelabelsEveryWindow)
{
    Start();
    const std::vector<BWindow*> windows = OpenEveryWindow();
    // A fatal failure inside OpenEveryWindow ends only that helper. Without this check the test
    // would go on with an incomplete list and read titles that are not there.
    ASSERT_FALSE(HasFailure());
    EXPECT_EQ(Titles(windows), (std::vector<std::string>{"Lumora Editor", "Lumora Editor Settings",
                                                         "Find…", "Lumora Editor"}));

    // Without a language the message is ignored.
    Command(EditorCommand::kLanguageChanged);
    // Index 1 is the settings window. Titles keeps the order of the list: editor, settings, find,
    // about.
    EXPECT_EQ(Titles(windows)[1], "Lumora Editor Settings");

    BMessage changed(EditorCommand::kLanguageChanged);
    changed.AddInt32("langid", kGerman);
    fApplication->PostMessage(&changed);
    fHarness.WaitUntilIdle();
    EXPECT_EQ(Titles(windows),
              (std::vector<std::string>{"Lumora-Editor", "Lumora-Editor-Einstellungen", "Suchen…",
                                        "Lumora-Editor"}));

    // Replaces the value in place. A second AddInt32 would append French behind German, and a
    // lookup of the first value would still give German.
    changed.ReplaceInt32("langid", kFrench);
    fApplication->PostMessage(&changed);
    fHarness.WaitUntilIdle();
    EXPECT_EQ(Titles(windows),
              (std::vector<std::string>{"Éditeur Lumora", "Réglages de l'éditeur Lumora",
                                        "Rechercher…", "Éditeur Lumora"}));
}

// The file is loaded and changed, and then its folder is removed, so every save fails for the same
// reason. Only the language differs from round to round.
TEST_F(LumoraAppLanguageTest, AFailedSaveTellsTheSystemsReasonInTheUsersLanguage)
{
    fTree.MakeFolder("gone");
    Write("gone/a", {1});
    Start({"gone/a"});
    // The entry belongs to a document the running editor also uses, so it is changed under the
    // window's lock.
    ASSERT_TRUE(fEditor->Lock());
    fApplication->GetDictionaryList()->ItemAt(0)->GetEntryList()->front()->SetText("typed");
    fEditor->Unlock();
    // The folder the staged copy is made in is gone.
    fTree.Remove("gone");

    struct Case
    {
        // Handed to SetDefaultLanguage before the save, so the alert is built after the change.
        int32 language;
        // Holds the punctuation around the reason too, as it differs by language: French has a
        // space before the colon.
        const char* reason;
    };
    // English comes last, so the round also proves that the words change back after two other
    // languages.
    const Case cases[] = {
        {kGerman, ": Datei oder Ordner nicht gefunden. "},
        {kFrench, " : fichier ou dossier introuvable. "},
        {kEnglish, ": no such file or folder. "},
    };
    for (const Case& test : cases) {
        // Every text is looked up afresh, so the next alert speaks the new language.
        SetDefaultLanguage(test.language);
        // The save ends in an alert that waits for an answer, so the test waits for the alert here
        // and for idle only once it is dismissed.
        fApplication->PostMessage(EditorCommand::kSave);
        std::string text;
        BAlert* alert = WaitForAlert(&text);
        ASSERT_NE(alert, nullptr);
        // The alert must name the full path, while the rest of its wording is left open.
        EXPECT_NE(text.find(fTree.Path("gone/a")), std::string::npos) << text;
        EXPECT_NE(text.find(test.reason), std::string::npos) << text;
        ASSERT_TRUE(PressAlertButton(alert, 0));
        fHarness.WaitUntilIdle();
    }

    // A status without words of its own is told by its number.
    SetDefaultLanguage(kGerman);
    // The application's own dictionary is read directly from the test's thread, so the application
    // is locked for as long as the lookup runs.
    ASSERT_TRUE(fApplication->Lock());
    EXPECT_EQ(SystemReason::Text(*fApplication->OwnDictionary(), B_TIMED_OUT),
              "Fehler " + std::to_string(B_TIMED_OUT));
    fApplication->Unlock();
}

} // namespace
