#pragma once

#include "editor/app/LuTask.h"
#include "editor/window/LumoraStringUpdate.h"

#include <string>

// A committed edit of one text of the editor window. It holds the text the cell does not
// show now (before an undo the text from before the edit, after it the edited text), and
// undo and redo are the same swap of that text with the cell's.
//
// The cell is found through a key rather than by its position, so that an undo after rows
// or columns moved writes into the text it edited; a task whose key no longer resolves
// cannot be taken.
class TypingTask : public LuTask
{
public:
    static constexpr int32 kTyping = 1;

    // The target is not owned and must outlive the task. A null text is the empty one.
    TypingTask(const char* text, BPoint cell, LumoraStringUpdate* target);
    ~TypingTask() override;

    // Writes the committed text into the cell and keys the task to the cell as it then is.
    void Commit(const char* text);

    bool Undo() override;
    bool Redo() override;

private:
    bool Swap();

    std::string fText;
    LumoraStringUpdate* fTarget;
    BPoint fCell;
    LumoraCellKey fKey;
};
