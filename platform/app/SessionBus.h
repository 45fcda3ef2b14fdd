#pragma once

#include "platform/kernel/Types.h"

#include <systemd/sd-bus.h>

#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class BMessage;

// An application's connection to the user's session bus, served by a thread of its own:
// it hears the broadcasts of the codes it accepts (the application's own included) and, for
// a single-launch application, owns the application's bus name and answers
// org.freedesktop.Application. Whatever arrives is marked as come from afar
// (BMessage::IsSourceRemote) and handed to the deliver function, in the bus thread.
class SessionBus
{
public:
    using Deliver = std::function<void(const BMessage&)>;

    // Connects and subscribes to broadcasts before returning, so nothing sent after the
    // constructor is missed. IsConnected is false when there is no session bus.
    explicit SessionBus(Deliver deliver);
    ~SessionBus();

    SessionBus(const SessionBus&) = delete;
    SessionBus& operator=(const SessionBus&) = delete;

    bool IsConnected() const { return fBus != nullptr; }

    // Claims the bus name of a single-launch application and serves
    // org.freedesktop.Application under it. B_OK when this process owns the name now,
    // B_BUSY when a running instance does.
    status_t ClaimName(const std::string& name);
    // Hands files to the running instance that owns the name (Activate when there are
    // none) and waits for its answer.
    status_t HandOff(const std::string& name, const std::vector<std::string>& paths);

    status_t Broadcast(const BMessage& message);
    // The what codes of the broadcasts that are delivered; any other broadcast is dropped
    // before its fields are read. None until set.
    void SetAcceptedCodes(std::vector<uint32> codes);
    bool Accepts(uint32 what);
    // From the first call on, the bus thread serves the connection.
    void Start();

    // The bus name for an application signature: "io.lumora.app." and the signature with
    // "application/" dropped, lower case, everything but letters, digits and dots turned
    // into '_'. Empty when no valid name can be made.
    static std::string NameForSignature(const char* signature);
    static std::string PathForName(const std::string& name);
    static std::string UriForPath(const std::string& path);
    // The absolute path of a "file://" URI; false for any other URI.
    static bool PathForUri(const char* uri, std::string* path);

    // Sends one broadcast on a connection of its own, for a program without an application.
    static status_t BroadcastOnce(const BMessage& message);

private:
    class Borrowed;

    static int OnBroadcast(sd_bus_message* signal, void* self, sd_bus_error* error);
    static int OnActivate(sd_bus_message* call, void* self, sd_bus_error* error);
    static int OnOpen(sd_bus_message* call, void* self, sd_bus_error* error);
    void Serve();
    void Wake();

    Deliver fDeliver;
    // sd-bus is not thread-safe: every use of the connection holds this mutex.
    std::mutex fMutex;
    sd_bus* fBus = nullptr;
    sd_bus_slot* fMatch = nullptr;
    sd_bus_slot* fObject = nullptr;
    std::vector<uint32> fAcceptedCodes;
    int fWakeFd = -1;
    bool fStopping = false;
    std::thread fThread;
};
