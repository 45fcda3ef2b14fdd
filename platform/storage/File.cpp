/*
 * Checks a file against its open mode and, for reading, holds a descriptor that later reads use.
 * Every SetTo ends in the path form, which drops the old state, stores the name and lets Open
 * decide. Write modes open nothing for writing: ReplaceContents works by name, while GetSize and
 * ReadAt work on the descriptor. A missing descriptor is therefore a normal state, which reads as
 * an empty file.
 */
#include "platform/storage/File.h"

#include "platform/kernel/Errors.h"
#include "platform/storage/AtomicReplace.h"
#include "platform/storage/Entry.h"
#include "platform/storage/EntryRef.h"
#include "platform/storage/PathNames.h"
#include "platform/storage/StorageDefs.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The access mode is one value in the low two bits, not a set of flags, so it is masked out and
// compared whole.
constexpr uint32 kAccessMask = 0x3;

bool WantsWriting(uint32 openMode)
{
    return (openMode & kAccessMask) == B_WRITE_ONLY || (openMode & kAccessMask) == B_READ_WRITE;
}

bool WantsReading(uint32 openMode)
{
    return (openMode & kAccessMask) == B_READ_ONLY || (openMode & kAccessMask) == B_READ_WRITE;
}

} // namespace

BFile::BFile(const char* path, uint32 openMode)
{
    SetTo(path, openMode);
}

BFile::BFile(const BEntry* entry, uint32 openMode)
{
    SetTo(entry, openMode);
}

BFile::BFile(const entry_ref* ref, uint32 openMode)
{
    SetTo(ref, openMode);
}

// The base destructor closes nothing, so the descriptor has to be released here. A virtual call
// made in a destructor runs this class's own Unset.
BFile::~BFile()
{
    Unset();
}

// Uses SetPathName instead of BNode::SetTo, which would fail for a file that is still to be
// created. When Open fails, the path stays set and only fStatus tells of the error.
status_t BFile::SetTo(const char* path, uint32 openMode)
{
    Unset();
    status_t status = SetPathName(path);
    if (status != B_OK)
        return status;
    return fStatus = Open(openMode);
}

status_t BFile::SetTo(const BEntry* entry, uint32 openMode)
{
    if (entry == nullptr || entry->InitCheck() != B_OK) {
        Unset();
        return fStatus = B_BAD_VALUE;
    }
    return SetTo(entry->PathName().c_str(), openMode);
}

status_t BFile::SetTo(const entry_ref* ref, uint32 openMode)
{
    if (ref == nullptr || ref->path.empty()) {
        Unset();
        return fStatus = B_BAD_VALUE;
    }
    return SetTo(ref->path.c_str(), openMode);
}

void BFile::Unset()
{
    if (fDescriptor >= 0)
        close(fDescriptor);
    fDescriptor = -1;
    fOpenMode = 0;
    BNode::Unset();
}

status_t BFile::Open(uint32 openMode)
{
    struct stat info;
    bool exists = stat(fPath.c_str(), &info) == 0;
    // Only a missing file may go on, since a write mode can create it. Other errors, such as a
    // folder that may not be searched, leave it unknown whether the file exists.
    if (!exists && errno != ENOENT)
        return StatusFromErrno(errno);
    if (exists && S_ISDIR(info.st_mode))
        return B_IS_A_DIRECTORY;
    // A FIFO or device in a dictionary folder must not block or feed a reader forever.
    if (exists && !S_ISREG(info.st_mode))
        return B_BAD_VALUE;

    if (WantsWriting(openMode)) {
        if (exists && (openMode & B_CREATE_FILE) && (openMode & B_FAIL_IF_EXISTS))
            return B_FILE_EXISTS;
        if (!exists && !(openMode & B_CREATE_FILE))
            return B_ENTRY_NOT_FOUND;
        std::optional<std::string> target = PathNames::FollowLinks(fPath);
        if (!target)
            return B_LINK_LIMIT;
        // A new file needs a folder in which names can be added, which takes both write and search
        // permission. A link /a/l to a missing /b/new counts as not existing, so /b is checked and
        // not /a.
        const std::string& checked = exists ? *target : PathNames::Folder(*target);
        if (access(checked.c_str(), exists ? W_OK : (W_OK | X_OK)) != 0)
            return StatusFromErrno(errno);
    } else if (!exists) {
        return B_ENTRY_NOT_FOUND;
    }

    bool erases = WantsWriting(openMode) && (openMode & B_ERASE_FILE);
    // No descriptor is opened for a new file, a write-only mode or an erasing one, as none of them
    // has old contents to read.
    if (exists && WantsReading(openMode) && !erases) {
        // If a FIFO has taken the name since the stat call, O_NONBLOCK keeps open from waiting for
        // a writer; it does not change reads of a regular file. O_CLOEXEC keeps the descriptor out
        // of programs started later.
        fDescriptor = open(fPath.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        if (fDescriptor < 0)
            return StatusFromErrno(errno);
        // The name may have been swapped for something else between stat and open.
        if (fstat(fDescriptor, &info) != 0 || !S_ISREG(info.st_mode)) {
            close(fDescriptor);
            // Resetting the number keeps a later Unset from closing it again, when it might
            // already belong to another file.
            fDescriptor = -1;
            return B_BAD_VALUE;
        }
    }
    // Set only on success, so after a failed open the mode is still the 0 that Unset left.
    fOpenMode = openMode;
    return B_OK;
}

bool BFile::IsReadable() const
{
    return fStatus == B_OK && WantsReading(fOpenMode);
}

bool BFile::IsWritable() const
{
    return fStatus == B_OK && WantsWriting(fOpenMode);
}

bool BFile::IsErased() const
{
    return IsWritable() && (fOpenMode & B_ERASE_FILE);
}

status_t BFile::GetSize(off_t* size) const
{
    if (size == nullptr)
        return B_BAD_VALUE;
    if (fStatus != B_OK)
        return fStatus;
    if (fDescriptor < 0 || IsErased()) {
        *size = 0;
        return B_OK;
    }
    struct stat info;
    if (fstat(fDescriptor, &info) != 0)
        return StatusFromErrno(errno);
    *size = info.st_size;
    return B_OK;
}

// Returns the bytes read, which may be fewer than asked for, 0 at the end of the file, or a
// negative status. pread leaves the descriptor's own position alone, so calls do not depend on
// each other.
ssize_t BFile::ReadAt(off_t position, void* buffer, size_t length) const
{
    if (fStatus != B_OK)
        return fStatus;
    if (!IsReadable() || position < 0 || (buffer == nullptr && length > 0))
        return B_BAD_VALUE;
    if (fDescriptor < 0 || IsErased())
        return 0;
    ssize_t result;
    do {
        result = pread(fDescriptor, buffer, length, position);
    } while (result < 0 && errno == EINTR);
    return result < 0 ? StatusFromErrno(errno) : result;
}

// Repeats ReadAt until the length is reached: if 100 bytes at position 20 first give 60, the next
// call asks for 40 at position 80. A length of 0 succeeds without any read, and after a failure
// the buffer may be partly filled.
status_t BFile::ReadExactly(off_t position, void* buffer, size_t length) const
{
    auto* bytes = static_cast<uint8*>(buffer);
    size_t done = 0;
    while (done < length) {
        ssize_t result = ReadAt(position + off_t(done), bytes + done, length - done);
        if (result < 0)
            return status_t(result);
        // The file ended before the requested length was reached.
        if (result == 0)
            return B_BAD_DATA;
        done += size_t(result);
    }
    return B_OK;
}

// The open descriptor is not touched, so ReadAt goes on giving the old contents until SetTo opens
// the name again.
status_t BFile::ReplaceContents(std::span<const uint8> contents)
{
    if (fStatus != B_OK)
        return fStatus;
    if (!IsWritable())
        return B_NOT_ALLOWED;
    return ReplaceFileAtomically(fPath, contents);
}
