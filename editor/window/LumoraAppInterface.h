#pragma once

#include "platform/kernel/Types.h"

class LuTask;
class LumoraTextView;

// What the editor's windows and views ask of the application object. The window threads
// call these while they hold their own window's lock, so every implementation reads or
// writes single fields and never waits for the application's lock.
class LumoraAppInterface {
public:
    virtual ~LumoraAppInterface();

    // The running application as the editor's, or null when be_app is another kind of
    // application (then the calls are skipped).
    static LumoraAppInterface* Get();

    // Closes the open in-place editor, if any, which commits its text.
    virtual void DestroyEditor() = 0;
    // Records the in-place editor just opened; the application closes it.
    virtual void SetEditor(LumoraTextView* editor) = 0;
    // Takes ownership of a committed edit and puts it on the undo stack.
    virtual void AddUndoTask(LuTask* task) = 0;
    // 0 shows entry IDs in decimal, 1 in hexadecimal.
    virtual int32 EntryNumberFormat() const = 0;
    virtual bool IsQuitting() const = 0;
    // The editor window is closing: the application forgets it.
    virtual void ForgetEdWin() = 0;
};
