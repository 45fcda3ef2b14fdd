/*
 * Finds dictionaries beside the running program and in the common folder, and lists where the
 * shared library may lie. The searches by language resolve a folder first and then go through
 * VisitDictionariesInPath, which filters entries by file type, opens their resources and compares
 * the language code. Maps travel as unique_ptr inside the walk; the Find methods release them as
 * raw pointers that the caller must delete.
 */
#include "client/DictionarySearch.h"

#include "client/DictionaryFormat.h"
#include "platform/kernel/Errors.h"
#include "platform/storage/Directory.h"
#include "platform/storage/Entry.h"
#include "platform/storage/File.h"
#include "platform/storage/FindDirectory.h"
#include "platform/storage/Path.h"
#include "platform/storage/Resources.h"
#include "platform/storage/StorageDefs.h"

#include <memory>

namespace {

// The running executable, links followed. A plain C program has no application object,
// and a library loaded into a program must not rely on the program's; the kernel's own
// record of the executable serves both.
status_t GetRunningExecutable(BEntry* entry)
{
    // GetLocalDictionaryFolder takes this entry's parent, so an unresolved link would lead to the
    // folder under /proc instead of the program's own.
    return entry->SetTo("/proc/self/exe", true);
}

} // namespace

std::unique_ptr<BResources> DictionarySearch::OpenDictionaryFile(const BEntry& entry)
{
    BFile file(&entry, B_READ_ONLY);
    off_t size = 0;
    // The size is tested before BResources gets the file, so an oversized one is refused without
    // being read as resources.
    if (file.InitCheck() != B_OK || file.GetSize(&size) != B_OK ||
        size > B_MAX_RESOURCE_FILE_SIZE)
        return nullptr;
    auto resources = std::make_unique<BResources>(&file, false);
    if (resources->InitCheck() != B_OK)
        return nullptr;
    return resources;
}

bool DictionarySearch::VisitDictionariesInPath(const BPath& folder, int32 language, int32 skip,
                                               const DictionaryVisitor& visit) const
{
    // The token is replaced before the walk because the code stored in each dictionary is compared
    // with a real language.
    if (language == DictionaryFormat::kDefaultLanguageToken)
        language = fDefaultLanguage();

    // One listing serves the whole walk: a folder of thousands of dictionaries costs one
    // pass, not one pass per dictionary.
    BDirectory directory(folder.Path());
    if (directory.InitCheck() != B_OK || directory.Rewind() != B_OK)
        return false;
    BEntry entry;
    // Skip counts directory entries of every kind, not matching dictionaries: with skip 2, two
    // plain text files use it up. A folder with fewer entries than that ends the search with
    // false.
    for (int32 index = 0; index < skip; index++) {
        if (directory.GetNextEntry(&entry, true) != B_OK)
            return false;
    }
    while (directory.GetNextEntry(&entry, true) == B_OK) {
        BNode node(&entry);
        // The type is tested first, so files of other types are never opened as resource maps.
        if (node.InitCheck() != B_OK || !DictionaryFormat::IsDictionary(&node))
            continue;
        std::unique_ptr<BResources> resources = OpenDictionaryFile(entry);
        int32 code = 0;
        if (resources == nullptr ||
            !DictionaryFormat::ReadInt32(resources.get(), DictionaryFormat::kLongType,
                                         DictionaryFormat::kLanguageCodeId, &code) ||
            code != language)
            continue;
        // The visitor gets the pointer by reference and may move the map out. If it returns false
        // without taking it, the map is freed and the walk goes on to the next match.
        if (visit(resources))
            return true;
    }
    return false;
}

bool DictionarySearch::VisitLocalDictionaries(int32 language, int32 skip,
                                              const DictionaryVisitor& visit) const
{
    BPath folder;
    return GetLocalDictionaryFolder(&folder) == B_OK &&
           VisitDictionariesInPath(folder, language, skip, visit);
}

BResources* DictionarySearch::FindDictionaryInPath(const BPath& folder, int32 language,
                                                   int32 skip) const
{
    std::unique_ptr<BResources> found;
    // Returning true stops at the first match; without one, found stays empty and the caller gets
    // null.
    VisitDictionariesInPath(folder, language, skip, [&](std::unique_ptr<BResources>& resources) {
        found = std::move(resources);
        return true;
    });
    return found.release();
}

// For a program at /apps/Editor/Editor this gives /apps/Editor/Lumora. The folder need not exist:
// the walk finds that out when it opens it.
status_t DictionarySearch::GetLocalDictionaryFolder(BPath* folder)
{
    BEntry executable;
    status_t status = GetRunningExecutable(&executable);
    if (status != B_OK)
        return status;
    BEntry parent;
    if ((status = executable.GetParent(&parent)) != B_OK ||
        (status = parent.GetPath(folder)) != B_OK)
        return status;
    return folder->Append(DictionaryFormat::kFolderName);
}

BResources* DictionarySearch::FindNextLocalDictionary(int32 language, int32 index) const
{
    BPath folder;
    if (GetLocalDictionaryFolder(&folder) != B_OK)
        return nullptr;
    return FindDictionaryInPath(folder, language, index);
}

BResources* DictionarySearch::FindCommonDictionary(int32 language) const
{
    BPath folder;
    if (GetCommonDictionaryFolder(&folder) != B_OK)
        return nullptr;
    return FindDictionaryInPath(folder, language, 0);
}

// Never returns null, unlike the searches by language, so a non-null result does not show that
// resources were found.
BResources* DictionarySearch::FindAppDictionary()
{
    BEntry executable;
    GetRunningExecutable(&executable);
    BFile file(&executable, B_READ_ONLY);
    return new BResources(&file, false);
}

// Has three outcomes: 0 when the common folder cannot be located, the code of the first dictionary
// in directory order that has a readable one, or the default language token when the listing
// yields none.
int32 DictionarySearch::GetFirstDictionary()
{
    BPath folder;
    if (GetCommonDictionaryFolder(&folder) != B_OK)
        return 0;
    BDirectory directory(folder.Path());
    BEntry entry;
    while (directory.GetNextEntry(&entry, true) == B_OK) {
        BNode node(&entry);
        if (node.InitCheck() != B_OK || !DictionaryFormat::IsDictionary(&node))
            continue;
        std::unique_ptr<BResources> resources = OpenDictionaryFile(entry);
        int32 code = 0;
        if (resources != nullptr &&
            DictionaryFormat::ReadInt32(resources.get(), DictionaryFormat::kLongType,
                                        DictionaryFormat::kLanguageCodeId, &code))
            return code;
    }
    return DictionaryFormat::kDefaultLanguageToken;
}

BResources* DictionarySearch::FindSharedLib()
{
    for (const BPath& library : SharedLibCandidates()) {
        // Being able to open the file is enough here; whether it holds resources is not checked.
        BFile file(library.Path(), B_READ_ONLY);
        if (file.InitCheck() == B_OK)
            return new BResources(&file, false);
    }
    return nullptr;
}

std::vector<BPath> DictionarySearch::SharedLibCandidates()
{
    std::vector<BPath> candidates;
    for (directory_which which :
         {B_BEOS_LIB_DIRECTORY, B_COMMON_LIB_DIRECTORY, B_USER_LIB_DIRECTORY}) {
        BPath folder;
        // A folder the system cannot locate is left out, so the list holds from zero to three
        // paths. Their order is the order of preference, since callers take the first that works,
        // and the library itself may be missing from any of them.
        if (find_directory(which, &folder) == B_OK)
            candidates.emplace_back(folder.Path(), DictionaryFormat::kLibraryFileName);
    }
    return candidates;
}

status_t DictionarySearch::GetCommonDictionaryFolder(BPath* folder)
{
    status_t status = find_directory(B_COMMON_ETC_DIRECTORY, folder);
    if (status != B_OK)
        return status;
    return folder->Append(DictionaryFormat::kFolderName);
}
