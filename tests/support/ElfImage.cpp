/*
 * Splits an ELF file into the bytes of its segments and of its named sections. The header locates
 * both tables; the program headers then fill `loaded` and the section headers fill `sections`. A
 * table, segment or section outside the file records a test failure and returns what was gathered
 * so far, while a failed EXPECT lets the parse go on.
 */
#include "tests/support/ElfImage.h"

#include <gtest/gtest.h>

#include <cstring>
#include <elf.h>

namespace {

bool Holds(const std::vector<unsigned char>& file, uint64_t offset, uint64_t size)
{
    // Subtracts because offset + size could wrap round: in a 100 byte file, offset 90 with size 20
    // fails, as only 10 bytes are left.
    return offset <= file.size() && size <= file.size() - offset;
}

std::string Bytes(const std::vector<unsigned char>& file, uint64_t offset, uint64_t size)
{
    return std::string(reinterpret_cast<const char*>(file.data()) + offset, size);
}

} // namespace

ElfImage ElfImage::Parse(const std::vector<unsigned char>& file)
{
    ElfImage image;
    Elf64_Ehdr header;
    if (file.size() < sizeof header) {
        ADD_FAILURE() << "not an ELF file: " << file.size() << " bytes";
        return image;
    }
    std::memcpy(&header, file.data(), sizeof header);
    EXPECT_EQ(header.e_ident[EI_CLASS], ELFCLASS64);
    EXPECT_EQ(header.e_shentsize, sizeof(Elf64_Shdr));
    const uint64_t phSize = uint64_t(header.e_phnum) * sizeof(Elf64_Phdr);
    const uint64_t shSize = uint64_t(header.e_shnum) * sizeof(Elf64_Shdr);
    // The last test also refuses a file with no sections (0 >= 0), so the index of the name table
    // is in range below.
    if (!Holds(file, header.e_phoff, phSize) || !Holds(file, header.e_shoff, shSize) ||
        header.e_shstrndx >= header.e_shnum) {
        ADD_FAILURE() << "header tables outside the file";
        return image;
    }
    image.loaded = Bytes(file, header.e_phoff, phSize);
    for (uint16_t i = 0; i < header.e_phnum; i++) {
        Elf64_Phdr segment;
        std::memcpy(&segment, file.data() + header.e_phoff + i * sizeof segment, sizeof segment);
        if (!Holds(file, segment.p_offset, segment.p_filesz)) {
            ADD_FAILURE() << "segment " << i << " outside the file";
            return image;
        }
        // The ELF header lies in the first segment; its section table fields may change.
        const uint64_t skip =
            segment.p_offset < sizeof header ? sizeof header - segment.p_offset : 0;
        // With the 64 byte header, a segment at offset 0 skips 64 bytes and one at offset 16 skips
        // 48. A segment no longer than its skip adds nothing; without this test the subtraction
        // would wrap.
        if (segment.p_filesz > skip)
            image.loaded += Bytes(file, segment.p_offset + skip, segment.p_filesz - skip);
    }
    std::vector<Elf64_Shdr> sections(header.e_shnum);
    std::memcpy(sections.data(), file.data() + header.e_shoff, shSize);
    const Elf64_Shdr& names = sections[header.e_shstrndx];
    for (const Elf64_Shdr& section : sections) {
        if (section.sh_type == SHT_NULL)
            continue;
        const uint64_t size = section.sh_type == SHT_NOBITS ? 0 : section.sh_size;
        if (!Holds(file, names.sh_offset + section.sh_name, 1) ||
            !Holds(file, section.sh_offset, size)) {
            ADD_FAILURE() << "section outside the file";
            return image;
        }
        const char* name =
            reinterpret_cast<const char*>(file.data() + names.sh_offset + section.sh_name);
        // emplace refuses a name already present, so a duplicate fails the test and the first
        // section's bytes stay.
        EXPECT_TRUE(image.sections.emplace(name, Bytes(file, section.sh_offset, size)).second)
            << "two sections named " << name;
    }
    return image;
}
