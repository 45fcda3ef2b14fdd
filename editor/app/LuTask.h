#pragma once

#include "platform/kernel/Types.h"

// One undoable step. The base does nothing and can be neither undone nor redone.
class LuTask
{
public:
    explicit LuTask(int32 action);
    virtual ~LuTask();

    LuTask(const LuTask&) = delete;
    LuTask& operator=(const LuTask&) = delete;

    // Each returns false when the step could not be taken: already taken, or what it
    // changed is gone.
    virtual bool Undo();
    virtual bool Redo();

    int32 Action() const { return fAction; }
    bool IsUndone() const { return fUndone; }

protected:
    void SetUndone(bool undone) { fUndone = undone; }

private:
    bool fUndone = false;
    int32 fAction;
};
