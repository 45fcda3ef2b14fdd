#pragma once

#include "platform/app/Application.h"
#include "platform/interface/Window.h"
#include "tests/editor/app/EditorAppFixture.h"
#include "tests/editor/app/EditorWindowFixture.h"

#include <gtest/gtest.h>
#include <string>
#include <utility>
#include <vector>

// The editor program over a tree with the run-time library and the common dictionaries
// installed, with what the tests of its auxiliary windows ask of it.
class EditorProgramFixture : public EditorAppFixture
{
protected:
    void SetUp() override { InstallLumora(fTree); }

    // Quits the program as the Quit item does, and waits until it has ended.
    void Quit();
    // Posts a command to the application and waits until everything has settled.
    void Command(uint32 what);

    // A dictionary file of the language code with these texts as entries 1, 2, 3 ...
    void WriteDictionary(const std::string& name, int32 code,
                         const std::vector<std::string>& texts);
    void SetDefaultLanguage(int32 language);

    // The application's windows of one class, looked at under the application's lock.
    template <class Window> std::vector<Window*> WindowsOf()
    {
        std::vector<Window*> found;
        be_app->Lock();
        for (int32 i = 0; BWindow* window = be_app->WindowAt(i); i++) {
            if (auto* match = dynamic_cast<Window*>(window))
                found.push_back(match);
        }
        be_app->Unlock();
        return found;
    }
    template <class Window> Window* OnlyWindowOf()
    {
        std::vector<Window*> found = WindowsOf<Window>();
        EXPECT_EQ(found.size(), 1u);
        return found.empty() ? nullptr : found.front();
    }

    std::pair<int32, int32> CurrentCell();
    void SetCurrentCell(int32 column, int32 row);
    std::string Title(BWindow* window);

    // Opens the settings, find and about windows beside the editor: the four windows a
    // language change relabels, the editor first. Fails the test when one does not open.
    std::vector<BWindow*> OpenEveryWindow();
    std::vector<std::string> Titles(const std::vector<BWindow*>& windows);
};
