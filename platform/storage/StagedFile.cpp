#include "platform/storage/StagedFile.h"

#include "platform/kernel/Errors.h"
#include "platform/storage/PathNames.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/random.h>
#include <sys/xattr.h>
#include <unistd.h>
#include <utility>
#include <vector>

// Sections: names, attributes, creating, committing.

namespace {

constexpr int kAttempts = 16;
// Staged names are "." + the target's name + kMarker + 16 hexadecimal digits.
constexpr std::string_view kMarker = ".partial-";
constexpr size_t kNonceDigits = 16;
// Room for the marker and the nonce within the system's 255-byte name limit.
constexpr size_t kMaxStemLength = 255 - 1 - kMarker.size() - kNonceDigits;
// Only the writer may read what is not yet a file of its own.
constexpr mode_t kNewFileMode = 0600;
constexpr mode_t kUsualMode = 0666;
constexpr const char kAccessControlList[] = "system.posix_acl_access";
constexpr std::string_view kUserPrefix = "user.";

std::string StagedName(const std::string& stem, int attempt)
{
    uint64 nonce = 0;
    if (getrandom(&nonce, sizeof nonce, 0) != ssize_t(sizeof nonce))
        nonce = uint64(getpid()) * 2654435761u + uint64(attempt);
    char suffix[kNonceDigits + 1];
    std::snprintf(suffix, sizeof suffix, "%016llx", static_cast<unsigned long long>(nonce));
    return stem + suffix;
}

std::string DescriptorPath(int descriptor)
{
    return "/proc/self/fd/" + std::to_string(descriptor);
}

status_t SyncPath(const std::string& path, int flags)
{
    int descriptor = open(path.c_str(), flags | O_CLOEXEC);
    if (descriptor < 0)
        return StatusFromErrno(errno);
    status_t status = fsync(descriptor) == 0 ? B_OK : StatusFromErrno(errno);
    close(descriptor);
    return status;
}

// The umask, read without setting it: setting it to read it would race with other threads
// creating files.
mode_t CurrentUmask()
{
    if (FILE* status = std::fopen("/proc/self/status", "re")) {
        char line[256];
        while (std::fgets(line, sizeof line, status) != nullptr) {
            if (std::strncmp(line, "Umask:", 6) == 0) {
                std::fclose(status);
                return mode_t(std::strtoul(line + 6, nullptr, 8)) & 0777;
            }
        }
        std::fclose(status);
    }
    mode_t mask = umask(022);
    umask(mask);
    return mask;
}

// One extended attribute's value; B_ENTRY_NOT_FOUND when the file has none of that name.
status_t ReadAttribute(const std::string& path, const char* name, std::vector<uint8>* value)
{
    for (;;) {
        ssize_t size = getxattr(path.c_str(), name, nullptr, 0);
        if (size >= 0) {
            value->resize(size_t(size));
            size = getxattr(path.c_str(), name, value->data(), value->size());
        }
        if (size >= 0) {
            value->resize(size_t(size));
            return B_OK;
        }
        // ERANGE: the value grew between the two calls.
        if (errno == ENODATA || errno == ENOTSUP)
            return B_ENTRY_NOT_FOUND;
        if (errno != ERANGE)
            return StatusFromErrno(errno);
    }
}

status_t ListAttributes(const std::string& path, std::vector<std::string>* names)
{
    std::vector<char> list;
    for (;;) {
        ssize_t size = listxattr(path.c_str(), nullptr, 0);
        if (size >= 0) {
            list.resize(size_t(size));
            size = listxattr(path.c_str(), list.data(), list.size());
        }
        if (size >= 0) {
            list.resize(size_t(size));
            break;
        }
        if (errno == ENOTSUP)
            return B_OK;
        if (errno != ERANGE)
            return StatusFromErrno(errno);
    }
    for (size_t start = 0; start < list.size(); start += names->back().size() + 1)
        names->emplace_back(list.data() + start, strnlen(list.data() + start, list.size() - start));
    return B_OK;
}

// Owner and group where the writer may set them, the permission bits (with `extraBits`)
// and the access control list of `old`, in that order: a change of owner clears the set-ID
// bits, and the bits would overwrite the list's mask.
status_t TakeOwnerModeAndAccess(int descriptor, const std::string& target, const struct stat& old,
                                mode_t extraBits)
{
    // Without the right to give the file away, the writer still keeps the group if it is
    // one of its own; otherwise the file stays the writer's.
    if (fchown(descriptor, old.st_uid, old.st_gid) != 0)
        (void)!fchown(descriptor, uid_t(-1), old.st_gid);
    if (fchmod(descriptor, (old.st_mode & 07777) | extraBits) != 0)
        return StatusFromErrno(errno);
    std::vector<uint8> list;
    status_t status = ReadAttribute(target, kAccessControlList, &list);
    if (status == B_ENTRY_NOT_FOUND)
        return B_OK;
    if (status != B_OK)
        return status;
    return fsetxattr(descriptor, kAccessControlList, list.data(), list.size(), 0) == 0
               ? B_OK
               : StatusFromErrno(errno);
}

// The target's other extended attributes that the new file does not carry already. User
// attributes must all arrive; the others (security.*, trusted.*) go where the writer's
// privileges allow.
status_t CopyOtherAttributes(const std::string& target, int descriptor,
                             StagedFile::Attributes attributes)
{
    std::vector<std::string> names;
    status_t status = ListAttributes(target, &names);
    if (status != B_OK)
        return status;
    for (const std::string& name : names) {
        bool user = name.compare(0, kUserPrefix.size(), kUserPrefix) == 0;
        if (name == kAccessControlList || (user && attributes == StagedFile::Attributes::Drop) ||
            fgetxattr(descriptor, name.c_str(), nullptr, 0) >= 0)
            continue;
        std::vector<uint8> value;
        status = ReadAttribute(target, name.c_str(), &value);
        // Removed since it was listed: there is nothing left to keep.
        if (status == B_ENTRY_NOT_FOUND)
            continue;
        if (status == B_OK &&
            fsetxattr(descriptor, name.c_str(), value.data(), value.size(), 0) != 0)
            status = StatusFromErrno(errno);
        if (status != B_OK && user)
            return status;
    }
    return B_OK;
}

} // namespace

StagedFile::StagedFile(const std::string& target, Naming naming)
{
    std::optional<std::string> resolved = PathNames::FollowLinks(target);
    if (!resolved) {
        fStatus = B_LINK_LIMIT;
        return;
    }
    fTarget = *resolved;
    fFolder = PathNames::Folder(fTarget);
    struct stat old;
    bool replacing = stat(fTarget.c_str(), &old) == 0;
    if (replacing && !S_ISREG(old.st_mode)) {
        fStatus = S_ISDIR(old.st_mode) ? B_IS_A_DIRECTORY : B_NOT_ALLOWED;
        return;
    }
    // Built piece by piece: GCC 12 misreports a chained concatenation at -O3.
    std::string hidden = ".";
    hidden += PathNames::Leaf(fTarget).substr(0, kMaxStemLength);
    hidden += kMarker;
    fStem = PathNames::Join(fFolder, hidden);

    fNamedForOthers = naming == Naming::Named;
    // The other program opens the file by its name to write it.
    mode_t extraBits = fNamedForOthers ? S_IWUSR : 0;
    mode_t mode = (replacing ? old.st_mode & 0777 : kNewFileMode) | extraBits;
    fStatus = fNamedForOthers ? B_UNSUPPORTED : CreateUnnamed(mode);
    // EISDIR: a kernel without unnamed files takes the flag for O_DIRECTORY.
    if (fStatus == B_UNSUPPORTED || fStatus == B_IS_A_DIRECTORY)
        fStatus = CreateNamed(mode);
    if (fStatus == B_OK && replacing)
        fStatus = TakeOwnerModeAndAccess(fDescriptor, fTarget, old, extraBits);
}

StagedFile::~StagedFile()
{
    if (fDescriptor >= 0)
        close(fDescriptor);
    if (!fCommitted && !fName.empty())
        unlink(fName.c_str());
}

status_t StagedFile::CreateUnnamed(mode_t mode)
{
    fDescriptor = open(fFolder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, mode);
    if (fDescriptor < 0)
        return StatusFromErrno(errno);
    fPath = DescriptorPath(fDescriptor);
    // Without /proc the file could be named only with a privilege the writer may lack.
    if (access(fPath.c_str(), F_OK) != 0) {
        close(fDescriptor);
        fDescriptor = -1;
        fPath.clear();
        return B_UNSUPPORTED;
    }
    return B_OK;
}

status_t StagedFile::CreateNamed(mode_t mode)
{
    int error = 0;
    for (int attempt = 0; attempt < kAttempts && fDescriptor < 0; attempt++) {
        std::string name = StagedName(fStem, attempt);
        fDescriptor = open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        error = errno;
        if (fDescriptor >= 0)
            fName = fPath = name;
        else if (error != EEXIST)
            break;
    }
    return fDescriptor >= 0 ? B_OK : StatusFromErrno(error);
}

status_t StagedFile::Write(std::span<const uint8> contents)
{
    if (fStatus != B_OK)
        return fStatus;
    size_t done = 0;
    while (done < contents.size()) {
        ssize_t written = write(fDescriptor, contents.data() + done, contents.size() - done);
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return StatusFromErrno(errno);
        }
        done += size_t(written);
    }
    return B_OK;
}

int StagedFile::CommitDescriptor()
{
    // The other program may have put a new file in the temporary's place.
    if (fNamedForOthers)
        return open(fName.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    return fDescriptor;
}

status_t StagedFile::Commit(Attributes attributes)
{
    if (fStatus != B_OK)
        return fStatus;
    int descriptor = CommitDescriptor();
    if (descriptor < 0)
        return StatusFromErrno(errno);
    // By name again: the target may have changed since the temporary was made.
    struct stat old;
    status_t status = B_OK;
    if (stat(fTarget.c_str(), &old) != 0) {
        if (fchmod(descriptor, kUsualMode & ~CurrentUmask()) != 0)
            status = StatusFromErrno(errno);
    } else {
        status = TakeOwnerModeAndAccess(descriptor, fTarget, old, 0);
        if (status == B_OK)
            status = CopyOtherAttributes(fTarget, descriptor, attributes);
    }
    if (status == B_OK && fsync(descriptor) != 0)
        status = StatusFromErrno(errno);
    if (descriptor != fDescriptor)
        close(descriptor);
    if (status == B_OK && fName.empty())
        status = NameUnnamed();
    if (status != B_OK)
        return status;
    if (rename(fName.c_str(), fTarget.c_str()) != 0)
        return StatusFromErrno(errno);
    fCommitted = true;
    // The new file is in place; a failing folder sync only weakens durability.
    SyncPath(fFolder, O_RDONLY | O_DIRECTORY);
    return B_OK;
}

status_t StagedFile::NameUnnamed()
{
    int error = 0;
    for (int attempt = 0; attempt < kAttempts; attempt++) {
        std::string name = StagedName(fStem, attempt);
        // Through /proc, which needs no privilege.
        if (linkat(AT_FDCWD, fPath.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0) {
            // Moved, not copied: nothing may stand between the naming and the rename.
            fName = std::move(name);
            return B_OK;
        }
        error = errno;
        if (error != EEXIST)
            break;
    }
    return StatusFromErrno(error);
}

bool StagedFile::IsStagedName(std::string_view name)
{
    if (name.size() < 2 + kMarker.size() + kNonceDigits || name.front() != '.')
        return false;
    std::string_view nonce = name.substr(name.size() - kNonceDigits);
    if (name.substr(name.size() - kNonceDigits - kMarker.size(), kMarker.size()) != kMarker)
        return false;
    return nonce.find_first_not_of("0123456789abcdef") == std::string_view::npos;
}
