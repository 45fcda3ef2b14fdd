// The Find command's search over 20 columns of 100,000 entries each, the size of a large
// program's dictionaries side by side. The pattern occurs nowhere, so every text is read:
// the longest a search can take. Under 50 ms is the aim.

#include "editor/app/DocumentSearch.h"

#include <benchmark/benchmark.h>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int32 kColumns = 20;
constexpr int32 kRows = 100000;

// Texts on the heap one by one, as the documents hold them.
class Columns : public DocumentSearch {
public:
    Columns()
    {
        fTexts.resize(kColumns);
        for (int32 c = 0; c < kColumns; c++) {
            fTexts[size_t(c)].reserve(kRows);
            for (int32 r = 0; r < kRows; r++)
                fTexts[size_t(c)].push_back(std::make_unique<std::string>(
                    "Entry " + std::to_string(r) + " of the program, language " +
                    std::to_string(c)));
        }
    }

protected:
    int32 CountColumns() const override { return kColumns; }
    int32 CountRows(int32 column) const override { return int32(fTexts[size_t(column)].size()); }
    const char* TextAt(int32 column, int32 row) const override
    {
        return fTexts[size_t(column)][size_t(row)]->c_str();
    }

private:
    std::vector<std::vector<std::unique_ptr<std::string>>> fTexts;
};

void FindWithoutMatch(benchmark::State& state)
{
    Columns columns;
    for (auto _ : state) {
        auto found = columns.FindNext("Speichern unter", {-1, -1});
        benchmark::DoNotOptimize(found);
    }
    state.SetItemsProcessed(state.iterations() * kColumns * kRows);
}
// Wall time: the search reads in several threads.
BENCHMARK(FindWithoutMatch)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
