#include "platform/storage/StagedFile.h"

#include "platform/kernel/Errors.h"
#include "platform/storage/PathNames.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr int kAttempts = 16;
// Staged names are "." + the target's name + kMarker + 16 hexadecimal digits.
constexpr std::string_view kMarker = ".partial-";
constexpr size_t kNonceDigits = 16;
// Room for the marker and the nonce within the system's 255-byte name limit.
constexpr size_t kMaxStemLength = 255 - 1 - kMarker.size() - kNonceDigits;

status_t SyncPath(const std::string& path, int flags)
{
    int descriptor = open(path.c_str(), flags | O_CLOEXEC);
    if (descriptor < 0)
        return StatusFromErrno(errno);
    status_t status = fsync(descriptor) == 0 ? B_OK : StatusFromErrno(errno);
    close(descriptor);
    return status;
}

// Copies the user attributes of `from` that `to` does not carry already.
status_t CopyUserAttributes(const std::string& from, const std::string& to)
{
    ssize_t listSize = listxattr(from.c_str(), nullptr, 0);
    if (listSize < 0)
        return errno == ENOTSUP ? B_OK : StatusFromErrno(errno);
    std::vector<char> names(size_t(listSize) + 1, '\0');
    listSize = listxattr(from.c_str(), names.data(), size_t(listSize));
    if (listSize < 0)
        return StatusFromErrno(errno);
    for (const char* name = names.data(); name < names.data() + listSize;
         name += std::strlen(name) + 1) {
        if (std::strncmp(name, "user.", 5) != 0 || getxattr(to.c_str(), name, nullptr, 0) >= 0)
            continue;
        ssize_t valueSize = getxattr(from.c_str(), name, nullptr, 0);
        if (valueSize < 0)
            return StatusFromErrno(errno);
        std::vector<uint8> value(static_cast<size_t>(valueSize));
        valueSize = getxattr(from.c_str(), name, value.data(), value.size());
        if (valueSize < 0)
            return StatusFromErrno(errno);
        if (setxattr(to.c_str(), name, value.data(), size_t(valueSize), 0) != 0)
            return StatusFromErrno(errno);
    }
    return B_OK;
}

} // namespace

StagedFile::StagedFile(const std::string& target)
{
    std::optional<std::string> resolved = PathNames::FollowLinks(target);
    if (!resolved) {
        fStatus = B_LINK_LIMIT;
        return;
    }
    fTarget = *resolved;
    struct stat old;
    if (stat(fTarget.c_str(), &old) == 0 && !S_ISREG(old.st_mode)) {
        fStatus = S_ISDIR(old.st_mode) ? B_IS_A_DIRECTORY : B_NOT_ALLOWED;
        return;
    }
    // Built piece by piece: GCC 12 misreports a chained concatenation at -O3.
    std::string hidden = ".";
    hidden += PathNames::Leaf(fTarget).substr(0, kMaxStemLength);
    hidden += kMarker;
    std::string stem = PathNames::Join(PathNames::Folder(fTarget), hidden);
    int error = 0;
    for (int attempt = 0; attempt < kAttempts && fDescriptor < 0; attempt++) {
        uint64 nonce = 0;
        if (getrandom(&nonce, sizeof nonce, 0) != ssize_t(sizeof nonce))
            nonce = uint64(getpid()) * 2654435761u + uint64(attempt);
        char suffix[kNonceDigits + 1];
        std::snprintf(suffix, sizeof suffix, "%016llx", static_cast<unsigned long long>(nonce));
        fPath = stem + suffix;
        // The usual creation mode, so a new file gets it less the umask.
        fDescriptor = open(fPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        error = errno;
        if (fDescriptor < 0 && error != EEXIST)
            break;
    }
    if (fDescriptor < 0) {
        fPath.clear();
        fStatus = StatusFromErrno(error);
        return;
    }
    fStatus = B_OK;
}

StagedFile::~StagedFile()
{
    if (fDescriptor >= 0)
        close(fDescriptor);
    if (!fCommitted && !fPath.empty())
        unlink(fPath.c_str());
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

status_t StagedFile::Commit(Attributes attributes)
{
    if (fStatus != B_OK)
        return fStatus;
    // By name: another program may have put a new file in the temporary's place.
    struct stat old;
    bool replacing = stat(fTarget.c_str(), &old) == 0;
    if (replacing && chmod(fPath.c_str(), old.st_mode & 07777) != 0)
        return StatusFromErrno(errno);
    if (replacing && attributes == Attributes::Keep) {
        status_t status = CopyUserAttributes(fTarget, fPath);
        if (status != B_OK)
            return status;
    }
    status_t status = SyncPath(fPath, O_RDONLY);
    if (status != B_OK)
        return status;
    if (rename(fPath.c_str(), fTarget.c_str()) != 0)
        return StatusFromErrno(errno);
    fCommitted = true;
    // The new file is in place; a failing folder sync only weakens durability.
    SyncPath(PathNames::Folder(fTarget), O_RDONLY | O_DIRECTORY);
    return B_OK;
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
