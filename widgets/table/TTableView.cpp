/*
 * Shows a grid of cells that the view owns, stored column by column, while their widths and
 * heights live in fGeometry; adding and removing must change both. Drawing asks the geometry which
 * cells meet the update and lets each cell paint itself with the colour it stores. The current
 * cell, column in x and row in y, is marked by colouring its whole row and column, so moving it
 * means recolouring the old bands and the new ones and invalidating what shows. Selection flags
 * are kept in the cells and are separate from the current cell.
 */
#include "widgets/table/TTableView.h"

#include "platform/app/Message.h"
#include "platform/interface/InterfaceDefs.h"
#include "platform/interface/Region.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

// Sections: construction, drawing, own virtual operations (structure), geometry, cells,
// current cell and colours, selection flags, operations kept without behaviour.

namespace {

constexpr rgb_color kWhite = {255, 255, 255, 255};
constexpr rgb_color kNewTint = {255, 255, 220, 255};
// As an index it lies past every end, so clamping turns it into an append; it also caps counts
// computed in 64 bits.
constexpr int32 kAll = std::numeric_limits<int32>::max();

// A null archive gives an empty name. The constructor reads the characters of the returned
// temporary, which lives until the BView initializer is done.
std::string NameIn(const BMessage* archive)
{
    std::string name;
    if (archive != nullptr)
        archive->FindString("_name", &name);
    return name;
}

// Compares the three colour channels and leaves alpha out; the arguments are narrowed to a byte
// first.
bool HasColor(const TFStringItem& cell, int32 red, int32 green, int32 blue)
{
    rgb_color color = {};
    cell.GetHighColor(&color);
    return color.red == uint8(red) && color.green == uint8(green) && color.blue == uint8(blue);
}

// The part [start, start + count) of a list of `size` entries, clamped to it.
struct Span
{
    int32 from;
    // One past the last entry, so from == to is an empty part.
    int32 to;
};

// Adds in 64 bits, so a start plus a huge count cannot overflow. What lies before 0 is cut off and
// not shifted: start -2 and count 5 in a list of 10 give 0 to 3, and a count of 0 or less gives an
// empty part.
Span Clamp(int32 start, int32 count, int32 size)
{
    const int64 from = std::max<int64>(start, 0);
    const int64 to = std::min<int64>(int64(start) + count, size);
    return {int32(from), int32(std::max(from, to))};
}

int32 ToInteger(float value)
{
    return TTableGeometry::IndexOf(value);
}

} // namespace

// --- Construction.

TTableView::TTableView(BRect frame, const char* name, BPoint dimensions, uint32 resizingMode,
                       uint32 flags)
    : BView(frame, name, resizingMode, flags)
{
    // Comes first because the default sizes used below are set there.
    SetUp();
    // A NaN arrives as -1 and ends up as 0, like any negative dimension.
    const int32 columns = std::max(ToInteger(dimensions.x), 0);
    const int32 rows = std::max(ToInteger(dimensions.y), 0);
    fColumns.resize(size_t(columns));
    for (Column& column : fColumns) {
        column.reserve(size_t(rows));
        for (int32 r = 0; r < rows; r++)
            column.push_back(NewCell(false));
    }
    fGeometry.Widths().AddItems(0, columns, fDefaultColumnWidth);
    fGeometry.Heights().AddItems(0, rows, fDefaultRowHeight);
}

TTableView::TTableView(BMessage* archive)
    : BView(BRect(), NameIn(archive).c_str(), B_FOLLOW_LEFT | B_FOLLOW_TOP, B_WILL_DRAW)
{
    SetUp();
}

TTableView::~TTableView()
{
    // Inside a destructor this reaches the class's own MakeEmpty even when a derived class
    // overrides it. The cells go while the other members still exist.
    MakeEmpty();
}

void TTableView::SetUp()
{
    SetViewColor(220, 220, 220);
    // No current cell. Index -1 finds no item, so code that looks the cell up gets null.
    fCurrentCell = BPoint(-1, -1);

    // Two pixels plus as many whole lines of the plain font as it takes to reach 20.
    font_height height;
    be_plain_font->GetHeight(&height);
    const float line = height.ascent + height.descent + height.leading;
    // A font without height would never reach 20 lines' worth.
    if (line > 0) {
        fDefaultRowHeight = 2;
        // At least one line is added: a line of 14 gives 16, which is below 20, then 30; a line of
        // 18 stops at 20.
        do
            fDefaultRowHeight += line;
        while (fDefaultRowHeight < 20);
    } else {
        fDefaultRowHeight = 20;
    }
    fDefaultColumnWidth = 150;
}

// --- Drawing.

void TTableView::Draw(BRect update)
{
    // Only the cells that meet the update are visited; frames are the exact sums, so they
    // match ItemFrame to the bit.
    const TTableGeometry::IndexRange columns =
        fGeometry.ColumnsIn(update.left, update.right, CountColumns());
    // The running position stays a double and is narrowed afresh for each cell, so rounding does
    // not build up along the row. An empty range is 0 .. -1, for which the loop does not run.
    double x = fGeometry.Widths().SumBefore(columns.first);
    for (int32 c = columns.first; c <= columns.last; c++) {
        const Column& column = fColumns[size_t(c)];
        const float width = fGeometry.Width(c);
        const float left = float(x);
        x += width;
        // Asked per column, with that column's own number of cells as the limit, so the index
        // below stays inside the vector.
        const TTableGeometry::IndexRange rows =
            fGeometry.RowsIn(update.top, update.bottom, int32(column.size()));
        double y = fGeometry.Heights().SumBefore(rows.first);
        for (int32 r = rows.first; r <= rows.last; r++) {
            const float height = fGeometry.Height(r);
            const float top = float(y);
            y += height;
            const BRect frame(left, top, left + width, top + height);
            // The ranges hold every index when some size is negative or not a number, so each
            // frame still needs its own test.
            if (frame.Intersects(update))
                column[size_t(r)]->DrawItem(this, frame, false);
        }
    }

    // Each cell clipped the drawing to itself; the edge lies outside every cell.
    ConstrainClippingRegion(nullptr);
    // Only widths of columns that hold cells count here. The extra pixel is the one RangeFrame
    // adds at the last column and row, so invalidating a block there repaints this line too.
    const float right = float(fGeometry.Widths().SumBefore(CountColumns())) + 1;
    const int32 lastRows = fColumns.empty() ? 0 : int32(fColumns.back().size());
    const float bottom = float(fGeometry.Heights().SumBefore(lastRows)) + 1;
    SetHighColor(128, 128, 128);
    StrokeLine(BPoint(right, 0), BPoint(right, bottom));
    StrokeLine(BPoint(0, bottom), BPoint(right, bottom));
}

// --- Own virtual operations.

void TTableView::ScrollTo(float x, float y)
{
    ScrollTo(BPoint(x, y));
}

bool TTableView::AddColumn()
{
    return AddColumns(1, kAll);
}

bool TTableView::AddColumn(int32 index)
{
    return AddColumns(1, index);
}

bool TTableView::AddColumns(int32 count)
{
    return AddColumns(count, kAll);
}

// Gives each new column as many cells as the table has rows. On an empty table AddColumns(2, 0)
// first makes one row, so the result is two columns of one cell each.
bool TTableView::AddColumns(int32 count, int32 index)
{
    if (count <= 0)
        return true;
    int32 rows = CountRows();
    if (rows == 0) {
        fGeometry.Heights().AddItem(fDefaultRowHeight);
        rows = 1;
    }
    const int32 currentRow = CurrentRow();
    for (int32 k = 0; k < count; k++) {
        Column column;
        column.reserve(size_t(rows));
        // Cells that land in the current row are tinted, so that the marked row carries on through
        // the new column.
        for (int32 r = 0; r < rows; r++)
            column.push_back(NewCell(r == currentRow));
        // Clamped again on each pass because the count has grown: an index past the end appends
        // one column after another, while index 1 puts each new column at 1 and pushes the
        // previous one right.
        const int32 at = std::clamp(index, 0, CountColumns());
        fColumns.insert(fColumns.begin() + at, std::move(column));
        // Widths are clamped against their own count, apart from the cells.
        fGeometry.Widths().AddItems(std::clamp(index, 0, fGeometry.Widths().CountItems()), 1,
                                    fDefaultColumnWidth);
    }
    return true;
}

bool TTableView::AddRow()
{
    return AddRows(1, kAll);
}

bool TTableView::AddRow(int32 index)
{
    return AddRows(1, index);
}

bool TTableView::AddRows(int32 count)
{
    return AddRows(count, kAll);
}

// Puts the same number of new cells into every column, which keeps the columns equally long. On an
// empty table AddRows(3, 0) first makes one column, which then gets three cells.
bool TTableView::AddRows(int32 count, int32 index)
{
    if (count <= 0)
        return true;
    if (fColumns.empty()) {
        fColumns.emplace_back();
        fGeometry.Widths().AddItem(fDefaultColumnWidth);
    }
    const int32 currentColumn = CurrentColumn();
    for (int32 c = 0; c < CountColumns(); c++) {
        Column& column = fColumns[size_t(c)];
        // Built aside and inserted in one go, so the cells below move once and not once per new
        // row. The move iterators are needed because a unique_ptr cannot be copied.
        Column added;
        added.reserve(size_t(count));
        for (int32 k = 0; k < count; k++)
            added.push_back(NewCell(c == currentColumn));
        const int32 at = std::clamp(index, 0, int32(column.size()));
        column.insert(column.begin() + at, std::make_move_iterator(added.begin()),
                      std::make_move_iterator(added.end()));
    }
    // One height serves the row across all columns, so this stands outside the loop.
    fGeometry.Heights().AddItems(std::clamp(index, 0, fGeometry.Heights().CountItems()), count,
                                 fDefaultRowHeight);
    return true;
}

bool TTableView::RemoveColumn(int32 index)
{
    return RemoveColumns(1, index);
}

// Erasing a column destroys its cells, and pointers to them obtained from ItemAt become invalid.
bool TTableView::RemoveColumns(int32 count, int32 start)
{
    if (count > 0) {
        const Span columns = Clamp(start, count, CountColumns());
        fColumns.erase(fColumns.begin() + columns.from, fColumns.begin() + columns.to);
        const Span widths = Clamp(start, count, fGeometry.Widths().CountItems());
        fGeometry.Widths().RemoveItems(widths.from, widths.to - widths.from);
    }
    // With the last column gone there are no cells, yet the heights would remain; MakeEmpty drops
    // them as well.
    if (fColumns.empty())
        MakeEmpty();
    return true;
}

bool TTableView::RemoveRow(int32 index)
{
    return RemoveRows(1, index);
}

// Takes the same rows out of every column and then their heights. Columns stay even when no cell
// is left in them, a state that IsEmpty also reports as empty.
bool TTableView::RemoveRows(int32 count, int32 start)
{
    if (count > 0) {
        for (Column& column : fColumns) {
            const Span rows = Clamp(start, count, int32(column.size()));
            column.erase(column.begin() + rows.from, column.begin() + rows.to);
        }
        const Span heights = Clamp(start, count, fGeometry.Heights().CountItems());
        fGeometry.Heights().RemoveItems(heights.from, heights.to - heights.from);
    }
    if (fColumns.empty())
        MakeEmpty();
    return true;
}

void TTableView::SetSelectionMessage(BMessage* message)
{
    fSelectionMessage = message;
}

void TTableView::SetInvocationMessage(BMessage* message)
{
    SetMessage(message);
}

// Destroys the cells from the end of the last column backwards, then clears both size lists so
// that no frame has any extent.
void TTableView::MakeEmpty()
{
    while (!fColumns.empty()) {
        Column& column = fColumns.back();
        while (!column.empty())
            column.pop_back();
        fColumns.pop_back();
    }
    fGeometry.Widths().MakeEmpty();
    fGeometry.Heights().MakeEmpty();
}

// Sets the flag of one cell and leaves the flags of the others, the current cell and the colours
// alone. An index outside the table finds no cell and does nothing.
void TTableView::Select(int32 column, int32 row, bool)
{
    if (TFStringItem* cell = ItemAt(column, row))
        cell->Select();
}

void TTableView::Select(BPoint* cell, bool extend)
{
    if (cell != nullptr)
        Select(ToInteger(cell->x), ToInteger(cell->y), extend);
}

// Both corners belong to the block, hence the + 1: columns 1 to 2 make a count of 2. The
// differences are taken in 64 bits and capped at kAll to stay clear of overflow. A corner pair in
// reverse order gives an empty part and selects nothing.
void TTableView::Select(int32 fromColumn, int32 fromRow, int32 toColumn, int32 toRow, bool)
{
    // Only the part of the block that lies in the table is walked.
    const Span columns = Clamp(
        fromColumn, int32(std::min<int64>(int64(toColumn) - fromColumn + 1, kAll)), CountColumns());
    for (int32 c = columns.from; c < columns.to; c++) {
        Column& column = fColumns[size_t(c)];
        const Span rows = Clamp(fromRow, int32(std::min<int64>(int64(toRow) - fromRow + 1, kAll)),
                                int32(column.size()));
        for (int32 r = rows.from; r < rows.to; r++)
            column[size_t(r)]->Select();
    }
}

void TTableView::Select(BPoint* from, BPoint* to, bool extend)
{
    if (from != nullptr && to != nullptr) {
        Select(ToInteger(from->x), ToInteger(from->y), ToInteger(to->x), ToInteger(to->y), extend);
    }
}

void TTableView::SelectionChanged() {}

void TTableView::DrawItem(TFStringItem*, BRect, bool) {}

// --- Geometry.

void TTableView::GetTotalSize(int32* width, int32* height) const
{
    // Either pointer may be null when the caller wants one size only. Fractions are cut off, so
    // 150.75 is answered as 150.
    if (width != nullptr)
        *width = ToInteger(Width());
    if (height != nullptr)
        *height = ToInteger(Height());
}

void TTableView::SetColumnWidth(int32 column, float width)
{
    fGeometry.Widths().SetItemAt(column, width);
    // A new width moves every column to the right of this one, so the whole view is repainted and
    // not just the column.
    Invalidate();
}

void TTableView::SetRowHeight(int32 row, float height)
{
    fGeometry.Heights().SetItemAt(row, height);
    // Rows below move with the change, so again the whole view is repainted.
    Invalidate();
}

BRect TTableView::ItemFrame(BPoint* cell) const
{
    if (cell == nullptr)
        return ItemFrame(-1, -1);
    return ItemFrame(ToInteger(cell->x), ToInteger(cell->y));
}

BPoint TTableView::Dimensions() const
{
    return BPoint(float(CountColumns()), float(CountRows()));
}

int32 TTableView::CountItems() const
{
    // Multiplied in 64 bits and capped: 100,000 columns of 100,000 rows would not fit an int32.
    const int64 items = int64(CountColumns()) * CountRows();
    return int32(std::min<int64>(items, kAll));
}

void TTableView::FontChanged()
{
    font_height height;
    GetFontHeight(&height);
    const float line = height.ascent + height.descent + height.leading;
    const float rowHeight = std::max(line, 150.0f);
    TSizeList& heights = fGeometry.Heights();
    // Read before MakeEmpty, which resets the count. The list keeps its length, but heights set
    // one by one through SetRowHeight are replaced.
    const int32 rows = heights.CountItems();
    heights.MakeEmpty();
    heights.AddItems(0, rows, rowHeight);
}

// --- Cells.

TFStringItem* TTableView::ItemAt(int32 column, int32 row) const
{
    // The range checks here are what lets other methods pass -1 or a stale index and just test for
    // null. The pointer stays owned by the table and is good until the cell is removed.
    if (column < 0 || column >= CountColumns())
        return nullptr;
    const Column& cells = fColumns[size_t(column)];
    if (row < 0 || row >= int32(cells.size()))
        return nullptr;
    return cells[size_t(row)].get();
}

// Searches every cell by address, column by column, so the cost grows with the size of the table.
// A null or foreign item gives (-1, -1), the answer HasItem tests for.
BPoint TTableView::IndexOf(const TFStringItem* item) const
{
    if (item != nullptr) {
        for (int32 c = 0; c < CountColumns(); c++) {
            const Column& column = fColumns[size_t(c)];
            for (int32 r = 0; r < int32(column.size()); r++) {
                if (column[size_t(r)].get() == item)
                    return BPoint(float(c), float(r));
            }
        }
    }
    return BPoint(-1, -1);
}

bool TTableView::HasItem(const TFStringItem* item) const
{
    return IndexOf(item) != BPoint(-1, -1);
}

TFStringItem* TTableView::FirstItem() const
{
    return ItemAt(0, 0);
}

TFStringItem* TTableView::LastItem() const
{
    // Both tests are needed, since back() on an empty vector is undefined.
    if (fColumns.empty() || fColumns.back().empty())
        return nullptr;
    return fColumns.back().back().get();
}

// Visits the cells column by column from the top and stops at the first call that returns true.
// The function must not add or remove cells, as that would invalidate the iterators of these
// loops.
void TTableView::DoForEach(bool (*func)(TFStringItem*))
{
    if (func == nullptr)
        return;
    for (Column& column : fColumns) {
        for (std::unique_ptr<TFStringItem>& cell : column) {
            if (func(cell.get()))
                return;
        }
    }
}

// Same walk and same early stop, with the caller's data handed to each call.
void TTableView::DoForEach(bool (*func)(TFStringItem*, void*), void* data)
{
    if (func == nullptr)
        return;
    for (Column& column : fColumns) {
        for (std::unique_ptr<TFStringItem>& cell : column) {
            if (func(cell.get(), data))
                return;
        }
    }
}

// Looks at the first column only; columns without any cells count as an empty table.
bool TTableView::IsEmpty() const
{
    return fColumns.empty() || fColumns.front().empty();
}

// --- Current cell and colours.

void TTableView::MakeSelection(int32 column, int32 row)
{
    // The old position is kept aside because both the old and the new one are needed until the
    // end, after fCurrentCell is overwritten.
    const int32 c0 = CurrentColumn();
    const int32 r0 = CurrentRow();
    if (column == c0 && row == r0)
        return;
    const rgb_color S = fSelectionColor;

    bool paintNew = true;
    if (column == c0 && row >= 0) {
        // A move within the current column.
        if (r0 > -1)
            ColorizeRow(r0, kWhite.red, kWhite.green, kWhite.blue);
        ColorizeRow(row, S.red, S.green, S.blue);
        // Whitening the old row also whitened its cell in the current column, which still belongs
        // to the marked band. Moving from (2, 1) to (2, 5) turns row 1 white, row 5 to the
        // selection colour and then cell (2, 1) back to it.
        Paint(c0, r0, S);
    } else if (row == r0 && column >= 0) {
        // A move within the current row.
        if (c0 > -1)
            ColorizeColumn(c0, kWhite.red, kWhite.green, kWhite.blue);
        ColorizeColumn(column, S.red, S.green, S.blue);
        // The mirror case: the old column went white together with its cell in the row that stays
        // marked.
        Paint(c0, r0, S);
    } else {
        // Both old bands are cleared before the new ones are coloured, because they cross. From
        // (1, 1) to (3, 4), cell (3, 1) turns white with row 1 and is then coloured with column 3;
        // the reverse order would leave a gap.
        if (c0 > -1)
            ColorizeColumn(c0, kWhite.red, kWhite.green, kWhite.blue);
        if (r0 > -1)
            ColorizeRow(r0, kWhite.red, kWhite.green, kWhite.blue);
        if (column >= 0 && row >= 0) {
            ColorizeColumn(column, S.red, S.green, S.blue);
            ColorizeRow(row, S.red, S.green, S.blue);
        } else {
            // A negative column or row clears the old bands and marks nothing new, which is how
            // (-1, -1) takes the marking away.
            paintNew = false;
        }
    }
    // Comes after the bands, which have just given this cell the selection colour.
    if (paintNew)
        Paint(column, row, fHighlightColor);

    if (TFStringItem* old = ItemAt(c0, r0))
        old->Unheavy();
    if (TFStringItem* cell = ItemAt(column, row))
        cell->Heavy();
    // Stored before the focus changes, so code run by that change already finds the new current
    // cell.
    fCurrentCell = BPoint(float(column), float(row));
    MakeFocus(true);
}

// Cells that already have the colour are neither changed nor invalidated, which spares repainting.
// A row outside the table finds no cells.
void TTableView::ColorizeRow(int32 row, int32 red, int32 green, int32 blue)
{
    for (int32 c = 0; c < CountColumns(); c++) {
        TFStringItem* cell = ItemAt(c, row);
        if (cell != nullptr && !HasColor(*cell, red, green, blue)) {
            cell->SetHighColor(red, green, blue);
            InvalidateCell(ItemFrame(c, row));
        }
    }
}

void TTableView::ColorizeColumn(int32 column, int32 red, int32 green, int32 blue)
{
    if (column < 0 || column >= CountColumns())
        return;
    Column& cells = fColumns[size_t(column)];
    const TTableGeometry::IndexRange shown = RowsOnScreen(int32(cells.size()));
    // Every cell gets the colour, but only those on screen are invalidated; the others show it
    // when they are scrolled in and drawn.
    for (int32 r = 0; r < int32(cells.size()); r++) {
        TFStringItem& cell = *cells[size_t(r)];
        if (!HasColor(cell, red, green, blue)) {
            cell.SetHighColor(red, green, blue);
            if (r >= shown.first && r <= shown.last)
                InvalidateCell(ItemFrame(column, r));
        }
    }
}

// Sets the current column afresh from the two stored colours. Unlike the version with arguments it
// does not compare first, so each cell of the column on screen is invalidated.
void TTableView::ColorizeColumn()
{
    const int32 column = CurrentColumn();
    if (column < 0 || column >= CountColumns())
        return;
    const int32 currentRow = CurrentRow();
    Column& cells = fColumns[size_t(column)];
    const TTableGeometry::IndexRange shown = RowsOnScreen(int32(cells.size()));
    for (int32 r = 0; r < int32(cells.size()); r++) {
        cells[size_t(r)]->SetHighColor(r == currentRow ? fHighlightColor : fSelectionColor);
        if (r >= shown.first && r <= shown.last)
            InvalidateCell(ItemFrame(column, r));
    }
}

void TTableView::SetHighlightColor(rgb_color color)
{
    fHighlightColor = color;
    // Only the current cell wears this colour, so one cell is repainted; without a current cell
    // Paint does nothing.
    Paint(CurrentColumn(), CurrentRow(), color);
}

void TTableView::SetSelectionColor(rgb_color color)
{
    fSelectionColor = color;
    const int32 currentColumn = CurrentColumn();
    const int32 currentRow = CurrentRow();
    for (int32 c = 0; c < CountColumns(); c++) {
        TFStringItem* cell = ItemAt(c, currentRow);
        // The current cell is left out here and in the loop below because it keeps the highlight
        // colour.
        if (cell != nullptr && c != currentColumn)
            cell->SetHighColor(color);
    }
    if (currentColumn >= 0 && currentColumn < CountColumns()) {
        Column& cells = fColumns[size_t(currentColumn)];
        for (int32 r = 0; r < int32(cells.size()); r++) {
            if (r != currentRow)
                cells[size_t(r)]->SetHighColor(color);
        }
    }
    // The recoloured cells form a cross, so two strips through the current cell, one over the full
    // height of the view and one over its full width, replace an invalidation per cell.
    const BRect cell = ItemFrame(currentColumn, currentRow);
    const BRect bounds = Bounds();
    Invalidate(BRect(cell.left, bounds.top, cell.right, bounds.bottom));
    Invalidate(BRect(bounds.left, cell.top, bounds.right, cell.bottom));
}

void TTableView::SetColumnFont(BFont font)
{
    const int32 column = CurrentColumn();
    // Without a current column nothing changes, not even the font of the view itself.
    if (column < 0 || column >= CountColumns())
        return;
    Column& cells = fColumns[size_t(column)];
    const TTableGeometry::IndexRange shown = RowsOnScreen(int32(cells.size()));
    for (int32 r = 0; r < int32(cells.size()); r++) {
        cells[size_t(r)]->SetFont(font);
        if (r >= shown.first && r <= shown.last)
            InvalidateCell(ItemFrame(column, r));
    }
    // The qualified call goes straight to the base class, past any override of SetFont.
    BView::SetFont(&font, B_FONT_ALL);
}

// The font of the current cell, or the plain font when there is none or when its position no
// longer holds a cell.
BFont TTableView::Font() const
{
    if (fCurrentCell.x > -1 && fCurrentCell.y > -1) {
        if (const TFStringItem* cell = ItemAt(CurrentColumn(), CurrentRow()))
            return cell->Font();
    }
    return *be_plain_font;
}

void TTableView::InvalidateRange(BPoint from, BPoint to)
{
    Invalidate(fGeometry.RangeFrame(from, to, CountColumns(), CountRows()));
}

// --- Selection flags.

void TTableView::Deselect(int32 column, int32 row)
{
    if (TFStringItem* cell = ItemAt(column, row))
        cell->Deselect();
}

void TTableView::Deselect(BPoint cell)
{
    Deselect(ToInteger(cell.x), ToInteger(cell.y));
}

// Drops the current cell along with the flags. Every cell turns white, so the marked row and
// column vanish without having to be looked up.
void TTableView::DeselectAll()
{
    fCurrentCell = BPoint(-1, -1);
    for (Column& column : fColumns) {
        for (std::unique_ptr<TFStringItem>& cell : column) {
            cell->Deselect();
            cell->SetHighColor(kWhite.red, kWhite.green, kWhite.blue);
        }
    }
}

bool TTableView::IsItemSelected(int32 column, int32 row) const
{
    const TFStringItem* cell = ItemAt(column, row);
    return cell != nullptr && cell->IsSelected();
}

bool TTableView::IsItemSelected(BPoint* cell) const
{
    return cell != nullptr && IsItemSelected(ToInteger(cell->x), ToInteger(cell->y));
}

// --- Operations kept without behaviour.

BMessage* TTableView::SelectionMessage() const
{
    return nullptr;
}

uint32 TTableView::SelectionCommand() const
{
    return 0;
}

BMessage* TTableView::InvocationMessage() const
{
    return nullptr;
}

uint32 TTableView::InvocationCommand() const
{
    return 0;
}

TFStringItem* TTableView::CurrentSelection(int32, int32) const
{
    return nullptr;
}

TFStringItem* TTableView::CurrentSelection(BPoint*) const
{
    return nullptr;
}

void TTableView::SortItemsByColumn(int (*)(const void*, const void*)) {}

void TTableView::SortItemsByRow(int (*)(const void*, const void*)) {}

void TTableView::InvalidateItem(int32, int32) {}

void TTableView::InvalidateItem(BPoint*) {}

void TTableView::InvalidateFrom(int32, int32) {}

void TTableView::InvalidateFrom(BPoint*) {}

void TTableView::ScrollToSelection() {}

void TTableView::FixupScrollBar() {}

// --- Helpers.

int32 TTableView::CountRows() const
{
    // The first column speaks for all: adding and removing rows treats the columns alike, and
    // AddColumns builds new ones to this length.
    return fColumns.empty() ? 0 : int32(fColumns.front().size());
}

// The caller takes ownership. A tinted cell is one that joins the current row or column.
std::unique_ptr<TFStringItem> TTableView::NewCell(bool tinted) const
{
    auto cell = std::make_unique<TFStringItem>("", 0, true);
    if (tinted)
        cell->SetHighColor(kNewTint);
    return cell;
}

// Does nothing where no cell exists, which MakeSelection relies on when it passes an old position
// of -1. The colour is stored first, as the later redraw reads it from the cell.
void TTableView::Paint(int32 column, int32 row, rgb_color color)
{
    if (TFStringItem* cell = ItemAt(column, row)) {
        cell->SetHighColor(color);
        InvalidateCell(ItemFrame(column, row));
    }
}

TTableGeometry::IndexRange TTableView::RowsOnScreen(int32 rows) const
{
    // Rows outside these have frames that miss the view, so invalidating them would do
    // nothing; a column of 100,000 cells is recoloured without building their frames.
    const BRect bounds = Bounds().InsetByCopy(-1, -1);
    // Looks at the vertical extent only; a column scrolled out sideways is caught by
    // InvalidateCell, which uses the same margin of one pixel.
    return fGeometry.RowsIn(bounds.top, bounds.bottom, rows);
}

void TTableView::InvalidateCell(BRect frame)
{
    // What lies outside the view is dropped by Invalidate anyway; testing first saves
    // building a region for each of the thousands of cells a column recolouring touches.
    // The margin keeps frames whose fractional edges round into the view.
    if (frame.Intersects(Bounds().InsetByCopy(-1, -1)))
        Invalidate(frame);
}
