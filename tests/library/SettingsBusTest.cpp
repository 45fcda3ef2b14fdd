// The settings program and another aware program as real processes on a private session
// bus, which the test command starts with dbus-run-session.

#include "library/LanguageSettings.h"
#include "platform/app/Message.h"
#include "platform/app/Roster.h"
#include "platform/interface/Window.h"
#include "tests/library/SettingsProgramFixture.h"
#include "tests/support/ChildProcess.h"

#include <cstdlib>
#include <gtest/gtest.h>

using SettingsBusTest = SettingsProgramFixture;

TEST_F(SettingsBusTest, PickWithTheBoxOnTellsEveryRunningProgram)
{
    ASSERT_NE(std::getenv("DBUS_SESSION_BUS_ADDRESS"), nullptr)
        << "run this program under dbus-run-session";

    // Another aware program, which logs every message it gets.
    const std::string log = fTree.Path("other.log");
    ChildProcess other({LUMORA_BUS_TEST_APP, log, "listen"});
    ASSERT_TRUE(other.Started());
    ASSERT_TRUE(WaitForLine(log, "ready"));

    BWindow* window = Start();
    ASSERT_NE(window, nullptr);
    PickLanguage(window, 1);

    // The broadcast reaches the other program and this one, which relabels its window.
    EXPECT_TRUE(WaitForLine(log, "what=4C55554C langid:i=1684370688"));
    std::string title;
    for (int attempt = 0; attempt < 500 && title != "Lumora-Einstellungen"; attempt++) {
        fHarness.WaitUntilIdle();
        title = Title(window);
    }
    EXPECT_EQ(title, "Lumora-Einstellungen");

    BMessage stop(FourCC("STOP"));
    be_roster->Broadcast(&stop);
    EXPECT_EQ(other.WaitForExit(), 0);
    Close(window);
    int32 language = 0;
    ASSERT_TRUE(LanguageSettings::ReadDefaultLanguage(&language));
    EXPECT_EQ(language, kGerman);
}
