#pragma once

#include "library/ChangeWatch.h"
#include "platform/kernel/Types.h"
#include "platform/storage/Resources.h"

#include <cstddef>
#include <functional>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

// The process-wide cache of lookup answers. Every lookup reads the change queue once
// (ChangeWatch): when anything a lookup may read changed, every answer goes before this
// one is given, so a change made before a call starts is seen by it, in every thread. The
// read, the check and the answer happen under one lock: a thread that finds the queue
// empty cannot answer from an entry that another thread's read has just made stale.
//
// Answers are computed by the lookup code's own search, which reads the files afresh. The
// cache keeps the results in at most twice the bytes of the distinct dictionaries those
// searches read since the watch was set, the running program's built-in dictionary
// included (and never less than kMinBytes, room for a few answers when nothing is
// installed), starting over when they would take more. What it keeps is counted as the
// heap holds it: nodes, buckets and the strings' own blocks. When watching is not
// possible, nothing is kept and every call searches afresh.
class LookupCache {
public:
    enum class Kind : uint8 {
        Entry,
        EntryLength,
        Blob,
        MaxLength,
        DefaultLanguage,
        LanguageList,
        LanguageName,
        LanguageId,
        Picture,
        HasApplicationDictionary,
    };

    struct Key {
        Kind kind = Kind::Entry;
        uint32 type = 0;
        int32 id = 0;
        int32 language = 0;
        std::string name;

        bool operator==(const Key&) const = default;
    };

    // What a lookup found: whether it found anything, a number, and bytes.
    struct Answer {
        bool found = false;
        int32 number = 0;
        std::string bytes;
    };

    static LookupCache& Instance();

    // Runs `consume` on the answer for `key`, computed by `compute` when the cache does not
    // hold a fresh one. `consume` runs under the cache's lock and must not call back in.
    template <typename Compute, typename Consume>
    auto Use(const Key& key, Compute&& compute, Consume&& consume)
    {
        std::lock_guard lock(fLock);
        if (fWatch.Changed())
            Refresh();
        if (auto kept = fAnswers.find(key); kept != fAnswers.end())
            return consume(kept->second);
        Answer answer = Measured(compute);
        if (!fWatching)
            return consume(answer);
        return consume(Keep(key, std::move(answer)));
    }

    // The heap bytes the kept answers take, against the bytes of the files read to make
    // them.
    struct Usage {
        size_t held = 0;
        size_t read = 0;
    };
    Usage Measure();

    // The folders whose changes count: every folder a lookup reads.
    static std::vector<ChangeWatch::Folder> WatchedFolders();

private:
    LookupCache();

    struct KeyHash {
        size_t operator()(const Key& key) const;
    };

    // Drops every answer and watches afresh.
    void Refresh();
    const Answer& Keep(const Key& key, Answer answer);
    // After fork the child shares the parent's queue: it watches afresh.
    static void PrepareFork();
    static void ParentAfterFork();
    static void ChildAfterFork();

    // Runs a search, counting the files it reads.
    template <typename Compute>
    Answer Measured(Compute& compute)
    {
        ResourceReadMeter meter;
        Answer answer = compute();
        CountReads(meter);
        return answer;
    }
    void CountReads(const ResourceReadMeter& meter);
    size_t HeldBytes() const;
    size_t Budget() const;
    void StartOver();

    static constexpr size_t kMinBytes = size_t(4) << 10;

    std::mutex fLock;
    ChangeWatch fWatch;
    bool fWatching = false;
    std::unordered_map<Key, Answer, KeyHash> fAnswers;
    // The kept answers' nodes and strings; the buckets are counted apart.
    size_t fBytes = 0;
    // Each distinct file read since the watch was set, by path: a change to any of them
    // drops everything, so a path names the same bytes until then.
    std::unordered_map<std::string, size_t> fRead;
    size_t fReadBytes = 0;
    // The built-in dictionary, read once for the life of the process.
    size_t fBuiltInBytes = 0;
    // An answer too large to keep, handed out once.
    Answer fKept;
};
