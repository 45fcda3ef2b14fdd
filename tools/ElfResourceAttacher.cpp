/*
 * Checks that a path names an ELF file of the one supported kind, then has ElfSection replace its
 * resource section with the given block. CheckTarget runs first, so an unsuitable file gets a
 * precise sentence before anything is rewritten. Both steps report through Fail, whose false
 * return passes straight up to the caller.
 */
#include "tools/ElfResourceAttacher.h"

#include "platform/kernel/Errors.h"
#include "platform/storage/File.h"
#include "platform/storage/StorageDefs.h"
#include "platform/storage/ElfSection.h"
#include "platform/kernel/StatusText.h"

#include <cstring>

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
    status_t status = ElfSection::Replace(elfPath, ElfSection::kResourceSection, block);
    if (status == B_BAD_DATA)
        return Fail(elfPath + " cannot take a new .rsrc section safely: its headers point "
                              "outside the file, its sections overlap, or data that no section "
                              "holds follows them");
    if (status != B_OK)
        return Fail("cannot replace " + elfPath + ": " + StatusText(status));
    return true;
}

bool ElfResourceAttacher::CheckTarget(const std::string& path)
{
    BFile file(path.c_str(), B_READ_ONLY);
    if (file.InitCheck() != B_OK)
        return Fail("cannot open " + path + ": " + StatusText(file.InitCheck()));
    // Four magic bytes, then the class at index 4 and the byte order at index 5. A file shorter
    // than six bytes fails the read and is reported as not ELF.
    uint8 ident[6] = {};
    if (file.ReadExactly(0, ident, sizeof ident) != B_OK ||
        std::memcmp(ident, kElfMagic, sizeof kElfMagic) != 0)
        return Fail(path + " is not an ELF file");
    if (ident[4] != kElfClass64 || ident[5] != kElfDataLittleEndian)
        return Fail(path + " is not a 64-bit little-endian ELF file, whose resources "
                           "nothing would read");
    return true;
}

bool ElfResourceAttacher::Fail(const std::string& what)
{
    fError = what;
    return false;
}
