// The editor program on a private session bus, which the test command starts with
// dbus-run-session: a language broadcast sent by another process relabels every window.

#include "editor/app/EditorCommands.h"
#include "editor/app/FindWindow.h"
#include "editor/app/LumoraAboutBox.h"
#include "editor/app/PrefWindow.h"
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
    Command(EditorCommand::kPreferences);
    Command(EditorCommand::kFind);
    Command(EditorCommand::kAbout);
    std::vector<BWindow*> windows = {fEditor, OnlyWindowOf<PrefWindow>(),
                                     OnlyWindowOf<FindWindow>(), OnlyWindowOf<LumoraAboutBox>()};
    for (BWindow* window : windows)
        ASSERT_NE(window, nullptr);
    auto titles = [&] {
        std::vector<std::string> seen;
        for (BWindow* window : windows)
            seen.push_back(Title(window));
        return seen;
    };

    // What the settings program sends when the user picks German ('deu\0').
    ChildProcess sender({LUMORA_BUSCTL, "--user", "emit", "/io/lumora/Roster", "io.lumora.Roster1",
                         "Broadcast", "ua{sv}", "0x4C55554C", "1", "langid", "i",
                         std::to_string(kGerman)});
    ASSERT_TRUE(sender.Started());
    EXPECT_EQ(sender.WaitForExit(), 0);

    const std::vector<std::string> german = {"Lumora-Editor", "Lumora-Editor-Einstellungen",
                                             "Suchen…", "Lumora-Editor"};
    // The signal reaches the program's bus thread some time after busctl has sent it.
    for (int attempt = 0; attempt < 500 && titles() != german; attempt++)
        fHarness.WaitUntilIdle();
    EXPECT_EQ(titles(), german);
}

} // namespace
