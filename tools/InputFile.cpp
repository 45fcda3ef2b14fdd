/*
 * Loads a regular file into memory under a size limit, or only checks what kind of file a path
 * names. Both ways go through CheckKind, and errors end in Fail, which drops any bytes read so
 * far, so a failed read never leaves partial content.
 */
#include "tools/InputFile.h"

#include "platform/kernel/Errors.h"
#include "platform/kernel/StatusText.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::string DescribeSize(uint64 bytes)
{
    // Only whole multiples are shortened: 1048576 gives "1 MiB", 1048577 gives "1048577 bytes".
    if (bytes % (uint64(1) << 20) == 0)
        return std::to_string(bytes >> 20) + " MiB";
    return std::to_string(bytes) + " bytes";
}

// Closes the descriptor on every way out.
class Descriptor
{
public:
    explicit Descriptor(int descriptor) : fDescriptor(descriptor) {}
    ~Descriptor()
    {
        if (fDescriptor >= 0)
            close(fDescriptor);
    }
    // A copy would close the same descriptor twice.
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int Get() const { return fDescriptor; }

private:
    int fDescriptor;
};

} // namespace

bool InputFile::Check(const std::string& path)
{
    fError.clear();
    struct stat info;
    if (stat(path.c_str(), &info) != 0)
        return Fail("cannot open: " + StatusText(StatusFromErrno(errno)));
    return CheckKind(info.st_mode);
}

bool InputFile::Read(const std::string& path, uint64 limit)
{
    fBytes.clear();
    fError.clear();
    // Non-blocking: opening a FIFO would otherwise wait for a writer before the check.
    Descriptor file(open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (file.Get() < 0)
        return Fail("cannot open: " + StatusText(StatusFromErrno(errno)));
    // Asks the open descriptor, not the path, so the file checked is the one that is read even if
    // the path is replaced meanwhile.
    struct stat info;
    if (fstat(file.Get(), &info) != 0)
        return Fail("cannot open: " + StatusText(StatusFromErrno(errno)));
    if (!CheckKind(info.st_mode))
        return false;
    const std::string tooLarge = "is larger than " + DescribeSize(limit);
    if (uint64(info.st_size) > limit)
        return Fail(tooLarge);
    fBytes.resize(size_t(info.st_size));
    size_t done = 0;
    // A file that grows while it is read is read to its end, within the limit.
    for (;;) {
        if (done == fBytes.size()) {
            if (done > limit)
                return Fail(tooLarge);
            // The extra byte lets the next read tell the end of the file from more data. With 10
            // bytes read and a limit of 100 the buffer grows to 21; at exactly 100 it grows to
            // 101, and filling that last byte proves the file too large.
            fBytes.resize(done + 1 + std::min<size_t>(done, size_t(limit - done)));
        }
        ssize_t got = read(file.Get(), fBytes.data() + done, fBytes.size() - done);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return Fail("cannot read: " + StatusText(StatusFromErrno(errno)));
        if (got == 0)
            break;
        done += size_t(got);
    }
    fBytes.resize(done);
    return true;
}

bool InputFile::CheckKind(mode_t mode)
{
    if (S_ISDIR(mode))
        return Fail("is a folder");
    if (!S_ISREG(mode))
        return Fail("is not a regular file");
    return true;
}

bool InputFile::Fail(std::string what)
{
    fBytes.clear();
    fError = std::move(what);
    return false;
}
