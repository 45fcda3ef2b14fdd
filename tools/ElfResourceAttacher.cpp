#include "tools/ElfResourceAttacher.h"

#include "platform/kernel/Errors.h"
#include "platform/storage/File.h"
#include "platform/storage/StorageDefs.h"
#include "platform/storage/StagedFile.h"
#include "platform/kernel/StatusText.h"

#include <cerrno>
#include <cstring>
#include <spawn.h>
#include <sys/wait.h>
#include <vector>

extern char** environ;

namespace {

constexpr uint8 kElfMagic[4] = {0x7F, 'E', 'L', 'F'};
// Readers take resources only from 64-bit little-endian ELF files.
constexpr uint8 kElfClass64 = 2;
constexpr uint8 kElfDataLittleEndian = 1;

} // namespace

bool ElfResourceAttacher::Attach(const std::string& elfPath, std::span<const uint8> block)
{
    fError.clear();
    if (!CheckTarget(elfPath))
        return false;
    // objcopy reads the block and writes the program by name; a staged file never
    // committed is removed again.
    StagedFile staged(elfPath, StagedFile::Naming::Named);
    StagedFile blockFile(staged.Target() + ".rsrc", StagedFile::Naming::Named);
    if (staged.InitCheck() != B_OK || blockFile.InitCheck() != B_OK) {
        status_t status = staged.InitCheck() != B_OK ? staged.InitCheck() : blockFile.InitCheck();
        return Fail("cannot make a temporary file beside " + elfPath + ": " + StatusText(status));
    }
    status_t status = blockFile.Write(block);
    if (status != B_OK)
        return Fail("cannot write a temporary file beside " + elfPath + ": " + StatusText(status));
    if (!RunObjcopy(blockFile.Path(), staged.Target(), staged.Path()))
        return false;
    status = staged.Commit(StagedFile::Attributes::Keep);
    if (status != B_OK)
        return Fail("cannot replace " + elfPath + ": " + StatusText(status));
    return true;
}

bool ElfResourceAttacher::CheckTarget(const std::string& path)
{
    BFile file(path.c_str(), B_READ_ONLY);
    if (file.InitCheck() != B_OK)
        return Fail("cannot open " + path + ": " + StatusText(file.InitCheck()));
    uint8 ident[6] = {};
    if (file.ReadExactly(0, ident, sizeof ident) != B_OK ||
        std::memcmp(ident, kElfMagic, sizeof kElfMagic) != 0)
        return Fail(path + " is not an ELF file");
    if (ident[4] != kElfClass64 || ident[5] != kElfDataLittleEndian)
        return Fail(path + " is not a 64-bit little-endian ELF file, whose resources "
                           "nothing would read");
    return true;
}

bool ElfResourceAttacher::RunObjcopy(const std::string& blockPath, const std::string& input,
                                     const std::string& output)
{
    std::vector<std::string> arguments = {
        fObjcopy,
        "--remove-section",
        ".rsrc",
        "--add-section",
        ".rsrc=" + blockPath,
        "--set-section-flags",
        ".rsrc=noload,readonly",
        input,
        output,
    };
    std::vector<char*> argv;
    for (std::string& argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);

    pid_t child = 0;
    int error = posix_spawnp(&child, fObjcopy.c_str(), nullptr, nullptr, argv.data(), environ);
    if (error != 0)
        return Fail("cannot start " + fObjcopy + ": " + StatusText(StatusFromErrno(error)));
    int status = 0;
    while (waitpid(child, &status, 0) < 0) {
        if (errno != EINTR)
            return Fail("lost track of " + fObjcopy + ": " + StatusText(StatusFromErrno(errno)));
    }
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0)
        return true;
    if (WIFSIGNALED(status))
        return Fail(fObjcopy + " was killed by signal " + std::to_string(WTERMSIG(status)));
    return Fail(fObjcopy + " failed with exit status " + std::to_string(WEXITSTATUS(status)));
}

bool ElfResourceAttacher::Fail(const std::string& what)
{
    fError = what;
    return false;
}
