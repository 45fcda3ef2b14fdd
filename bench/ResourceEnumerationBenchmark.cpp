// Reading every entry of a dictionary one by one, the way the editor and the dump tool walk
// a map: GetResourceInfo(type, index) for index 0, 1, 2, ... The time per entry must stay
// flat from 10,000 entries to 50,000; a lookup that scanned the map would grow with it.

#include "platform/kernel/Errors.h"
#include "platform/kernel/TypeConstants.h"
#include "platform/storage/File.h"
#include "platform/storage/Resources.h"
#include "platform/storage/StorageDefs.h"

#include <benchmark/benchmark.h>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// A dictionary of `entries` texts, with a few resources of other types mixed in, as a
// real one has its language code and settings among the texts.
fs::path WriteDictionary(int32 entries)
{
    fs::path path = fs::temp_directory_path() /
                    ("lumora-enumeration-" + std::to_string(getpid()) + "-" +
                     std::to_string(entries));
    BFile file(path.c_str(), B_READ_WRITE | B_CREATE_FILE | B_ERASE_FILE);
    BResources resources(&file, true);
    for (int32 id = 0; id < entries; id++) {
        std::string text = "Übersetzter Text Nummer " + std::to_string(id);
        resources.AddResource(B_STRING_TYPE, id, text.c_str(), text.size() + 1);
        if (id % 1000 == 0)
            resources.AddResource(B_INT32_TYPE, id, &id, sizeof id);
    }
    if (resources.Sync() != B_OK)
        throw std::runtime_error("cannot write " + path.string());
    return path;
}

void EnumerateByTypeIndex(benchmark::State& state)
{
    const int32 entries = int32(state.range(0));
    const fs::path path = WriteDictionary(entries);
    BFile file(path.c_str(), B_READ_ONLY);
    BResources resources(&file);
    if (resources.InitCheck() != B_OK)
        throw std::runtime_error("cannot read " + path.string());
    for (auto _ : state) {
        size_t total = 0;
        int32 index = 0;
        int32 id = 0;
        const char* name = nullptr;
        size_t length = 0;
        while (resources.GetResourceInfo(B_STRING_TYPE, index, &id, &name, &length)) {
            total += length;
            index++;
        }
        if (index != entries)
            throw std::runtime_error("enumerated " + std::to_string(index) + " entries");
        benchmark::DoNotOptimize(total);
    }
    state.SetItemsProcessed(state.iterations() * entries);
    state.counters["time_per_entry"] = benchmark::Counter(
        double(state.iterations()) * entries,
        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    fs::remove(path);
}

} // namespace

BENCHMARK(EnumerateByTypeIndex)->Arg(10000)->Arg(20000)->Arg(50000)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
