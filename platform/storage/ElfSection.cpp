/*
 * Finds sections in 64-bit little-endian ELF files and replaces or adds one by writing a whole new
 * file. Replace keeps the loaded part at its old offsets, since the program headers point into it,
 * and lays out anew only the sections behind it, followed by the section header table. All layout
 * checks come before the first write, and a file whose bytes cannot all be accounted for is
 * refused. The result goes through a StagedFile that is committed as the last step.
 */
#include "platform/storage/ElfSection.h"

#include "platform/kernel/Errors.h"
#include "platform/storage/File.h"
#include "platform/storage/StagedFile.h"
#include "platform/storage/StorageDefs.h"

#include <algorithm>
#include <cstring>
#include <elf.h>
#include <limits>
#include <optional>
#include <utility>
#include <vector>

// Sections: reading the headers, finding a section, laying out and writing a new file.

namespace ElfSection {
namespace {

// Larger alignments than this are no real section's: the padding they ask for is refused.
constexpr uint64 kMaxAlignment = 65536;
// Upper limit for the copy and check buffers, so a large section does not need its size in memory.
constexpr size_t kCopyChunk = 1 << 20;
// As long as the largest accepted alignment, so the padding in front of one section fits in a
// single write.
constexpr uint8 kZeros[kMaxAlignment] = {};

// The file's header and section headers, each checked against the file's size.
struct Headers
{
    uint64 fileSize = 0;
    Elf64_Ehdr header = {};
    std::vector<Elf64_Shdr> sections;
    // The section name table, with a zero byte more so that every name ends.
    std::vector<char> names;
};

// The result tells the cases apart: B_BAD_VALUE for a file without the ELF magic,
// B_ENTRY_NOT_FOUND for another class or byte order or no sections, B_BAD_DATA for headers that
// contradict the file. Replace depends on this split.
status_t ReadHeaders(const BFile& file, Headers* headers)
{
    off_t fileSize = 0;
    status_t status = file.GetSize(&fileSize);
    if (status != B_OK)
        return status;
    headers->fileSize = uint64(fileSize);

    Elf64_Ehdr& header = headers->header;
    if (uint64(fileSize) < sizeof header || file.ReadExactly(0, &header, sizeof header) != B_OK)
        return B_BAD_DATA;
    if (std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0)
        return B_BAD_VALUE;
    // The structs are filled with raw file bytes and nothing is swapped or widened, so only this
    // class and byte order can be read.
    if (header.e_ident[EI_CLASS] != ELFCLASS64 || header.e_ident[EI_DATA] != ELFDATA2LSB)
        return B_ENTRY_NOT_FOUND;
    if (header.e_shoff == 0 || header.e_shnum == 0)
        return B_ENTRY_NOT_FOUND;
    // e_shnum is 16 bits wide, so the table read below stays small whatever it says.
    if (header.e_shentsize != sizeof(Elf64_Shdr) || header.e_shstrndx >= header.e_shnum)
        return B_BAD_DATA;
    uint64 tableSize = uint64(header.e_shnum) * sizeof(Elf64_Shdr);
    // Compares by subtraction because adding offset and size could wrap. With a file of 1000 bytes
    // and a table at 900, two headers need 128 bytes but only 100 remain, so the file is refused.
    if (header.e_shoff > uint64(fileSize) || tableSize > uint64(fileSize) - header.e_shoff)
        return B_BAD_DATA;

    headers->sections.resize(header.e_shnum);
    if (file.ReadExactly(off_t(header.e_shoff), headers->sections.data(), size_t(tableSize)) !=
        B_OK)
        return B_BAD_DATA;
    const Elf64_Shdr& names = headers->sections[header.e_shstrndx];
    if (names.sh_offset > uint64(fileSize) || names.sh_size > uint64(fileSize) - names.sh_offset)
        return B_BAD_DATA;
    // The size was checked against the file just above, so neither the added byte nor the
    // allocation can run away.
    headers->names.assign(size_t(names.sh_size) + 1, '\0');
    if (file.ReadExactly(off_t(names.sh_offset), headers->names.data(), size_t(names.sh_size)) !=
        B_OK)
        return B_BAD_DATA;
    return B_OK;
}

// The first section of that name, or -1.
int32 IndexOf(const Headers& headers, const char* name)
{
    // Leaves out the zero that ReadHeaders added; a section whose name offset lies beyond the real
    // table is passed over.
    const uint64 namesSize = headers.names.size() - 1;
    for (size_t i = 0; i < headers.sections.size(); i++) {
        const Elf64_Shdr& section = headers.sections[i];
        if (section.sh_name < namesSize &&
            std::strcmp(headers.names.data() + section.sh_name, name) == 0)
            return int32(i);
    }
    return -1;
}

// Tells whether a range lies inside the file, without an addition that could wrap. For a file of
// 100 bytes, offset 90 and size 20 fail because only 10 bytes remain. Once it holds, offset plus
// size can be computed freely.
bool Holds(uint64 fileSize, uint64 offset, uint64 size)
{
    return offset <= fileSize && size <= fileSize - offset;
}

// The end of everything the loader reads: the ELF header, the program header table and
// every segment's bytes in the file.
status_t LoadedEnd(const BFile& file, const Headers& headers, uint64* end)
{
    const Elf64_Ehdr& header = headers.header;
    *end = sizeof(Elf64_Ehdr);
    // Without program headers, as in an object file, only the ELF header counts as loaded and all
    // sections may move.
    if (header.e_phnum == 0)
        return B_OK;
    const uint64 tableSize = uint64(header.e_phnum) * sizeof(Elf64_Phdr);
    // Replace writes a changed ELF header over the first bytes, so a program header table that
    // starts inside them is refused.
    if (header.e_phentsize != sizeof(Elf64_Phdr) || header.e_phoff < sizeof(Elf64_Ehdr) ||
        !Holds(headers.fileSize, header.e_phoff, tableSize))
        return B_BAD_DATA;
    std::vector<Elf64_Phdr> segments(header.e_phnum);
    if (file.ReadExactly(off_t(header.e_phoff), segments.data(), size_t(tableSize)) != B_OK)
        return B_BAD_DATA;
    *end = std::max(*end, header.e_phoff + tableSize);
    for (const Elf64_Phdr& segment : segments) {
        // An empty segment holds no bytes, so its offset is not checked and does not move the end.
        if (segment.p_filesz == 0)
            continue;
        if (!Holds(headers.fileSize, segment.p_offset, segment.p_filesz))
            return B_BAD_DATA;
        *end = std::max(*end, segment.p_offset + segment.p_filesz);
    }
    return B_OK;
}

// Bytes that no header describes are dropped only when they are padding: anything else
// may be data appended to the program that something relies on.
status_t ExpectZeros(const BFile& file, uint64 from, uint64 to)
{
    // Needs from to be no greater than to, as the difference is unsigned. An empty range gives an
    // empty buffer and skips the loop.
    std::vector<uint8> buffer(size_t(std::min<uint64>(to - from, kCopyChunk)));
    while (from < to) {
        const size_t length = size_t(std::min<uint64>(to - from, buffer.size()));
        status_t status = file.ReadExactly(off_t(from), buffer.data(), length);
        if (status != B_OK)
            return status;
        if (std::any_of(buffer.begin(), buffer.begin() + ptrdiff_t(length),
                        [](uint8 byte) { return byte != 0; }))
            return B_BAD_DATA;
        from += length;
    }
    return B_OK;
}

// What lies behind the loaded part must be the tail's sections (in file order), the section
// header table and padding between them; sections may not overlap.
status_t ExpectOnlyTail(const BFile& file, const Headers& headers, const std::vector<size_t>& tail,
                        uint64 loadedEnd)
{
    const std::vector<Elf64_Shdr>& sections = headers.sections;
    std::vector<std::pair<uint64, uint64>> held;
    for (size_t i : tail)
        held.emplace_back(sections[i].sh_offset, sections[i].sh_offset + sections[i].sh_size);
    // The tail comes sorted by offset, so comparing neighbours is enough. Sections at 100 to 150
    // and 140 to 160 are refused; a second one starting at exactly 150 is fine.
    for (size_t i = 1; i < held.size(); i++) {
        if (held[i].first < held[i - 1].second)
            return B_BAD_DATA;
    }
    const uint64 tableOffset = headers.header.e_shoff;
    const uint64 tableEnd = tableOffset + sections.size() * sizeof(Elf64_Shdr);
    // The old table may lie wholly behind the loaded part or wholly inside it, where it is copied
    // along as plain bytes; one that crosses the boundary is refused.
    if (tableOffset >= loadedEnd)
        held.emplace_back(tableOffset, tableEnd);
    else if (tableEnd > loadedEnd)
        return B_BAD_DATA;
    std::sort(held.begin(), held.end());
    uint64 covered = loadedEnd;
    status_t status = B_OK;
    for (const auto& [start, end] : held) {
        // Only the gaps are read. With the loaded part ending at 1000, a section at 1008 to 1100
        // and the table at 1104 to 1232, the zeros expected are 1000 to 1008, 1100 to 1104 and
        // everything from 1232 on.
        if (start > covered && (status = ExpectZeros(file, covered, start)) != B_OK)
            return status;
        covered = std::max(covered, end);
    }
    return ExpectZeros(file, covered, headers.fileSize);
}

// Appends a range of the old file to the new one piece by piece, relying on each Write to continue
// where the last one ended.
status_t CopyRange(const BFile& from, uint64 offset, uint64 length, StagedFile* to)
{
    std::vector<uint8> buffer(size_t(std::min<uint64>(length, kCopyChunk)));
    while (length > 0) {
        const size_t chunk = size_t(std::min<uint64>(length, buffer.size()));
        status_t status = from.ReadExactly(off_t(offset), buffer.data(), chunk);
        if (status == B_OK)
            status = to->Write(std::span<const uint8>(buffer.data(), chunk));
        if (status != B_OK)
            return status;
        offset += chunk;
        length -= chunk;
    }
    return B_OK;
}

// ELF uses both 0 and 1 for no constraint; returning 1 for either keeps AlignUp from dividing by
// zero.
uint64 Alignment(const Elf64_Shdr& section)
{
    return section.sh_addralign > 1 ? section.sh_addralign : 1;
}

// Rounds up to the next multiple: 1001 with alignment 8 gives 1008, and 1008 stays 1008.
uint64 AlignUp(uint64 offset, uint64 alignment)
{
    return (offset + alignment - 1) / alignment * alignment;
}

// The span points into the value itself, so the value must outlive it; a temporary would not.
template <typename T> std::span<const uint8> BytesOf(const T& value)
{
    return std::span<const uint8>(reinterpret_cast<const uint8*>(&value), sizeof value);
}

// Writes the new file front to back, padding with zeros up to each piece's offset.
class Writer
{
public:
    explicit Writer(StagedFile* staged) : fStaged(staged) {}

    // Pieces must come in ascending order of offset. The count advances even when a write fails,
    // so a Writer is finished after its first error.
    status_t At(uint64 offset, std::span<const uint8> bytes)
    {
        status_t status = PadTo(offset);
        if (status == B_OK)
            status = fStaged->Write(bytes);
        fWritten += bytes.size();
        return status;
    }

    status_t CopyAt(uint64 offset, const BFile& from, uint64 oldOffset, uint64 length)
    {
        status_t status = PadTo(offset);
        if (status == B_OK)
            status = CopyRange(from, oldOffset, length, fStaged);
        fWritten += length;
        return status;
    }

private:
    // An offset already passed adds no padding and raises no error; the next piece would simply
    // land at fWritten.
    status_t PadTo(uint64 offset)
    {
        status_t status = B_OK;
        // The layout places every piece behind the one before.
        while (status == B_OK && fWritten < offset) {
            const size_t length = size_t(std::min<uint64>(offset - fWritten, sizeof kZeros));
            status = fStaged->Write(std::span<const uint8>(kZeros, length));
            fWritten += length;
        }
        return status;
    }

    StagedFile* fStaged;
    uint64 fWritten = 0;
};

} // namespace

// The length is tested first so that the comparison does not read past a short span.
bool HasElfMagic(std::span<const uint8> bytes)
{
    return bytes.size() >= SELFMAG && std::memcmp(bytes.data(), ELFMAG, SELFMAG) == 0;
}

// Stores the section's place in the file; *offset and *size are written only on success.
status_t Find(const BFile& file, const char* name, uint64* offset, uint64* size)
{
    if (name == nullptr || offset == nullptr || size == nullptr)
        return B_BAD_VALUE;
    Headers headers;
    status_t status = ReadHeaders(file, &headers);
    if (status != B_OK)
        return status;
    const int32 index = IndexOf(headers, name);
    if (index < 0)
        return B_ENTRY_NOT_FOUND;
    const Elf64_Shdr& section = headers.sections[size_t(index)];
    // Such a section takes up no bytes in the file, so there is nothing to point at.
    if (section.sh_type == SHT_NOBITS)
        return B_ENTRY_NOT_FOUND;
    if (!Holds(headers.fileSize, section.sh_offset, section.sh_size))
        return B_BAD_DATA;
    *offset = section.sh_offset;
    *size = section.sh_size;
    return B_OK;
}

// Gives the named section new contents, or adds it when there is none. It checks the old layout,
// sorts out which sections may move, computes every new offset, and only then writes the file
// front to back. A section inside the loaded part cannot be changed, since its size and place are
// fixed by the segments around it.
status_t Replace(const std::string& path, const char* name, std::span<const uint8> contents)
{
    if (name == nullptr || name[0] == '\0')
        return B_BAD_VALUE;
    StagedFile staged(path);
    if (staged.InitCheck() != B_OK)
        return staged.InitCheck();
    BFile file(staged.Target().c_str(), B_READ_ONLY);
    if (file.InitCheck() != B_OK)
        return file.InitCheck();
    Headers headers;
    status_t status = ReadHeaders(file, &headers);
    // Not an ELF file, one of another class, or one without section headers.
    if (status == B_BAD_VALUE || status == B_ENTRY_NOT_FOUND)
        return B_BAD_DATA;
    uint64 loadedEnd = 0;
    if (status == B_OK)
        status = LoadedEnd(file, headers, &loadedEnd);
    if (status != B_OK)
        return status;

    const std::vector<Elf64_Shdr>& sections = headers.sections;
    const size_t namesIndex = headers.header.e_shstrndx;
    const int32 found = IndexOf(headers, name);
    const bool adding = found < 0;
    // A new section gets the index after the last one: with 10 sections, 0 to 9, the target is 10.
    // The loop over the old sections therefore does not meet it.
    const size_t target = adding ? sections.size() : size_t(found);
    // A new name can only go into a real string table, and the count including the new section
    // must stay below SHN_LORESERVE, where the reserved indexes begin.
    if (namesIndex == SHN_UNDEF || sections[namesIndex].sh_type != SHT_STRTAB ||
        (adding && sections.size() + 1 >= SHN_LORESERVE))
        return B_BAD_DATA;

    // The sections behind the loaded part move; the others must lie wholly within it.
    std::vector<size_t> tail;
    // Entry 0 is the null section that ELF reserves, so the walk starts at 1.
    for (size_t i = 1; i < sections.size(); i++) {
        const Elf64_Shdr& section = sections[i];
        // Adding a section also changes the name table, which has to grow by the new name.
        const bool changes = i == target || (adding && i == namesIndex);
        // These have no bytes in the file and keep their headers as they are, but there is nothing
        // in them to replace.
        if (section.sh_type == SHT_NOBITS || section.sh_type == SHT_NULL) {
            if (changes)
                return B_BAD_DATA;
            continue;
        }
        const uint64 alignment = Alignment(section);
        // An alignment must be a power of two: 16 & 15 is 0 and passes, while 12 & 11 is 8 and is
        // refused.
        if (!Holds(headers.fileSize, section.sh_offset, section.sh_size) ||
            (alignment & (alignment - 1)) != 0 || alignment > kMaxAlignment)
            return B_BAD_DATA;
        // A section that starts before loadedEnd stays in place, so it may neither change nor
        // reach past that end.
        if (section.sh_offset >= loadedEnd)
            tail.push_back(i);
        else if (changes || section.sh_offset + section.sh_size > loadedEnd)
            return B_BAD_DATA;
    }
    // The tail keeps its file order; sections at the same offset, such as empty ones, stay in
    // header order.
    std::stable_sort(tail.begin(), tail.end(), [&](size_t a, size_t b) {
        return sections[a].sh_offset < sections[b].sh_offset;
    });

    if ((status = ExpectOnlyTail(file, headers, tail, loadedEnd)) != B_OK)
        return status;

    // Takes the new offsets and sizes, while sections keeps the old ones that the copying below
    // still reads from.
    std::vector<Elf64_Shdr> laidOut = sections;
    std::vector<uint8> names;
    if (adding) {
        const Elf64_Shdr& old = sections[namesIndex];
        // Takes only the table's own bytes, without the zero that ReadHeaders added.
        names.assign(headers.names.begin(), headers.names.begin() + ptrdiff_t(old.sh_size));
        // Without an ending zero the last old name would run on into the new one.
        if (!names.empty() && names.back() != 0)
            names.push_back(0);
        if (names.size() > std::numeric_limits<uint32>::max())
            return B_BAD_DATA;
        Elf64_Shdr added = {};
        // The new name starts where the old table ends: a table of 7 bytes puts it at 7, and
        // ".foo" with its zero brings the size to 12.
        added.sh_name = uint32(names.size());
        added.sh_type = SHT_PROGBITS;
        added.sh_addralign = 1;
        names.insert(names.end(), name, name + std::strlen(name) + 1);
        // Added behind all other headers, so indexes stored elsewhere, e_shstrndx among them,
        // still point at the same sections.
        laidOut.push_back(added);
        tail.push_back(target);
    }
    // The new bytes of a section that changes; nothing for one copied as it stands.
    const auto rewritten = [&](size_t i) -> std::optional<std::span<const uint8>> {
        // Empty contents still count as a value here, so the section is written with size 0 and
        // not copied from the old file.
        if (i == target)
            return contents;
        if (adding && i == namesIndex)
            return std::span<const uint8>(names);
        return std::nullopt;
    };

    // With the loaded part ending at 1000, a section of 50 bytes aligned to 16 goes to 1008. A
    // following one of 10 bytes with alignment 1 goes to 1058 and ends at 1068, and the header
    // table is then aligned to 1072.
    uint64 cursor = loadedEnd;
    for (size_t i : tail) {
        Elf64_Shdr& section = laidOut[i];
        cursor = AlignUp(cursor, Alignment(section));
        section.sh_offset = cursor;
        if (std::optional<std::span<const uint8>> bytes = rewritten(i))
            section.sh_size = bytes->size();
        cursor += section.sh_size;
    }
    // Only the place and length of the section header table change; the entry point and the
    // program header fields stay valid because the loaded part does not move.
    Elf64_Ehdr header = headers.header;
    header.e_shoff = AlignUp(cursor, alignof(Elf64_Shdr));
    header.e_shnum = uint16(laidOut.size());

    Writer writer(&staged);
    status = writer.At(0, BytesOf(header));
    // loadedEnd is at least the size of the ELF header, so the length cannot wrap; it is 0 when
    // nothing else is loaded.
    if (status == B_OK)
        status = writer.CopyAt(sizeof header, file, sizeof header, loadedEnd - sizeof header);
    for (size_t i : tail) {
        if (status != B_OK)
            break;
        const Elf64_Shdr& section = laidOut[i];
        // Yields the same bytes as in the layout pass, so what is written matches the size already
        // stored in the header.
        std::optional<std::span<const uint8>> bytes = rewritten(i);
        status =
            bytes ? writer.At(section.sh_offset, *bytes)
                  : writer.CopyAt(section.sh_offset, file, sections[i].sh_offset, section.sh_size);
    }
    if (status == B_OK)
        status = writer.At(header.e_shoff,
                           std::span<const uint8>(reinterpret_cast<const uint8*>(laidOut.data()),
                                                  laidOut.size() * sizeof(Elf64_Shdr)));
    if (status != B_OK)
        return status;
    // Reached only when every piece has been written; each earlier return leaves the staged file
    // uncommitted.
    return staged.Commit(StagedFile::Attributes::Keep);
}

} // namespace ElfSection
