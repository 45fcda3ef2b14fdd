// Every lookup of lumora.so, found and missing, beside the bare non-blocking read() of an
// empty inotify queue (what each lookup pays to know that nothing changed) and GNU
// gettext's dgettext on the same 10,000 texts; the heap the cache holds against the bytes
// it read; a missing entry with thousands of
// dictionaries of one language in the folder (each a change, so searched afresh); and what
// loading lumora.so costs, from dlopen to the first answer, beside loading a library that
// needs nothing. The benchmark builds its own tree beside the
// executable (extended attributes need a real file system) and removes it at the end.

#include "library/lumora.h"
#include "platform/kernel/Errors.h"
#include "platform/kernel/TypeConstants.h"
#include "platform/storage/File.h"
#include "platform/storage/Node.h"
#include "platform/storage/Resources.h"
#include "platform/storage/StorageDefs.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <clocale>
#include <cstring>
#include <dlfcn.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <libintl.h>
#include <malloc.h>
#include <spawn.h>
#include <sys/inotify.h>
#include <stdexcept>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace fs = std::filesystem;

namespace {

constexpr int32 kEntries = 10000;
constexpr int32 kGerman = 0x64657500;
constexpr int32 kFoundId = kEntries / 2;
constexpr int32 kMissingId = kEntries * 3;
constexpr const char* kDomain = "lumora-bench";

std::string TextOf(int32 id)
{
    return "Übersetzter Text Nummer " + std::to_string(id) + " für die Messung";
}

std::string MessageIdOf(int32 id)
{
    return "Translated text number " + std::to_string(id) + " for the measurement";
}

void WriteInt32(BResources& resources, int32 id, int32 value)
{
    uint8 bytes[4];
    for (int i = 0; i < 4; i++)
        bytes[i] = uint8(uint32(value) >> (8 * i));
    resources.AddResource(B_INT32_TYPE, id, bytes, sizeof bytes);
}

void WriteText(BResources& resources, int32 id, const std::string& text)
{
    resources.AddResource(B_STRING_TYPE, id, text.c_str(), text.size() + 1);
}

void WriteDictionary(const fs::path& path, int32 entries, const std::string& placeholder)
{
    {
        BFile file(path.c_str(), B_READ_WRITE | B_CREATE_FILE | B_ERASE_FILE);
        BResources resources(&file, true);
        WriteInt32(resources, 1, kGerman);
        WriteText(resources, 0, "Deutsch");
        WriteText(resources, int32(0x80000000), placeholder);
        for (int32 id = 1; id <= entries; id++)
            WriteText(resources, id, TextOf(id));
        WriteInt32(resources, 2, 64);
        if (resources.Sync() != B_OK)
            throw std::runtime_error("cannot write " + path.string());
    }
    const char type[] = "application/x-vnd.Corvane-LumoraDict";
    BNode node(path.c_str());
    if (node.WriteAttr("BEOS:TYPE", B_STRING_TYPE, 0, type, sizeof type) < 0)
        throw std::runtime_error("cannot set the type of " + path.string());
}

void CompileCatalogue(const fs::path& folder)
{
    fs::path messages = folder / "de" / "LC_MESSAGES";
    fs::create_directories(messages);
    fs::path source = folder / "catalogue.po";
    std::ofstream po(source);
    po << "msgid \"\"\nmsgstr \"Content-Type: text/plain; charset=UTF-8\\n\"\n\n";
    for (int32 id = 1; id <= kEntries; id++)
        po << "msgid \"" << MessageIdOf(id) << "\"\nmsgstr \"" << TextOf(id) << "\"\n\n";
    po.close();
    std::string output = (messages / (std::string(kDomain) + ".mo")).string();
    std::string input = source.string();
    char* argv[] = {const_cast<char*>("msgfmt"), const_cast<char*>("-o"), output.data(),
                    input.data(), nullptr};
    pid_t process = -1;
    int status = 0;
    if (posix_spawnp(&process, "msgfmt", nullptr, nullptr, argv, environ) != 0 ||
        waitpid(process, &status, 0) < 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        throw std::runtime_error("msgfmt failed");
}

// The tree: <exe dir>/Lumora holds the application dictionary, bench-tree/ the system.
class BenchmarkTree {
public:
    BenchmarkTree()
    {
        fs::path program = fs::read_symlink("/proc/self/exe");
        fLocal = program.parent_path() / "Lumora";
        fRoot = program.parent_path() / "bench-tree";
        fs::remove_all(fLocal);
        fs::remove_all(fRoot);
        fs::create_directories(fLocal);
        fs::create_directories(fRoot / "sysroot/etc/xdg/Lumora");
        fs::create_directories(fRoot / "home");
        setenv("LUMORA_SYSROOT", (fRoot / "sysroot").c_str(), 1);
        setenv("HOME", (fRoot / "home").c_str(), 1);
        unsetenv("XDG_CONFIG_HOME");
        unsetenv("XDG_CONFIG_DIRS");
        WriteDictionary(fLocal / "application-deutsch", kEntries, "0x%08x nicht da");
        WriteDictionary(fRoot / "sysroot/etc/xdg/Lumora/deutsch", 60, "0x%08x nicht verfügbar");

        CompileCatalogue(fRoot / "locale");
        setenv("LC_ALL", "C.UTF-8", 1);
        setenv("LANGUAGE", "de", 1);
        std::setlocale(LC_ALL, "");
        bindtextdomain(kDomain, (fRoot / "locale").c_str());
    }
    ~BenchmarkTree()
    {
        fs::remove_all(fLocal);
        fs::remove_all(fRoot);
    }

    const fs::path& Local() const { return fLocal; }
    const fs::path& Root() const { return fRoot; }

private:
    fs::path fLocal;
    fs::path fRoot;
};

BenchmarkTree* tree = nullptr;

void LumoraFound(benchmark::State& state)
{
    char buffer[256];
    for (auto _ : state)
        benchmark::DoNotOptimize(get_entry(kFoundId, kGerman, buffer, sizeof buffer));
}

void LumoraMissing(benchmark::State& state)
{
    char buffer[256];
    for (auto _ : state)
        benchmark::DoNotOptimize(get_entry(kMissingId, kGerman, buffer, sizeof buffer));
}

// What every lookup costs at least: one read of an inotify queue with nothing in it.
void BareInotifyRead(benchmark::State& state)
{
    int queue = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    inotify_add_watch(queue, tree->Local().c_str(), IN_CREATE | IN_DELETE | IN_MODIFY);
    char events[4096];
    for (auto _ : state)
        benchmark::DoNotOptimize(read(queue, events, sizeof events));
    close(queue);
}

// Each lookup, found (state.range(0) 1) and missing (0).
void EntryLength(benchmark::State& state)
{
    int32 id = state.range(0) ? kFoundId : kMissingId;
    for (auto _ : state)
        benchmark::DoNotOptimize(get_entry_length(id, kGerman));
}

void Blob(benchmark::State& state)
{
    int32 id = state.range(0) ? kFoundId : kMissingId;
    char buffer[256];
    uint32_t size = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(get_blob(B_STRING_TYPE, id, kGerman, buffer, sizeof buffer, &size));
}

void MaxLength(benchmark::State& state)
{
    int32 language = state.range(0) ? kGerman : 0x78787800;
    for (auto _ : state)
        benchmark::DoNotOptimize(get_max_length(language));
}

void DefaultLanguage(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(get_default_language());
}

void LanguageList(benchmark::State& state)
{
    for (auto _ : state) {
        char* list = nullptr;
        benchmark::DoNotOptimize(get_language_list(&list));
        std::free(list);
    }
}

void LanguageName(benchmark::State& state)
{
    int32 language = state.range(0) ? kGerman : 0x78787800;
    char buffer[64];
    for (auto _ : state)
        benchmark::DoNotOptimize(language_name(language, buffer, sizeof buffer));
}

void LanguageId(benchmark::State& state)
{
    const char* name = state.range(0) ? "Deutsch" : "Klingonisch";
    for (auto _ : state)
        benchmark::DoNotOptimize(language_id(name));
}

void RawBits(benchmark::State& state)
{
    for (auto _ : state) {
        void* bits = nullptr;
        benchmark::DoNotOptimize(get_raw_bits(&bits));
        std::free(bits);
    }
}

void HasApplicationDictionary(benchmark::State& state)
{
    int32 language = state.range(0) ? kGerman : 0x78787800;
    for (auto _ : state)
        benchmark::DoNotOptimize(has_application_dictionary(language));
}

void GettextFound(benchmark::State& state)
{
    std::string id = MessageIdOf(kFoundId);
    if (TextOf(kFoundId) != dgettext(kDomain, id.c_str()))
        state.SkipWithError("gettext did not translate: is C.UTF-8 available?");
    for (auto _ : state)
        benchmark::DoNotOptimize(dgettext(kDomain, id.c_str()));
}

void GettextMissing(benchmark::State& state)
{
    std::string id = MessageIdOf(kMissingId);
    for (auto _ : state)
        benchmark::DoNotOptimize(dgettext(kDomain, id.c_str()));
}

// A missing entry among state.range(0) more dictionaries of the language, searched afresh
// to the end of the folder: a change in the folder before each lookup (not timed) makes
// the cache drop its answers.
void LumoraMissingAmongMany(benchmark::State& state)
{
    std::vector<fs::path> added;
    for (int64_t i = 0; i < state.range(0); i++) {
        added.push_back(tree->Local() / ("many-" + std::to_string(100000 + i)));
        WriteDictionary(added.back(), 1, "0x%08x nicht da");
    }
    fs::path change = tree->Local() / "change";
    added.push_back(change);
    char buffer[256];
    for (auto _ : state) {
        state.PauseTiming();
        std::ofstream(change) << "x";
        state.ResumeTiming();
        benchmark::DoNotOptimize(get_entry(kMissingId, kGerman, buffer, sizeof buffer));
    }
    for (const fs::path& path : added)
        fs::remove(path);
}

// The most the cache holds while every text of the application dictionary is asked, as the
// heap sees it (mallinfo2 against the start), beside the bytes of the dictionary those
// answers were read from. The cache starts over when it would hold more than twice that.
void CacheMemory(benchmark::State& state)
{
    fs::path change = tree->Local() / "change";
    char buffer[256];
    size_t held = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // A change drops every answer; the first lookup after it watches afresh.
        std::ofstream(change) << "x";
        get_entry(kFoundId, kGerman, buffer, sizeof buffer);
        size_t before = mallinfo2().uordblks;
        state.ResumeTiming();
        for (int32 id = 1; id <= kEntries; id++) {
            benchmark::DoNotOptimize(get_entry(id, kGerman, buffer, sizeof buffer));
            // The most it held along the way, not only at the end.
            if (id % 250 == 0) {
                state.PauseTiming();
                held = std::max(held, mallinfo2().uordblks - before);
                state.ResumeTiming();
            }
        }
    }
    fs::remove(change);
    size_t read = size_t(fs::file_size(tree->Local() / "application-deutsch"));
    state.counters["held_bytes"] = double(held);
    state.counters["read_bytes"] = double(read);
    state.counters["held_per_read"] = double(held) / double(read);
}

// Loads a fresh copy of a library each time (a copy, as this program links lumora.so
// itself) and, for lumora.so, asks it one text.
void LoadLibrary(benchmark::State& state, const char* library, bool askAText)
{
    fs::path copy = tree->Root() / fs::path(library).filename();
    fs::copy_file(library, copy, fs::copy_options::overwrite_existing);
    char buffer[256];
    for (auto _ : state) {
        void* image = dlopen(copy.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (image == nullptr) {
            state.SkipWithError(dlerror());
            break;
        }
        if (askAText) {
            void* symbol = dlsym(image, "get_entry");
            char* (*lookUp)(int32_t, int32_t, char*, int32_t) = nullptr;
            std::memcpy(&lookUp, &symbol, sizeof lookUp);
            benchmark::DoNotOptimize(lookUp(kFoundId, kGerman, buffer, sizeof buffer));
        }
        state.PauseTiming();
        dlclose(image);
        state.ResumeTiming();
    }
    fs::remove(copy);
}

void DlopenToFirstAnswer(benchmark::State& state)
{
    LoadLibrary(state, LUMORA_LIBRARY, true);
}

void DlopenOfAnEmptyLibrary(benchmark::State& state)
{
    LoadLibrary(state, EMPTY_LIBRARY, false);
}

} // namespace

BENCHMARK(BareInotifyRead);
BENCHMARK(LumoraFound);
BENCHMARK(LumoraMissing);
BENCHMARK(EntryLength)->Arg(1)->Arg(0);
BENCHMARK(Blob)->Arg(1)->Arg(0);
BENCHMARK(MaxLength)->Arg(1)->Arg(0);
BENCHMARK(DefaultLanguage);
BENCHMARK(LanguageList);
BENCHMARK(LanguageName)->Arg(1)->Arg(0);
BENCHMARK(LanguageId)->Arg(1)->Arg(0);
BENCHMARK(RawBits);
BENCHMARK(HasApplicationDictionary)->Arg(1)->Arg(0);
BENCHMARK(GettextFound);
BENCHMARK(GettextMissing);
BENCHMARK(CacheMemory)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(LumoraMissingAmongMany)->Arg(1000)->Arg(2000)->Arg(4000)->Unit(benchmark::kMillisecond);
BENCHMARK(DlopenToFirstAnswer)->Unit(benchmark::kMicrosecond);
BENCHMARK(DlopenOfAnEmptyLibrary)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv)
{
    BenchmarkTree benchmarkTree;
    tree = &benchmarkTree;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
