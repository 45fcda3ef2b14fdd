// The settings program and another aware program as real processes on a private session
// bus, which the test command starts with dbus-run-session.

#include "library/LanguageSettings.h"
#include "library/LumoraSetApp.h"
#include "platform/app/Application.h"
#include "platform/app/Message.h"
#include "platform/app/Roster.h"
#include "platform/interface/InterfaceDefs.h"
#include "platform/interface/MenuField.h"
#include "platform/interface/Window.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/TempTree.h"
#include "tests/support/TestDictionary.h"
#include "tests/support/ViewHarness.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <thread>

namespace fs = std::filesystem;

TEST(SettingsBusTest, PickWithTheBoxOnTellsEveryRunningProgram)
{
    ASSERT_NE(std::getenv("DBUS_SESSION_BUS_ADDRESS"), nullptr)
        << "run this program under dbus-run-session";
    TempTree tree;
    tree.PointEnvironmentHere();
    tree.MakeFolder("home/.config");
    std::string common = tree.MakeFolder("sysroot/etc/xdg/Lumora");
    for (const char* dictionary : {LUMORA_COMMON_ENGLISH, LUMORA_COMMON_GERMAN}) {
        std::string copy = common + "/" + fs::path(dictionary).filename().string();
        fs::copy_file(dictionary, copy);
        MarkAsDictionary(copy);
    }

    // Another aware program, which logs every message it gets.
    const std::string log = tree.Path("other.log");
    ChildProcess other({LUMORA_BUS_TEST_APP, log, "listen"});
    ASSERT_TRUE(other.Started());
    ASSERT_TRUE(WaitForLine(log, "ready"));

    ViewHarness harness;
    harness.StartApplication([] { return new LumoraSetApp(); });
    BWindow* window = nullptr;
    for (int attempt = 0; attempt < 500 && window == nullptr; attempt++) {
        harness.WaitUntilIdle();
        be_app->Lock();
        window = be_app->WindowAt(0);
        be_app->Unlock();
    }
    ASSERT_NE(window, nullptr);
    harness.WaitUntilIdle();

    auto* field = static_cast<BMenuField*>(harness.FindView(window, "menubar"));
    window->Lock();
    BPoint box(field->Divider() + 5, 7);
    window->Unlock();
    harness.Click(field, box);
    harness.WaitUntilIdle();
    harness.PressKey(B_HOME);
    harness.PressKey(B_DOWN_ARROW);
    harness.PressKey(B_ENTER);

    // The broadcast reaches the other program and this one, which relabels its window.
    EXPECT_TRUE(WaitForLine(log, "what=4C55554C langid:i=1684370688"));
    std::string title;
    for (int attempt = 0; attempt < 500 && title != "Lumora-Einstellungen"; attempt++) {
        harness.WaitUntilIdle();
        window->Lock();
        title = window->Title();
        window->Unlock();
    }
    EXPECT_EQ(title, "Lumora-Einstellungen");

    BMessage stop(FourCC("STOP"));
    be_roster->Broadcast(&stop);
    EXPECT_EQ(other.WaitForExit(), 0);
    window->PostMessage(B_QUIT_REQUESTED);
    harness.StopApplication();
    int32 language = 0;
    ASSERT_TRUE(LanguageSettings::ReadDefaultLanguage(&language));
    EXPECT_EQ(language, 0x64657500);
}
