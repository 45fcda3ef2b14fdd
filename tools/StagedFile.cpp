/*
 * Builds a file's new contents under a temporary name and moves them over the target in one step.
 * The constructor resolves links and creates the temporary file, Write appends to it, and Commit
 * sets the mode, syncs and renames. A failed constructor leaves its error in fStatus, which Write
 * and Commit return without doing anything.
 */
#include "tools/StagedFile.h"

#include "platform/kernel/Errors.h"
#include "platform/storage/PathNames.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

mode_t NewFileMode()
{
    // umask can only be read by setting it, so the old mask is put back at once. With a mask of
    // 022 the result is 0666 & ~022 = 0644.
    mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

status_t SyncPath(const std::string& path, int flags)
{
    int descriptor = open(path.c_str(), flags | O_CLOEXEC);
    if (descriptor < 0)
        return StatusFromErrno(errno);
    // errno is turned into a status before close, which may change it.
    status_t status = fsync(descriptor) == 0 ? B_OK : StatusFromErrno(errno);
    close(descriptor);
    return status;
}

} // namespace

StagedFile::StagedFile(const std::string& target)
{
    std::optional<std::string> resolved = PathNames::FollowLinks(PathNames::Normalize(target));
    if (!resolved) {
        fStatus = B_LINK_LIMIT;
        return;
    }
    fTarget = *resolved;
    // Built piece by piece: GCC 12 misreports a chained concatenation at -O3.
    std::string hidden = ".";
    hidden += PathNames::Leaf(fTarget);
    hidden += ".XXXXXX";
    std::string pattern = PathNames::Join(PathNames::Folder(fTarget), hidden);
    // mkostemp writes the chosen name over the six X's, so it needs a writable, terminated buffer.
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    fDescriptor = mkostemp(name.data(), O_CLOEXEC);
    if (fDescriptor < 0) {
        fStatus = StatusFromErrno(errno);
        return;
    }
    fPath = name.data();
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
        // write may take fewer bytes than asked for, so the loop goes on from what is done.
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

status_t StagedFile::Commit()
{
    if (fStatus != B_OK)
        return fStatus;
    struct stat old;
    // mkostemp creates the file with mode 0600, so the final mode has to be set. The mask 07777
    // drops the file type from st_mode.
    mode_t mode = stat(fTarget.c_str(), &old) == 0 ? old.st_mode & 07777 : NewFileMode();
    // By name: another program (objcopy) may have put a new file in the temporary's place.
    if (chmod(fPath.c_str(), mode) != 0)
        return StatusFromErrno(errno);
    // The contents must reach the disk before the rename, or a crash could leave the target's name
    // on incomplete data.
    status_t status = SyncPath(fPath, O_RDONLY);
    if (status != B_OK)
        return status;
    if (rename(fPath.c_str(), fTarget.c_str()) != 0)
        return StatusFromErrno(errno);
    // The temporary name is gone now; this keeps the destructor from unlinking it.
    fCommitted = true;
    // The new file is in place; a failing folder sync only weakens durability.
    SyncPath(PathNames::Folder(fTarget), O_RDONLY | O_DIRECTORY);
    return B_OK;
}
