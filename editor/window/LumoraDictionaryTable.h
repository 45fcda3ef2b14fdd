#pragma once

#include "editor/window/CellProblems.h"
#include "editor/window/LumoraStringUpdate.h"
#include "platform/interface/InterfaceDefs.h"
#include "widgets/table/TTableView.h"

class BScrollView;
class DictionaryList;
class LuDictionary;
class LumoraEntry;

// The editor's grid: column c shows the c-th open document of the window and row r the
// r-th entry of every document. It moves the current cell by mouse and keys, keeps it in
// view, and scrolls the column header ("Header") and the row header ("Sider") of its
// window with it, telling them which column and row are current. Either header may be
// missing; the grid works alone then.
//
// A second click on the current cell, or Enter, opens the in-place editor over it; the
// editor and the undo steps write the entry through LumoraStringUpdate, which marks the
// document changed.
class LumoraDictionaryTable : public TTableView, public LumoraStringUpdate {
public:
    LumoraDictionaryTable(BRect frame, int32 columns, int32 rows);
    ~LumoraDictionaryTable() override;

    // The cells, each with the mark of its gravest translation problem in its corner.
    void Draw(BRect update) override;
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
    // Makes the next cell with a problem, or the next untranslated one, current (see
    // CellProblems::Next); beeps when there is none.
    void SelectNext(CellProblems::Walk walk);

    // Opens the in-place editor over the cell, after closing any open one.
    void DoEdit(int32 column, int32 row);

    // --- LumoraStringUpdate: cell (c, r) is entry r of document c, keyed by the
    // document's serial and the entry's ID. Each takes the window's lock itself.
    // A row beyond the document's entries is written nowhere.
    void SetText(const char* text, BPoint cell) override;
    const char* GetText(BPoint cell) override;
    BPoint CurrentCell() override { return fCurrentCell; }
    LumoraCellKey KeyOf(BPoint cell, const char* text) override;
    bool FindCell(const LumoraCellKey& key, BPoint* cell) override;

private:
    DictionaryList* Dictionaries() const;
    // The entry of the cell, or null; call with the window locked.
    LumoraEntry* EntryAt(BPoint cell, LuDictionary** dictionary = nullptr) const;
    void DrawMark(CellProblems::Mark mark, BRect frame);
    // The row a page walk from `row` reaches, or -1 without a scroll view.
    int32 PageWalk(int32 row, bool down) const;

    BScrollView* fScrollView = nullptr;
};
