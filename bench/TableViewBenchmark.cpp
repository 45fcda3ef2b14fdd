// The table view drawing for real on the headless display: 100,000 rows of 20 columns in a
// 1000 × 800 view: with empty cells (argument 0), a short text in every cell (1), a
// text in every cell that wraps onto a second line (2), and a short text in Arabic (3),
// which stands at the right of its cell, and in Chinese (4). Moving the current cell to the next
// column recolours two columns of 100,000 cells. A redraw paints
// the whole view; a page scroll moves the view down by its height, which uncovers (and so
// redraws) all of it. CPU time is the whole process's, so the display server's share counts.

#include "platform/display/DisplayServer.h"
#include "platform/interface/Window.h"
#include "widgets/table/TTableView.h"

#include <benchmark/benchmark.h>
#include <memory>
#include <string>

namespace {

constexpr int32 kColumns = 20;
constexpr int32 kRows = 100000;
constexpr float kViewHeight = 800;

class Table
{
public:
    explicit Table(int64 texts)
    {
        fWindow = new BWindow(BRect(0, 0, 999, kViewHeight - 1), "bench", B_TITLED_WINDOW, 0);
        fTable = new TTableView(fWindow->Bounds(), "table", BPoint(kColumns, kRows), B_FOLLOW_ALL,
                                B_WILL_DRAW);
        for (int32 c = 0; c < kColumns; c++) {
            for (int32 r = 0; r < kRows; r++) {
                std::string text = "Entry " + std::to_string(r) + ", language " + std::to_string(c);
                if (texts == 2)
                    text += ", a text too long for one line";
                if (texts == 3)
                    text = "المدخل " + std::to_string(r) + "، اللغة " + std::to_string(c);
                if (texts == 4)
                    text = "条目 " + std::to_string(r) + "，语言 " + std::to_string(c);
                if (texts > 0)
                    fTable->ItemAt(c, r)->SetText(text.c_str());
            }
        }
        fTable->SetHighlightColor(make_color(255, 255, 180));
        fTable->SetSelectionColor(make_color(220, 235, 255));
        fTable->MakeSelection(fColumn, kCurrentRow);
        fWindow->AddChild(fTable);
        fWindow->Show();
        ScrollTo(kRows / 2 * fTable->Height(0));
    }
    ~Table()
    {
        if (fWindow->Lock())
            fWindow->Quit();
    }

    void Redraw()
    {
        fWindow->Lock();
        fTable->Invalidate();
        fWindow->UpdateIfNeeded();
        fWindow->Unlock();
    }

    void ScrollTo(float top)
    {
        fWindow->Lock();
        fTable->ScrollTo(0.0f, top);
        fWindow->UpdateIfNeeded();
        fWindow->Unlock();
    }

    // Makes the cell beside the current one current: the old column is whitened down all
    // its rows and the new one tinted.
    void MoveAcross()
    {
        fWindow->Lock();
        fColumn = fColumn == 3 ? 4 : 3;
        fTable->MakeSelection(fColumn, kCurrentRow);
        fWindow->UpdateIfNeeded();
        fWindow->Unlock();
    }

    float Top() const { return fTable->Bounds().top; }
    float Height() const { return fTable->Height(); }

private:
    static constexpr int32 kCurrentRow = kRows / 2 + 5;

    BWindow* fWindow;
    TTableView* fTable;
    int32 fColumn = 3;
};

Table& TableOf(int64 texts)
{
    static const bool started = DisplayServer::Start(DisplayKind::Headless, 1280, 1024);
    (void)started;
    static std::unique_ptr<Table> tables[5];
    std::unique_ptr<Table>& table = tables[texts];
    if (!table) {
        for (std::unique_ptr<Table>& other : tables)
            other.reset();
        table = std::make_unique<Table>(texts);
    }
    return *table;
}

void FullRedraw(benchmark::State& state)
{
    Table& table = TableOf(state.range(0));
    for (auto _ : state)
        table.Redraw();
}

void PageScroll(benchmark::State& state)
{
    Table& table = TableOf(state.range(0));
    const float middle = table.Height() / 2;
    for (auto _ : state) {
        float next = table.Top() + kViewHeight;
        if (next > table.Height() - kViewHeight)
            next = middle;
        table.ScrollTo(next);
    }
}

void MoveAcross(benchmark::State& state)
{
    Table& table = TableOf(state.range(0));
    for (auto _ : state)
        table.MoveAcross();
}

BENCHMARK(FullRedraw)->DenseRange(0, 4)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();
BENCHMARK(PageScroll)->DenseRange(0, 4)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();
BENCHMARK(MoveAcross)->Arg(1)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

} // namespace

BENCHMARK_MAIN();
