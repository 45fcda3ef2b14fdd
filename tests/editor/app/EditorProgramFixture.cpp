#include "tests/editor/app/EditorProgramFixture.h"

#include "platform/app/Message.h"
#include "tests/support/TestDictionary.h"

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
