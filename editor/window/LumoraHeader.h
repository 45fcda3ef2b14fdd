#pragma once

#include "platform/interface/View.h"

class DictionaryList;
class LumoraDictionaryTable;

// The strip above the grid: for every column a tag naming its document in four bands
// (file name, language name, language ID, author). A click selects a column; dragging
// the edge right of a column resizes it, and dragging the file-name band of the selected
// column moves it. The grid scrolls it horizontally with its columns, so its x
// coordinates are the grid's.
class LumoraHeader : public BView {
public:
    LumoraHeader(BRect frame, LumoraDictionaryTable* table, DictionaryList* dictionaries);
    ~LumoraHeader() override;

    void Draw(BRect update) override;
    void MouseDown(BPoint where) override;
    void MouseMoved(BPoint where, uint32 transit, const BMessage* dragMessage) override;

    void DrawSeparator(int32 x);
    void DrawTag(int32 column, int32 left, int32 width, int32 fontHeight);
    // The column whose right edge is the first edge not left of where.x (-1 at or left of
    // 0, the last one right of every edge); true when where.x is within five pixels of
    // that edge.
    bool FindCol(BPoint where, int32 count, int32* column) const;
    // Lets the user drag the column's right edge, no nearer than 75 to its left edge.
    void UpdateColSize(int32 column, BPoint where, float left);
    // Follows the dragged edge until the button goes up; returns its last x.
    float DoResize(float minimum, BPoint where);
    // Lets the user drag the hit column to another place; every document stays in the
    // list, and the widths stay with the places.
    void MoveColumn(BPoint where);

    int32 GetSelectedCol() const { return fSelectedColumn; }
    // Makes the column the selected one, tells the window ('LUSC') and moves the grid's
    // current cell to it in the same row.
    void SetSelectedCol(int32 column);

private:
    // A quarter of the height: the height of one band.
    float Band() const;
    float ColumnLeft(int32 column) const;

    LumoraDictionaryTable* fTable;
    DictionaryList* fDictionaries;
    int32 fHitColumn = -1;
    int32 fSelectedColumn = -1;
};
