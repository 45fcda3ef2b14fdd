#pragma once

#include "editor/window/LumoraStringUpdate.h"
#include "platform/interface/View.h"

#include <string>

class LuDictionary;
class LumoraDictionaryTable;
class LumoraTextView;

// The entry ID a typed text stands for: decimal as strtol reads it, saturated to 32 bits;
// after "0x", hexadecimal of at most eight significant digits, as an unsigned 32-bit value
// (a text of other characters than hex digits and x, "0x" alone or more digits give 0).
int32 ConvertToInt(const char* text);

// The strip left of the grid: the entry ID of every row, in decimal or hexadecimal as the
// application says. A click selects a row; dragging the edge below a row resizes it. The
// grid scrolls it vertically with its rows, so its y coordinates are the grid's. It keeps
// no entries of its own: every draw reads the first document of its window afresh.
//
// A click on the selected row's tag opens the in-place editor of its ID; a new ID
// renumbers the row's entry in every document and re-sorts them, and the selection follows
// the entry.
class LumoraSider : public BView, public LumoraStringUpdate {
public:
    LumoraSider(BRect frame, LumoraDictionaryTable* table);
    ~LumoraSider() override;

    // Draws only the rows that meet the update.
    void Draw(BRect update) override;
    void MouseDown(BPoint where) override;
    void MouseMoved(BPoint where, uint32 transit, const BMessage* dragMessage) override;

    void DrawSeparator(float y);
    void DrawTag(int32 row, float top, float width, float fontHeight);
    // The row whose lower edge is the first edge not above where.y (-1 at or above 0, the
    // last one below every edge); true when where.y is within five pixels of that edge.
    bool FindRow(BPoint where, int32 count, int32* row) const;
    // Follows the dragged edge until the button goes up; returns its last y.
    float DoResize(float minimum, BPoint where);

    // The ID text of the selected row; "" when it has no entry.
    std::string GetCurrentID() const;
    int32 GetCurrentRow() const { return fSelectedRow; }
    // Makes the row the selected one and moves the grid's current cell to it in the same
    // column.
    void SetSelectedRow(int32 row);

    // Opens the editor of the selected row's ID over its tag, whose top is `top`, after
    // closing any open one. The caller gives it the focus.
    LumoraTextView* StartEdit(float top);
    // Whether the ID may go to the entry of `row`: not 0 and no other row's.
    bool GoodID(LuDictionary* dictionary, int32 id, int32 row) const;

    // --- LumoraStringUpdate: cell (-1, r) is the ID of row r, keyed by the ID itself.
    // Each takes the window's lock itself.
    void SetText(const char* text, BPoint cell) override;
    const char* GetText(BPoint cell) override;
    BPoint CurrentCell() override { return BPoint(-1, float(fSelectedRow)); }
    bool AcceptsText(const char* text, BPoint cell) override;
    LumoraCellKey KeyOf(BPoint cell, const char* text) override;
    bool FindCell(const LumoraCellKey& key, BPoint* cell) override;

private:
    // The first document of the window, or null.
    LuDictionary* FirstDictionary() const;
    std::string IdTextOf(int32 row) const;

    LumoraDictionaryTable* fTable;
    int32 fSelectedRow = -1;
    // What GetText returns points here.
    std::string fText;
};
