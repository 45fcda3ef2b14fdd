/*
 * Checks that ElfSection::Replace changes or adds one section of a real program while its other
 * sections, loaded parts, mode and attributes stay as they were and it still runs. The fixture
 * makes programs with different layouts by copying, objcopy, strip or an earlier Replace, and
 * ElfImage parses the file before and after for comparison. Files whose structure is spoilt must
 * be refused with B_BAD_DATA, and a write that fails halfway must leave the old program in place.
 */
#include "platform/storage/ElfSection.h"
#include "platform/kernel/Errors.h"
#include "platform/kernel/TypeConstants.h"
#include "platform/storage/File.h"
#include "platform/storage/ResourceMap.h"
#include "platform/storage/StorageDefs.h"
#include "tests/support/ElfImage.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/RunProgram.h"
#include "tests/support/TempTree.h"

#include <gtest/gtest.h>

#include <cstring>
#include <elf.h>
#include <filesystem>
#include <functional>
#include <string>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

using Bytes = std::vector<unsigned char>;

// Section contents in the form ResourceMap serializes, with a single string resource under id 1. A
// longer text gives a longer section, which the tests use to vary the size.
std::vector<uint8> Block(const std::string& text)
{
    ResourceMap map;
    map.Add(B_STRING_TYPE, 1, std::vector<uint8>(text.begin(), text.end() + 1), std::nullopt);
    return map.Serialize();
}

std::string AsString(const std::vector<uint8>& bytes)
{
    return std::string(bytes.begin(), bytes.end());
}

// The header of the named section within a file's bytes, for the cases that spoil one.
Elf64_Shdr* SectionHeader(Bytes& file, const char* name)
{
    // The file header is only read, so a copy will do. The section table is used in place, because
    // callers change the returned entry and expect the file's own bytes to change; the pointer is
    // valid only until the vector is resized.
    Elf64_Ehdr header;
    std::memcpy(&header, file.data(), sizeof header);
    auto* sections = reinterpret_cast<Elf64_Shdr*>(file.data() + header.e_shoff);
    // Section names are offsets into a string table, and e_shstrndx says which section holds it.
    const char* names =
        reinterpret_cast<const char*>(file.data()) + sections[header.e_shstrndx].sh_offset;
    for (uint16 i = 0; i < header.e_shnum; i++) {
        if (std::strcmp(names + sections[i].sh_name, name) == 0)
            return &sections[i];
    }
    ADD_FAILURE() << "no section " << name;
    return nullptr;
}

// The functions that make programs are public because the test takes their addresses as
// &ElfSectionTest::Linked, which a class derived from the fixture may not do for protected
// members.
class ElfSectionTest : public testing::Test
{
public:
    // The tiny program as linked: no resource section yet.
    std::string Linked(const std::string& name)
    {
        fs::copy_file(LUMORA_TINY_PROGRAM, fTree.Path(name));
        return fTree.Path(name);
    }

    // As the binary tools attach a section: in the middle, before the symbol tables.
    std::string Attached(const std::string& name)
    {
        // objcopy takes a section's contents from a file, so the block is written out first. It is
        // removed again below, since one test expects the program to be alone in the tree.
        fTree.WriteFile(name + ".block", AsString(Block("from objcopy")));
        ProgramResult result =
            RunProgram({LUMORA_OBJCOPY, "--add-section", ".rsrc=" + fTree.Path(name + ".block"),
                        "--set-section-flags", ".rsrc=noload,readonly", LUMORA_TINY_PROGRAM,
                        fTree.Path(name)});
        EXPECT_EQ(result.exitCode, 0) << result.errors;
        fTree.Remove(name + ".block");
        return fTree.Path(name);
    }

    std::string Stripped(const std::string& name)
    {
        // strip drops the symbol tables that otherwise follow the section, which gives a layout
        // unlike that of Attached.
        std::string path = Attached(name);
        EXPECT_EQ(RunProgram({LUMORA_STRIP, path}).exitCode, 0);
        return path;
    }

    // What this writer made before, rewritten again.
    std::string Rewritten(const std::string& name)
    {
        std::string path = Attached(name);
        // This text has 23 characters and the one the test writes next for "rewritten" has 22, so
        // the section is replaced by a shorter one.
        EXPECT_EQ(ElfSection::Replace(path, ".rsrc", Block("a first version, longer")), B_OK);
        return path;
    }

protected:
    // Returns no bytes when the section cannot be found, which then fails the comparison with the
    // expected block.
    std::vector<uint8> Section(const std::string& path, const char* name)
    {
        BFile file(path.c_str(), B_READ_ONLY);
        uint64 offset = 0;
        uint64 size = 0;
        if (ElfSection::Find(file, name, &offset, &size) != B_OK)
            return {};
        std::vector<uint8> bytes(size);
        EXPECT_EQ(file.ReadExactly(off_t(offset), bytes.data(), bytes.size()), B_OK);
        return bytes;
    }

    TempTree fTree;
};

} // namespace

TEST_F(ElfSectionTest, ReplacesOrAddsOnlyTheSectionAndTheProgramStillRuns)
{
    struct Case
    {
        const char* name;
        std::string (ElfSectionTest::*make)(const std::string&);
    };
    for (const Case& c :
         {Case{"linked", &ElfSectionTest::Linked}, Case{"attached", &ElfSectionTest::Attached},
          Case{"stripped", &ElfSectionTest::Stripped},
          Case{"rewritten", &ElfSectionTest::Rewritten}}) {
        SCOPED_TRACE(c.name);
        const std::string path = (this->*c.make)(c.name);
        // An unusual mode and an attribute of its own, so that defaults given to a new file could
        // not pass for the old ones.
        ASSERT_EQ(chmod(path.c_str(), 0751), 0);
        ASSERT_EQ(setxattr(path.c_str(), "user.comment", "mine", 4, 0), 0);
        const ElfImage before = ElfImage::Parse(fTree.ReadFile(c.name));
        // Only the "linked" program starts without the section. The name table and the section
        // count may change in that case and in no other.
        const bool adding = before.sections.count(".rsrc") == 0;

        const std::vector<uint8> block = Block(std::string("new text for ") + c.name);
        ASSERT_EQ(ElfSection::Replace(path, ".rsrc", block), B_OK);
        EXPECT_EQ(Section(path, ".rsrc"), block);
        EXPECT_EQ(RunProgram({path}).exitCode, 0);

        const ElfImage after = ElfImage::Parse(fTree.ReadFile(c.name));
        // What the loader maps into memory must not change, whatever moves elsewhere in the file.
        EXPECT_EQ(after.loaded, before.loaded);
        for (const auto& [name, contents] : before.sections) {
            SCOPED_TRACE(name);
            if (name == ".rsrc")
                continue;
            // Stops here if a section is gone, because at() below would throw for a missing name.
            ASSERT_EQ(after.sections.count(name), 1u);
            // A section added needs its name in the name table, after the old names.
            if (adding && name == ".shstrtab")
                EXPECT_EQ(after.sections.at(name), contents + ".rsrc" + std::string(1, '\0'));
            else
                EXPECT_EQ(after.sections.at(name), contents);
        }
        EXPECT_EQ(after.sections.size(), before.sections.size() + (adding ? 1 : 0));

        struct stat info = {};
        ASSERT_EQ(stat(path.c_str(), &info), 0);
        EXPECT_EQ(info.st_mode & 07777, 0751u);
        char comment[8] = {};
        // getxattr returns the value's length, 4 for "mine".
        EXPECT_EQ(getxattr(path.c_str(), "user.comment", comment, sizeof comment), 4);

        // Saving the same again gives the same file: nothing grows from save to save.
        const Bytes once = fTree.ReadFile(c.name);
        // For "linked" the first call added the section and this one replaces it, yet both must
        // end in the same bytes. Old copies or padding left behind would make the file longer.
        ASSERT_EQ(ElfSection::Replace(path, ".rsrc", block), B_OK);
        EXPECT_EQ(fTree.ReadFile(c.name), once);
    }
}

TEST_F(ElfSectionTest, FilesItCannotRewriteSafelyAreLeftByteForByte)
{
    // The program serves only as a pattern in memory. Each case spoils its own copy and writes it
    // to "folder", so the listing there shows nothing but that file and any leftovers.
    const std::string attached = Attached("attached");
    const Bytes program = fTree.ReadFile("attached");
    fTree.Remove("attached");
    struct Case
    {
        const char* name;
        std::function<void(Bytes&)> spoil;
    };
    const std::vector<Case> cases = {
        {"not an ELF file",
         [](Bytes& file) {
             file.assign({'t', 'e', 'x', 't'});
         }},
        {"32-bit", [](Bytes& file) { file[EI_CLASS] = ELFCLASS32; }},
        {"big-endian", [](Bytes& file) { file[EI_DATA] = ELFDATA2MSB; }},
        {"data appended",
         [](Bytes& file) {
             // Bytes after the end of what the headers describe belong to no section, so a rewrite
             // could not know where they should go.
             file.insert(file.end(), {'s', 'i', 'g', 'n'});
         }},
        {"cut short", [](Bytes& file) { file.resize(file.size() / 2); }},
        {"section of no bytes",
         [](Bytes& file) { SectionHeader(file, ".rsrc")->sh_type = SHT_NOBITS; }},
        {"section among the loaded parts",
         [](Bytes& file) {
             // Gives the section the offset of the code, which lies in a loaded segment; writing
             // there would overwrite what the program runs.
             SectionHeader(file, ".rsrc")->sh_offset = SectionHeader(file, ".text")->sh_offset;
         }},
        {"sections overlapping",
         [](Bytes& file) {
             SectionHeader(file, ".strtab")->sh_offset = SectionHeader(file, ".symtab")->sh_offset;
         }},
        {"no section headers",
         [](Bytes& file) {
             // The header is copied out, changed and copied back. Offset and count are both
             // cleared, as in a file that has no section table.
             Elf64_Ehdr header;
             std::memcpy(&header, file.data(), sizeof header);
             header.e_shoff = 0;
             header.e_shnum = 0;
             std::memcpy(file.data(), &header, sizeof header);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Bytes spoilt = program;
        c.spoil(spoilt);
        fTree.WriteFile("folder/program", spoilt);
        EXPECT_EQ(ElfSection::Replace(fTree.Path("folder/program"), ".rsrc", Block("new")),
                  B_BAD_DATA);
        EXPECT_EQ(fTree.ReadFile("folder/program"), spoilt);
        EXPECT_EQ(fTree.List("folder"), std::vector<std::string>{"program"});
    }
}

TEST_F(ElfSectionTest, AWriteThatFailsLeavesTheProgram)
{
    const std::string path = Attached("program");
    const Bytes before = fTree.ReadFile("program");
    status_t status = B_OK;
    {
        // The limit leaves 64 bytes beyond the old size, too little for a section with 4096
        // characters of text. The block ends before the checks, so the limit applies to the
        // Replace call alone.
        FileSizeLimit limit(before.size() + 64);
        ASSERT_TRUE(limit.Applied());
        status = ElfSection::Replace(path, ".rsrc", Block(std::string(4096, 'x')));
    }
    EXPECT_EQ(status, B_FILE_TOO_LARGE);
    EXPECT_EQ(fTree.ReadFile("program"), before);
    EXPECT_EQ(fTree.List(""), std::vector<std::string>{"program"});
}
