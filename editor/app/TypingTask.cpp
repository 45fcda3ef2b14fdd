/*
 * Swaps a stored text with the one in a grid cell, which serves undo and redo alike. The undone
 * flag decides which of the two may run, and the key is taken afresh after every write.
 */
#include "editor/app/TypingTask.h"

#include <utility>

TypingTask::TypingTask(const char* text, BPoint cell, LumoraStringUpdate* target)
    : LuTask(kTyping), fText(text != nullptr ? text : ""), fTarget(target), fCell(cell)
{
    if (fTarget != nullptr)
        fKey = fTarget->KeyOf(fCell, fText.c_str());
}

TypingTask::~TypingTask() = default;

void TypingTask::Commit(const char* text)
{
    if (fTarget == nullptr)
        return;
    const char* written = text != nullptr ? text : "";
    fTarget->SetText(written, fCell);
    // The key follows what the cell shows: a renumbered entry is found by its new ID.
    fKey = fTarget->KeyOf(fCell, written);
}

bool TypingTask::Undo()
{
    if (IsUndone() || !Swap())
        return false;
    SetUndone(true);
    return true;
}

bool TypingTask::Redo()
{
    if (!IsUndone() || !Swap())
        return false;
    SetUndone(false);
    return true;
}

bool TypingTask::Swap()
{
    BPoint cell;
    // All checks come before the first write, so a refused swap leaves both cell and task
    // unchanged.
    if (fTarget == nullptr || !fTarget->FindCell(fKey, &cell) ||
        !fTarget->AcceptsText(fText.c_str(), cell))
        return false;
    const char* shown = fTarget->GetText(cell);
    // Copied before SetText, which may invalidate the pointer.
    std::string present = shown != nullptr ? shown : "";
    fTarget->SetText(fText.c_str(), cell);
    fKey = fTarget->KeyOf(cell, fText.c_str());
    fCell = cell;
    fText = std::move(present);
    return true;
}
