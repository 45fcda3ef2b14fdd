// The geometry work of the table view at 100,000 rows and 20 columns, with the kept sums
// of TTableGeometry and, beside it, the plain way of taking every sum afresh.
//
// A redraw of a 1000 × 800 view finds every cell whose frame meets the update and works out
// its frame. A page scroll moves the current cell down by a page of rows, recolours the old
// and the new row (each cell's frame is invalidated), brings the cell into view, and redraws
// what the scroll uncovered, which for a whole page is the whole view. Only the geometry is
// measured here: the cells' painting is the same in both and is measured with the view.

#include "platform/interface/Rect.h"
#include "widgets/table/TTableGeometry.h"

#include <benchmark/benchmark.h>
#include <memory>
#include <vector>

namespace {

constexpr int32 kColumns = 20;
constexpr int32 kRows = 100000;
constexpr float kColumnWidth = 150;
constexpr float kRowHeight = 20;
constexpr float kViewWidth = 1000;
constexpr float kViewHeight = 800;
// The page walk's page: the view's height less the horizontal scroll bar.
constexpr float kPage = kViewHeight - 14;

// The plain table: sizes in lists of heap floats, cells in lists per column, every frame
// summed from the first column and row.
class PlainTable
{
public:
    PlainTable()
    {
        for (int32 c = 0; c < kColumns; c++) {
            fWidths.push_back(std::make_unique<float>(kColumnWidth));
            fColumns.emplace_back(size_t(kRows), &fCell);
        }
        for (int32 r = 0; r < kRows; r++)
            fHeights.push_back(std::make_unique<float>(kRowHeight));
    }

    float Width(int32 column) const
    {
        return column >= 0 && column < int32(fWidths.size()) ? *fWidths[size_t(column)] : 0;
    }
    float Height(int32 row) const
    {
        return row >= 0 && row < int32(fHeights.size()) ? *fHeights[size_t(row)] : 0;
    }
    BRect ItemFrame(int32 column, int32 row) const
    {
        float left = 0;
        for (int32 c = 0; c < column; c++)
            left += Width(c);
        float top = 0;
        for (int32 r = 0; r < row; r++)
            top += Height(r);
        return BRect(left, top, left + Width(column), top + Height(row));
    }

    // Visits every cell, keeps the frames that meet the update.
    int32 Draw(BRect update) const
    {
        int32 drawn = 0;
        float x = 0;
        float y = 0;
        for (size_t c = 0; c < fColumns.size(); c++) {
            y = 0;
            const float width = Width(int32(c));
            for (size_t r = 0; r < fColumns[c].size(); r++) {
                if (fColumns[c][r] == nullptr)
                    continue;
                const float height = Height(int32(r));
                const BRect frame(x, y, x + width, y + height);
                y += height;
                if (frame.Intersects(update)) {
                    benchmark::DoNotOptimize(frame);
                    drawn++;
                }
            }
            x += width;
        }
        benchmark::DoNotOptimize(BRect(x + 1, 0, x + 1, y + 1));
        return drawn;
    }

private:
    int fCell = 0;
    std::vector<std::unique_ptr<float>> fWidths;
    std::vector<std::unique_ptr<float>> fHeights;
    std::vector<std::vector<int*>> fColumns;
};

// The same table over the kept sums: only the columns and rows that meet the update are
// visited.
class KeptTable
{
public:
    KeptTable()
    {
        fGeometry.Widths().AddItems(0, kColumns, kColumnWidth);
        fGeometry.Heights().AddItems(0, kRows, kRowHeight);
    }

    float Height(int32 row) const { return fGeometry.Height(row); }
    BRect ItemFrame(int32 column, int32 row) const { return fGeometry.ItemFrame(column, row); }

    int32 Draw(BRect update) const
    {
        int32 drawn = 0;
        const TTableGeometry::IndexRange columns =
            fGeometry.ColumnsIn(update.left, update.right, kColumns);
        const TTableGeometry::IndexRange rows = fGeometry.RowsIn(update.top, update.bottom, kRows);
        double x = fGeometry.ColumnLeft(columns.first);
        for (int32 c = columns.first; c <= columns.last; c++) {
            const float width = fGeometry.Width(c);
            double y = fGeometry.RowTop(rows.first);
            for (int32 r = rows.first; r <= rows.last; r++) {
                const float height = fGeometry.Height(r);
                const BRect frame(float(x), float(y), float(x + width), float(y + height));
                y += height;
                if (frame.Intersects(update)) {
                    benchmark::DoNotOptimize(frame);
                    drawn++;
                }
            }
            x += width;
        }
        const float right = fGeometry.Width() + 1;
        benchmark::DoNotOptimize(BRect(right, 0, right, fGeometry.Height() + 1));
        return drawn;
    }

private:
    TTableGeometry fGeometry;
};

BRect ViewAt(float top)
{
    return BRect(0, top, kViewWidth - 1, top + kViewHeight - 1);
}

template <typename Table> void Redraw(benchmark::State& state)
{
    const Table table;
    const BRect bounds = ViewAt(kRows / 2 * kRowHeight);
    int32 drawn = 0;
    for (auto _ : state)
        drawn = table.Draw(bounds);
    state.counters["cells"] = drawn;
}

template <typename Table> void PageScroll(benchmark::State& state)
{
    const Table table;
    const int32 column = 3;
    int32 row = kRows / 2;
    BRect bounds = ViewAt(table.ItemFrame(column, row).top);
    for (auto _ : state) {
        // The page walk down from the current row.
        int32 next = row;
        float rest = kPage;
        while (rest > 0 && next < kRows - 1)
            rest -= table.Height(++next);
        // The old row is whitened and the new one tinted, cell by cell; then the old and the
        // new current cell change colour.
        for (int32 c = 0; c < kColumns; c++) {
            benchmark::DoNotOptimize(table.ItemFrame(c, row));
            benchmark::DoNotOptimize(table.ItemFrame(c, next));
        }
        benchmark::DoNotOptimize(table.ItemFrame(column, row));
        benchmark::DoNotOptimize(table.ItemFrame(column, next));
        // Bring the new cell into view, a page further on, and redraw the view.
        const BRect cell = table.ItemFrame(column, next);
        bounds.OffsetTo(0, cell.top);
        benchmark::DoNotOptimize(table.Draw(bounds));
        row = next < kRows - 1 ? next : kRows / 2;
    }
}

BENCHMARK_TEMPLATE(Redraw, KeptTable)->Unit(benchmark::kMicrosecond);
BENCHMARK_TEMPLATE(Redraw, PlainTable)->Unit(benchmark::kMicrosecond);
BENCHMARK_TEMPLATE(PageScroll, KeptTable)->Unit(benchmark::kMicrosecond);
BENCHMARK_TEMPLATE(PageScroll, PlainTable)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
