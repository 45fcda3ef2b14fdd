#pragma once

#include "editor/window/LumoraStringUpdate.h"
#include "platform/interface/View.h"

#include <string>

class DictionaryList;
class LumoraDictionaryTable;

// The strip above the grid: for every column a tag naming its document in four bands
// (file name, language name, language ID, author). A click selects a column; dragging
// the edge right of a column resizes it, and dragging the file-name band of the selected
// column moves it. The grid scrolls it horizontally with its columns, so its x
// coordinates are the grid's.
//
// A click on the name, ID or author band of the selected tag opens the in-place editor
// over it. The fields are cells of the column: y -1 the language ID, -2 the language name,
// -3 the author, so an undo step always reaches the field it changed.
class LumoraHeader : public BView, public LumoraStringUpdate {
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

    // Each opens the in-place editor over its band of the column's tag, after closing any
    // open one; left and right are the column's edges in the grid.
    void EditName(float left, float right, int32 column);
    void EditID(float left, float right, int32 column);
    void EditAuthor(float left, float right, int32 column);

    // --- LumoraStringUpdate, keyed by the document's serial and the field. Each takes
    // the window's lock itself.
    void SetText(const char* text, BPoint cell) override;
    const char* GetText(BPoint cell) override;
    // The field the open editor edits.
    BPoint CurrentCell() override { return fEditedCell; }
    LumoraCellKey KeyOf(BPoint cell, const char* text) override;
    bool FindCell(const LumoraCellKey& key, BPoint* cell) override;

    static constexpr int32 kIdField = -1;
    static constexpr int32 kNameField = -2;
    static constexpr int32 kAuthorField = -3;

    int32 GetSelectedCol() const { return fSelectedColumn; }
    // Makes the column the selected one, tells the window ('LUSC') and moves the grid's
    // current cell to it in the same row.
    void SetSelectedCol(int32 column);

private:
    // A quarter of the height: the height of one band.
    float Band() const;
    float ColumnLeft(int32 column) const;
    void OpenEditor(int32 column, int32 field, BRect frame, BRect textRect, const char* name,
                    float shift);

    LumoraDictionaryTable* fTable;
    DictionaryList* fDictionaries;
    int32 fHitColumn = -1;
    int32 fSelectedColumn = -1;
    BPoint fEditedCell = BPoint(-1, -1);
    // What GetText returns for a language ID points here.
    std::string fText;
};
