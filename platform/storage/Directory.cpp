/*
 * Reads a folder's names into a sorted list and hands them out one at a time as entries. Each
 * SetTo ends in the path version, which checks the folder and fills the list through ReadNames;
 * GetNextEntry then moves fNext along it. Counting and lookup use the same list, so changes on
 * disk show only after Rewind or another SetTo.
 */
#include "platform/storage/Directory.h"

#include "platform/kernel/Errors.h"
#include "platform/storage/Entry.h"
#include "platform/storage/EntryRef.h"
#include "platform/storage/PathNames.h"
#include "platform/storage/StagedFile.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <sys/stat.h>

BDirectory::BDirectory(const char* path)
{
    SetTo(path);
}

BDirectory::BDirectory(const BEntry* entry)
{
    SetTo(entry);
}

BDirectory::BDirectory(const entry_ref* ref)
{
    SetTo(ref);
}

status_t BDirectory::SetTo(const char* path)
{
    Unset();
    if (path == nullptr || path[0] == '\0')
        return fStatus = B_BAD_VALUE;
    fPath = PathNames::Normalize(path);
    struct stat info;
    // stat follows symbolic links, so a link to a folder is accepted as a folder.
    if (stat(fPath.c_str(), &info) != 0) {
        fPath.clear();
        return fStatus = StatusFromErrno(errno);
    }
    if (!S_ISDIR(info.st_mode)) {
        fPath.clear();
        return fStatus = B_NOT_A_DIRECTORY;
    }
    status_t status = ReadNames();
    if (status != B_OK)
        fPath.clear();
    // On every failure fPath has been cleared by now, so a non-empty path goes with a folder that
    // was opened successfully.
    return fStatus = status;
}

status_t BDirectory::SetTo(const BEntry* entry)
{
    if (entry == nullptr || entry->InitCheck() != B_OK) {
        Unset();
        return fStatus = B_BAD_VALUE;
    }
    return SetTo(entry->PathName().c_str());
}

status_t BDirectory::SetTo(const entry_ref* ref)
{
    if (ref == nullptr || ref->path.empty()) {
        Unset();
        return fStatus = B_BAD_VALUE;
    }
    return SetTo(ref->path.c_str());
}

void BDirectory::Unset()
{
    fPath.clear();
    fNames.clear();
    fNext = 0;
    fStatus = B_NO_INIT;
}

// Starts the list and the position afresh before opening the folder, so a failure leaves nothing
// to walk instead of stale names.
status_t BDirectory::ReadNames()
{
    fNames.clear();
    fNext = 0;
    DIR* folder = opendir(fPath.c_str());
    if (folder == nullptr)
        return StatusFromErrno(errno);
    while (const dirent* item = readdir(folder)) {
        if (std::strcmp(item->d_name, ".") == 0 || std::strcmp(item->d_name, "..") == 0)
            continue;
        // What a writer killed mid-save left behind is neither the old file nor a new one.
        if (StagedFile::IsStagedName(item->d_name))
            continue;
        fNames.emplace_back(item->d_name);
    }
    closedir(folder);
    // Contains searches this list by halving, so it has to stay sorted.
    std::sort(fNames.begin(), fNames.end());
    return B_OK;
}

// A failed reread is reported but leaves fStatus at B_OK, so a later Rewind tries again.
status_t BDirectory::Rewind()
{
    if (fStatus != B_OK)
        return fStatus;
    return ReadNames();
}

status_t BDirectory::GetNextEntry(BEntry* entry, bool traverse)
{
    if (entry == nullptr)
        return B_BAD_VALUE;
    if (fStatus != B_OK) {
        entry->Unset();
        return fStatus;
    }
    // The entry is unset at the end so that the caller is not left holding the previous one.
    if (fNext >= fNames.size()) {
        entry->Unset();
        return B_ENTRY_NOT_FOUND;
    }
    // The position moves on before the entry is set, so one that cannot be set does not hold up
    // the walk.
    const std::string& name = fNames[fNext++];
    // A link whose target is gone still counts as an entry; it only fails to open later.
    if (entry->SetTo(PathNames::Join(fPath, name).c_str(), traverse) != B_OK)
        entry->SetTo(PathNames::Join(fPath, name).c_str(), false);
    return B_OK;
}

// Counts all the names of the last read, not just those still to come.
int32 BDirectory::CountEntries() const
{
    return fStatus == B_OK ? int32(fNames.size()) : 0;
}

bool BDirectory::Contains(const char* name) const
{
    return fStatus == B_OK && name != nullptr &&
           std::binary_search(fNames.begin(), fNames.end(), std::string(name));
}
