#pragma once

#include "platform/interface/Point.h"
#include "platform/kernel/Types.h"

// Finds an edited text again after its cell has moved: rows added above it, columns
// closed or reordered, its entry renumbered and re-sorted. Only the implementer that made
// a key reads it.
struct LumoraCellKey
{
    int64 group = 0;
    int64 item = 0;

    bool operator==(const LumoraCellKey&) const = default;
};

// How the in-place editor and the undo steps read and write an editable text of the
// editor window (a grid cell, a column-header field, a row's entry ID) without knowing
// whose it is. A cell is the implementer's own key: a client takes it from CurrentCell
// or FindCell and hands it back unchanged.
//
// Implementers lock their window themselves: the calls come from the window's thread
// (commits) and from the application's thread (undo and redo).
class LumoraStringUpdate
{
public:
    virtual ~LumoraStringUpdate();

    // Stores a copy of the text as the cell's text and updates what shows it. A cell that
    // no longer exists is ignored.
    virtual void SetText(const char* text, BPoint cell);
    // The cell's present text, valid until the next GetText or SetText on this object;
    // null when the cell has no text.
    virtual const char* GetText(BPoint cell);
    // The cell the open in-place editor edits; (-1, -1) when none.
    virtual BPoint CurrentCell();

    // Whether SetText would take the text for the cell. An editor keeps a refused text
    // open for another try instead of committing it.
    virtual bool AcceptsText(const char* text, BPoint cell);
    // The key under which the cell is found again once it shows `text`. By default the
    // cell is its own key.
    virtual LumoraCellKey KeyOf(BPoint cell, const char* text);
    // The cell a key stands for now; false when what it stood for is gone.
    virtual bool FindCell(const LumoraCellKey& key, BPoint* cell);
};
