#include "platform/storage/ElfSection.h"

#include "platform/kernel/Errors.h"
#include "platform/storage/File.h"

#include <cstring>
#include <elf.h>
#include <vector>

namespace ElfSection {

bool HasElfMagic(std::span<const uint8> bytes)
{
    return bytes.size() >= SELFMAG && std::memcmp(bytes.data(), ELFMAG, SELFMAG) == 0;
}

status_t Find(const BFile& file, const char* name, uint64* offset, uint64* size)
{
    if (name == nullptr || offset == nullptr || size == nullptr)
        return B_BAD_VALUE;
    off_t fileSize = 0;
    status_t status = file.GetSize(&fileSize);
    if (status != B_OK)
        return status;

    Elf64_Ehdr header;
    if (uint64(fileSize) < sizeof header ||
        file.ReadExactly(0, &header, sizeof header) != B_OK)
        return B_BAD_DATA;
    if (std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0)
        return B_BAD_VALUE;
    if (header.e_ident[EI_CLASS] != ELFCLASS64 || header.e_ident[EI_DATA] != ELFDATA2LSB)
        return B_ENTRY_NOT_FOUND;
    if (header.e_shoff == 0 || header.e_shnum == 0)
        return B_ENTRY_NOT_FOUND;
    // e_shnum is 16 bits wide, so the table read below stays small whatever it says.
    if (header.e_shentsize != sizeof(Elf64_Shdr) || header.e_shstrndx >= header.e_shnum)
        return B_BAD_DATA;
    uint64 tableSize = uint64(header.e_shnum) * sizeof(Elf64_Shdr);
    if (header.e_shoff > uint64(fileSize) || tableSize > uint64(fileSize) - header.e_shoff)
        return B_BAD_DATA;

    std::vector<Elf64_Shdr> sections(header.e_shnum);
    if (file.ReadExactly(off_t(header.e_shoff), sections.data(), size_t(tableSize)) != B_OK)
        return B_BAD_DATA;
    const Elf64_Shdr& names = sections[header.e_shstrndx];
    if (names.sh_offset > uint64(fileSize) || names.sh_size > uint64(fileSize) - names.sh_offset)
        return B_BAD_DATA;
    std::vector<char> nameTable(size_t(names.sh_size) + 1, '\0');
    if (file.ReadExactly(off_t(names.sh_offset), nameTable.data(), size_t(names.sh_size)) != B_OK)
        return B_BAD_DATA;

    for (const Elf64_Shdr& section : sections) {
        if (section.sh_name >= names.sh_size)
            continue;
        if (std::strcmp(nameTable.data() + section.sh_name, name) != 0)
            continue;
        if (section.sh_type == SHT_NOBITS)
            return B_ENTRY_NOT_FOUND;
        if (section.sh_offset > uint64(fileSize) ||
            section.sh_size > uint64(fileSize) - section.sh_offset)
            return B_BAD_DATA;
        *offset = section.sh_offset;
        *size = section.sh_size;
        return B_OK;
    }
    return B_ENTRY_NOT_FOUND;
}

} // namespace ElfSection
