#pragma once

#include "editor/app/LumoraApp.h"
#include "editor/window/LumoraDictionaryTable.h"
#include "editor/window/LumoraEditor.h"
#include "platform/app/Message.h"
#include "platform/interface/Window.h"
#include "tests/support/TempTree.h"
#include "tests/support/TestDictionary.h"
#include "tests/support/ViewHarness.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// The entry IDs of a document, in list order.
std::vector<int32> IdsOf(LuDictionary* dictionary);

// The editor program in this process, on the headless screen, started with files as its
// command line would give them.
class BAlert;

class EditorAppFixture : public testing::Test {
protected:
    EditorAppFixture() { fTree.PointEnvironmentHere(); }
    ~EditorAppFixture() override { fHarness.StopApplication(); }

    void Start(const std::vector<std::string>& files = {})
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
        // Run puts the launch files and ReadyToRun ahead of anything posted before it, so
        // once this message is handled the window is there.
        fApplication->PostMessage(FourCC("FITC"));
        fHarness.WaitUntilIdle();
        fEditor = fApplication->GetEdWin();
        ASSERT_NE(fEditor, nullptr);
        fTable = dynamic_cast<LumoraDictionaryTable*>(fHarness.FindView(fEditor, "Entries"));
        ASSERT_NE(fTable, nullptr);
    }

    void Write(const std::string& name, const std::vector<int32>& ids)
    {
        TestDictionary dictionary;
        dictionary.name = name;
        dictionary.code = 0x64657500;
        for (int32 id : ids)
            dictionary.Entry(id, name + " " + std::to_string(id));
        WriteDictionaryFile(fTree.Path(name), dictionary);
    }

    // Opens the files as the Open panel hands them over.
    void Open(const std::vector<std::string>& files)
    {
        BMessage refs(B_REFS_RECEIVED);
        for (const std::string& file : files) {
            entry_ref ref(fTree.Path(file));
            refs.AddRef("refs", &ref);
        }
        fApplication->PostMessage(&refs);
        fHarness.WaitUntilIdle();
    }

    // The windows of a class that show, each checked under its lock.
    template <class Window>
    std::vector<Window*> Shown()
    {
        std::vector<Window*> found;
        for (int32 i = 0; BWindow* window = be_app->WindowAt(i); i++) {
            auto* match = dynamic_cast<Window*>(window);
            if (match != nullptr && match->Lock()) {
                if (!match->IsHidden())
                    found.push_back(match);
                match->Unlock();
            }
        }
        return found;
    }

    // The alert the application is waiting on, once it shows; its text goes to *text. The
    // application is busy while it waits, so the harness's idle wait cannot be used.
    BAlert* WaitForAlert(std::string* text = nullptr);
    // Clicks button `index` of the alert; false when the alert is still there after that.
    bool PressAlertButton(BAlert* alert, int32 index);

    TempTree fTree;
    ViewHarness fHarness;
    LumoraApp* fApplication = nullptr;
    LumoraEditor* fEditor = nullptr;
    LumoraDictionaryTable* fTable = nullptr;
};

