#pragma once

#include "platform/kernel/Types.h"

#include <systemd/sd-bus.h>

class BMessage;

// A broadcast message on the session bus: the body "ua{sv}" holds the what code and one
// entry per field, typed int32 "i", string "s", bool "b", int64 "x" or double "d".
namespace BroadcastCodec {

constexpr const char* kPath = "/io/lumora/Roster";
constexpr const char* kInterface = "io.lumora.Roster1";
constexpr const char* kMember = "Broadcast";
constexpr const char* kSignature = "ua{sv}";

// B_OK when every field can travel: one of the five types, one value each. B_BAD_TYPE or
// B_BAD_VALUE otherwise, so that nothing is lost on the way without the sender knowing.
status_t CanTravel(const BMessage& message);

// Appends the body to a signal being built; a negative errno on failure.
int Append(sd_bus_message* signal, const BMessage& message);

// Reads a received signal, checking it field by field: false (and *message unspecified)
// for another body signature, an empty or repeated field name, or a value of any other
// type.
bool Read(sd_bus_message* signal, BMessage* message);

} // namespace BroadcastCodec
