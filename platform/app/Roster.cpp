/*
 * Checks that the message can be carried as a broadcast, then sends it through the application
 * object or, when there is none, over a connection opened just for this call.
 */
#include "platform/app/Roster.h"

#include "platform/app/Application.h"
#include "platform/app/BroadcastCodec.h"
#include "platform/app/Message.h"
#include "platform/app/SessionBus.h"
#include "platform/kernel/Errors.h"

namespace {
const BRoster kRoster;
}

const BRoster* be_roster = &kRoster;

status_t BRoster::Broadcast(BMessage* message) const
{
    if (!message)
        return B_BAD_VALUE;
    status_t status = BroadcastCodec::CanTravel(*message);
    if (status != B_OK)
        return status;
    if (be_app)
        return be_app->Broadcast(*message);
    return SessionBus::BroadcastOnce(*message);
}
