#pragma once

#include "platform/kernel/Types.h"

#include <systemd/sd-bus.h>

#include <cstddef>
#include <vector>

class BMessage;

// A broadcast message on the session bus: the body "ua{sv}" holds the what code and one
// entry per field, typed int32 "i", string "s", bool "b", int64 "x" or double "d".
namespace BroadcastCodec {

constexpr const char* kPath = "/io/lumora/Roster";
constexpr const char* kInterface = "io.lumora.Roster1";
constexpr const char* kMember = "Broadcast";
constexpr const char* kSignature = "ua{sv}";

// The most one broadcast may carry: its number of fields, and the bytes of their names and
// values together (a string counted with its closing zero). The language broadcast carries
// one field of 10 bytes; the caps leave room for any real message while a hostile one costs
// each receiver no more than reading this much before it is dropped.
constexpr int32 kMaxFields = 256;
constexpr size_t kMaxBytes = 64 * 1024;

// B_OK when every field can travel: one of the five types, one value each, within the caps
// above. B_BAD_TYPE or B_BAD_VALUE otherwise, so that nothing is lost on the way without
// the sender knowing.
status_t CanTravel(const BMessage& message);

// Appends the body to a signal being built; a negative errno on failure.
int Append(sd_bus_message* signal, const BMessage& message);

// Reads a received signal whose what code is one of accepted, checking it field by field, in
// time linear in its size: false (and *message unspecified) for another what code (no field
// is read then), another body signature, an empty or repeated field name, a value of any
// other type, or more than the caps allow.
bool Read(sd_bus_message* signal, const std::vector<uint32>& accepted, BMessage* message);

} // namespace BroadcastCodec
