/*
 * Drives the running editor from a test: commands are posted to the application, the editor's
 * state is read and set under the window's lock, and dictionaries and settings are written into
 * the tree as files. Posting returns before the command is handled, so Command() and
 * SetCurrentCell() wait for the harness to go idle, and a caller can look at the result straight
 * away.
 */
#include "tests/editor/app/EditorProgramFixture.h"

#include "editor/app/EditorCommands.h"
#include "editor/app/FindWindow.h"
#include "editor/app/LumoraAboutBox.h"
#include "editor/app/PrefWindow.h"
#include "platform/app/Message.h"
#include "tests/support/TestDictionary.h"

void EditorProgramFixture::Quit()
{
    fApplication->PostMessage(B_QUIT_REQUESTED);
    fHarness.StopApplication();
    // The pointers are cleared once the application has stopped, so that nothing later in a test
    // follows them to windows that have gone.
    fApplication = nullptr;
    fEditor = nullptr;
    fTable = nullptr;
}

void EditorProgramFixture::Command(uint32 what)
{
    fApplication->PostMessage(what);
    fHarness.WaitUntilIdle();
}

void EditorProgramFixture::WriteDictionary(const std::string& name, int32 code,
                                           const std::vector<std::string>& texts)
{
    TestDictionary dictionary;
    dictionary.name = name;
    dictionary.code = code;
    // Entry IDs count from 1 and the vector from 0: {"a", "b"} becomes entry 1 with "a" and entry
    // 2 with "b".
    for (size_t i = 0; i < texts.size(); i++)
        dictionary.Entry(int32(i + 1), texts[i]);
    WriteDictionaryFile(fTree.Path(name), dictionary);
}

void EditorProgramFixture::SetDefaultLanguage(int32 language)
{
    TestDictionary settings;
    settings.code = language;
    WriteDictionaryFile(fTree.Path("home/.config/lumora_settings"), settings,
                        DictionaryMark::Unmarked);
}

std::pair<int32, int32> EditorProgramFixture::CurrentCell()
{
    fEditor->Lock();
    std::pair<int32, int32> cell(fEditor->CurrentCol(), fEditor->CurrentRow());
    fEditor->Unlock();
    return cell;
}

void EditorProgramFixture::SetCurrentCell(int32 column, int32 row)
{
    fEditor->Lock();
    fEditor->SetCurrentCol(column);
    fEditor->SetCurrentRow(row);
    fEditor->Unlock();
    fHarness.WaitUntilIdle();
}

std::string EditorProgramFixture::Title(BWindow* window)
{
    window->Lock();
    std::string title = window->Title();
    window->Unlock();
    return title;
}

std::vector<BWindow*> EditorProgramFixture::OpenEveryWindow()
{
    Command(EditorCommand::kPreferences);
    Command(EditorCommand::kFind);
    Command(EditorCommand::kAbout);
    std::vector<BWindow*> windows = {fEditor, OnlyWindowOf<PrefWindow>(),
                                     OnlyWindowOf<FindWindow>(), OnlyWindowOf<LumoraAboutBox>()};
    // A missing window is reported but does not end the method, so the result keeps its four
    // places and may hold null, for which Titles() gives an empty string.
    for (BWindow* window : windows)
        EXPECT_NE(window, nullptr);
    return windows;
}

std::vector<std::string> EditorProgramFixture::Titles(const std::vector<BWindow*>& windows)
{
    std::vector<std::string> titles;
    for (BWindow* window : windows)
        titles.push_back(window != nullptr ? Title(window) : std::string());
    return titles;
}
