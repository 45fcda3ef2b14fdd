/*
 * Opens a session bus connection of its own and sends signals put together from a code and an
 * array of named values, with as many fields and as much text as the caller asks for.
 */
#include "tests/app/RawBroadcast.h"

#include "platform/app/BroadcastCodec.h"

#include <string>

RawBroadcast::RawBroadcast()
{
    // Null is the one mark of a missing connection: IsConnected, Build, Send and the destructor go
    // by it.
    if (sd_bus_open_user(&fBus) < 0)
        fBus = nullptr;
}

RawBroadcast::~RawBroadcast()
{
    if (fBus)
        sd_bus_flush_close_unref(fBus);
}

sd_bus_message* RawBroadcast::Build(uint32 what, int32 intFields, size_t textBytes) const
{
    sd_bus_message* signal = nullptr;
    if (!fBus || sd_bus_message_new_signal(fBus, &signal, BroadcastCodec::kPath,
                                           BroadcastCodec::kInterface,
                                           BroadcastCodec::kMember) < 0)
        return nullptr;
    // The body is a uint32 followed by an array of name and variant pairs, so its signature is
    // "ua{sv}".
    bool built = sd_bus_message_append_basic(signal, 'u', &what) >= 0 &&
                 sd_bus_message_open_container(signal, 'a', "{sv}") >= 0;
    for (int32 i = 0; built && i < intFields; ++i) {
        const std::string name = "f" + std::to_string(i);
        built = sd_bus_message_append(signal, "{sv}", name.c_str(), "i", i) >= 0;
    }
    if (built && textBytes > 0) {
        const std::string text(textBytes, 'x');
        built = sd_bus_message_append(signal, "{sv}", "text", "s", text.c_str()) >= 0;
    }
    // sd_bus_message_unref returns null, so this line both frees the half-built signal and reports
    // the failure.
    if (!built || sd_bus_message_close_container(signal) < 0)
        return sd_bus_message_unref(signal);
    return signal;
}

bool RawBroadcast::Send(uint32 what, int32 intFields, size_t textBytes, int32 times) const
{
    for (int32 i = 0; i < times; ++i) {
        sd_bus_message* signal = Build(what, intFields, textBytes);
        const bool sent = signal && sd_bus_send(fBus, signal, nullptr) >= 0;
        // Drops only the reference from Build; a queued signal is kept by the bus. Null is allowed
        // here.
        sd_bus_message_unref(signal);
        if (!sent)
            return false;
    }
    return fBus && sd_bus_flush(fBus) >= 0;
}
