// The bus's names, and a connection served on a private session bus that the test command
// starts with dbus-run-session.

#include "platform/app/SessionBus.h"
#include "platform/app/Message.h"

#include "tests/app/RawBroadcast.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

// The part after "application/" is lowercased and its hyphens become underscores, while dots keep
// separating the elements of the name.
TEST(SessionBusTest, BusNamesFollowTheSignature)
{
    EXPECT_EQ(SessionBus::NameForSignature("application/x-vnd.Corvane-Lumora"),
              "io.lumora.app.x_vnd.corvane_lumora");
    EXPECT_EQ(SessionBus::NameForSignature("application/x-Corvane.LumoraSettings"),
              "io.lumora.app.x_corvane.lumorasettings");
    EXPECT_EQ(SessionBus::NameForSignature("Application/X-VND.Corvane-Lumora"),
              SessionBus::NameForSignature("application/x-vnd.Corvane-Lumora"))
        << "signatures are case-insensitive, so their names are too";
    // The leading 9 gets an underscore in front, and the empty element between the two dots is
    // dropped.
    EXPECT_EQ(SessionBus::NameForSignature("application/9lives..x"), "io.lumora.app._9lives.x")
        << "no element may start with a digit or be empty";
    EXPECT_EQ(SessionBus::NameForSignature(""), "");
    EXPECT_EQ(SessionBus::NameForSignature("application/"), "");
    EXPECT_EQ(SessionBus::NameForSignature(nullptr), "");
    // A bus name may have at most 255 characters, so this signature yields no name at all rather
    // than a shortened one.
    EXPECT_EQ(SessionBus::NameForSignature(("application/" + std::string(300, 'a')).c_str()), "");
    EXPECT_EQ(SessionBus::PathForName("io.lumora.app.x_vnd.corvane_lumora"),
              "/io/lumora/app/x_vnd/corvane_lumora");
}

TEST(SessionBusTest, FileUrisRoundTripEveryByteOfAPath)
{
    // The umlaut is two bytes in UTF-8 and is escaped byte by byte as %C3%B6. Slashes and the dot
    // stay as they are.
    const std::string path = "/home/user/Wörterbuch 100%#?&+;.dict";
    const std::string uri = SessionBus::UriForPath(path);
    EXPECT_EQ(uri, "file:///home/user/W%C3%B6rterbuch%20100%25%23%3F%26%2B%3B.dict");
    std::string back;
    ASSERT_TRUE(SessionBus::PathForUri(uri.c_str(), &back));
    EXPECT_EQ(back, path);
    // Reading accepts more than writing produces: the host "localhost" and lower-case hexadecimal
    // digits are both fine.
    ASSERT_TRUE(SessionBus::PathForUri("file://localhost/tmp/a%2fb", &back));
    EXPECT_EQ(back, "/tmp/a/b");
}

TEST(SessionBusTest, UrisThatNameNoLocalFileAreRefused)
{
    const char* refused[] = {
        "http://example.invalid/x", // another scheme
        "file://otherhost/tmp/x",   // another machine
        "file:relative",            // no authority
        "file://",                  // no path
        "file:///tmp/%00hidden",    // a zero byte would cut the path short
        "file:///tmp/%4",           // cut-off escape
        "file:///tmp/%",            // cut-off escape
        "file:///tmp/%zz",          // not hexadecimal
        "/tmp/plain-path",          // not a URI
    };
    for (const char* uri : refused) {
        // A fresh marker for each URI shows that a refusal leaves the caller's string alone, even
        // when the fault comes late, after a sound beginning.
        std::string path = "untouched";
        EXPECT_FALSE(SessionBus::PathForUri(uri, &path)) << uri;
        EXPECT_EQ(path, "untouched") << uri;
    }
    std::string path;
    EXPECT_FALSE(SessionBus::PathForUri(nullptr, &path));
}

// A running instance that broadcasts while a later launch waits for its answer to Open: the
// broadcast reaches the later launch's connection in the middle of the call.
class BroadcastingInstance
{
public:
    // The order matters: the object is registered before the name is requested, so whoever sees
    // the name also finds Open. The thread starts last, and from then on the connection is used on
    // that thread alone. Without a connection the chain stops at its first test.
    BroadcastingInstance(const std::string& name, int32 calls) : fCalls(calls)
    {
        // Static because sd-bus goes on referring to the table while the object is registered.
        // Open takes an array of strings and a dictionary, though the handler reads neither.
        static const sd_bus_vtable kVtable[] = {
            SD_BUS_VTABLE_START(0),
            SD_BUS_METHOD("Open", "asa{sv}", "", OnOpen, SD_BUS_VTABLE_UNPRIVILEGED),
            SD_BUS_VTABLE_END,
        };
        fReady = fRaw.IsConnected() &&
                 sd_bus_add_object_vtable(fRaw.Bus(), nullptr,
                                          SessionBus::PathForName(name).c_str(),
                                          "org.freedesktop.Application", kVtable, this) >= 0 &&
                 sd_bus_request_name(fRaw.Bus(), name.c_str(), 0) >= 0;
        if (fReady)
            fThread = std::thread([this] { Serve(); });
    }
    // Waits until Serve has answered all its calls or met a bus error. The join must come before
    // the members are destroyed, since Serve still uses fRaw.
    ~BroadcastingInstance()
    {
        if (fThread.joinable())
            fThread.join();
    }

    bool IsReady() const { return fReady; }

private:
    // Runs on the serving thread, inside sd_bus_process; self is the pointer given at
    // registration.
    static int OnOpen(sd_bus_message* call, void* self, sd_bus_error*)
    {
        auto* instance = static_cast<BroadcastingInstance*>(self);
        // The round numbers the broadcast: its int32 fields are "f0" up to the round.
        instance->fRaw.Send(FourCC("LUUL"), ++instance->fAnswered);
        // Sent after the broadcast on the same connection, so the caller receives the broadcast
        // first, while it still waits for this reply.
        return sd_bus_reply_method_return(call, "");
    }

    void Serve()
    {
        // A positive result means that something was handled and more may be queued, so the loop
        // goes round without waiting. Only at 0 does it sleep until the bus has traffic.
        while (fAnswered < fCalls) {
            const int r = sd_bus_process(fRaw.Bus(), nullptr);
            if (r < 0)
                return;
            if (r == 0 && sd_bus_wait(fRaw.Bus(), UINT64_MAX) < 0)
                return;
        }
        // The last reply may still be queued when the loop ends; without this flush the caller
        // could miss it.
        sd_bus_flush(fRaw.Bus());
    }

    RawBroadcast fRaw;
    const int32 fCalls;
    // Written and read only on the serving thread once that runs, so it needs no lock.
    int32 fAnswered = 0;
    bool fReady = false;
    std::thread fThread;
};

TEST(SessionBusTest, BroadcastArrivingDuringACallIsDeliveredWithoutFurtherTraffic)
{
    constexpr int32 kRounds = 20;
    const std::string name = "io.lumora.test.BroadcastingInstance";
    std::mutex mutex;
    std::condition_variable changed;
    std::vector<int32> rounds;
    // Takes the lock because the test's own thread reads rounds while it waits. The number of
    // int32 fields tells which broadcast this is: round 3 carries f0, f1 and f2, which gives 3.
    SessionBus bus([&](const BMessage& message) {
        std::lock_guard guard(mutex);
        rounds.push_back(message.CountNames(B_INT32_TYPE));
        changed.notify_all();
    });
    ASSERT_TRUE(bus.IsConnected()) << "run under dbus-run-session";
    bus.SetAcceptedCodes({FourCC("LUUL")});
    bus.Start();
    BroadcastingInstance instance(name, kRounds);
    ASSERT_TRUE(instance.IsReady());

    // Nothing else travels on the bus meanwhile: each broadcast must arrive by itself.
    for (int32 round = 1; round <= kRounds; ++round) {
        // Returns once Open is answered, so by then the broadcast has already been sent.
        ASSERT_EQ(bus.HandOff(name, {"/tmp/file.dict"}), B_OK);
        std::unique_lock guard(mutex);
        // The wait comes before the next HandOff, so a broadcast left lying in the connection is
        // not rescued by the traffic of the next round. The 20 seconds are only an upper bound.
        ASSERT_TRUE(changed.wait_for(guard, std::chrono::seconds(20),
                                     [&] { return int32(rounds.size()) == round; }))
            << "round " << round;
        EXPECT_EQ(rounds.back(), round);
    }
}

} // namespace
