/*
 * Drives the settings application from a test as a user would, with mouse and keyboard. SetUp lays
 * out a temporary system folder with two dictionaries, Start launches the application and yields
 * its window, and the other methods act on that window until Close ends both. Window and
 * application state is read under their locks, which are released before any click or wait.
 */
#include "tests/library/SettingsProgramFixture.h"

#include "library/LibraryLookups.h"
#include "library/LumoraSetApp.h"
#include "platform/app/Application.h"
#include "platform/interface/CheckBox.h"
#include "platform/interface/InterfaceDefs.h"
#include "platform/interface/MenuField.h"
#include "platform/interface/Window.h"
#include "tests/support/TestDictionary.h"

#include <chrono>
#include <filesystem>
#include <thread>

namespace fs = std::filesystem;

void SettingsProgramFixture::SetUp()
{
    fTree.PointEnvironmentHere();
    fTree.MakeFolder("home/.config");
    std::string common = fTree.MakeFolder("sysroot/etc/xdg/Lumora");
    for (const char* dictionary : {LUMORA_COMMON_ENGLISH, LUMORA_COMMON_GERMAN}) {
        std::string copy = common + "/" + fs::path(dictionary).filename().string();
        fs::copy_file(dictionary, copy);
        MarkAsDictionary(copy);
    }
}

BWindow* SettingsProgramFixture::Start()
{
    fHarness.StartApplication([] { return new LumoraSetApp(LibraryLookups()); });
    fHarness.WaitUntilIdle();
    // Polls at most 500 times with 10 ms between, about 5 seconds, because the application can be
    // idle before its first window is counted.
    for (int attempt = 0; attempt < 500 && CountWindows() == 0; attempt++)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    fHarness.WaitUntilIdle();
    EXPECT_EQ(CountWindows(), 1);
    be_app->Lock();
    BWindow* window = be_app->WindowAt(0);
    be_app->Unlock();
    return window;
}

int32 SettingsProgramFixture::CountWindows()
{
    be_app->Lock();
    int32 count = be_app->CountWindows();
    be_app->Unlock();
    return count;
}

void SettingsProgramFixture::Close(BWindow* window)
{
    window->PostMessage(B_QUIT_REQUESTED);
    fHarness.StopApplication();
}

void SettingsProgramFixture::PickLanguage(BWindow* window, int index)
{
    BView* field = fHarness.FindView(window, "menubar");
    ASSERT_NE(field, nullptr);
    auto* menuField = static_cast<BMenuField*>(field);
    window->Lock();
    BPoint box(menuField->Divider() + 5, 7);
    window->Unlock();
    fHarness.Click(field, box);
    fHarness.WaitUntilIdle();
    // Home moves to the first item whatever was selected before, so index counts from 0 at the
    // top: 1 means one press of Down.
    fHarness.PressKey(B_HOME);
    for (int i = 0; i < index; i++)
        fHarness.PressKey(B_DOWN_ARROW);
    fHarness.PressKey(B_ENTER);
    fHarness.WaitUntilIdle();
}

std::string SettingsProgramFixture::Title(BWindow* window)
{
    window->Lock();
    std::string title = window->Title();
    window->Unlock();
    return title;
}

void SettingsProgramFixture::SetCheckBox(BWindow* window, bool on)
{
    auto* notify = static_cast<BCheckBox*>(fHarness.FindView(window, "notify"));
    window->Lock();
    bool isOn = notify->Value() == B_CONTROL_ON;
    window->Unlock();
    // A click toggles the box, so it is sent only when the state differs; asking for the state it
    // already has changes nothing.
    if (isOn != on)
        fHarness.Click(notify, BPoint(5, 7));
    fHarness.WaitUntilIdle();
}
