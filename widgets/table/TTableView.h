#pragma once

#include "platform/interface/Font.h"
#include "platform/interface/GraphicsDefs.h"
#include "platform/interface/Invoker.h"
#include "platform/interface/View.h"
#include "widgets/table/TFStringItem.h"
#include "widgets/table/TTableGeometry.h"

#include <memory>
#include <vector>

class BMessage;

// A grid of string cells in columns and rows, each column with its own width and each row
// with its own height. Cells paint their own black grid lines (neighbours share edges); the
// table adds a grey edge one pixel past the last cells. One cell is current: it carries the
// highlight colour and a heavy frame, and the rest of its row and column the selection
// colour.
//
// Cell (c, r) is element r of column c; the number of rows is the cell count of column 0.
// BPoint cells carry the column in x and the row in y, truncated to integers. An index
// outside the table finds no cell and counts as size 0; no operation reports an error.
// Adding and removing columns and rows does not redraw: the caller invalidates what it
// changed (InvalidateRange). Geometry queries cost O(log n): see TTableGeometry.
//
// Like every view it runs in its window's thread; callers hold the window's lock.
//
// Sections: construction, own virtual operations, geometry, cells, current cell and
// colours, selection flags, operations kept without behaviour.
class TTableView : public BView, public BInvoker
{
public:
    TTableView(BRect frame, const char* name, BPoint dimensions, uint32 resizingMode, uint32 flags);
    // An empty table with the archive's "_name" as its name; nothing else is archived.
    explicit TTableView(BMessage* archive);
    ~TTableView() override;

    void Draw(BRect update) override;
    using BView::ScrollTo;

    // --- Own virtual operations, in their slot order.
    virtual void ScrollTo(float x, float y);
    virtual bool AddColumn();
    // Inserts before `index`; an index past the end appends, a negative one inserts first.
    virtual bool AddColumn(int32 index);
    virtual bool AddColumns(int32 count);
    virtual bool AddColumns(int32 count, int32 index);
    virtual bool AddRow();
    virtual bool AddRow(int32 index);
    virtual bool AddRows(int32 count);
    virtual bool AddRows(int32 count, int32 index);
    virtual bool RemoveColumn(int32 index);
    virtual bool RemoveColumns(int32 count, int32 start);
    virtual bool RemoveRow(int32 index);
    virtual bool RemoveRows(int32 count, int32 start);
    // Kept, not owned, never sent.
    virtual void SetSelectionMessage(BMessage* message);
    // Hands the message to the invoker part, which owns it.
    virtual void SetInvocationMessage(BMessage* message);
    // Removes every cell, column, width and row height; the current cell, the colours and
    // the default sizes stay.
    virtual void MakeEmpty();
    virtual void Select(int32 column, int32 row, bool extend);
    virtual void Select(BPoint* cell, bool extend);
    virtual void Select(int32 fromColumn, int32 fromRow, int32 toColumn, int32 toRow, bool extend);
    virtual void Select(BPoint* from, BPoint* to, bool extend);
    virtual void SelectionChanged();
    virtual void DrawItem(TFStringItem* item, BRect frame, bool complete);

    // --- Geometry.
    float Width() const { return fGeometry.Width(); }
    float Width(int32 column) const { return fGeometry.Width(column); }
    float Height() const { return fGeometry.Height(); }
    float Height(int32 row) const { return fGeometry.Height(row); }
    void GetTotalSize(int32* width, int32* height) const;
    // Store the size when the column or row has an entry; invalidate the whole view.
    void SetColumnWidth(int32 column, float width);
    void SetRowHeight(int32 row, float height);
    BRect ItemFrame(int32 column, int32 row) const { return fGeometry.ItemFrame(column, row); }
    BRect ItemFrame(BPoint* cell) const;
    BPoint Dimensions() const;
    int32 CountItems() const;
    // Every row height becomes the line height of the view's font or 150, the greater.
    void FontChanged();
    // The sizes behind the frames, for views that line up with the cells.
    const TTableGeometry& Geometry() const { return fGeometry; }

    // --- Cells.
    TFStringItem* ItemAt(int32 column, int32 row) const;
    // The first match column by column, row by row; (-1, -1) when absent.
    BPoint IndexOf(const TFStringItem* item) const;
    bool HasItem(const TFStringItem* item) const;
    TFStringItem* FirstItem() const;
    TFStringItem* LastItem() const;
    // Calls func on every cell, column by column, until it returns true.
    void DoForEach(bool (*func)(TFStringItem*));
    void DoForEach(bool (*func)(TFStringItem*, void*), void* data);
    // Is the table empty: true unless column 0 holds a cell.
    bool IsEmpty() const;

    // --- Current cell, colours and fonts.
    void MakeSelection(int32 column, int32 row);
    void ColorizeRow(int32 row, int32 red, int32 green, int32 blue);
    void ColorizeColumn(int32 column, int32 red, int32 green, int32 blue);
    // The current column again: the current cell highlighted, the others in the selection
    // colour, every cell invalidated.
    void ColorizeColumn();
    void SetHighlightColor(rgb_color color);
    rgb_color GetHighlightColor() const { return fHighlightColor; }
    void SetSelectionColor(rgb_color color);
    rgb_color GetSelectionColor() const { return fSelectionColor; }
    void SetColumnFont(BFont font);
    BFont Font() const;
    // The cells from `from` to `to`, one more column and row, and the grey edge when the
    // block reaches the last column or row.
    void InvalidateRange(BPoint from, BPoint to);

    // --- Selection flags: no drawing, no colour change, no message. `extend` is ignored.
    void Deselect(int32 column, int32 row);
    void Deselect(BPoint cell);
    // No current cell; every flag cleared and every cell white, without a redraw.
    void DeselectAll();
    bool IsItemSelected(int32 column, int32 row) const;
    bool IsItemSelected(BPoint* cell) const;

    // --- Kept for the shape of the interface; nothing relies on them. The accessors
    // answer null or 0 and the others do nothing.
    BMessage* SelectionMessage() const;
    uint32 SelectionCommand() const;
    BMessage* InvocationMessage() const;
    uint32 InvocationCommand() const;
    TFStringItem* CurrentSelection(int32 column, int32 row) const;
    TFStringItem* CurrentSelection(BPoint* cell) const;
    void SortItemsByColumn(int (*compare)(const void*, const void*));
    void SortItemsByRow(int (*compare)(const void*, const void*));
    void InvalidateItem(int32 column, int32 row);
    void InvalidateItem(BPoint* cell);
    void InvalidateFrom(int32 column, int32 row);
    void InvalidateFrom(BPoint* cell);
    void ScrollToSelection();
    void FixupScrollBar();

protected:
    // The current cell, (-1, -1) for none; it may name a cell that no longer exists.
    BPoint fCurrentCell{-1, -1};
    float fDefaultRowHeight = 20;
    float fDefaultColumnWidth = 150;

private:
    using Column = std::vector<std::unique_ptr<TFStringItem>>;

    void SetUp();
    int32 CountColumns() const { return int32(fColumns.size()); }
    int32 CountRows() const;
    int32 CurrentColumn() const { return TTableGeometry::IndexOf(fCurrentCell.x); }
    int32 CurrentRow() const { return TTableGeometry::IndexOf(fCurrentCell.y); }
    std::unique_ptr<TFStringItem> NewCell(bool tinted) const;
    // Gives an existing cell the colour and invalidates it.
    void Paint(int32 column, int32 row, rgb_color color);
    void InvalidateCell(BRect frame);
    // The rows among the first `rows` that may show in the view.
    TTableGeometry::IndexRange RowsOnScreen(int32 rows) const;

    std::vector<Column> fColumns;
    TTableGeometry fGeometry;
    BMessage* fSelectionMessage = nullptr;
    // Set by the window from the preferences before the table is used; white until then.
    rgb_color fHighlightColor = {255, 255, 255, 255};
    rgb_color fSelectionColor = {255, 255, 255, 255};
};
