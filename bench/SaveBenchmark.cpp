// Saving a dictionary of 10,000 entries as the editor does, fsync included, against the
// bare floor of writing the same bytes with write, fsync and rename. The aims: under 50 ms,
// and within twice the floor.

#include "editor/app/LuDictionary.h"
#include "editor/app/LumoraEntry.h"
#include "platform/storage/Entry.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <fcntl.h>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

constexpr int32 kEntries = 10000;

std::string Folder()
{
    // In the current folder, on the disk where the benchmark is run: fsync counts there.
    char pattern[] = "lumora-save-bench-XXXXXX";
    const char* folder = mkdtemp(pattern);
    return folder != nullptr ? folder : ".";
}

std::unique_ptr<LuDictionary> Document(const std::string& path)
{
    auto document = std::make_unique<LuDictionary>("English", 0x656E6700);
    for (int32 id = 1; id <= kEntries; id++) {
        const std::string text = "The text of entry " + std::to_string(id) + " of the program";
        document->GetEntryList()->push_back(
            std::make_unique<LumoraEntry>(id, text.c_str(), document.get()));
    }
    document->SetFileRef(new BEntry(path.c_str()));
    return document;
}

void EditorSave(benchmark::State& state)
{
    const std::string folder = Folder();
    const std::string path = folder + "/English";
    std::unique_ptr<LuDictionary> document = Document(path);
    for (auto _ : state) {
        document->SetDirty(true);
        if (document->Save().outcome != SaveResult::kClean)
            state.SkipWithError("the save failed");
    }
    std::remove(path.c_str());
    rmdir(folder.c_str());
}
BENCHMARK(EditorSave)->Unit(benchmark::kMillisecond)->UseRealTime();

void WriteFsyncRename(benchmark::State& state)
{
    const std::string folder = Folder();
    const std::string path = folder + "/English";
    std::unique_ptr<LuDictionary> document = Document(path);
    document->Save();
    // The same bytes the editor writes.
    std::vector<char> bytes;
    {
        FILE* file = std::fopen(path.c_str(), "rb");
        int c;
        while (file != nullptr && (c = std::fgetc(file)) != EOF)
            bytes.push_back(char(c));
        if (file != nullptr)
            std::fclose(file);
    }
    const std::string temporary = path + ".new";
    for (auto _ : state) {
        const int descriptor = open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (descriptor < 0 || write(descriptor, bytes.data(), bytes.size()) != ssize_t(bytes.size()) ||
            fsync(descriptor) != 0 || close(descriptor) != 0 ||
            rename(temporary.c_str(), path.c_str()) != 0)
            state.SkipWithError("the plain write failed");
    }
    std::remove(path.c_str());
    rmdir(folder.c_str());
}
BENCHMARK(WriteFsyncRename)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
