#pragma once

#include "platform/app/Application.h"
#include "platform/interface/Window.h"
#include "tests/editor/app/EditorWindowFixture.h"
#include "tests/support/TempTree.h"
#include "tests/support/ViewHarness.h"

#include <gtest/gtest.h>
#include <string>
#include <utility>
#include <vector>

class LumoraApp;
class LumoraDictionaryTable;
class LumoraEditor;

// The editor program in this process on the headless display, over a tree with the
// run-time library and the common dictionaries, started with files as its command line
// would give them and used the way a person would.
class EditorProgramFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    void Start(const std::vector<std::string>& files = {});
    // Quits the program as the Quit item does, and waits until it has ended.
    void Quit();
    // Posts a command to the application and waits until everything has settled.
    void Command(uint32 what);

    // A dictionary file of the language code with these texts as entries 1, 2, 3 ...
    void WriteDictionary(const std::string& name, int32 code, const std::vector<std::string>& texts);
    void SetDefaultLanguage(int32 language);

    // The application's windows of one class, looked at under the application's lock.
    template <class Window>
    std::vector<Window*> WindowsOf()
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
    template <class Window>
    Window* OnlyWindowOf()
    {
        std::vector<Window*> found = WindowsOf<Window>();
        EXPECT_EQ(found.size(), 1u);
        return found.empty() ? nullptr : found.front();
    }

    std::pair<int32, int32> CurrentCell();
    void SetCurrentCell(int32 column, int32 row);
    std::string Title(BWindow* window);

    TempTree fTree;
    ViewHarness fHarness;
    LumoraApp* fApplication = nullptr;
    LumoraEditor* fEditor = nullptr;
    LumoraDictionaryTable* fTable = nullptr;
};
