#pragma once

#include "platform/interface/View.h"

#include <string>

class LuDictionary;
class LumoraDictionaryTable;

// The strip left of the grid: the entry ID of every row, in decimal or hexadecimal as the
// application says. A click selects a row; dragging the edge below a row resizes it. The
// grid scrolls it vertically with its rows, so its y coordinates are the grid's. It keeps
// no entries of its own: every draw reads the first document of its window afresh.
class LumoraSider : public BView {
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

private:
    // The first document of the window, or null.
    LuDictionary* FirstDictionary() const;
    std::string IdTextOf(int32 row) const;

    LumoraDictionaryTable* fTable;
    int32 fSelectedRow = -1;
};
