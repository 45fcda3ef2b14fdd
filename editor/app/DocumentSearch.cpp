#include "editor/app/DocumentSearch.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <limits>
#include <thread>
#include <vector>

namespace {

// Below this many texts one thread is quicker than starting others.
constexpr int64 kTextsPerThread = 1 << 16;
constexpr unsigned kMostThreads = 4;
// How many texts a thread reads between looks at whether an earlier one has matched.
constexpr int64 kBatch = 1024;

constexpr int64 kNone = std::numeric_limits<int64>::max();

} // namespace

std::optional<DocumentSearch::Cell> DocumentSearch::FindNext(const char* pattern,
                                                             Cell current) const
{
    if (pattern == nullptr)
        pattern = "";
    const int32 firstColumn = current.column < 0 ? 0 : current.column;
    // Wide enough that the row after any current row exists.
    const int64 firstRow =
        current.column < 0 || current.row < 0 ? 0 : int64(current.row) + 1;

    // The texts to read, in search order, numbered from 0: where each column's part
    // starts in that numbering.
    const int32 columns = CountColumns();
    std::vector<int64> starts;
    int64 total = 0;
    for (int32 column = firstColumn; column < columns; column++) {
        starts.push_back(total);
        int64 rows = CountRows(column);
        if (column == firstColumn)
            rows = std::max<int64>(0, rows - firstRow);
        total += rows;
    }
    if (total == 0)
        return std::nullopt;

    auto cellAt = [&](int64 index) {
        size_t part = size_t(std::upper_bound(starts.begin(), starts.end(), index) -
                             starts.begin() - 1);
        int64 row = index - starts[part] + (part == 0 ? firstRow : 0);
        return Cell{firstColumn + int32(part), int32(row)};
    };

    // The texts are split into as many runs as there are threads; each thread reads its
    // run in order and gives up once an earlier text has matched.
    std::atomic<int64> first{kNone};
    auto searchRun = [&](int64 begin, int64 end) {
        Cell cell = cellAt(begin);
        size_t part = size_t(cell.column - firstColumn);
        int64 partEnd = part + 1 < starts.size() ? starts[part + 1] : total;
        for (int64 index = begin; index < end; index++, cell.row++) {
            while (index == partEnd) {
                part++;
                cell = Cell{firstColumn + int32(part), 0};
                partEnd = part + 1 < starts.size() ? starts[part + 1] : total;
            }
            if ((index - begin) % kBatch == 0 && first.load(std::memory_order_relaxed) < index)
                return;
            const char* text = TextAt(cell.column, cell.row);
            if (std::strstr(text != nullptr ? text : "", pattern) != nullptr) {
                int64 seen = first.load();
                while (index < seen && !first.compare_exchange_weak(seen, index)) {
                }
                return;
            }
        }
    };

    const unsigned threads = unsigned(std::clamp<int64>(
        std::min<int64>(total / kTextsPerThread, std::thread::hardware_concurrency()), 1,
        kMostThreads));
    std::vector<std::thread> helpers;
    for (unsigned run = 1; run < threads; run++)
        helpers.emplace_back(searchRun, total * run / threads, total * (run + 1) / threads);
    searchRun(0, total / threads);
    for (std::thread& helper : helpers)
        helper.join();

    int64 found = first.load();
    if (found == kNone)
        return std::nullopt;
    return cellAt(found);
}
