/*
 * Keeps a path with a status and asks the file system afresh at each query, so nothing about the
 * file itself is cached. The constructors and the ref and folder forms of SetTo all lead to the
 * path form, which normalises the path, follows links if asked and checks the folder. Methods that
 * look at the disk check the status before they use the path.
 */
#include "platform/storage/Entry.h"

#include "platform/kernel/Errors.h"
#include "platform/storage/Directory.h"
#include "platform/storage/Path.h"
#include "platform/storage/PathNames.h"
#include "platform/storage/StorageDefs.h"

#include <cerrno>
#include <cstring>
#include <sys/stat.h>

BEntry::BEntry(const char* path, bool traverse)
{
    SetTo(path, traverse);
}

BEntry::BEntry(const entry_ref* ref, bool traverse)
{
    SetTo(ref, traverse);
}

BEntry::BEntry(const BDirectory* folder, const char* name, bool traverse)
{
    SetTo(folder, name, traverse);
}

// Stores the new path only after the last check, so a failed call leaves an empty path and its
// error in fStatus. The argument must not point into this entry's own PathName(), because Unset
// empties that string before it is read.
status_t BEntry::SetTo(const char* path, bool traverse)
{
    Unset();
    if (path == nullptr || path[0] == '\0')
        return fStatus = B_BAD_VALUE;
    std::string normalized = PathNames::Normalize(path);
    if (traverse) {
        std::optional<std::string> target = PathNames::FollowLinks(normalized);
        if (!target)
            return fStatus = B_LINK_LIMIT;
        normalized = *target;
    }
    // The entry may name a file that does not exist yet, but its folder must.
    struct stat folderInfo;
    // stat follows links, so a folder reached through a symbolic link is accepted.
    if (stat(PathNames::Folder(normalized).c_str(), &folderInfo) != 0)
        return fStatus = StatusFromErrno(errno);
    if (!S_ISDIR(folderInfo.st_mode))
        return fStatus = B_NOT_A_DIRECTORY;
    fPath = std::move(normalized);
    return fStatus = B_OK;
}

status_t BEntry::SetTo(const entry_ref* ref, bool traverse)
{
    if (ref == nullptr || ref->path.empty()) {
        Unset();
        return fStatus = B_BAD_VALUE;
    }
    return SetTo(ref->path.c_str(), traverse);
}

status_t BEntry::SetTo(const BDirectory* folder, const char* name, bool traverse)
{
    if (folder == nullptr || folder->InitCheck() != B_OK || name == nullptr || name[0] == '\0') {
        Unset();
        return fStatus = B_BAD_VALUE;
    }
    // An absolute name stands on its own and the folder's path is not used, although the folder
    // must still have passed the check above.
    if (name[0] == '/')
        return SetTo(name, traverse);
    return SetTo(PathNames::Join(folder->PathName(), name).c_str(), traverse);
}

void BEntry::Unset()
{
    fPath.clear();
    fStatus = B_NO_INIT;
}

// lstat does not follow a final link, so a link whose target is gone still counts as existing.
bool BEntry::Exists() const
{
    struct stat info;
    return fStatus == B_OK && lstat(fPath.c_str(), &info) == 0;
}

bool BEntry::IsFile() const
{
    struct stat info;
    return fStatus == B_OK && lstat(fPath.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

// A link to a folder gives false here, unless the entry was set with traverse and so names the
// target.
bool BEntry::IsDirectory() const
{
    struct stat info;
    return fStatus == B_OK && lstat(fPath.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool BEntry::IsSymLink() const
{
    struct stat info;
    return fStatus == B_OK && lstat(fPath.c_str(), &info) == 0 && S_ISLNK(info.st_mode);
}

status_t BEntry::GetPath(BPath* path) const
{
    if (path == nullptr)
        return B_BAD_VALUE;
    if (fStatus != B_OK) {
        path->Unset();
        return fStatus;
    }
    return path->SetTo(fPath.c_str());
}

// Leaves ref untouched on failure, whereas GetPath unsets its result when the entry has no valid
// path.
status_t BEntry::GetRef(entry_ref* ref) const
{
    if (ref == nullptr)
        return B_BAD_VALUE;
    if (fStatus != B_OK)
        return fStatus;
    ref->path = fPath;
    return B_OK;
}

status_t BEntry::GetName(char* buffer) const
{
    if (buffer == nullptr)
        return B_BAD_VALUE;
    buffer[0] = '\0';
    if (fStatus != B_OK)
        return fStatus;
    std::string leaf = PathNames::Leaf(fPath);
    // The terminating zero needs a byte too, so the longest leaf that fits has B_FILE_NAME_LENGTH
    // - 1 bytes.
    if (leaf.size() >= B_FILE_NAME_LENGTH)
        return B_NAME_TOO_LONG;
    std::memcpy(buffer, leaf.c_str(), leaf.size() + 1);
    return B_OK;
}

status_t BEntry::GetParent(BEntry* parent) const
{
    if (parent == nullptr)
        return B_BAD_VALUE;
    if (fStatus != B_OK) {
        parent->Unset();
        return fStatus;
    }
    // The root has no parent, so a caller walking upwards ends here with B_ENTRY_NOT_FOUND.
    if (fPath == "/") {
        parent->Unset();
        return B_ENTRY_NOT_FOUND;
    }
    return parent->SetTo(PathNames::Folder(fPath).c_str());
}

status_t BEntry::GetParent(BDirectory* parent) const
{
    if (parent == nullptr)
        return B_BAD_VALUE;
    BEntry folder;
    status_t status = GetParent(&folder);
    if (status != B_OK)
        return status;
    return parent->SetTo(&folder);
}

bool BEntry::operator==(const BEntry& other) const
{
    // Without two valid paths only the statuses count: two entries that failed with the same error
    // are equal, and a valid one never equals a failed one.
    if (fStatus != B_OK || other.fStatus != B_OK)
        return fStatus == other.fStatus;
    struct stat mine;
    struct stat theirs;
    bool mineExists = lstat(fPath.c_str(), &mine) == 0;
    bool theirsExist = lstat(other.fPath.c_str(), &theirs) == 0;
    if (mineExists && theirsExist)
        return mine.st_dev == theirs.st_dev && mine.st_ino == theirs.st_ino;
    // If just one of the two files exists the entries differ, whatever their paths.
    return !mineExists && !theirsExist && fPath == other.fPath;
}
