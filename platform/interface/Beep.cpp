/*
 * Passes the request to the default display server and reports B_OK.
 */
#include "platform/interface/Beep.h"

#include "platform/display/DisplayServer.h"

status_t beep()
{
    DisplayServer::Default().Beep();
    return B_OK;
}
