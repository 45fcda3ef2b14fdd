#pragma once

#include "editor/app/LuTask.h"

#include <memory>
#include <vector>

// The application's undo history, oldest step first. Steps above the current index are
// undone ones that Redo can take again; a new step drops them.
//
// Not locked: the editor window's lock guards it, on both the window's thread (commits)
// and the application's (undo and redo).
class UndoStack
{
public:
    UndoStack();
    ~UndoStack();

    UndoStack(const UndoStack&) = delete;
    UndoStack& operator=(const UndoStack&) = delete;

    // Takes ownership. Drops every undone step first, wherever the index stands.
    void AddTask(LuTask* task);
    // Undo and Redo pass over steps that can no longer be taken (what they changed is
    // gone) and delete them, then take the next one. False when none was taken.
    bool Undo();
    bool Redo();

    // The index of the last done step; -1 when none is done.
    int32 CurrentItem() const { return fCurrent; }
    int32 CountItems() const { return int32(fTasks.size()); }

private:
    std::vector<std::unique_ptr<LuTask>> fTasks;
    int32 fCurrent = -1;
};
