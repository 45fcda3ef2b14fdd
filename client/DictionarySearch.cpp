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
    return entry->SetTo("/proc/self/exe", true);
}

std::unique_ptr<BResources> OpenResources(const BEntry& entry)
{
    BFile file(&entry, B_READ_ONLY);
    if (file.InitCheck() != B_OK)
        return nullptr;
    return std::make_unique<BResources>(&file, false);
}

} // namespace

BResources* DictionarySearch::FindDictionaryInPath(const BPath& folder, int32 language,
                                                   int32 skip, int32* position) const
{
    if (language == DictionaryFormat::kDefaultLanguageToken)
        language = fDefaultLanguage();

    BDirectory directory(folder.Path());
    if (directory.InitCheck() != B_OK || directory.Rewind() != B_OK)
        return nullptr;
    BEntry entry;
    int32 index = 0;
    for (; index < skip; index++) {
        if (directory.GetNextEntry(&entry, true) != B_OK)
            return nullptr;
    }
    for (; directory.GetNextEntry(&entry, true) == B_OK; index++) {
        BNode node(&entry);
        if (node.InitCheck() != B_OK || !DictionaryFormat::IsDictionary(&node))
            continue;
        std::unique_ptr<BResources> resources = OpenResources(entry);
        int32 code = 0;
        if (resources == nullptr ||
            !DictionaryFormat::ReadInt32(resources.get(), DictionaryFormat::kLongType,
                                         DictionaryFormat::kLanguageCodeId, &code) ||
            code != language)
            continue;
        if (position != nullptr)
            *position = index;
        return resources.release();
    }
    return nullptr;
}

BResources* DictionarySearch::FindNextLocalDictionary(int32 language, int32 index,
                                                      int32* position) const
{
    BEntry executable;
    if (GetRunningExecutable(&executable) != B_OK)
        return nullptr;
    BEntry parent;
    if (executable.GetParent(&parent) != B_OK)
        return nullptr;
    BPath folder;
    if (parent.GetPath(&folder) != B_OK || folder.Append(DictionaryFormat::kFolderName) != B_OK)
        return nullptr;
    return FindDictionaryInPath(folder, language, index, position);
}

BResources* DictionarySearch::FindCommonDictionary(int32 language) const
{
    BPath folder;
    if (GetCommonDictionaryFolder(&folder) != B_OK)
        return nullptr;
    return FindDictionaryInPath(folder, language, 0);
}

BResources* DictionarySearch::FindAppDictionary()
{
    BEntry executable;
    GetRunningExecutable(&executable);
    BFile file(&executable, B_READ_ONLY);
    return new BResources(&file, false);
}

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
        std::unique_ptr<BResources> resources = OpenResources(entry);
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
