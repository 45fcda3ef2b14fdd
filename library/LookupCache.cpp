#include "library/LookupCache.h"

#include "client/DictionaryFormat.h"
#include "library/FallbackOrder.h"
#include "platform/storage/FindDirectory.h"
#include "platform/storage/StorageDefs.h"

#include <algorithm>
#include <filesystem>
#include <pthread.h>
#include <system_error>

namespace fs = std::filesystem;

namespace {

// What the allocator hands out for a request of `bytes`: its header, rounded to 16.
size_t HeapBytes(size_t bytes)
{
    return std::max<size_t>(32, (bytes + sizeof(size_t) + 15) & ~size_t(15));
}

// A string's own heap block, none when it fits in the object.
size_t StringHeapBytes(const std::string& text)
{
    return text.capacity() > std::string().capacity() ? HeapBytes(text.capacity() + 1) : 0;
}

size_t CostOf(const LookupCache::Key& key, const LookupCache::Answer& answer)
{
    // A node: the next pointer, the cached hash and the pair.
    constexpr size_t kNode =
        2 * sizeof(void*) + sizeof(std::pair<const LookupCache::Key, LookupCache::Answer>);
    return HeapBytes(kNode) + StringHeapBytes(key.name) + StringHeapBytes(answer.bytes);
}

} // namespace

LookupCache& LookupCache::Instance()
{
    static LookupCache cache;
    return cache;
}

LookupCache::LookupCache()
{
    {
        ResourceReadMeter meter;
        FallbackOrder::BuiltIn();
        for (const ResourceReadMeter::Read& read : meter.Reads())
            fBuiltInBytes += read.bytes;
    }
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

void LookupCache::CountReads(const ResourceReadMeter& meter)
{
    for (const ResourceReadMeter::Read& read : meter.Reads()) {
        if (fRead.try_emplace(read.path, read.bytes).second)
            fReadBytes += read.bytes;
    }
}

size_t LookupCache::HeldBytes() const
{
    return fBytes + HeapBytes(fAnswers.bucket_count() * sizeof(void*));
}

size_t LookupCache::Budget() const
{
    return std::max(kMinBytes, 2 * (fReadBytes + fBuiltInBytes));
}

LookupCache::Usage LookupCache::Measure()
{
    std::lock_guard lock(fLock);
    return {HeldBytes(), fReadBytes + fBuiltInBytes};
}

void LookupCache::StartOver()
{
    // A cleared map keeps its buckets: a fresh one gives them back.
    std::unordered_map<Key, Answer, KeyHash>().swap(fAnswers);
    fBytes = 0;
}

void LookupCache::Refresh()
{
    StartOver();
    fRead.clear();
    fReadBytes = 0;
    fWatching = fWatch.Watch(WatchedFolders());
}

const LookupCache::Answer& LookupCache::Keep(const Key& key, Answer answer)
{
    answer.bytes.shrink_to_fit();
    size_t cost = CostOf(key, answer);
    // The buckets as they will be once this answer is in, should the map grow for it.
    size_t buckets = fAnswers.bucket_count();
    if (float(fAnswers.size() + 1) > fAnswers.max_load_factor() * float(buckets))
        buckets = std::max<size_t>(2 * buckets + 1, 13);
    // Past the budget the cache starts over rather than grow with every distinct question.
    if (fBytes + cost + HeapBytes(buckets * sizeof(void*)) > Budget())
        StartOver();
    // An answer that does not fit even alone is handed out and not kept.
    if (cost + HeapBytes(13 * sizeof(void*)) > Budget()) {
        fKept = std::move(answer);
        return fKept;
    }
    fBytes += cost;
    return fAnswers.insert_or_assign(key, std::move(answer)).first->second;
}
