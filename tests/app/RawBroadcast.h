#pragma once

#include "platform/kernel/Types.h"

#include <systemd/sd-bus.h>

#include <cstddef>

// Broadcast signals built by hand, as any program on the bus may send them, past the caps
// that BRoster::Broadcast keeps to.
class RawBroadcast
{
public:
    // Connects to the session bus; IsConnected is false without one.
    RawBroadcast();
    ~RawBroadcast();
    RawBroadcast(const RawBroadcast&) = delete;
    RawBroadcast& operator=(const RawBroadcast&) = delete;

    bool IsConnected() const { return fBus != nullptr; }
    sd_bus* Bus() const { return fBus; }

    // A new signal of the code with int32 fields "f0", "f1", ... and, when textBytes is not
    // 0, a string field "text" of that many bytes. The caller unrefs it.
    sd_bus_message* Build(uint32 what, int32 intFields, size_t textBytes = 0) const;
    // Sends the same signal the given number of times and flushes them to the bus. Signals
    // from one connection reach every receiver in the order they were sent.
    bool Send(uint32 what, int32 intFields, size_t textBytes = 0, int32 times = 1) const;

private:
    sd_bus* fBus = nullptr;
};
