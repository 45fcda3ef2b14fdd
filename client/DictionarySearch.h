#pragma once

#include "platform/kernel/Types.h"
#include "platform/storage/Path.h"

#include <vector>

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

    explicit DictionarySearch(DefaultLanguageSource defaultLanguage)
        : fDefaultLanguage(defaultLanguage)
    {
    }

    // The first dictionary of `language` in `folder` at or after position `skip`, every
    // entry of the folder counting one position. When `position` is given it receives
    // the position of the file found.
    BResources* FindDictionaryInPath(const BPath& folder, int32 language, int32 skip,
                                     int32* position = nullptr) const;
    // FindDictionaryInPath over the application's dictionary folder, "Lumora" beside the
    // running executable, with skip = index.
    BResources* FindNextLocalDictionary(int32 language, int32 index,
                                        int32* position = nullptr) const;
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

private:
    DefaultLanguageSource fDefaultLanguage;
};
