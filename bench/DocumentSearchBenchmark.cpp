// The Find command over 20 open documents of 100,000 entries each, the size of a large
// program's dictionaries side by side, held as the editor holds them.
//
// FindWithoutMatch: the pattern occurs nowhere, so every text is read, the longest a
// search can take; under 50 ms is the aim. ShowFoundCell: the grid of those documents
// makes a found cell far away current, scrolls it whole into view and draws the window on
// the headless display; within one frame (16 ms) is the aim.

#include "editor/app/DictionaryList.h"
#include "editor/app/DictionaryListSearch.h"
#include "editor/app/LuDictionary.h"
#include "editor/app/LumoraEntry.h"
#include "editor/window/LumoraDictionaryTable.h"
#include "platform/display/DisplayServer.h"
#include "platform/interface/ScrollView.h"
#include "platform/interface/Window.h"

#include <benchmark/benchmark.h>
#include <memory>
#include <string>

namespace {

constexpr int32 kColumns = 20;
constexpr int32 kRows = 100000;

void FindWithoutMatch(benchmark::State& state)
{
    DictionaryList documents;
    for (int32 c = 0; c < kColumns; c++) {
        auto document = std::make_unique<LuDictionary>("Language", 0x78787878);
        EntryList* entries = document->GetEntryList();
        entries->reserve(kRows);
        for (int32 r = 0; r < kRows; r++) {
            const std::string text =
                "Entry " + std::to_string(r) + " of the program, language " + std::to_string(c);
            entries->push_back(std::make_unique<LumoraEntry>(r + 1, text.c_str(), document.get()));
        }
        documents.AddItem(std::move(document));
    }
    DictionaryListSearch search(documents);
    for (auto _ : state) {
        auto found = search.FindNext("Speichern unter", {-1, -1});
        benchmark::DoNotOptimize(found);
    }
    state.SetItemsProcessed(state.iterations() * kColumns * kRows);
}
// Wall time: the search reads in several threads.
BENCHMARK(FindWithoutMatch)->Unit(benchmark::kMillisecond)->UseRealTime();

void ShowFoundCell(benchmark::State& state)
{
    DisplayServer::Start(DisplayKind::Headless, 1280, 1024);
    auto* window = new BWindow(BRect(0, 0, 999, 799), "bench", B_TITLED_WINDOW, 0);
    auto* grid = new LumoraDictionaryTable(BRect(0, 0, 985, 785), kColumns, kRows);
    for (int32 c = 0; c < kColumns; c++) {
        for (int32 r = 0; r < kRows; r++) {
            const std::string text =
                "Entry " + std::to_string(r) + " of the program, language " + std::to_string(c);
            grid->ItemAt(c, r)->SetText(text.c_str());
        }
    }
    window->AddChild(new BScrollView("ScrollView", grid, B_FOLLOW_ALL_SIDES, 0, true, true));
    window->Show();
    // Between two found cells far apart: a column at each end, rows near the top and the
    // bottom.
    const BPoint found[2] = {BPoint(1, 10), BPoint(kColumns - 1, kRows - 10)};
    int which = 0;
    for (auto _ : state) {
        window->Lock();
        grid->SetSelectedCell(found[which]);
        window->UpdateIfNeeded();
        window->Unlock();
        which = 1 - which;
    }
    window->Lock();
    window->Quit();
}
BENCHMARK(ShowFoundCell)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
