#pragma once

#include "platform/interface/View.h"

class LumoraDictionaryTable;

// The strip left of the grid: the entry ID of every row, in decimal or hexadecimal as the
// application says. The grid scrolls it vertically with its rows, so its y coordinates
// are the grid's.
class LumoraSider : public BView {
public:
    LumoraSider(BRect frame, LumoraDictionaryTable* table);
    ~LumoraSider() override;

    int32 GetCurrentRow() const { return fSelectedRow; }
    // Makes the row the selected one and moves the grid's current cell to it in the same
    // column.
    void SetSelectedRow(int32 row);

private:
    LumoraDictionaryTable* fTable;
    int32 fSelectedRow = -1;
};
