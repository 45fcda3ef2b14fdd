// The editor opening 20 dictionaries of 10,000 entries each, half of every file's IDs shared
// by all, until the first frame of the window is drawn (105,000 rows in 20 columns); beside
// it, reading the same files whole and checking their checksums, the floor any opening
// stands on. Then a full redraw of the editor window over that grid and a page scroll of
// the grid. CPU time is the whole process's, so the window and display threads count; the
// resident memory after opening is reported as a counter.

#include "editor/app/LumoraApp.h"
#include "editor/window/LumoraDictionaryTable.h"
#include "editor/window/LumoraEditor.h"
#include "platform/app/Message.h"
#include "platform/display/DisplayServer.h"
#include "platform/display/InputDefs.h"
#include "platform/kernel/TypeConstants.h"
#include "platform/storage/File.h"
#include "platform/storage/ResourceBlockView.h"
#include "platform/storage/Resources.h"
#include "platform/storage/StorageDefs.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr int32 kFiles = 20;
constexpr int32 kEntries = 10000;
constexpr int32 kShared = kEntries / 2;

// The files, written once: IDs 1 .. 5000 in every file, and 5000 IDs of each file's own.
const std::vector<std::string>& Files()
{
    static const std::vector<std::string> files = [] {
        const fs::path folder = fs::temp_directory_path() / "lumora-editor-open-benchmark";
        fs::create_directories(folder);
        std::vector<std::string> paths;
        for (int32 f = 0; f < kFiles; f++) {
            const std::string path = (folder / ("Language" + std::to_string(f))).string();
            BFile file(path.c_str(), B_READ_WRITE | B_CREATE_FILE | B_ERASE_FILE);
            BResources resources(&file, true);
            const int32 code = 0x61610000 + (f << 8);
            resources.AddResource(B_INT32_TYPE, 1, &code, sizeof code);
            const std::string name = "Language " + std::to_string(f);
            resources.AddResource(B_STRING_TYPE, 0, name.c_str(), name.size() + 1);
            for (int32 i = 0; i < kEntries; i++) {
                const int32 id = i < kShared ? i + 1 : 100000 * (f + 1) + i;
                const std::string text = "Entry " + std::to_string(id) + " of " + name;
                resources.AddResource(B_STRING_TYPE, id, text.c_str(), text.size() + 1);
            }
            paths.push_back(path);
        }
        return paths;
    }();
    return files;
}

BMessage RefsOf(const std::vector<std::string>& files)
{
    BMessage refs(B_REFS_RECEIVED);
    for (const std::string& path : files) {
        entry_ref ref(path);
        refs.AddRef("refs", &ref);
    }
    return refs;
}

void StartDisplay()
{
    static const bool started = DisplayServer::Start(DisplayKind::Headless, 1280, 1024);
    (void)started;
}

double ResidentMiB()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmRSS:", 0) == 0)
            return std::strtod(line.c_str() + 6, nullptr) / 1024;
    }
    return 0;
}

void Draw(LumoraEditor* editor)
{
    editor->Lock();
    editor->UpdateIfNeeded();
    editor->Unlock();
}

// Quits the window and ends the application object, which never ran a loop.
void Close(LumoraApp* application)
{
    if (LumoraEditor* editor = application->GetEdWin()) {
        editor->Lock();
        editor->Quit();
    }
    delete application;
}

void ReadAndCheck(benchmark::State& state)
{
    const std::vector<std::string>& files = Files();
    for (auto _ : state) {
        for (const std::string& path : files) {
            std::ifstream in(path, std::ios::binary);
            const std::vector<uint8> bytes((std::istreambuf_iterator<char>(in)),
                                           std::istreambuf_iterator<char>());
            ResourceBlockView view;
            benchmark::DoNotOptimize(view.SetTo(bytes));
        }
    }
}

void OpenUntilDrawn(benchmark::State& state)
{
    StartDisplay();
    const BMessage refs = RefsOf(Files());
    double resident = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto* application = new LumoraApp();
        BMessage message(refs);
        state.ResumeTiming();
        application->RefsReceived(&message);
        Draw(application->GetEdWin());
        state.PauseTiming();
        resident = ResidentMiB();
        if (application->GetDictionaryList()->CountItems() != kFiles)
            state.SkipWithError("not every file opened");
        Close(application);
        state.ResumeTiming();
    }
    state.counters["resident_MiB"] = resident;
}

// One application with the 20 files open, kept for the drawing benchmarks.
struct OpenEditor {
    OpenEditor()
    {
        StartDisplay();
        application = new LumoraApp();
        BMessage message = RefsOf(Files());
        application->RefsReceived(&message);
        editor = application->GetEdWin();
        editor->Lock();
        table = dynamic_cast<LumoraDictionaryTable*>(editor->FindView("Entries"));
        table->SetSelectedCell(BPoint(3, 0));
        editor->UpdateIfNeeded();
        editor->Unlock();
    }
    LumoraApp* application;
    LumoraEditor* editor;
    LumoraDictionaryTable* table;
};

OpenEditor& Opened()
{
    static OpenEditor opened;
    return opened;
}

void FullRedraw(benchmark::State& state)
{
    OpenEditor& opened = Opened();
    for (auto _ : state) {
        opened.editor->Lock();
        opened.editor->FindView("backdrop")->Invalidate();
        opened.editor->UpdateIfNeeded();
        opened.editor->Unlock();
    }
}

void PageScroll(benchmark::State& state)
{
    OpenEditor& opened = Opened();
    const char pageDown = char(B_PAGE_DOWN);
    for (auto _ : state) {
        opened.editor->Lock();
        if (opened.table->GetSelectedCell().y > 100000)
            opened.table->SetSelectedCell(BPoint(3, 0));
        opened.table->KeyDown(&pageDown, 1);
        opened.editor->UpdateIfNeeded();
        opened.editor->Unlock();
    }
    state.counters["resident_MiB"] = ResidentMiB();
}

BENCHMARK(ReadAndCheck)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();
BENCHMARK(OpenUntilDrawn)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime()
    ->Iterations(5);
BENCHMARK(FullRedraw)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();
BENCHMARK(PageScroll)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

} // namespace

BENCHMARK_MAIN();
