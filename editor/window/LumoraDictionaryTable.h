#pragma once

#include "platform/interface/InterfaceDefs.h"
#include "widgets/table/TTableView.h"

class BScrollView;
class DictionaryList;

// The editor's grid: column c shows the c-th open document of the window and row r the
// r-th entry of every document. It moves the current cell by mouse and keys, keeps it in
// view, and scrolls the column header ("Header") and the row header ("Sider") of its
// window with it, telling them which column and row are current. Either header may be
// missing; the grid works alone then.
class LumoraDictionaryTable : public TTableView {
public:
    LumoraDictionaryTable(BRect frame, int32 columns, int32 rows);
    ~LumoraDictionaryTable() override;

    void MouseDown(BPoint where) override;
    void KeyDown(const char* bytes, int32 numBytes) override;
    void FrameResized(float width, float height) override;
    void TargetedByScrollView(BScrollView* scrollView) override;
    // Scrolls the grid, the row header to the same y and the column header to the same x.
    void ScrollTo(BPoint where) override;
    void ScrollTo(float x, float y) override;

    // Range and steps of both scroll bars from the size of the content.
    void AdjustScroller();
    // Makes the cell current, tells both headers, and scrolls it into view.
    void SetSelectedCell(BPoint cell);
    BPoint GetSelectedCell() const { return fCurrentCell; }
    // Scrolls one bar so that the current cell shows whole: forward (advance non-zero) by
    // one cell's extent, or further when the cell is still not whole then; backward so
    // that its leading edge meets the view's.
    void ScrollToSelection(orientation direction, int32 advance);
    void UpdateHeader(int32 column);
    void UpdateSider(int32 row);
    // Copies every entry's text into its cell and redraws the grid.
    void Reconcile();

private:
    DictionaryList* Dictionaries() const;
    // The row a page walk from `row` reaches, or -1 without a scroll view.
    int32 PageWalk(int32 row, bool down) const;

    BScrollView* fScrollView = nullptr;
};
