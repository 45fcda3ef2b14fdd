// Applications as real processes on a private session bus, which the test command starts
// with dbus-run-session.

#include "platform/app/Message.h"
#include "platform/app/Roster.h"
#include "platform/kernel/Time.h"

#include "tests/app/RawBroadcast.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/RunProgram.h"
#include "tests/support/TempTree.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Runs test applications as child processes on a session bus and judges them by the lines they
// append to their log files. Each test starts a listener, sends signals through busctl, another
// application, this process's roster or a raw sender, and waits for the expected line. A stop
// broadcast then lets the listener exit, so that its whole log can be compared, which is how a
// refused signal is shown to have left no trace. A listener must have logged "ready" before
// anything is sent, because the bus keeps no signals for late receivers.
void Emit(const std::vector<std::string>& body)
{
    std::vector<std::string> command = {
        "busctl", "--user", "emit", "/io/lumora/Roster", "io.lumora.Roster1", "Broadcast"};
    // The body is a D-Bus signature followed by its values, one argument each: "ua{sv}",
    // "0x4C55554C", "1", "langid", "i", "7" is a code, one entry, its name, its variant type and
    // its value.
    command.insert(command.end(), body.begin(), body.end());
    ProgramResult result = RunProgram(command);
    // A fatal assertion returns from this function alone, so the calling test carries on with the
    // failure recorded.
    ASSERT_EQ(result.exitCode, 0) << result.errors;
}

// 0x53544F50 is 'STOP' byte by byte, and the 0 is the number of fields. It ends each listener that
// accepts the code; one started in "default" mode does not take it and has to be ended by a
// 'LUUL'.
void StopAll()
{
    Emit({"ua{sv}", "0x53544F50", "0"});
}

class BusTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp keeps the test body from running, so no child is started
        // without a bus.
        ASSERT_NE(std::getenv("DBUS_SESSION_BUS_ADDRESS"), nullptr)
            << "run this program under dbus-run-session";
    }

    // Starts a listener and waits until it is ready to hear broadcasts.
    std::unique_ptr<ChildProcess> StartListener(const std::string& program, const std::string& log,
                                         const std::vector<std::string>& files = {},
                                         const std::string& mode = "listen")
    {
        // This is the application's command line: the log becomes argv[1], the mode argv[2], and
        // the files follow.
        std::vector<std::string> arguments = {program, log, mode};
        arguments.insert(arguments.end(), files.begin(), files.end());
        auto child = std::make_unique<ChildProcess>(arguments);
        EXPECT_TRUE(child->Started());
        // The child logs "ready" from ReadyToRun. EXPECT is used because ASSERT cannot stand in a
        // function that returns a value.
        EXPECT_TRUE(WaitForLine(log, "ready")) << program;
        return child;
    }

    TempTree fTree;
};

// What Describe writes for the message of the "broadcast" mode: one field of each type it knows,
// in the order they were added. 1684370688 is 0x64657500, and -5000000000 needs more than 32 bits.
// There is no "local " in front because the message has to come back over the bus, even to its
// sender.
const std::string kFullBroadcast =
    "what=4C55554C langid:i=1684370688 s:s=Grüße b:b=true x:x=-5000000000 d:d=0.5";

TEST_F(BusTest, BroadcastFromOneApplicationReachesOthersAndItself)
{
    const std::string listenerLog = fTree.Path("listener.log");
    const std::string senderLog = fTree.Path("sender.log");
    auto listener = StartListener(LUMORA_BUS_TEST_APP, listenerLog);

    ChildProcess sender({LUMORA_BUS_TEST_APP, senderLog, "broadcast"});
    // In this mode the application quits only on receiving its own 'LUUL', so its exit already
    // depends on the echo.
    EXPECT_EQ(sender.WaitForExit(), 0);
    EXPECT_EQ(ReadLines(senderLog), (std::vector<std::string>{"ready", kFullBroadcast, "exit"}))
        << "the sender hears its own broadcast";
    // The listener receives independently of the sender, whose exit does not mean that this line
    // has been written yet.
    EXPECT_TRUE(WaitForLine(listenerLog, kFullBroadcast));

    StopAll();
    // "exit" is logged after Run returns, so the log is complete only once the process has ended.
    EXPECT_EQ(listener->WaitForExit(), 0);
    EXPECT_EQ(ReadLines(listenerLog),
              (std::vector<std::string>{"ready", kFullBroadcast, "stop", "exit"}));
}

// Here the signal is built by a foreign program, so the test pins the format on the bus and not
// merely that the application can read what it wrote itself.
TEST_F(BusTest, SignalFromBusctlArrivesWithItsFields)
{
    const std::string log = fTree.Path("listener.log");
    auto listener = StartListener(LUMORA_BUS_TEST_APP, log);
    Emit({"ua{sv}", "0x4C55554C", "1", "langid", "i", "1684366592"});
    EXPECT_TRUE(WaitForLine(log, "what=4C55554C langid:i=1684366592"));
    StopAll();
    EXPECT_EQ(listener->WaitForExit(), 0);
}

// The roster is used from the test process, which creates no BApplication.
TEST_F(BusTest, BroadcastWithoutAnApplicationReachesTheRunningOnes)
{
    const std::string log = fTree.Path("listener.log");
    auto listener = StartListener(LUMORA_BUS_TEST_APP, log);
    BMessage message(FourCC("LUUL"));
    message.AddInt32("langid", 42);
    ASSERT_EQ(be_roster->Broadcast(&message), B_OK);
    EXPECT_TRUE(WaitForLine(log, "what=4C55554C langid:i=42"));
    StopAll();
    EXPECT_EQ(listener->WaitForExit(), 0);
}

TEST_F(BusTest, MalformedSignalsAreDroppedAndTheReceiverKeepsRunning)
{
    const std::string log = fTree.Path("listener.log");
    auto listener = StartListener(LUMORA_BUS_TEST_APP, log);
    // Each row carries the accepted code 'LUUL', so a refusal can only come from the shape of the
    // body.
    const std::vector<std::vector<std::string>> malformed = {
        {"us", "0x4C55554C", "1684366592"},                      // wrong signature
        {"u", "0x4C55554C"},                                     // the fields missing
        {"ua{ss}", "0x4C55554C", "1", "langid", "x"},            // entries not variants
        {"ua{sv}", "0x4C55554C", "1", "langid", "u", "5"},       // unsigned: no such field type
        {"ua{sv}", "0x4C55554C", "1", "langid", "as", "1", "a"}, // array: no such field type
        {"ua{sv}", "0x4C55554C", "1", "langid", "v", "i", "5"},  // variant in a variant
        {"ua{sv}", "0x4C55554C", "1", "", "i", "5"},             // empty field name
        {"ua{sv}", "0x4C55554C", "2", "langid", "i", "1", "langid", "i", "2"}, // repeated name
        {"ua{sv}u", "0x4C55554C", "0", "7"},                                   // trailing value
    };
    for (const std::vector<std::string>& body : malformed)
        Emit(body);
    // None of the rows above has a langid of 7, so the awaited line can stem only from this
    // signal, and it proves that the receiver still listens.
    Emit({"ua{sv}", "0x4C55554C", "1", "langid", "i", "7"});
    ASSERT_TRUE(WaitForLine(log, "what=4C55554C langid:i=7"));
    EXPECT_TRUE(listener->IsRunning());
    StopAll();
    EXPECT_EQ(listener->WaitForExit(), 0);
    EXPECT_EQ(ReadLines(log),
              (std::vector<std::string>{"ready", "what=4C55554C langid:i=7", "stop", "exit"}))
        << "nothing of the malformed signals got through";
}

// Any program on the bus can broadcast: an application must not take its own commands from
// there, and by default takes the language broadcast alone.
TEST_F(BusTest, ApplicationsTakeOnlyTheCodesTheyAcceptFromTheBus)
{
    const std::string listenerLog = fTree.Path("listener.log");
    const std::string defaultLog = fTree.Path("default.log");
    auto listener = StartListener(LUMORA_BUS_TEST_APP, listenerLog);
    // In "default" mode the constructor leaves SetBroadcastCodes uncalled, so this process shows
    // what an application accepts without asking.
    auto byDefault = StartListener(LUMORA_BUS_TEST_APP, defaultLog, {}, "default");
    const std::vector<std::vector<std::string>> refused = {
        {"ua{sv}", "0x5F515251", "0"},                              // B_QUIT_REQUESTED
        {"ua{sv}", "0x5F525452", "0"},                              // B_READY_TO_RUN
        {"ua{sv}", "0x5F525243", "1", "refs", "s", "/etc/passwd"},  // B_REFS_RECEIVED
        {"ua{sv}", "0x4C554C43", "1", "langid", "i", "1684366592"}, // 'LULC', a menu's pick
        {"ua{sv}", "0x44454E54", "0"},                              // 'DENT', an edit command
    };
    for (const std::vector<std::string>& body : refused)
        Emit(body);
    StopAll(); // taken by the listener, which asks for it; not by default
    // The listener must be gone before the next signal: it accepts 'LUUL' too, and a line for
    // langid 9 would break the exact comparison of its log.
    EXPECT_EQ(listener->WaitForExit(), 0);
    Emit({"ua{sv}", "0x4C55554C", "1", "langid", "i", "9"});
    // The first 'LUUL' makes the default application quit. Had it taken the 'STOP' before, it
    // would have logged "stop" and ended without the langid line.
    EXPECT_EQ(byDefault->WaitForExit(), 0);
    EXPECT_EQ(ReadLines(listenerLog), (std::vector<std::string>{"ready", "stop", "exit"}));
    EXPECT_EQ(ReadLines(defaultLog),
              (std::vector<std::string>{"ready", "what=4C55554C langid:i=9", "exit"}))
        << "still running for the language broadcast after all the others";
}

// A broadcast larger than any real one, and a flood of refused ones, cost the receiver no
// more than a glance each; what follows them still arrives.
TEST_F(BusTest, HugeAndFloodingSignalsAreDroppedCheaply)
{
    const std::string log = fTree.Path("listener.log");
    auto listener = StartListener(LUMORA_BUS_TEST_APP, log);
    RawBroadcast raw;
    ASSERT_TRUE(raw.IsConnected());
    ASSERT_TRUE(raw.Send(FourCC("LUUL"), 80000));      // 1.6 MB of well-formed fields
    // Both big signals carry a code that the listener accepts, so a missing line for them is not
    // due to the code.
    ASSERT_TRUE(raw.Send(FourCC("LUUL"), 0, 1 << 20)); // one string of a megabyte
    ASSERT_TRUE(raw.Send(FourCC("_RTR"), 0, 0, 1000)); // a flood of a refused code
    ASSERT_TRUE(raw.Send(FourCC("LUUL"), 1));          // from the same sender, so last
    // The single field of the last signal arrives as f0 with the value 0.
    ASSERT_TRUE(WaitForLine(log, "what=4C55554C f0:i=0"));
    StopAll();
    EXPECT_EQ(listener->WaitForExit(), 0);
    EXPECT_EQ(ReadLines(log),
              (std::vector<std::string>{"ready", "what=4C55554C f0:i=0", "stop", "exit"}));
}

TEST_F(BusTest, SecondLaunchOfASingleLaunchApplicationHandsItsFilesToTheFirst)
{
    const std::string firstLog = fTree.Path("first.log");
    const std::string secondLog = fTree.Path("second.log");
    const std::string thirdLog = fTree.Path("third.log");
    const std::string launchFile = fTree.Path("at launch.dict");
    auto first = StartListener(LUMORA_BUS_SINGLE_APP, firstLog, {launchFile});
    // The "local " shows that the files came from the process's own command line, and their place
    // before "ready" that they are delivered ahead of ReadyToRun.
    EXPECT_EQ(ReadLines(firstLog),
              (std::vector<std::string>{"local refs " + launchFile, "ready"}))
        << "launch files come first, in one message";

    // The space, the umlaut, '%', '#' and '?' are special or escaped in URIs, so the path survives
    // only if whatever encoding is used on the way is undone exactly.
    const std::string odd = fTree.Path("Wörterbuch 100%#?.dict");
    ChildProcess second({LUMORA_BUS_SINGLE_APP, secondLog, "listen", odd, "/tmp/other.dict"});
    EXPECT_EQ(second.WaitForExit(), 0);
    // Run returns without calling ReadyToRun, and main then logs "exit" and returns 0.
    EXPECT_EQ(ReadLines(secondLog), (std::vector<std::string>{"exit"}))
        << "the second launch never runs";
    // Both paths arrive in one message, without "local " since they came from another process.
    EXPECT_TRUE(WaitForLine(firstLog, "refs " + odd + " /tmp/other.dict"));

    ChildProcess third({LUMORA_BUS_SINGLE_APP, thirdLog, "listen"});
    EXPECT_EQ(third.WaitForExit(), 0);
    EXPECT_EQ(ReadLines(thirdLog), (std::vector<std::string>{"exit"}));

    // Not single launch: runs beside the others whatever they are.
    const std::string multipleLog = fTree.Path("multiple.log");
    auto multiple = StartListener(LUMORA_BUS_TEST_APP, multipleLog);
    StopAll();
    EXPECT_EQ(first->WaitForExit(), 0);
    EXPECT_EQ(multiple->WaitForExit(), 0);
    EXPECT_EQ(ReadLines(firstLog),
              (std::vector<std::string>{"local refs " + launchFile, "ready",
                                        "refs " + odd + " /tmp/other.dict", "stop", "exit"}))
        << "a launch without files hands nothing over";
}

} // namespace
