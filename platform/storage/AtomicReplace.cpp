#include "platform/storage/AtomicReplace.h"

#include "platform/kernel/Errors.h"
#include "platform/storage/PathNames.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <sys/random.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr int kAttempts = 16;
// Temporary names are "." + the target's name + kMarker + 16 hexadecimal digits.
constexpr std::string_view kMarker = ".partial-";
constexpr size_t kNonceDigits = 16;
// Room for the marker and the nonce within the system's 255-byte name limit.
constexpr size_t kMaxStemLength = 255 - 1 - kMarker.size() - kNonceDigits;

// Closes and, unless committed, removes the temporary file on every way out.
class TemporaryFile {
public:
    // Created with the usual mode, so a new file gets it less the umask.
    explicit TemporaryFile(const std::string& target)
    {
        // Built piece by piece: GCC 12 misreports a chained concatenation at -O3.
        std::string hidden = ".";
        hidden += PathNames::Leaf(target).substr(0, kMaxStemLength);
        hidden += kMarker;
        std::string stem = PathNames::Join(PathNames::Folder(target), hidden);
        for (int attempt = 0; attempt < kAttempts && fDescriptor < 0; attempt++) {
            uint64 nonce = 0;
            if (getrandom(&nonce, sizeof nonce, 0) != ssize_t(sizeof nonce))
                nonce = uint64(getpid()) * 2654435761u + uint64(attempt);
            char suffix[17];
            std::snprintf(suffix, sizeof suffix, "%016llx", static_cast<unsigned long long>(nonce));
            fPath = stem + suffix;
            fDescriptor = open(fPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
            if (fDescriptor < 0 && errno != EEXIST)
                break;
        }
        if (fDescriptor < 0) {
            fError = errno;
            fPath.clear();
        }
    }
    ~TemporaryFile()
    {
        if (fDescriptor >= 0)
            close(fDescriptor);
        if (!fCommitted && !fPath.empty())
            unlink(fPath.c_str());
    }
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    bool IsOpen() const { return fDescriptor >= 0; }
    int Error() const { return fError; }
    int Descriptor() const { return fDescriptor; }
    const std::string& Path() const { return fPath; }
    void Commit() { fCommitted = true; }

private:
    std::string fPath;
    int fDescriptor = -1;
    int fError = 0;
    bool fCommitted = false;
};

status_t WriteAll(int descriptor, std::span<const uint8> contents)
{
    size_t done = 0;
    while (done < contents.size()) {
        ssize_t written = write(descriptor, contents.data() + done, contents.size() - done);
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return StatusFromErrno(errno);
        }
        done += size_t(written);
    }
    return B_OK;
}

status_t CopyUserAttributes(const std::string& from, int to)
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
        if (std::strncmp(name, "user.", 5) != 0)
            continue;
        ssize_t valueSize = getxattr(from.c_str(), name, nullptr, 0);
        if (valueSize < 0)
            return StatusFromErrno(errno);
        std::vector<uint8> value(static_cast<size_t>(valueSize));
        valueSize = getxattr(from.c_str(), name, value.data(), value.size());
        if (valueSize < 0)
            return StatusFromErrno(errno);
        if (fsetxattr(to, name, value.data(), size_t(valueSize), 0) != 0)
            return StatusFromErrno(errno);
    }
    return B_OK;
}

status_t SyncFolder(const std::string& folder)
{
    int descriptor = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor < 0)
        return StatusFromErrno(errno);
    status_t status = fsync(descriptor) == 0 ? B_OK : StatusFromErrno(errno);
    close(descriptor);
    return status;
}

} // namespace

bool IsReplacementTemporary(std::string_view name)
{
    if (name.size() < 2 + kMarker.size() + kNonceDigits || name.front() != '.')
        return false;
    std::string_view nonce = name.substr(name.size() - kNonceDigits);
    if (name.substr(name.size() - kNonceDigits - kMarker.size(), kMarker.size()) != kMarker)
        return false;
    return nonce.find_first_not_of("0123456789abcdef") == std::string_view::npos;
}

status_t ReplaceFileAtomically(const std::string& path, std::span<const uint8> contents)
{
    std::optional<std::string> target = PathNames::FollowLinks(path);
    if (!target)
        return B_LINK_LIMIT;

    struct stat old;
    bool replacing = stat(target->c_str(), &old) == 0;
    if (replacing && !S_ISREG(old.st_mode))
        return S_ISDIR(old.st_mode) ? B_IS_A_DIRECTORY : B_NOT_ALLOWED;

    TemporaryFile temporary(*target);
    if (!temporary.IsOpen())
        return StatusFromErrno(temporary.Error());

    if (replacing && fchmod(temporary.Descriptor(), old.st_mode & 07777) != 0)
        return StatusFromErrno(errno);

    status_t status = WriteAll(temporary.Descriptor(), contents);
    if (status == B_OK && fsync(temporary.Descriptor()) != 0)
        status = StatusFromErrno(errno);
    if (status == B_OK && replacing)
        status = CopyUserAttributes(*target, temporary.Descriptor());
    if (status != B_OK)
        return status;
    if (rename(temporary.Path().c_str(), target->c_str()) != 0)
        return StatusFromErrno(errno);
    temporary.Commit();
    // The new name is in place; a failing folder sync only weakens durability.
    SyncFolder(PathNames::Folder(*target));
    return B_OK;
}
