/*
 * Ties the program to the D-Bus session bus for two purposes: claiming a name through which later
 * launches pass their files to the running instance, and exchanging broadcasts. The thread in
 * Serve and callers from other threads share one connection, with fMutex between them. Serve
 * dispatches what arrives; OnOpen and OnBroadcast turn it into messages marked as remote and pass
 * them to fDeliver. That happens with fMutex held, so fDeliver must not call back into a method
 * that takes it.
 */
#include "platform/app/SessionBus.h"

#include "platform/app/AppDefs.h"
#include "platform/app/BroadcastCodec.h"
#include "platform/app/Message.h"
#include "platform/kernel/Errors.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>

// Sections: connection, single launch, broadcasts, serving, names.

namespace {

constexpr const char* kApplicationInterface = "org.freedesktop.Application";
constexpr uint64 kHandOffTimeout = 10 * 1000000;

struct BusErrorGuard
{
    sd_bus_error error{}; // the same as SD_BUS_ERROR_NULL, without its C99 literal
    ~BusErrorGuard() { sd_bus_error_free(&error); }
};

struct MessageGuard
{
    sd_bus_message* message = nullptr;
    ~MessageGuard() { sd_bus_message_unref(message); }
};

} // namespace

// Holds the connection for a call from outside the bus thread. While sd-bus waits for a
// reply it moves whatever else arrives into its own queue, where the bus thread's poll cannot
// see it; so the bus thread is woken once the connection is free again, or a broadcast that
// came in meanwhile would wait for unrelated traffic.
class SessionBus::Borrowed
{
public:
    explicit Borrowed(SessionBus& bus) : fBus(bus), fGuard(bus.fMutex) {}
    ~Borrowed()
    {
        // Unlocked by hand because the member would release the mutex only after this body, and
        // the woken thread would run into a lock still held.
        fGuard.unlock();
        fBus.Wake();
    }
    Borrowed(const Borrowed&) = delete;
    Borrowed& operator=(const Borrowed&) = delete;

private:
    SessionBus& fBus;
    std::unique_lock<std::mutex> fGuard;
};

// --- Connection.

SessionBus::SessionBus(Deliver deliver) : fDeliver(std::move(deliver))
{
    // A local pointer until every step has worked: fBus is set last, and the other methods take a
    // null fBus as having no bus.
    sd_bus* bus = nullptr;
    if (sd_bus_open_user(&bus) < 0)
        return;
    if (sd_bus_match_signal(bus, &fMatch, nullptr, BroadcastCodec::kPath,
                            BroadcastCodec::kInterface, BroadcastCodec::kMember, OnBroadcast,
                            this) < 0) {
        sd_bus_flush_close_unref(bus);
        return;
    }
    fWakeFd = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (fWakeFd < 0) {
        // The slot goes first since it holds a reference to the connection; storing the null that
        // comes back keeps the destructor from releasing it again.
        fMatch = sd_bus_slot_unref(fMatch);
        sd_bus_flush_close_unref(bus);
        return;
    }
    fBus = bus;
}

// The thread is joined before anything is released, as its callbacks use this object. A wake sent
// between its test of fStopping and its poll is not lost: the eventfd stays readable until read.
SessionBus::~SessionBus()
{
    {
        std::lock_guard guard(fMutex);
        fStopping = true;
    }
    Wake();
    if (fThread.joinable())
        fThread.join();
    sd_bus_slot_unref(fObject);
    sd_bus_slot_unref(fMatch);
    if (fBus)
        sd_bus_flush_close_unref(fBus);
    if (fWakeFd >= 0)
        close(fWakeFd);
}

void SessionBus::Start()
{
    if (fBus && !fThread.joinable())
        fThread = std::thread([this] { Serve(); });
}

void SessionBus::Wake()
{
    if (fWakeFd >= 0) {
        const uint64_t one = 1;
        [[maybe_unused]] ssize_t written = write(fWakeFd, &one, sizeof(one));
    }
}

// --- Single launch.

status_t SessionBus::ClaimName(const std::string& name)
{
    // Static because sd-bus keeps a pointer to the table for as long as the object is registered.
    static const sd_bus_vtable kApplicationVtable[] = {
        SD_BUS_VTABLE_START(0),
        SD_BUS_METHOD("Activate", "a{sv}", "", OnActivate, SD_BUS_VTABLE_UNPRIVILEGED),
        SD_BUS_METHOD("Open", "asa{sv}", "", OnOpen, SD_BUS_VTABLE_UNPRIVILEGED),
        SD_BUS_VTABLE_END,
    };

    if (!fBus || name.empty())
        return B_NO_INIT;
    Borrowed borrowed(*this);
    // The object is registered before the name is requested, so whoever finds the name taken can
    // already address the object behind it.
    if (!fObject && sd_bus_add_object_vtable(fBus, &fObject, PathForName(name).c_str(),
                                             kApplicationInterface, kApplicationVtable, this) < 0)
        return B_ERROR;
    const int r = sd_bus_request_name(fBus, name.c_str(), 0);
    if (r >= 0)
        return B_OK;
    // Without the name the object is of no use; clearing the slot lets a later claim register
    // afresh under its own path.
    fObject = sd_bus_slot_unref(fObject);
    return r == -EEXIST ? B_BUSY : StatusFromErrno(-r);
}

// Blocks for up to kHandOffTimeout with the mutex held, so the bus thread waits too. An error
// reply fails like a timeout.
status_t SessionBus::HandOff(const std::string& name, const std::vector<std::string>& paths)
{
    if (!fBus || name.empty())
        return B_NO_INIT;
    Borrowed borrowed(*this);
    MessageGuard call;
    const char* method = paths.empty() ? "Activate" : "Open";
    if (sd_bus_message_new_method_call(fBus, &call.message, name.c_str(), PathForName(name).c_str(),
                                       kApplicationInterface, method) < 0)
        return B_ERROR;
    if (!paths.empty()) {
        if (sd_bus_message_open_container(call.message, 'a', "s") < 0)
            return B_ERROR;
        for (const std::string& path : paths) {
            if (sd_bus_message_append_basic(call.message, 's', UriForPath(path).c_str()) < 0)
                return B_ERROR;
        }
        if (sd_bus_message_close_container(call.message) < 0)
            return B_ERROR;
    }
    // Both methods end in a dictionary; an empty one must still be written for the body to match
    // the signatures declared in ClaimName.
    if (sd_bus_message_open_container(call.message, 'a', "{sv}") < 0 ||
        sd_bus_message_close_container(call.message) < 0)
        return B_ERROR;
    BusErrorGuard error;
    MessageGuard reply;
    if (sd_bus_call(fBus, call.message, kHandOffTimeout, &error.error, &reply.message) < 0)
        return B_ERROR;
    return B_OK;
}

int SessionBus::OnActivate(sd_bus_message* call, void*, sd_bus_error*)
{
    return sd_bus_reply_method_return(call, "");
}

int SessionBus::OnOpen(sd_bus_message* call, void* self, sd_bus_error*)
{
    auto* bus = static_cast<SessionBus*>(self);
    BMessage refs(B_REFS_RECEIVED);
    int r = sd_bus_message_enter_container(call, 'a', "s");
    if (r < 0)
        return r;
    const char* uri = nullptr;
    // Yields 0 at the end of the array and a negative value on a read error, which is returned
    // before anything is delivered.
    while ((r = sd_bus_message_read_basic(call, 's', &uri)) > 0) {
        std::string path;
        // A URI that names no local file is passed over; the others still open.
        if (PathForUri(uri, &path)) {
            entry_ref ref(path);
            refs.AddRef("refs", &ref);
        }
    }
    if (r < 0)
        return r;
    if (!refs.IsEmpty()) {
        refs.fSourceRemote = true;
        bus->fDeliver(refs);
    }
    return sd_bus_reply_method_return(call, "");
}

// --- Broadcasts.

status_t SessionBus::Broadcast(const BMessage& message)
{
    status_t status = BroadcastCodec::CanTravel(message);
    if (status != B_OK)
        return status;
    if (!fBus)
        return B_NO_INIT;
    // The bus thread is woken to read this application's own copy.
    Borrowed borrowed(*this);
    MessageGuard signal;
    if (sd_bus_message_new_signal(fBus, &signal.message, BroadcastCodec::kPath,
                                  BroadcastCodec::kInterface, BroadcastCodec::kMember) < 0 ||
        BroadcastCodec::Append(signal.message, message) < 0 ||
        sd_bus_send(fBus, signal.message, nullptr) < 0 || sd_bus_flush(fBus) < 0)
        return B_ERROR;
    return B_OK;
}

void SessionBus::SetAcceptedCodes(std::vector<uint32> codes)
{
    std::lock_guard guard(fMutex);
    fAcceptedCodes = std::move(codes);
}

bool SessionBus::Accepts(uint32 what)
{
    std::lock_guard guard(fMutex);
    return std::find(fAcceptedCodes.begin(), fAcceptedCodes.end(), what) != fAcceptedCodes.end();
}

status_t SessionBus::BroadcastOnce(const BMessage& message)
{
    status_t status = BroadcastCodec::CanTravel(message);
    if (status != B_OK)
        return status;
    sd_bus* bus = nullptr;
    if (sd_bus_open_user(&bus) < 0)
        return B_NO_INIT;
    MessageGuard signal;
    status = B_OK;
    if (sd_bus_message_new_signal(bus, &signal.message, BroadcastCodec::kPath,
                                  BroadcastCodec::kInterface, BroadcastCodec::kMember) < 0 ||
        BroadcastCodec::Append(signal.message, message) < 0 ||
        sd_bus_send(bus, signal.message, nullptr) < 0)
        status = B_ERROR;
    // Also reached after a failed step, so the connection is closed either way; the flush pushes
    // out a signal that is still queued.
    sd_bus_flush_close_unref(bus);
    return status;
}

// Called in the bus thread, which holds the mutex.
int SessionBus::OnBroadcast(sd_bus_message* signal, void* self, sd_bus_error*)
{
    auto* bus = static_cast<SessionBus*>(self);
    BMessage message;
    // Anyone on the bus can send this signal: one of a code the application did not ask
    // for, or a malformed one, is dropped whole.
    if (BroadcastCodec::Read(signal, bus->fAcceptedCodes, &message)) {
        message.fSourceRemote = true;
        bus->fDeliver(message);
    }
    return 0;
}

// --- Serving.

void SessionBus::Serve()
{
    // Each round uses the connection under the mutex, then polls without it; otherwise other
    // callers would be shut out while the bus is quiet.
    for (;;) {
        pollfd fds[2] = {};
        int timeout = -1;
        {
            std::lock_guard guard(fMutex);
            if (fStopping)
                return;
            int r = 0;
            // Each call does one step, so it is repeated until it returns 0; sleeping earlier
            // could leave a message in sd-bus's own queue.
            while ((r = sd_bus_process(fBus, nullptr)) > 0) {
            }
            if (r < 0)
                return; // the bus went away; broadcasts then reach this program only
            fds[0].fd = sd_bus_get_fd(fBus);
            fds[0].events = short(sd_bus_get_events(fBus));
            uint64_t until = 0;
            if (sd_bus_get_timeout(fBus, &until) >= 0 && until != UINT64_MAX) {
                timespec now{};
                clock_gettime(CLOCK_MONOTONIC, &now);
                const uint64_t nowUsec =
                    uint64_t(now.tv_sec) * 1000000 + uint64_t(now.tv_nsec) / 1000;
                // The deadline is absolute, in microseconds, while poll wants milliseconds from
                // now. Rounding up avoids waking too early: 1500 left gives 2499 / 1000 = 2, and
                // 300 left gives 1 instead of a 0 that would spin.
                timeout = until <= nowUsec ? 0 : int((until - nowUsec + 999) / 1000);
            }
        }
        fds[1].fd = fWakeFd;
        fds[1].events = POLLIN;
        if (poll(fds, 2, timeout) < 0 && errno != EINTR)
            return;
        if (fds[1].revents & POLLIN) {
            uint64_t count = 0;
            // Reading resets the counter to zero; left as it is, it would make each later poll
            // return at once.
            [[maybe_unused]] ssize_t got = read(fWakeFd, &count, sizeof(count));
        }
    }
}

// --- Names.

std::string SessionBus::NameForSignature(const char* signature)
{
    // For example, "application/x-vnd.Foo-Bar.2go" is lowercased, loses its prefix and is cut at
    // the dots, so the result ends in ".x_vnd.foo_bar._2go".
    if (!signature)
        return "";
    std::string rest = signature;
    for (char& c : rest)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    constexpr std::string_view kPrefix = "application/";
    if (rest.starts_with(kPrefix))
        rest.erase(0, kPrefix.size());
    std::string name = "io.lumora.app";
    std::string element;
    // D-Bus names may not hold empty elements or ones starting with a digit: doubled dots add
    // nothing, and a digit gets an underscore in front.
    auto flush = [&] {
        if (element.empty())
            return;
        name += '.';
        if (std::isdigit(static_cast<unsigned char>(element[0])))
            name += '_';
        name += element;
        element.clear();
    };
    for (char c : rest) {
        if (c == '.')
            flush();
        else
            element += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    }
    flush();
    // With no element, or beyond the 255 bytes D-Bus allows, the result is empty, which ClaimName
    // and HandOff answer with B_NO_INIT.
    if (name == "io.lumora.app" || name.size() > 255)
        return "";
    return name;
}

std::string SessionBus::PathForName(const std::string& name)
{
    std::string path = "/" + name;
    for (char& c : path) {
        if (c == '.')
            c = '/';
    }
    return path;
}

std::string SessionBus::UriForPath(const std::string& path)
{
    static const char kHex[] = "0123456789ABCDEF";
    std::string uri = "file://";
    // Unsigned, so that the shift below gives 0 to 15 for bytes above 127 too: the UTF-8 pair C3
    // A9 becomes %C3%A9.
    for (unsigned char c : path) {
        if (std::isalnum(c) || std::strchr("/-._~", c)) {
            uri += char(c);
        } else {
            uri += '%';
            uri += kHex[c >> 4];
            uri += kHex[c & 15];
        }
    }
    return uri;
}

bool SessionBus::PathForUri(const char* uri, std::string* path)
{
    if (!uri)
        return false;
    std::string_view rest = uri;
    constexpr std::string_view kScheme = "file://";
    if (!rest.starts_with(kScheme))
        return false;
    rest.remove_prefix(kScheme.size());
    // Drops the host but keeps its slash: "localhost/tmp/a" becomes "/tmp/a". Another host fails
    // the next test.
    if (rest.starts_with("localhost/"))
        rest.remove_prefix(std::string_view("localhost").size());
    if (!rest.starts_with('/'))
        return false;
    std::string decoded;
    for (size_t i = 0; i < rest.size(); ++i) {
        if (rest[i] != '%') {
            decoded += rest[i];
            continue;
        }
        // Two characters must follow the percent sign: in "/a%2" i is 2 and the size 4, so 4 >= 4
        // refuses it.
        if (i + 2 >= rest.size())
            return false;
        // Both digits are checked first because stoi would throw on "zz" and accept "4g" as 4.
        const int high = std::isxdigit(static_cast<unsigned char>(rest[i + 1]));
        const int low = std::isxdigit(static_cast<unsigned char>(rest[i + 2]));
        if (!high || !low)
            return false;
        const char value = char(std::stoi(std::string(rest.substr(i + 1, 2)), nullptr, 16));
        if (value == '\0')
            return false;
        decoded += value;
        i += 2;
    }
    *path = std::move(decoded);
    return true;
}
