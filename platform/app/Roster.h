#pragma once

#include "platform/kernel/Types.h"
#include "platform/storage/EntryRef.h"
#include "platform/storage/StorageDefs.h"

class BMessage;

// Launch flags, as an application declares them in its "BEOS:APP_FLAGS" resource.
enum : uint32 {
    // One running instance per signature; later launches hand their files to it.
    B_SINGLE_LAUNCH = 0x0,
    B_MULTIPLE_LAUNCH = 0x1,
    // One running instance per executable; kept apart from single launch only in name.
    B_EXCLUSIVE_LAUNCH = 0x2,
    B_LAUNCH_MASK = 0x3,
    B_BACKGROUND_APP = 0x4,
    B_ARGV_ONLY = 0x8,
};

struct app_info
{
    thread_id thread = -1;
    team_id team = -1;
    uint32 flags = 0;
    // The executable.
    entry_ref ref;
    char signature[B_MIME_TYPE_LENGTH] = {};
};

// The running applications as one. Broadcasting is all it does: it is the one thing the
// programs on this layer ask of the running applications as a whole.
class BRoster
{
public:
    // Sends a copy of the message to every running application on the session bus, this
    // one included; it arrives in the MessageReceived of each application that accepts its
    // code (BApplication::SetBroadcastCodes) like any posted message. Without a session bus
    // it reaches this application only. Fields must be int32, string, bool, int64 or double
    // with one value each, within the caps of BroadcastCodec.h: B_BAD_TYPE or B_BAD_VALUE
    // otherwise, and nothing is sent.
    status_t Broadcast(BMessage* message) const;
};

extern const BRoster* be_roster;
