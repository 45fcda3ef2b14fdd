#pragma once

#include "platform/kernel/Types.h"
#include "platform/storage/Path.h"

#include <functional>
#include <memory>
#include <vector>

class BEntry;
class BResources;

// Finds dictionary files and opens them as resource maps: the application dictionaries
// beside the running executable, the common dictionary of a language, the executable's
// built-in dictionary, the first installed language and the library's own file.
//
// Nothing is cached: every call searches afresh, so a dictionary installed, removed or
// changed while a program runs counts at once. Every function that finds a dictionary
// returns a resource map allocated with new, which the caller deletes; null means none.
//
// The library and the client binding both search this way and differ only in where the
// user's default language comes from, which the owner passes in.
class DictionarySearch {
public:
    using DefaultLanguageSource = int32 (*)();
    using DictionaryVisitor = std::function<bool(std::unique_ptr<BResources>& resources)>;

    explicit DictionarySearch(DefaultLanguageSource defaultLanguage)
        : fDefaultLanguage(defaultLanguage)
    {
    }

    // Offers `visit` each dictionary of `language` in `folder` at or after position `skip`
    // (every entry of the folder counting one position), in directory order, until it
    // returns true; returns whether it did. The visitor may take the resource map.
    bool VisitDictionariesInPath(const BPath& folder, int32 language, int32 skip,
                                 const DictionaryVisitor& visit) const;
    // The same over the application's dictionary folder, "Lumora" beside the running
    // executable.
    bool VisitLocalDictionaries(int32 language, int32 skip, const DictionaryVisitor& visit) const;

    // The first dictionary of `language` in `folder` at or after position `skip`.
    BResources* FindDictionaryInPath(const BPath& folder, int32 language, int32 skip) const;
    // FindDictionaryInPath over the application's dictionary folder with skip = index.
    BResources* FindNextLocalDictionary(int32 language, int32 index) const;
    // The first dictionary of `language` in the common dictionary folder.
    BResources* FindCommonDictionary(int32 language) const;

    // The running executable's own resources; finds nothing when it cannot be read.
    static BResources* FindAppDictionary();
    // The language of the first dictionary of the common dictionary folder; 'eng\0' when
    // it holds none, 0 when there is no common configuration folder.
    static int32 GetFirstDictionary();
    // The resources of "lumora.so" in the first of the three library folders that has it.
    static BResources* FindSharedLib();
    // Where "lumora.so" may lie, in the order it is looked for: the system's library
    // folder, the local one, then the user's. Folders that do not exist are left out.
    static std::vector<BPath> SharedLibCandidates();

    // The folder "Lumora" inside the common configuration folder.
    static status_t GetCommonDictionaryFolder(BPath* folder);
    // The folder "Lumora" beside the running executable, links followed.
    static status_t GetLocalDictionaryFolder(BPath* folder);

    // Opens a file read-only as a resource map; null when it does not open, is no valid
    // resource file, or is larger than B_MAX_RESOURCE_FILE_SIZE. Dictionaries and the
    // settings file are outside input: a huge one must not cost a reader gigabytes.
    static std::unique_ptr<BResources> OpenDictionaryFile(const BEntry& entry);

private:
    DefaultLanguageSource fDefaultLanguage;
};
