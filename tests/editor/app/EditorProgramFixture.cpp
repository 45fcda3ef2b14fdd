#include "tests/editor/app/EditorProgramFixture.h"

#include "editor/app/LumoraApp.h"
#include "editor/window/LumoraDictionaryTable.h"
#include "editor/window/LumoraEditor.h"
#include "platform/app/Message.h"
#include "tests/support/TestDictionary.h"

void EditorProgramFixture::SetUp()
{
    InstallLumora(fTree);
}

void EditorProgramFixture::TearDown()
{
    fHarness.StopApplication();
}

void EditorProgramFixture::Start(const std::vector<std::string>& files)
{
    std::vector<std::string> arguments = {"lumora-editor"};
    for (const std::string& file : files)
        arguments.push_back(fTree.Path(file));
    fApplication = static_cast<LumoraApp*>(fHarness.StartApplication([arguments] {
        auto* application = new LumoraApp();
        std::vector<const char*> argv;
        for (const std::string& argument : arguments)
            argv.push_back(argument.c_str());
        application->SetArguments(int(argv.size()), argv.data());
        return application;
    }));
    // Run delivers the launch files and ReadyToRun before anything posted meanwhile.
    Command(FourCC("FITC"));
    fEditor = fApplication->GetEdWin();
    ASSERT_NE(fEditor, nullptr);
    fTable = dynamic_cast<LumoraDictionaryTable*>(fHarness.FindView(fEditor, "Entries"));
    ASSERT_NE(fTable, nullptr);
}

void EditorProgramFixture::Quit()
{
    fApplication->PostMessage(B_QUIT_REQUESTED);
    fHarness.StopApplication();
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
