#pragma once

#include "client/LumoraDictionary.h"
#include "platform/app/Application.h"
#include "platform/interface/Rect.h"
#include "tests/support/TempTree.h"
#include "tests/support/ViewHarness.h"

#include <gtest/gtest.h>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

constexpr int32 kEnglish = 0x656E6700;
constexpr int32 kGerman = 0x64657500;
constexpr int32 kFrench = 0x66726100;

// Installs the run-time library and the English, German and French common dictionaries
// in a tree the environment points at.
void InstallLumora(TempTree& tree);

// The application object the editor's windows aim at, keeping the command of every
// message it receives.
class RecordingApp : public BApplication {
public:
    RecordingApp() : BApplication("application/x-vnd.Lumora-EditorWindowTest") {}

    void MessageReceived(BMessage* message) override;
    std::vector<uint32> Whats();

private:
    std::mutex fMutex;
    std::vector<uint32> fWhats;
};

// The editor's windows in this process on the headless display, over a tree with the
// run-time library and the English, German and French common dictionaries installed, and
// the editor's own dictionary as the executable's built-in one.
class EditorWindowFixture : public ::testing::Test {
protected:
    void SetUp() override;

    // The editor's own dictionary, made on first use so that it binds to what the test
    // has installed by then.
    LumoraDictionary* Dictionary();
    void RemoveLibrary();

    std::string Title(BWindow* window);
    // The text of a view that shows one: a text view, a string view or a control's label.
    std::string TextOf(BWindow* window, const char* name);
    // The view's frame in its parent, read under the window's lock.
    BRect FrameOf(BWindow* window, const char* name);
    // Opens a window on the screen and waits until it is drawn.
    void ShowAndWait(BWindow* window);
    void SavePng(BWindow* window, const std::string& name);

    TempTree fTree;
    std::unique_ptr<LumoraDictionary> fDictionary;
    ViewHarness fHarness;
    RecordingApp* fApp = nullptr;
};
