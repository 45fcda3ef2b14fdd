/*
 * Supplies the base step, which refuses both undo and redo.
 */
#include "editor/app/LuTask.h"

LuTask::LuTask(int32 action) : fAction(action) {}

LuTask::~LuTask() = default;

bool LuTask::Undo()
{
    return false;
}

bool LuTask::Redo()
{
    return false;
}
