/*
 * Reaches the editor's interface from be_app by a run-time cast.
 */
#include "editor/window/LumoraAppInterface.h"

#include "platform/app/Application.h"

LumoraAppInterface::~LumoraAppInterface() = default;

LumoraAppInterface* LumoraAppInterface::Get()
{
    return dynamic_cast<LumoraAppInterface*>(be_app);
}
