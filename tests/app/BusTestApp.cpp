// A real application for the bus tests. It writes one line per event to a log file:
// "ready", "refs <path> ...", "stop", "exit", and every other message as
// "what=<hex> name:<type>=<value> ...", the refs and the others led by "local " when they
// did not come over the bus. It takes 'LUUL' and 'STOP' from broadcasts and quits on a
// 'STOP' message.
//
//   bus_test_app <log> listen [files...]     runs until stopped
//   bus_test_app <log> broadcast             broadcasts 'LUUL' once ready, quits on its echo
//   bus_test_app <log> default               takes what an application takes unless it
//                                            says otherwise, and quits on the first 'LUUL'

#include "platform/app/AppDefs.h"
#include "platform/app/Application.h"
#include "platform/app/Roster.h"

#include <fcntl.h>
#include <unistd.h>

#include <cinttypes>
#include <cstdio>
#include <string>

namespace {

constexpr uint32 kStop = FourCC("STOP");
constexpr uint32 kLanguageChanged = FourCC("LUUL");

std::string Describe(const BMessage& message)
{
    char buffer[64];
    std::snprintf(buffer, sizeof(buffer), "what=%08" PRIX32, message.what);
    std::string line = message.IsSourceRemote() ? "" : "local ";
    line += buffer;
    const char* name = nullptr;
    type_code type = 0;
    for (int32 i = 0; message.GetInfo(B_ANY_TYPE, i, &name, &type) == B_OK; ++i) {
        line += std::string(" ") + name + ":";
        switch (type) {
        case B_INT32_TYPE: {
            int32 value = 0;
            message.FindInt32(name, &value);
            line += "i=" + std::to_string(value);
            break;
        }
        case B_STRING_TYPE: {
            std::string value;
            message.FindString(name, &value);
            line += "s=" + value;
            break;
        }
        case B_BOOL_TYPE: {
            bool value = false;
            message.FindBool(name, &value);
            line += value ? "b=true" : "b=false";
            break;
        }
        case B_INT64_TYPE: {
            int64 value = 0;
            message.FindInt64(name, &value);
            line += "x=" + std::to_string(value);
            break;
        }
        case B_DOUBLE_TYPE: {
            double value = 0;
            message.FindDouble(name, &value);
            std::snprintf(buffer, sizeof(buffer), "d=%g", value);
            line += buffer;
            break;
        }
        default:
            line += "?";
        }
    }
    return line;
}

class BusTestApp : public BApplication
{
public:
    BusTestApp(const char* log, std::string mode)
        : BApplication(LUMORA_BUS_TEST_SIGNATURE), fLog(log), fMode(std::move(mode))
    {
        if (fMode != "default")
            SetBroadcastCodes({kLanguageChanged, kStop});
    }

    void Log(const std::string& line) const
    {
        int fd = open(fLog, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
        if (fd < 0)
            return;
        const std::string text = line + "\n";
        [[maybe_unused]] ssize_t written = write(fd, text.data(), text.size());
        close(fd);
    }

    void ReadyToRun() override
    {
        Log("ready");
        if (fMode == "broadcast") {
            BMessage message(kLanguageChanged);
            message.AddInt32("langid", 0x64657500);
            message.AddString("s", "Grüße");
            message.AddBool("b", true);
            message.AddInt64("x", -5000000000LL);
            message.AddDouble("d", 0.5);
            if (be_roster->Broadcast(&message) != B_OK)
                Log("broadcast failed");
        }
    }

    void RefsReceived(BMessage* message) override
    {
        std::string line = message->IsSourceRemote() ? "refs" : "local refs";
        entry_ref ref;
        for (int32 i = 0; message->FindRef("refs", i, &ref) == B_OK; ++i)
            line += " " + ref.path;
        Log(line);
    }

    void MessageReceived(BMessage* message) override
    {
        if (message->what == kStop) {
            Log("stop");
            PostMessage(B_QUIT_REQUESTED);
            return;
        }
        Log(Describe(*message));
        if (fMode != "listen" && message->what == kLanguageChanged)
            PostMessage(B_QUIT_REQUESTED);
    }

private:
    const char* fLog;
    std::string fMode;
};

} // namespace

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s <log> listen|broadcast|default [files...]\n", argv[0]);
        return 2;
    }
    auto* app = new BusTestApp(argv[1], argv[2]);
    app->SetArguments(argc - 2, argv + 2);
    app->Run();
    app->Log("exit");
    delete app;
    return 0;
}
