#pragma once

#include "platform/interface/TextView.h"

class LumoraStringUpdate;

// The in-place editor: a one-line field laid over an editable text of the editor window,
// which commits to the text's owner (its target). A commit writes the field's text
// through the target and records an undo step; Tab and Enter commit and ask the
// application to close the editor, and closing commits again.
//
// Its creator opens it: DestroyEditor on the application, construct, SetText, add it as
// a child of the target view, select all, register it with the application.
class LumoraTextView : public BTextView
{
public:
    // The int64 field of 'DEDT' that names the editor to close by its serial.
    static constexpr const char* kEditorField = "editor";

    // The target is not owned. When it goes first (its window's views are torn down with
    // the editor still open), the editor no longer commits.
    LumoraTextView(LumoraStringUpdate* target, BRect frame, const char* name, BRect textRect,
                   uint32 resizingMode, uint32 flags);
    // Commits.
    ~LumoraTextView() override;

    // Called as a target is destroyed: every editor aimed at it forgets it.
    static void TargetDestroyed(const LumoraStringUpdate* target);

    void KeyDown(const char* bytes, int32 numBytes) override;

    // Tells this editor apart from every other, also one made later at the same address.
    uint64 Serial() const { return fSerial; }

private:
    // False when the target refuses the text: nothing is written or recorded.
    bool Commit();

    LumoraStringUpdate* fTarget;
    uint64 fSerial;
    // Once the editor has written, every later commit writes and records again.
    bool fCommitted = false;
};
