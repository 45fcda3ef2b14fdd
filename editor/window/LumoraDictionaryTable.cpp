/*
 * Shows the dictionaries as a grid, one column per document and one row per entry, and handles
 * selecting, scrolling and in-place editing. Mouse and keyboard input ends in SetSelectedCell,
 * which keeps header and sider in step and scrolls, or in DoEdit, which opens a text view over the
 * cell. Texts live twice, in the document's entry and in the grid's item: SetText writes both, and
 * Reconcile copies documents to the grid. KeyOf and FindCell translate between positions and keys
 * that survive moved rows and columns. Work on the documents is done under the editor window's
 * lock.
 */
#include "editor/window/LumoraDictionaryTable.h"

#include "editor/app/DictionaryList.h"
#include "editor/window/LumoraAppInterface.h"
#include "editor/window/LumoraEditor.h"
#include "editor/window/LumoraHeader.h"
#include "editor/window/LumoraSider.h"
#include "editor/window/LumoraTextView.h"
#include "platform/display/InputDefs.h"
#include "platform/interface/ScrollBar.h"
#include "platform/interface/ScrollView.h"
#include "platform/interface/Window.h"
#include "platform/interface/Beep.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace {

// The thickness of a scroll bar, which the visible part of the grid loses.
constexpr float kBarThickness = 14;
// The legs of the triangle that marks a cell with a problem, in its top right corner.
constexpr int32 kMarkSize = 6;
constexpr rgb_color kErrorMark = {210, 30, 30, 255};
constexpr rgb_color kWarningMark = {235, 160, 0, 255};

} // namespace

LumoraDictionaryTable::LumoraDictionaryTable(BRect frame, int32 columns, int32 rows)
    : TTableView(frame, "Entries", BPoint(float(columns), float(rows)), B_FOLLOW_ALL_SIDES,
                 B_WILL_DRAW | B_FRAME_EVENTS | B_NAVIGABLE)
{
}

LumoraDictionaryTable::~LumoraDictionaryTable() = default;

// Keeps the scroll view for later use; until this call, scroll bar updates and page keys do
// nothing.
void LumoraDictionaryTable::TargetedByScrollView(BScrollView* scrollView)
{
    fScrollView = scrollView;
    AdjustScroller();
}

void LumoraDictionaryTable::FrameResized(float, float)
{
    AdjustScroller();
}

// Content 1000 high in a frame of 300 gives the range 0 to 700. With content 350 the range is 0 to
// 50, and the page step is cut to 50 as well. Content smaller than the frame gives 0 to 0.
void LumoraDictionaryTable::AdjustScroller()
{
    if (fScrollView == nullptr)
        return;
    const BRect frame = Frame();
    const BRect bounds = Bounds();
    auto adjust = [](BScrollBar* bar, float content, float shown, float visible, float step) {
        if (bar == nullptr)
            return;
        float max = content - shown;
        if (shown - kBarThickness > content || max < 0)
            max = 0;
        bar->SetRange(0, max);
        bar->SetSteps(step, std::min(visible, max));
    };
    adjust(fScrollView->ScrollBar(B_VERTICAL), Height(), frame.Height(), bounds.Height(),
           fDefaultRowHeight);
    adjust(fScrollView->ScrollBar(B_HORIZONTAL), Width(), frame.Width(), bounds.Width(),
           fDefaultColumnWidth);
}

void LumoraDictionaryTable::Draw(BRect update)
{
    // The base class paints the cells first; marks drawn earlier would be covered.
    TTableView::Draw(update);
    const DictionaryList* list = Dictionaries();
    if (list == nullptr)
        return;
    const CellProblems problems(list);
    const BPoint dimensions = Dimensions();
    // Only the columns and rows touched by the update are checked, because every mark runs the
    // translation rules anew.
    const TTableGeometry::IndexRange columns =
        Geometry().ColumnsIn(update.left, update.right, TTableGeometry::IndexOf(dimensions.x));
    const TTableGeometry::IndexRange rows =
        Geometry().RowsIn(update.top, update.bottom, TTableGeometry::IndexOf(dimensions.y));
    for (int32 c = columns.first; c <= columns.last; c++) {
        for (int32 r = rows.first; r <= rows.last; r++) {
            const BRect frame = ItemFrame(c, r);
            if (frame.Intersects(update))
                DrawMark(problems.MarkAt(c, r), frame);
        }
    }
}

void LumoraDictionaryTable::DrawMark(CellProblems::Mark mark, BRect frame)
{
    // A cell too small to hold the triangle inside its frame gets no mark.
    if (mark == CellProblems::Mark::None || frame.Width() <= kMarkSize + 1 ||
        frame.Height() <= kMarkSize + 1)
        return;
    // The colour is put back at the end, so later drawing in this view is unaffected.
    const rgb_color high = HighColor();
    SetHighColor(mark == CellProblems::Mark::Error ? kErrorMark : kWarningMark);
    // Inside the cell's grid lines: the right edge and the top edge are the cell's frame.
    for (int32 k = 0; k < kMarkSize; k++) {
        // Each line is one pixel shorter than the one above: the first runs from right - 6 to
        // right - 1 at top + 1, the sixth is the single point right - 1 at top + 6.
        const float y = frame.top + 1 + float(k);
        StrokeLine(BPoint(frame.right - float(kMarkSize - k), y), BPoint(frame.right - 1, y));
    }
    SetHighColor(high);
}

void LumoraDictionaryTable::SelectNext(CellProblems::Walk walk)
{
    const DictionaryList* list = Dictionaries();
    if (list == nullptr)
        return;
    const BPoint next = CellProblems(list).Next(walk, fCurrentCell);
    // Nothing to stop at: the selection stays where it is and the user hears a beep.
    if (next.x < 0) {
        beep();
        return;
    }
    SetSelectedCell(next);
}

void LumoraDictionaryTable::MouseDown(BPoint where)
{
    // Comes first, so that the open editor's text is committed before the click changes the
    // selection or opens another editor.
    if (LumoraAppInterface* application = LumoraAppInterface::Get())
        application->DestroyEditor();
    const BPoint dimensions = Dimensions();
    const int32 columns = TTableGeometry::IndexOf(dimensions.x);
    const int32 rows = TTableGeometry::IndexOf(dimensions.y);
    // A click on the first edge belongs to the first cell, never to column or row -1.
    const int32 column = std::max(Geometry().Widths().IndexAt(where.x, columns), 0);
    const int32 row = std::max(Geometry().Heights().IndexAt(where.y, rows), 0);
    // The index found may belong to a cell that does not lie under the click, as in the empty area
    // beyond the grid; such clicks select nothing.
    if (!ItemFrame(column, row).Contains(where))
        return;
    // The first click on a cell selects it and the next one opens it for editing.
    if (BPoint(float(column), float(row)) == fCurrentCell)
        DoEdit(column, row);
    else
        SetSelectedCell(BPoint(float(column), float(row)));
    TTableView::MouseDown(where);
}

// Takes row heights off the page height until it is used up. With a page of 100 and rows of 20,
// row 10 leads to row 15 going down and to row 5 going up. Gives -1 without a scroll view.
int32 LumoraDictionaryTable::PageWalk(int32 row, bool down) const
{
    if (fScrollView == nullptr)
        return -1;
    const int32 rows = TTableGeometry::IndexOf(Dimensions().y);
    const float page = fScrollView->Bounds().Height() - kBarThickness;
    int32 y = row;
    float rest = page;
    if (down) {
        // Stops at the last row, so paging down from there returns the same row.
        while (rest > 0 && y < rows - 1) {
            y++;
            rest -= Height(y);
        }
    } else {
        // Steps up at least once before testing, so the caller must pass a row of 1 or more; row 0
        // would give -1.
        do {
            y--;
            rest -= Height(y);
        } while (rest > 0 && y > 0);
    }
    return y;
}

void LumoraDictionaryTable::KeyDown(const char* bytes, int32 numBytes)
{
    // Longer sequences, such as a non-ASCII character in UTF-8, are none of the keys handled
    // below.
    if (numBytes != 1) {
        TTableView::KeyDown(bytes, numBytes);
        return;
    }
    const BPoint dimensions = Dimensions();
    const int32 columns = TTableGeometry::IndexOf(dimensions.x);
    const int32 rows = TTableGeometry::IndexOf(dimensions.y);
    const int32 c0 = TTableGeometry::IndexOf(fCurrentCell.x);
    const int32 r0 = TTableGeometry::IndexOf(fCurrentCell.y);
    const uint8 key = uint8(bytes[0]);
    const bool moves = key == B_PAGE_UP || key == B_PAGE_DOWN || key == B_LEFT_ARROW ||
                       key == B_RIGHT_ARROW || key == B_UP_ARROW || key == B_DOWN_ARROW;
    // Enter is left out of this rule: without a current cell it opens nothing.
    if (moves && (c0 < 0 || r0 < 0)) {
        // Without a current cell every move starts at the first cell.
        if (columns > 0 && rows > 0)
            SetSelectedCell(BPoint(0, 0));
        return;
    }
    // SetSelectedCell already scrolls by the direction of the move; the second call returns at
    // once if the cell is then fully visible.
    auto moveTo = [this](int32 column, int32 row, orientation direction, int32 advance) {
        SetSelectedCell(BPoint(float(column), float(row)));
        ScrollToSelection(direction, advance);
    };
    switch (key) {
    case B_ENTER:
        if (c0 > -1 && r0 > -1)
            DoEdit(c0, r0);
        return;
    case B_PAGE_UP:
        if (r0 >= 1 && fScrollView != nullptr)
            moveTo(c0, PageWalk(r0, false), B_VERTICAL, 1);
        return;
    case B_PAGE_DOWN:
        if (r0 < rows && fScrollView != nullptr)
            moveTo(c0, PageWalk(r0, true), B_VERTICAL, 0);
        return;
    case B_LEFT_ARROW:
        if (c0 >= 1)
            moveTo(c0 - 1, r0, B_HORIZONTAL, 0);
        return;
    case B_RIGHT_ARROW:
        // The last column with a right-hand neighbour is columns - 2; the down arrow uses the same
        // limit for rows.
        if (c0 <= columns - 2)
            moveTo(c0 + 1, r0, B_HORIZONTAL, 1);
        return;
    case B_UP_ARROW:
        if (r0 >= 1)
            moveTo(c0, r0 - 1, B_VERTICAL, 0);
        return;
    case B_DOWN_ARROW:
        if (r0 <= rows - 2)
            moveTo(c0, r0 + 1, B_VERTICAL, 1);
        return;
    default:
        TTableView::KeyDown(bytes, numBytes);
    }
}

void LumoraDictionaryTable::SetSelectedCell(BPoint cell)
{
    // Header and sider are told only about their own axis, and only when it changes.
    if (cell.x != fCurrentCell.x)
        UpdateHeader(TTableGeometry::IndexOf(cell.x));
    if (cell.y != fCurrentCell.y)
        UpdateSider(TTableGeometry::IndexOf(cell.y));
    // The headers answer by calling back here, so the cell may be current already.
    const BPoint before = fCurrentCell;
    MakeSelection(TTableGeometry::IndexOf(cell.x), TTableGeometry::IndexOf(cell.y));
    // The direction comes from the cell that really became current, so a selection that did not
    // move causes no scrolling.
    const BPoint after = fCurrentCell;
    if (after.x > before.x)
        ScrollToSelection(B_HORIZONTAL, 1);
    else if (after.x < before.x)
        ScrollToSelection(B_HORIZONTAL, 0);
    if (after.y > before.y)
        ScrollToSelection(B_VERTICAL, 1);
    else if (after.y < before.y)
        ScrollToSelection(B_VERTICAL, 0);
}

// Does nothing while both corners of the cell are visible. An advance of 0 puts the cell's leading
// edge at the start of the view; any other value moves on by one cell's size.
void LumoraDictionaryTable::ScrollToSelection(orientation direction, int32 advance)
{
    const BRect cell = ItemFrame(TTableGeometry::IndexOf(fCurrentCell.x),
                                 TTableGeometry::IndexOf(fCurrentCell.y));
    const BRect bounds = Bounds();
    if (bounds.Contains(cell.LeftTop()) && bounds.Contains(cell.RightBottom()))
        return;
    BScrollBar* bar = fScrollView != nullptr ? fScrollView->ScrollBar(direction) : nullptr;
    if (bar == nullptr)
        return;
    const bool horizontal = direction == B_HORIZONTAL;
    const float leading = horizontal ? cell.left : cell.top;
    const float trailing = horizontal ? cell.right : cell.bottom;
    const float shown = horizontal ? bounds.Width() : bounds.Height();
    float value = leading;
    if (advance != 0) {
        // With the bar at 0 and 300 shown, a cell from 290 to 310 scrolls to 20. A cell from 400
        // to 420 would still be hidden at 20, so the value becomes 120 and the cell ends at the
        // view's edge.
        value = bar->Value() + (trailing - leading);
        // A jump of several cells: bring the trailing edge in.
        if (trailing > value + shown)
            value = trailing - shown;
    }
    bar->SetValue(value);
}

void LumoraDictionaryTable::ScrollTo(BPoint where)
{
    // The grid moves first, then the sider follows vertically and the header horizontally, so that
    // row and column labels stay beside their cells.
    TTableView::ScrollTo(where);
    BWindow* window = Window();
    if (window == nullptr || !window->Lock())
        return;
    auto* sider = dynamic_cast<LumoraSider*>(window->FindView("Sider"));
    auto* header = dynamic_cast<LumoraHeader*>(window->FindView("Header"));
    window->Unlock();
    // The platform repaints what a scroll uncovers; nothing more needs invalidating.
    if (sider != nullptr && sider->Bounds().top != where.y)
        sider->ScrollTo(BPoint(0, where.y));
    // Compared first, so a purely vertical scroll leaves the header alone.
    if (header != nullptr && header->Bounds().left != where.x)
        header->ScrollTo(BPoint(where.x, 0));
}

// Forwards to the other overload, so that scrolling by coordinates takes header and sider along
// too.
void LumoraDictionaryTable::ScrollTo(float x, float y)
{
    ScrollTo(BPoint(x, y));
}

// Does nothing when the table is in no window or the window has no view of this name and type.
void LumoraDictionaryTable::UpdateHeader(int32 column)
{
    BWindow* window = Window();
    if (window == nullptr || !window->Lock())
        return;
    auto* header = dynamic_cast<LumoraHeader*>(window->FindView("Header"));
    window->Unlock();
    if (header != nullptr)
        header->SetSelectedCol(column);
}

void LumoraDictionaryTable::UpdateSider(int32 row)
{
    BWindow* window = Window();
    if (window == nullptr || !window->Lock())
        return;
    auto* sider = dynamic_cast<LumoraSider*>(window->FindView("Sider"));
    window->Unlock();
    if (sider != nullptr)
        sider->SetSelectedRow(row);
}

// Null when the table sits in another kind of window. The lock taken here covers only fetching the
// pointer; callers that go on to read the documents need the window's lock for themselves.
DictionaryList* LumoraDictionaryTable::Dictionaries() const
{
    auto* editor = dynamic_cast<LumoraEditor*>(Window());
    if (editor == nullptr || !editor->Lock())
        return nullptr;
    DictionaryList* list = editor->GetDictionaries();
    editor->Unlock();
    return list;
}

// Copies in one direction only, from the documents to the grid, so a text held by the grid alone
// is overwritten.
void LumoraDictionaryTable::Reconcile()
{
    if (DictionaryList* list = Dictionaries()) {
        const BPoint dimensions = Dimensions();
        const int32 columns = TTableGeometry::IndexOf(dimensions.x);
        const int32 rows = TTableGeometry::IndexOf(dimensions.y);
        for (int32 c = 0; c < columns; c++) {
            LuDictionary* dictionary = list->ItemAt(c);
            if (dictionary == nullptr)
                continue;
            const EntryList& entries = *dictionary->GetEntryList();
            // Grid and document may differ in length; only the rows that both have are compared.
            const int32 shared = std::min(rows, int32(entries.size()));
            for (int32 r = 0; r < shared; r++) {
                TFStringItem* cell = ItemAt(c, r);
                if (cell == nullptr)
                    continue;
                // Most cells of a large grid are empty on both sides: nothing to copy.
                const char* text = entries[size_t(r)]->Text();
                const char* shown = cell->Text();
                // Null and empty count as equal, as both show a blank cell.
                if (std::strcmp(text != nullptr ? text : "", shown != nullptr ? shown : "") != 0)
                    cell->SetText(text);
            }
        }
    }
    // Repaints even if no text was copied, since the problem marks are worked out while drawing
    // and may have changed.
    Invalidate();
}

// --- In-place editing.

void LumoraDictionaryTable::DoEdit(int32 column, int32 row)
{
    // A cell frame of (0, 0, 100, 20) becomes (2, 3, 98, 19), which keeps the cell's border
    // visible around the editor; the text rectangle is then 96 by 16 from its own origin.
    BRect frame = ItemFrame(column, row);
    frame.InsetBy(2, 2);
    frame.OffsetBy(0, 1);
    const BRect textRect(0, 0, frame.Width(), frame.Height());
    const std::string name = "Box" + std::to_string(row);
    LumoraAppInterface* application = LumoraAppInterface::Get();
    // Closing the old editor commits its text, so this must happen before the cell's text is read
    // below.
    if (application != nullptr)
        application->DestroyEditor();
    const TFStringItem* cell = ItemAt(column, row);
    if (cell == nullptr)
        return;
    auto* editor = new LumoraTextView(this, frame, name.c_str(), textRect,
                                      B_FOLLOW_LEFT | B_FOLLOW_TOP, B_WILL_DRAW | B_NAVIGABLE);
    const BFont font = cell->Font();
    editor->SetFontAndColor(0, 0, &font, B_FONT_ALL);
    const char* text = cell->Text();
    editor->SetText(text != nullptr ? text : "");
    AddChild(editor);
    // With everything selected, the first typed character replaces the old text.
    editor->SelectAll();
    editor->MakeFocus(true);
    // Registered once it is in place, so that the next DestroyEditor call can close it.
    if (application != nullptr)
        application->SetEditor(editor);
}

// The document is handed back even when the row has no entry, so a non-null document does not
// imply a non-null result.
LumoraEntry* LumoraDictionaryTable::EntryAt(BPoint cell, LuDictionary** dictionary) const
{
    DictionaryList* list = Dictionaries();
    LuDictionary* document = list != nullptr ? list->ItemAt(TTableGeometry::IndexOf(cell.x))
                                             : nullptr;
    if (dictionary != nullptr)
        *dictionary = document;
    const int32 row = TTableGeometry::IndexOf(cell.y);
    if (document == nullptr || row < 0 || row >= int32(document->GetEntryList()->size()))
        return nullptr;
    return (*document->GetEntryList())[size_t(row)].get();
}

void LumoraDictionaryTable::SetText(const char* text, BPoint cell)
{
    auto* editor = dynamic_cast<LumoraEditor*>(Window());
    if (editor == nullptr || !editor->Lock())
        return;
    // A row the document lacks has no entry to write: making one would invent an ID.
    if (LumoraEntry* entry = EntryAt(cell)) {
        // The entry is the document's text and the item below is what the grid shows; updating
        // only one would leave them apart until the next Reconcile.
        entry->SetText(text);
        const int32 column = TTableGeometry::IndexOf(cell.x);
        const int32 row = TTableGeometry::IndexOf(cell.y);
        if (TFStringItem* item = ItemAt(column, row)) {
            item->SetText(text);
            // A new text in the reference column changes the marks of the whole row.
            const int32 columns = TTableGeometry::IndexOf(Dimensions().x);
            InvalidateRange(BPoint(0, float(row)), BPoint(float(columns - 1), float(row)));
        }
        // Posted rather than called, so the count is left to the window's message loop and does
        // not hold up this edit.
        editor->PostMessage(LumoraEditor::kRecount);
    }
    editor->Unlock();
}

// Null when there is no entry or no text. The pointer comes straight from the entry, so a caller
// that needs the text after a SetText must copy it first.
const char* LumoraDictionaryTable::GetText(BPoint cell)
{
    auto* editor = dynamic_cast<LumoraEditor*>(Window());
    if (editor == nullptr || !editor->Lock())
        return nullptr;
    const LumoraEntry* entry = EntryAt(cell);
    const char* text = entry != nullptr ? entry->Text() : nullptr;
    editor->Unlock();
    return text;
}

// Built from the document's serial and the entry's ID, neither of which depends on the position;
// the text argument is not used here.
LumoraCellKey LumoraDictionaryTable::KeyOf(BPoint cell, const char*)
{
    auto* editor = dynamic_cast<LumoraEditor*>(Window());
    if (editor == nullptr || !editor->Lock())
        return {};
    LuDictionary* dictionary = nullptr;
    const LumoraEntry* entry = EntryAt(cell, &dictionary);
    // Serials start at 1: a key of group 0 never resolves.
    const LumoraCellKey key =
        entry != nullptr ? LumoraCellKey{int64(dictionary->Serial()), entry->GetID()}
                         : LumoraCellKey{};
    editor->Unlock();
    return key;
}

// Writes the cell only on success. The column is found by the document's serial and the row by the
// entry's ID.
bool LumoraDictionaryTable::FindCell(const LumoraCellKey& key, BPoint* cell)
{
    auto* editor = dynamic_cast<LumoraEditor*>(Window());
    // Lock is tried last, so each early return leaves without holding it.
    if (key.group == 0 || editor == nullptr || !editor->Lock())
        return false;
    bool found = false;
    DictionaryList* list = editor->GetDictionaries();
    for (int32 c = 0; list != nullptr && c < list->CountItems() && !found; c++) {
        LuDictionary* dictionary = list->ItemAt(c);
        if (int64(dictionary->Serial()) != key.group)
            continue;
        const EntryList& entries = *dictionary->GetEntryList();
        // The binary search needs entries in ascending ID order. With IDs 5, 9 and 12, key 9 gives
        // row 1.
        const auto at = std::lower_bound(
            entries.begin(), entries.end(), key.item,
            [](const std::unique_ptr<LumoraEntry>& entry, int64 id) { return entry->GetID() < id; });
        // The search stops at the first ID not below the key: key 10 would land on 12, so equality
        // must be checked to reject a removed entry.
        if (at != entries.end() && (*at)->GetID() == key.item) {
            *cell = BPoint(float(c), float(at - entries.begin()));
            found = true;
        }
    }
    editor->Unlock();
    return found;
}
