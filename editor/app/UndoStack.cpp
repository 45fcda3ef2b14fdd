#include "editor/app/UndoStack.h"

UndoStack::UndoStack() = default;

UndoStack::~UndoStack()
{
    // Newest first, the reverse of how the steps were made.
    while (!fTasks.empty())
        fTasks.pop_back();
}

void UndoStack::AddTask(LuTask* task)
{
    std::unique_ptr<LuTask> owned(task);
    if (owned == nullptr)
        return;
    // Also at index 0 and -1: an undone step left below a new one could never be redone,
    // and would stop Undo from reaching the steps under it.
    fTasks.resize(size_t(fCurrent + 1));
    fTasks.push_back(std::move(owned));
    fCurrent = CountItems() - 1;
}

bool UndoStack::Undo()
{
    while (fCurrent >= 0) {
        const auto step = fTasks.begin() + fCurrent;
        fCurrent--;
        if ((*step)->Undo())
            return true;
        fTasks.erase(step);
    }
    return false;
}

bool UndoStack::Redo()
{
    while (fCurrent + 1 < CountItems()) {
        const auto step = fTasks.begin() + fCurrent + 1;
        if ((*step)->Redo()) {
            fCurrent++;
            return true;
        }
        fTasks.erase(step);
    }
    return false;
}
