// The editor program on a private session bus, which the test command starts with
// dbus-run-session: a language broadcast sent by another process relabels every window.

#include "tests/editor/app/EditorProgramFixture.h"
#include "tests/support/ChildProcess.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using EditorBusTest = EditorProgramFixture;

TEST_F(EditorBusTest, ABroadcastFromAnotherProgramRelabelsEveryWindow)
{
    ASSERT_NE(std::getenv("DBUS_SESSION_BUS_ADDRESS"), nullptr)
        << "run this program under dbus-run-session";
    Start();
    const std::vector<BWindow*> windows = OpenEveryWindow();
    ASSERT_FALSE(HasFailure());

    // What the settings program sends when the user picks German ('deu\0').
    ChildProcess sender({LUMORA_BUSCTL, "--user", "emit", "/io/lumora/Roster", "io.lumora.Roster1",
                         "Broadcast", "ua{sv}", "0x4C55554C", "1", "langid", "i",
                         std::to_string(kGerman)});
    ASSERT_TRUE(sender.Started());
    EXPECT_EQ(sender.WaitForExit(), 0);

    const std::vector<std::string> german = {"Lumora-Editor", "Lumora-Editor-Einstellungen",
                                             "Suchen…", "Lumora-Editor"};
    // The signal reaches the program's bus thread some time after busctl has sent it.
    for (int attempt = 0; attempt < 500 && Titles(windows) != german; attempt++)
        fHarness.WaitUntilIdle();
    EXPECT_EQ(Titles(windows), german);
}

} // namespace
