#include "library/LookupCache.h"

#include "client/DictionaryFormat.h"
#include "platform/storage/FindDirectory.h"
#include "platform/storage/StorageDefs.h"

#include <algorithm>
#include <filesystem>
#include <pthread.h>
#include <system_error>

namespace fs = std::filesystem;

namespace {

// Rough cost of one kept answer beyond its bytes: the node, the key and the bucket.
constexpr size_t kAnswerOverhead = 96;

size_t CostOf(const LookupCache::Key& key, const LookupCache::Answer& answer)
{
    return kAnswerOverhead + key.name.size() + answer.bytes.size();
}

} // namespace

LookupCache& LookupCache::Instance()
{
    static LookupCache cache;
    return cache;
}

LookupCache::LookupCache()
{
    pthread_atfork(&PrepareFork, &ParentAfterFork, &ChildAfterFork);
}

void LookupCache::PrepareFork()
{
    Instance().fLock.lock();
}

void LookupCache::ParentAfterFork()
{
    Instance().fLock.unlock();
}

void LookupCache::ChildAfterFork()
{
    LookupCache& cache = Instance();
    cache.fWatch.Close();
    cache.fLock.unlock();
}

size_t LookupCache::KeyHash::operator()(const Key& key) const
{
    size_t hash = std::hash<std::string>()(key.name);
    for (uint64 part : {uint64(key.kind), uint64(key.type), uint64(uint32(key.id)),
                        uint64(uint32(key.language))})
        hash = (hash ^ part) * 0x100000001B3ULL;
    return hash;
}

std::vector<ChangeWatch::Folder> LookupCache::WatchedFolders()
{
    std::vector<ChangeWatch::Folder> folders;
    std::error_code error;
    fs::path executable = fs::read_symlink("/proc/self/exe", error);
    if (!error)
        folders.push_back({(executable.parent_path() / DictionaryFormat::kFolderName).string(), {}});
    if (std::optional<std::string> common = find_directory_path(B_COMMON_ETC_DIRECTORY))
        folders.push_back({(fs::path(*common) / DictionaryFormat::kFolderName).string(), {}});
    if (std::optional<std::string> settings = find_directory_path(B_USER_SETTINGS_DIRECTORY))
        folders.push_back({*settings, DictionaryFormat::kSettingsFileName});
    for (directory_which which :
         {B_BEOS_LIB_DIRECTORY, B_COMMON_LIB_DIRECTORY, B_USER_LIB_DIRECTORY}) {
        if (std::optional<std::string> library = find_directory_path(which))
            folders.push_back({*library, DictionaryFormat::kLibraryFileName});
    }
    return folders;
}

size_t LookupCache::DictionaryBytes()
{
    size_t total = 0;
    std::error_code error;
    auto count = [&](const fs::path& file) {
        uintmax_t size = fs::file_size(file, error);
        // Larger files are passed over unread.
        if (!error && size <= uintmax_t(B_MAX_RESOURCE_FILE_SIZE))
            total += size_t(size);
    };
    for (const ChangeWatch::Folder& folder : WatchedFolders()) {
        // The library folders hold one file that counts, the picture's, read by its size.
        if (folder.entry == DictionaryFormat::kLibraryFileName)
            continue;
        if (!folder.entry.empty()) {
            count(fs::path(folder.path) / folder.entry);
            continue;
        }
        for (fs::directory_iterator entry(folder.path, error), end; !error && entry != end;
             entry.increment(error))
            count(entry->path());
    }
    return total;
}

void LookupCache::Refresh()
{
    fAnswers.clear();
    fBytes = 0;
    fWatching = fWatch.Watch(WatchedFolders());
    // Counted after the watch is set, like everything the answers are made of.
    if (fWatching)
        fBudget = std::max(kMinBytes, 2 * DictionaryBytes());
}

const LookupCache::Answer& LookupCache::Keep(const Key& key, Answer answer)
{
    size_t cost = CostOf(key, answer);
    // Past the budget the cache starts over rather than grow with every distinct question.
    if (fBytes + cost > fBudget) {
        fAnswers.clear();
        fBytes = 0;
    }
    fBytes += cost;
    return fAnswers.insert_or_assign(key, std::move(answer)).first->second;
}
