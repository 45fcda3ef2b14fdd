// The resource tools run as real processes on real files: compile, dump, attach, mark.

#include "platform/kernel/Errors.h"
#include "platform/kernel/TypeConstants.h"
#include "platform/storage/Node.h"
#include "platform/storage/NodeInfo.h"
#include "platform/storage/ResourceMap.h"
#include "platform/storage/StorageDefs.h"
#include "tests/support/TempTree.h"
#include "tests/support/RunProgram.h"

#include <cstring>
#include <elf.h>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

using Bytes = std::vector<unsigned char>;

// The type is 36 characters long, which with its zero byte gives the attribute size of 37 checked
// below.
constexpr const char kDictionaryType[] = "application/x-vnd.Corvane-LumoraDict";

// Gives each test its own tree with a folder named work. Tests place inputs and outputs there,
// start the tools on them and compare the bytes, messages and folder listing that result. The
// helpers take names relative to work, while command lines need the full paths that Work()
// returns.
class ResourceToolsTest : public ::testing::Test
{
protected:
    // The folder has to exist before a test writes or lists anything in it.
    ResourceToolsTest() { fTree.MakeFolder("work"); }

    ProgramResult Run(const std::vector<std::string>& argv) const { return RunProgram(argv); }
    std::string Work(const std::string& name) const { return fTree.Path("work/" + name); }
    Bytes Read(const std::string& name) const { return fTree.ReadFile("work/" + name); }
    void Write(const std::string& name, const std::string& text) const
    {
        fTree.WriteFile("work/" + name, text);
    }
    // Tests compare this with the complete list of names they expect, so a temporary file that a
    // tool left behind makes them fail.
    std::vector<std::string> WorkFiles() const { return fTree.List("work"); }

    ResourceMap Parse(const Bytes& bytes) const
    {
        ResourceMap map;
        // EXPECT rather than ASSERT, because a googletest ASSERT returns without a value and so
        // cannot be used in a function that returns one. After a failure the caller still gets the
        // map and goes on.
        EXPECT_EQ(map.Parse(bytes), B_OK);
        return map;
    }

    // Compiles and checks success, returning the compiled bytes.
    Bytes Compile(const std::string& source, const std::string& output) const
    {
        // The source is passed as it stands, so it can be a fixture outside the work folder, while
        // the output is a name inside it.
        ProgramResult result = Run({LUMORA_RC, "-o", Work(output), source});
        EXPECT_EQ(result.exitCode, 0) << result.errors;
        return Read(output);
    }

    TempTree fTree;
};

// Reads by full path, for fixtures outside the temporary tree. Stream buffer iterators take every
// byte, white space included; a file that cannot be opened gives an empty vector.
std::vector<uint8> ReadWholeFile(const std::string& path)
{
    std::ifstream stream(path, std::ios::binary);
    return std::vector<uint8>(std::istreambuf_iterator<char>(stream),
                              std::istreambuf_iterator<char>());
}

// Keeps zero bytes, since the string is built from the range and not from a C string. Expected
// values must therefore spell out their terminator, as the + '\0' below does.
std::string Text(const std::vector<uint8>& data)
{
    return std::string(data.begin(), data.end());
}

// Compiles one fixture that uses the source forms and checks the stored bytes, names and order
// through the storage kit's own parser, so that a mistake shared by compiler and dumper cannot
// hide here.
TEST_F(ResourceToolsTest, CompiledFixtureStoresEveryFormExactly)
{
    ResourceMap map = Parse(Compile(LUMORA_TOOLS_INPUTS "/every-form.lrc", "every.rsrc"));
    // The array of five is four type letters and the literal's zero byte, so a type of another
    // length does not compile. A missing resource fails the expectation and then yields empty
    // data, which keeps the remaining checks running.
    auto data = [&](const char(&type)[5], int32 id) {
        const ResourceMap::Resource* resource = map.Find(FourCC(type), id);
        EXPECT_NE(resource, nullptr) << type << " " << id;
        return resource != nullptr ? resource->data : std::vector<uint8>{};
    };
    // A four-character code is a number stored with its low byte first: 'eng\0' is 0x656E6700, so
    // the bytes are 00, g, n, e.
    EXPECT_EQ(data("LONG", 1), (std::vector<uint8>{0x00, 0x67, 0x6E, 0x65}));
    // An empty text still stores its terminator, unlike the empty data of 'RAWT' 2 and 3 below.
    EXPECT_EQ(data("TEXT", 0), (std::vector<uint8>{0}));
    // IDs are signed. 0x80020001 does not fit a positive int32 and becomes -2147352575, so the
    // cast is needed to look it up.
    EXPECT_EQ(Text(data("CSTR", int32(0x80020001))), std::string("Open\xE2\x80\xA6") + '\0');
    // The lookup converts these later, so they are stored as backslash and letter.
    EXPECT_EQ(Text(data("CSTR", 68)), std::string("one\\ntwo\\three") + '\0');
    EXPECT_EQ(Text(data("CSTR", 7)),
              std::string("quote \" tab \t cr \r newline \n backslash \\") + '\0');
    // Bytes that are not valid UTF-8 must come through unchanged, neither replaced nor dropped.
    EXPECT_EQ(Text(data("CSTR", 8)),
              std::string("not UTF-8: \xFF\xC3\x28 overlong \xC0\xAF C1 \xC2\x85 ok \xC3\xA9") +
                  '\0');
    EXPECT_EQ(Text(data("CSTR", -1)), std::string("ID -1") + '\0');
    EXPECT_EQ(Text(data("CSTR", INT32_MIN)), std::string("the smallest ID") + '\0');
    EXPECT_EQ(Text(data("CSTR", INT32_MAX)), std::string("the largest ID") + '\0');
    EXPECT_EQ(data("bits", 1), (std::vector<uint8>{0x00, 0x01, 0x02, 0xFE, 0xFF, 0x7F, 0x80}));
    EXPECT_TRUE(data("RAWT", 2).empty());
    EXPECT_TRUE(data("RAWT", 3).empty());
    EXPECT_EQ(data("RAWT", 4), ReadWholeFile(LUMORA_TOOLS_INPUTS "/raw-bytes.bin"));
    // Read from the low byte up this is 0xFFFFFF2B, which is -213 as a signed number.
    EXPECT_EQ(data("LONG", 2), (std::vector<uint8>{0x2B, 0xFF, 0xFF, 0xFF}));
    EXPECT_EQ(data("LONG", 4), (std::vector<uint8>{0xFF, 0xFF, 0xFF, 0xFF}));
    // The number is 0x61015C27: the letter a, the byte 1, a backslash and a single quote, so this
    // covers characters that need an escape inside a code.
    EXPECT_EQ(data("LONG", 5), (std::vector<uint8>{0x27, 0x5C, 0x01, 0x61}));
    // The length is given because a string built from the literal alone would end at the first
    // zero. It counts 8 letters, a zero, 4 letters and the final zero: 14.
    EXPECT_EQ(Text(data("TEXT", 1)), std::string("interior\0zero\0", 14));
    // A type may be any 32-bit value: zero, or as on the next line one whose bytes are FF, a
    // quote, a backslash and x.
    EXPECT_NE(map.Find(0, 0), nullptr);
    EXPECT_NE(map.Find(0xFF275C78, 9), nullptr);

    const ResourceMap::Resource* named = map.Find(FourCC("bits"), 1);
    ASSERT_NE(named, nullptr);
    EXPECT_EQ(named->name, std::optional<std::string>("Lumora"));
    // An empty name and no name are different things, and the file format keeps them apart.
    EXPECT_EQ(map.Find(FourCC("RAWT"), 2)->name, std::optional<std::string>(""));
    EXPECT_EQ(map.Find(FourCC("RAWT"), 3)->name, std::nullopt);
    EXPECT_EQ(map.Find(FourCC("RAWT"), 4)->name,
              std::optional<std::string>("name with \"quotes\" and \xE2\x80\xA6"));

    // Written order is kept.
    ASSERT_GE(map.Resources().size(), 3u);
    EXPECT_EQ(map.Resources()[0].type, B_INT32_TYPE);
    EXPECT_EQ(map.Resources()[1].type, B_STRING_TYPE);
    EXPECT_EQ(map.Resources()[2].type, B_ASCII_TYPE);
}

// Checks that a dump is itself a source: compiling it has to give the first block again byte for
// byte, which covers types, IDs, names, data and order at once.
TEST_F(ResourceToolsTest, DumpThenCompileGivesTheSameBytes)
{
    Bytes compiled = Compile(LUMORA_TOOLS_INPUTS "/every-form.lrc", "every.rsrc");
    ProgramResult dump = Run({LUMORA_DUMP, Work("every.rsrc")});
    ASSERT_EQ(dump.exitCode, 0) << dump.errors;
    Write("every-dump.lrc", dump.output);
    EXPECT_EQ(Compile(Work("every-dump.lrc"), "again.rsrc"), compiled) << dump.output;

    // A dump written with -o is the same text.
    ProgramResult toFile =
        Run({LUMORA_DUMP, "-o", Work("dump-file.lrc"), Work("every.rsrc")});
    ASSERT_EQ(toFile.exitCode, 0) << toFile.errors;
    EXPECT_EQ(Read("dump-file.lrc"), Bytes(dump.output.begin(), dump.output.end()));
}

// Files no source of ours would hold: every byte value in every form the printer chooses
// between, written straight with the storage kit.
TEST_F(ResourceToolsTest, DumpRoundTripsResourcesWrittenByOtherTools)
{
    // The values 1 to 255 followed by one zero form a proper text, with the zero as terminator.
    // The copy below drops that zero, so the same bytes are no longer a terminated text and the
    // dump must not add one.
    std::vector<uint8> everyByte;
    for (int value = 1; value < 256; value++)
        everyByte.push_back(uint8(value));
    everyByte.push_back(0);
    std::vector<uint8> everyByteUnterminated(everyByte.begin(), everyByte.end() - 1);
    std::vector<uint8> binary(5000);
    // Since 7 is odd, each full run of 256 bytes holds every value once. The i / 256 term shifts
    // each run by one, so the runs differ: byte 0 is 0 and byte 256 is 1. A lost or repeated run
    // would show.
    for (size_t i = 0; i < binary.size(); i++)
        binary[i] = uint8(i * 7 + i / 256);

    struct Case
    {
        type_code type;
        int32 id;
        std::optional<std::string> name;
        std::vector<uint8> data;
    };
    // The texts vary in whether they are terminated, hold inner zeros or are valid UTF-8. The
    // 'LONG' entries with three and five bytes cannot be written as a 32-bit number without
    // changing their length, so they need another form.
    const std::vector<Case> cases = {
        {B_STRING_TYPE, 1, std::nullopt, everyByte},
        {B_STRING_TYPE, 2, std::nullopt, everyByteUnterminated},
        {B_STRING_TYPE, 3, std::nullopt, {0}},
        {B_STRING_TYPE, 4, std::nullopt, {0, 0}},
        {B_STRING_TYPE, 5, std::nullopt, {'a', 0, 'b', 0}},
        {B_STRING_TYPE, 6, std::nullopt, {0xE2, 0x80}},          // a cut character, no terminator
        {B_STRING_TYPE, 7, std::nullopt, {0xED, 0xA0, 0x80, 0}}, // an encoded surrogate
        {B_STRING_TYPE, 8, std::nullopt, {0xF4, 0x90, 0x80, 0x80, 0}}, // above U+10FFFF
        {B_INT32_TYPE, 1, std::nullopt, {0x00, 'g', 'n', 'e'}},
        {B_INT32_TYPE, 2, std::nullopt, {'a', 'b', 'c', 'd'}},
        {B_INT32_TYPE, 3, std::nullopt, {0x00, 0x00, 0x00, 0x80}},
        {B_INT32_TYPE, 4, std::nullopt, {1, 2, 3}},
        {B_INT32_TYPE, 5, std::nullopt, {1, 2, 3, 4, 5}},
        {B_INT32_TYPE, 6, std::nullopt, {'g', 0, 'n', 'e'}}, // a zero byte inside a code
        {B_ASCII_TYPE, 0, std::nullopt, {}},
        {FourCC("bits"), 1, "Lumora", binary},
        {FourCC("bits"), 2, "", {}},
        {FourCC("RAWT"), 0, "\x01\x7F\xFF\\\"", everyByte},
        {0, INT32_MIN, std::nullopt, {'h', 'i', 0}},
        {0xFFFFFFFF, -1, std::nullopt, {'\n', '\t', 0}},
        {FourCC("RAWT"), 1, std::nullopt, {'t', 'e', 'x', 't', 0}},
    };
    ResourceMap original;
    for (const Case& item : cases)
        original.Add(item.type, item.id, item.data, item.name);
    // Serialized by the library and not by the compiler, which makes this block an independent
    // reference for the recompiled one.
    std::vector<uint8> block = original.Serialize();
    fTree.WriteFile("work/other.rsrc", Bytes(block.begin(), block.end()));

    ProgramResult dump = Run({LUMORA_DUMP, Work("other.rsrc")});
    ASSERT_EQ(dump.exitCode, 0) << dump.errors;
    Write("other.lrc", dump.output);
    Bytes compiled = Compile(Work("other.lrc"), "other-again.rsrc");
    // Equal bytes alone would also be reached by dumping everything as hex, hence the checks on
    // the chosen forms that follow.
    EXPECT_EQ(compiled, Bytes(block.begin(), block.end())) << dump.output;

    // The readable forms are the ones chosen.
    EXPECT_NE(dump.output.find("'LONG' 1 = 'eng\\0'\n"), std::string::npos) << dump.output;
    // The bytes 00 00 00 80 are 0x80000000 with the low byte first, the smallest signed 32-bit
    // number.
    EXPECT_NE(dump.output.find("'LONG' 3 = -2147483648\n"), std::string::npos) << dump.output;
    EXPECT_NE(dump.output.find("'RAWT' 1 = \"text\"\n"), std::string::npos) << dump.output;
    EXPECT_NE(dump.output.find("'\\0\\0\\0\\0' 0x80000000 = \"hi\"\n"), std::string::npos) << dump.output;
}

// Attaches through a symbolic link and checks that the link stays a link, that the file behind it
// keeps its mode and still runs, and that its section holds the same block as a plain resource
// file.
TEST_F(ResourceToolsTest, AttachedSectionDumpsLikeThePlainFile)
{
    // A real program to carry the resources; it must still run afterwards.
    fs::copy_file(LUMORA_SETTYPE, Work("program"));
    // The mode is set explicitly so that the check after attaching has a known value to find,
    // including no access for others.
    ASSERT_EQ(chmod(Work("program").c_str(), 0750), 0);
    // The target is relative, so it is looked up from the link's own folder, work.
    fs::create_symlink("program", Work("link"));

    ProgramResult attach =
        Run({LUMORA_RC, "--attach", Work("link"), LUMORA_TOOLS_INPUTS "/every-form.lrc"});
    ASSERT_EQ(attach.exitCode, 0) << attach.errors;
    EXPECT_TRUE(fs::is_symlink(Work("link")));
    struct stat info;
    ASSERT_EQ(stat(Work("program").c_str(), &info), 0);
    // The mask keeps the permission, set-ID and sticky bits and removes the file type, which
    // st_mode also holds.
    EXPECT_EQ(info.st_mode & 07777, 0750u);

    Compile(LUMORA_TOOLS_INPUTS "/every-form.lrc", "plain.rsrc");
    ProgramResult fromElf = Run({LUMORA_DUMP, Work("program")});
    ProgramResult fromPlain = Run({LUMORA_DUMP, Work("plain.rsrc")});
    ASSERT_EQ(fromElf.exitCode, 0) << fromElf.errors;
    EXPECT_EQ(fromElf.output, fromPlain.output);
    EXPECT_EQ(Run({Work("program"), "--help"}).exitCode, 0);

    // The section holds data only: not allocated, so the loader never maps it.
    Bytes elf = Read("program");
    // These size checks must stop the test before the copies below, which would otherwise read
    // past the end of the vector.
    ASSERT_GE(elf.size(), sizeof(Elf64_Ehdr));
    Elf64_Ehdr header;
    // Copied rather than cast, as a vector of bytes does not promise the alignment or type that
    // the header structure needs.
    std::memcpy(&header, elf.data(), sizeof header);
    ASSERT_LE(header.e_shoff + uint64(header.e_shnum) * sizeof(Elf64_Shdr), elf.size());
    std::vector<Elf64_Shdr> sections(header.e_shnum);
    std::memcpy(sections.data(), elf.data() + header.e_shoff, sections.size() * sizeof(Elf64_Shdr));
    // Section names live in a string table of their own. e_shstrndx is the index of that section,
    // and sh_name an offset into its contents.
    const Elf64_Shdr& names = sections.at(header.e_shstrndx);
    int found = 0;
    for (const Elf64_Shdr& section : sections) {
        const char* name =
            reinterpret_cast<const char*>(elf.data() + names.sh_offset + section.sh_name);
        if (std::strcmp(name, ".rsrc") != 0)
            continue;
        found++;
        EXPECT_EQ(section.sh_flags & SHF_ALLOC, 0u);
        // The section is exactly as long as the plain file, with no padding counted in.
        EXPECT_EQ(section.sh_size, Read("plain.rsrc").size());
    }
    // Counted rather than stopping at the first match, so that a duplicate section is noticed.
    EXPECT_EQ(found, 1);

    // Attaching again replaces the section rather than adding a second one.
    Write("small.lrc", "'CSTR' 1 = \"replaced\"\n");
    attach = Run({LUMORA_RC, "--attach", Work("program"), Work("small.lrc")});
    ASSERT_EQ(attach.exitCode, 0) << attach.errors;
    // The whole output is compared, so nothing from the first, larger set of resources may remain.
    EXPECT_EQ(Run({LUMORA_DUMP, Work("program")}).output, "'CSTR' 1 = \"replaced\"\n");
    EXPECT_EQ(Run({Work("program"), "--help"}).exitCode, 0);
    EXPECT_EQ(WorkFiles(),
              (std::vector<std::string>{"link", "plain.rsrc", "program", "small.lrc"}));
}

// With --compiled the input is a finished resource block instead of a source; attaching it has to
// give the same dump as the block itself.
TEST_F(ResourceToolsTest, AttachingPreCompiledResources)
{
    fs::copy_file(LUMORA_SETTYPE, Work("program"));
    Compile(LUMORA_TOOLS_INPUTS "/every-form.lrc", "plain.rsrc");
    ProgramResult attach =
        Run({LUMORA_RC, "--attach", Work("program"), "--compiled", Work("plain.rsrc")});
    ASSERT_EQ(attach.exitCode, 0) << attach.errors;
    EXPECT_EQ(Run({LUMORA_DUMP, Work("program")}).output, Run({LUMORA_DUMP, Work("plain.rsrc")}).output);
}

// Each refused attach must leave the files byte for byte as they were, and no temporary file
// beside them.
TEST_F(ResourceToolsTest, FailedAttachLeavesTheProgramAlone)
{
    fs::copy_file(LUMORA_SETTYPE, Work("program"));
    Bytes before = Read("program");
    Write("ok.lrc", "'CSTR' 1 = \"x\"\n");
    Write("bad.lrc", "'CSTR' 1 = \"x\"\n'CSTR' 2 =\n");
    Write("plain", "not an ELF file");
    // Data behind the sections that no header describes would be lost by a new layout.
    Bytes appended = before;
    // The bytes go after everything the headers describe, so the ELF structure itself is still
    // valid.
    appended.insert(appended.end(), {'p', 'a', 'y', 'l', 'o', 'a', 'd'});
    fTree.WriteFile("work/appended", appended);
    Bytes narrow = before;
    // One byte of the identification is changed and the rest stays a 64-bit file, so the refusal
    // has to come from the class field.
    narrow[EI_CLASS] = ELFCLASS32;
    fTree.WriteFile("work/narrow", narrow);

    struct Case
    {
        std::vector<std::string> argv;
        const char* expected;
    };
    const std::vector<Case> cases = {
        {{LUMORA_RC, "--attach", Work("appended"), Work("ok.lrc")},
         "cannot take a new .rsrc section safely"},
        {{LUMORA_RC, "--attach", Work("narrow"), Work("ok.lrc")}, "is not a 64-bit"},
        {{LUMORA_RC, "--attach", Work("program"), Work("bad.lrc")}, "bad.lrc:3: "},
        {{LUMORA_RC, "--attach", Work("plain"), Work("ok.lrc")}, "is not an ELF file"},
    };
    for (const Case& item : cases) {
        ProgramResult result = Run(item.argv);
        EXPECT_NE(result.exitCode, 0) << item.expected;
        EXPECT_NE(result.errors.find(item.expected), std::string::npos) << result.errors;
        // The three binaries are compared after each case, not just the one the case names.
        EXPECT_EQ(Read("program"), before) << item.expected;
        EXPECT_EQ(Read("appended"), appended) << item.expected;
        EXPECT_EQ(Read("narrow"), narrow) << item.expected;
        EXPECT_EQ(WorkFiles(), (std::vector<std::string>{"appended", "bad.lrc", "narrow", "ok.lrc",
                                                         "plain", "program"}))
            << item.expected;
    }
    // The program never received a section, so the dump has nothing to show and exits with 1.
    EXPECT_EQ(Run({LUMORA_DUMP, Work("program")}).exitCode, 1);
}

// Runs the compiler on sources with one mistake each. The message must start with path and line,
// and the existing output must keep its contents and stay unmarked.
TEST_F(ResourceToolsTest, BadSourcesNameFileAndLineAndLeaveTheOutputAlone)
{
    struct Case
    {
        const char* source;
        int line;
        const char* what;
    };
    const std::vector<Case> cases = {
        {"'CSTR' 1 = \"ok\"\n'CSTR' 2 = \"a \\q escape\"\n", 2, "unknown escape \\q"},
        {"'CSTR' 1 = \"unterminated\n", 1, "unterminated text"},
        {"# comment\n\n'CSTR' 1 = \"x\"\n'CSTR' 1 = \"y\"\n", 4, "defined twice (first on line 3)"},
        {"'CST' 1 = 5\n", 1, "four bytes, not 3"},
        {"'CSTR' 2147483648 = 5\n", 1, "not a signed 32-bit number"},
        {"'CSTR' 0x100000000 = 5\n", 1, "not a signed 32-bit number"},
        {"'CSTR' 12abc = 5\n", 1, "not a signed 32-bit number"},
        {"'LONG' 1 = 4294967296\n", 1, "not a signed 32-bit value"},
        {"'LONG' 1 = 'en'\n", 1, "four-character code has four bytes"},
        {"'LONG' 1 =\n\n", 3, "expected the data after '='"},
        {"'LONG' 1 \"name\" 5\n", 1, "expected '=' after the name"},
        {"'LONG' 1 \"a\\0b\" = 5\n", 1, "cannot hold a zero byte"},
        {"'RAWT' 1 = hex \"abc\"\n", 1, "odd number of digits"},
        {"'RAWT' 1 = hex \"0g\"\n", 1, "not a hexadecimal digit"},
        {"'RAWT' 1 = hex 00\n", 1, "quoted hexadecimal digits"},
        {"'RAWT' 1 = file \"missing.bin\"\n", 1, "cannot open"},
        {"'RAWT' 1 = base64 \"AA==\"\n", 1, "unknown data form base64"},
        {"'RAWT' 1 = \"\\x4\"\n", 1, "\\x needs exactly two hexadecimal digits"},
        {"\n\n5 = \"x\"\n", 3, "expected a resource type"},
        {"'CSTR' 1 = \"x\" ; \n", 1, "unexpected character ';'"},
        {"'CSTR' 1 = \"x\"\n\x01", 2, "unexpected byte \\x01"},
    };
    for (const Case& item : cases) {
        // Written afresh for each case, so that damage done by one case does not carry over into
        // the next.
        Write("old", "the old output");
        Write("bad.lrc", item.source);
        // The --dictionary option is given so that the check at the end means something: a
        // compiler that marked the output before it had parsed the source would be caught.
        ProgramResult result =
            Run({LUMORA_RC, "--dictionary", "-o", Work("old"), Work("bad.lrc")});
        std::string expected = Work("bad.lrc") + ":" + std::to_string(item.line) + ": ";
        EXPECT_NE(result.exitCode, 0) << item.source;
        // Comparing the start of the text, not searching in it, requires that nothing is printed
        // before the path and line.
        EXPECT_EQ(result.errors.substr(0, expected.size()), expected) << result.errors;
        EXPECT_NE(result.errors.find(item.what), std::string::npos) << result.errors;
        EXPECT_EQ(Read("old"),
                  Bytes({'t', 'h', 'e', ' ', 'o', 'l', 'd', ' ', 'o', 'u', 't', 'p', 'u', 't'}));
        EXPECT_EQ(WorkFiles(), (std::vector<std::string>{"bad.lrc", "old"})) << item.source;
        char type[B_MIME_TYPE_LENGTH];
        BNode node(Work("old").c_str());
        EXPECT_NE(BNodeInfo(&node).GetType(type), B_OK) << "marked although it failed";
    }
}

TEST_F(ResourceToolsTest, SourcesAsEditorsSaveThem)
{
    // A byte order mark, Windows line endings and tabs.
    Write("crlf.lrc", "\xEF\xBB\xBF# saved elsewhere\r\n'CSTR'\t1 =\t\"one\"\r\n"
                      "'CSTR' 2 = \"two\" # trailing comment\r\n");
    ProgramResult result = Run({LUMORA_RC, "-o", Work("crlf.rsrc"), Work("crlf.lrc")});
    ASSERT_EQ(result.exitCode, 0) << result.errors;
    // The dump uses its own layout, so the byte order mark, tabs, comments and carriage returns
    // must all be gone.
    EXPECT_EQ(Run({LUMORA_DUMP, Work("crlf.rsrc")}).output,
              "'CSTR' 1 = \"one\"\n'CSTR' 2 = \"two\"\n");

    Write("crlf-bad.lrc", "\xEF\xBB\xBF'CSTR' 1 = \"one\"\r\n\r\n'CSTR' 2 = two\r\n");
    result = Run({LUMORA_RC, "-o", Work("crlf.rsrc"), Work("crlf-bad.lrc")});
    EXPECT_NE(result.exitCode, 0);
    // Searching backwards from position 0 can match only at the start, so this is a test for a
    // prefix; any other outcome is npos.
    EXPECT_EQ(result.errors.rfind(Work("crlf-bad.lrc") + ":3: ", 0), 0u) << result.errors;
}

// The file type is an attribute beside the contents, set either by the compiler's --dictionary
// option or afterwards by the settype tool. Both ways must give the same type, and a plain compile
// must give none.
TEST_F(ResourceToolsTest, DictionaryOptionAndSetTypeMarkTheFile)
{
    Write("source.lrc", "'CSTR' 0 = \"English\"\n");
    ASSERT_EQ(Run({LUMORA_RC, "-o", Work("plain.rsrc"), Work("source.lrc")}).exitCode, 0);
    ASSERT_EQ(
        Run({LUMORA_RC, "--dictionary", "-o", Work("dict.rsrc"), Work("source.lrc")}).exitCode,
        0);

    char type[B_MIME_TYPE_LENGTH];
    BNode plain(Work("plain.rsrc").c_str());
    EXPECT_NE(BNodeInfo(&plain).GetType(type), B_OK);
    BNode dictionary(Work("dict.rsrc").c_str());
    ASSERT_EQ(BNodeInfo(&dictionary).GetType(type), B_OK);
    EXPECT_STREQ(type, kDictionaryType);
    // The attribute is the string type code and 37 bytes: the type and its zero byte.
    type_code code = 0;
    off_t size = 0;
    ASSERT_EQ(dictionary.GetAttrInfo("BEOS:TYPE", &code, &size), B_OK);
    EXPECT_EQ(code, B_STRING_TYPE);
    EXPECT_EQ(size, 37);

    ProgramResult settype = Run({LUMORA_SETTYPE, Work("plain.rsrc")});
    ASSERT_EQ(settype.exitCode, 0) << settype.errors;
    // The node was opened before the tool ran, and must still see the attribute that another
    // process has added since.
    ASSERT_EQ(BNodeInfo(&plain).GetType(type), B_OK);
    EXPECT_STREQ(type, kDictionaryType);

    // The missing file comes first and a good one follows; the run as a whole must fail and name
    // the missing one.
    ProgramResult missing = Run({LUMORA_SETTYPE, Work("missing"), Work("dict.rsrc")});
    EXPECT_NE(missing.exitCode, 0);
    EXPECT_NE(missing.errors.find(Work("missing")), std::string::npos) << missing.errors;
}

// Writing over an existing output must replace its contents alone: its mode, its extended
// attributes and a link that leads to it all stay.
TEST_F(ResourceToolsTest, RecompilingKeepsPermissionsAttributesAndLinks)
{
    Write("source.lrc", "'CSTR' 1 = \"first\"\n");
    ASSERT_EQ(Run({LUMORA_RC, "-o", Work("out.rsrc"), Work("source.lrc")}).exitCode, 0);
    ASSERT_EQ(chmod(Work("out.rsrc").c_str(), 0640), 0);
    // Four bytes are stored, without a terminator. The file system under the temporary tree has to
    // support user attributes, or the test stops here.
    ASSERT_EQ(setxattr(Work("out.rsrc").c_str(), "user.note", "kept", 4, 0), 0);
    fs::create_symlink("out.rsrc", Work("link.rsrc"));
    Write("source.lrc", "'CSTR' 1 = \"second\"\n");
    ASSERT_EQ(Run({LUMORA_RC, "-o", Work("link.rsrc"), Work("source.lrc")}).exitCode, 0);
    EXPECT_TRUE(fs::is_symlink(Work("link.rsrc")));
    struct stat info;
    ASSERT_EQ(stat(Work("out.rsrc").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0640u);
    // Zeroed, so that the four bytes read back are followed by a zero and can be compared as a C
    // string.
    char note[8] = {};
    EXPECT_EQ(getxattr(Work("out.rsrc").c_str(), "user.note", note, sizeof note), 4);
    EXPECT_STREQ(note, "kept");
    EXPECT_EQ(Run({LUMORA_DUMP, Work("out.rsrc")}).output, "'CSTR' 1 = \"second\"\n");
}

// The depfile is a make rule: the output, a colon, then the source and the files it includes.
TEST_F(ResourceToolsTest, DepfileNamesTheSourceAndIncludedFiles)
{
    // The space in the new name is deliberate, since make separates names by spaces and the
    // depfile must write this one with a backslash before it.
    fs::copy_file(LUMORA_TOOLS_INPUTS "/raw-bytes.bin", Work("raw bytes.bin"));
    // The name is relative, yet the rule below expects the path in work: it is resolved from the
    // source's folder, not from the current one.
    Write("source.lrc", "'RAWT' 1 = file \"raw bytes.bin\"\n");
    ProgramResult result =
        Run({LUMORA_RC, "-o", Work("out.rsrc"), "--depfile", Work("out.d"), Work("source.lrc")});
    ASSERT_EQ(result.exitCode, 0) << result.errors;
    std::string expected =
        Work("out.rsrc") + ": " + Work("source.lrc") + " " + Work("raw\\ bytes.bin") + "\n";
    Bytes depfile = Read("out.d");
    EXPECT_EQ(std::string(depfile.begin(), depfile.end()), expected);
}

// Gives the tools folders, a pipe, devices, and missing, empty, badly encoded and oversized files.
// The complete message is compared, and neither the old output nor the folder may change.
TEST_F(ResourceToolsTest, WhatIsNoInputFileIsRefusedByName)
{
    fTree.MakeFolder("work/folder");
    // Opening a pipe for reading normally waits for a writer, and none ever comes here, so a tool
    // that did not look at the file's kind first could hang the test.
    ASSERT_EQ(mkfifo(Work("fifo").c_str(), 0600), 0);
    Write("empty", "");
    Write("source.lrc", "'CSTR' 1 = \"x\"\n");
    ASSERT_EQ(Run({LUMORA_RC, "-o", Work("valid.rsrc"), Work("source.lrc")}).exitCode, 0);
    // Texts are UTF-8; the same byte as an escape stands, see the every-form fixture.
    Write("latin.lrc", "'CSTR' 1 = \"ok\"\n'CSTR' 2 = \"caf\xE9\"\n");
    // One byte over the limit the lookups keep to, and sparse: it costs no disk.
    Write("big.bin", "");
    fs::resize_file(Work("big.bin"), uint64(B_MAX_RESOURCE_FILE_SIZE) + 1);
    auto include = [this](const std::string& name, const std::string& path) {
        Write(name, "'RAWT' 1 = file \"" + path + "\"\n");
        return Work(name);
    };

    struct Case
    {
        std::vector<std::string> argv;
        std::string message;
    };
    const std::string out = Work("out");
    const std::vector<Case> cases = {
        {{LUMORA_RC, "-o", out, Work("folder")}, "lumora-rc: " + Work("folder") + ": is a folder"},
        {{LUMORA_RC, "-o", out, Work("fifo")},
         "lumora-rc: " + Work("fifo") + ": is not a regular file"},
        {{LUMORA_RC, "-o", out, Work("missing.lrc")},
         "lumora-rc: " + Work("missing.lrc") + ": cannot open: no such file or folder"},
        {{LUMORA_RC, "--compiled", "-o", out, Work("folder")},
         "lumora-rc: " + Work("folder") + ": is a folder"},
        {{LUMORA_RC, "-o", out, Work("latin.lrc")},
         Work("latin.lrc") + ":2: the source is not valid UTF-8 (byte \\xE9); write other "
                             "bytes as \\x escapes, or as hex or file data"},
        {{LUMORA_RC, "-o", out, include("in-folder.lrc", "folder")},
         Work("in-folder.lrc") + ":1: " + Work("folder") + ": is a folder"},
        {{LUMORA_RC, "-o", out, include("in-fifo.lrc", "fifo")},
         Work("in-fifo.lrc") + ":1: " + Work("fifo") + ": is not a regular file"},
        {{LUMORA_RC, "-o", out, include("in-zero.lrc", "/dev/zero")},
         Work("in-zero.lrc") + ":1: /dev/zero: is not a regular file"},
        {{LUMORA_RC, "-o", out, include("in-big.lrc", "big.bin")},
         Work("in-big.lrc") + ":1: " + Work("big.bin") + ": is larger than 64 MiB"},
        {{LUMORA_RC, "-o", Work("folder"), Work("source.lrc")},
         "lumora-rc: " + Work("folder") + ": cannot write: is a folder"},
        {{LUMORA_SETTYPE, Work("folder")}, "lumora-settype: " + Work("folder") + ": is a folder"},
        {{LUMORA_SETTYPE, Work("fifo")},
         "lumora-settype: " + Work("fifo") + ": is not a regular file"},
        {{LUMORA_DUMP, "/dev/null"}, "lumora-dump: /dev/null: is not a regular file"},
        {{LUMORA_DUMP, Work("empty")}, "lumora-dump: " + Work("empty") + ": not a resource file"},
        {{LUMORA_DUMP, Work("folder")}, "lumora-dump: " + Work("folder") + ": is a folder"},
        {{LUMORA_DUMP, "-o", Work("folder"), Work("valid.rsrc")},
         "lumora-dump: " + Work("folder") + ": cannot write: is a folder"},
    };
    // Taken after the table, because building it creates the in-*.lrc sources, and before the
    // loop, which creates out.
    const std::vector<std::string> before = WorkFiles();
    const Bytes kOldOutput = {'t', 'h', 'e', ' ', 'o', 'l', 'd', ' ', 'o', 'u', 't', 'p', 'u', 't'};
    for (const Case& item : cases) {
        // Adds the last argument, usually the offending file, to each failure message from this
        // round.
        SCOPED_TRACE(item.argv.back());
        Write("out", "the old output");
        ProgramResult result = Run(item.argv);
        EXPECT_EQ(result.exitCode, 1);
        EXPECT_EQ(result.errors, item.message + "\n");
        EXPECT_EQ(Read("out"), kOldOutput);
        EXPECT_TRUE(fTree.List("work/folder").empty());
        // With no buffer and size 0, getxattr returns the attribute's length, or -1 if it is
        // absent; a negative result thus shows that the folder was not marked.
        EXPECT_LT(getxattr(Work("folder").c_str(), "user.BEOS:TYPE", nullptr, 0), 0);
    }
    std::vector<std::string> after = WorkFiles();
    // The loop itself wrote this file, so it is taken out before the listings are compared.
    std::erase(after, "out");
    EXPECT_EQ(after, before);
}

// The counterpart to the file one byte over the limit above: exactly the limit is still accepted.
TEST_F(ResourceToolsTest, AnIncludedFileMayBeAsLargeAsTheLimit)
{
    Write("limit.bin", "");
    fs::resize_file(Work("limit.bin"), uint64(B_MAX_RESOURCE_FILE_SIZE));
    Write("source.lrc", "'RAWT' 1 = file \"limit.bin\"\n");
    ProgramResult result = Run({LUMORA_RC, "-o", Work("out.rsrc"), Work("source.lrc")});
    ASSERT_EQ(result.exitCode, 0) << result.errors;
    // The block: its header, the data and one index record.
    EXPECT_EQ(fs::file_size(Work("out.rsrc")),
              uint64(B_MAX_RESOURCE_FILE_SIZE) + ResourceMap::kHeaderSize + ResourceMap::kRecordSize);
}

// Limits the address space so that the compiler runs out partway, and expects an ordinary error
// exit with the old output intact.
TEST_F(ResourceToolsTest, RunningOutOfMemoryIsReportedNotAnAbort)
{
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "a sanitizer reserves more address space than the limit allows";
#endif
    // Read, copied into the map and serialized: several times the file's size in all.
    Write("large.bin", "");
    // 60 MiB is under the 64 MiB limit for included files, so the size check does not refuse it
    // first.
    fs::resize_file(Work("large.bin"), 60 << 20);
    Write("source.lrc", "'RAWT' 1 = file \"large.bin\"\n");
    Write("out.rsrc", "the old output");
    const Bytes kOldOutput = Read("out.rsrc");
    // The limit is in units of 1024 bytes, so 160000 is about 156 MiB: two copies of the 60 MiB
    // file fit, a third does not. The shell takes the tool's path as $0 and its options as $@, and
    // exec puts the tool in the shell's place, under the same limit.
    ProgramResult result = Run({"/bin/sh", "-c", "ulimit -v 160000 && exec \"$0\" \"$@\"",
                                LUMORA_RC, "-o", Work("out.rsrc"), Work("source.lrc")});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.errors, "lumora-rc: out of memory\n");
    EXPECT_EQ(Read("out.rsrc"), kOldOutput);
}

// Checks what the three tools share: help succeeds and goes to standard output, an unknown option
// is named, and a call without arguments fails. Then come command lines that fail for reasons of
// their own.
TEST_F(ResourceToolsTest, CommandLines)
{
    for (const char* tool : {LUMORA_RC, LUMORA_DUMP, LUMORA_SETTYPE}) {
        ProgramResult help = Run({tool, "--help"});
        EXPECT_EQ(help.exitCode, 0) << tool;
        EXPECT_EQ(help.output.rfind("Usage: ", 0), 0u) << help.output;
        ProgramResult unknown = Run({tool, "--bogus"});
        EXPECT_NE(unknown.exitCode, 0) << tool;
        EXPECT_NE(unknown.errors.find("--bogus"), std::string::npos) << unknown.errors;
        EXPECT_NE(Run({tool}).exitCode, 0) << tool;
    }
    Write("source.lrc", "'CSTR' 1 = \"x\"\n");
    Write("not-resources", "plain text");
    // The compiler entries lack a destination, give two, name a missing source, ask for a
    // dictionary mark while attaching, or write into a folder that does not exist.
    const std::vector<std::vector<std::string>> failing = {
        {LUMORA_RC, Work("source.lrc")},
        {LUMORA_RC, "-o", Work("a"), "--attach", Work("b"), Work("source.lrc")},
        {LUMORA_RC, "-o", Work("a"), Work("missing.lrc")},
        {LUMORA_RC, "--dictionary", "--attach", Work("b"), Work("source.lrc")},
            {LUMORA_RC, "-o", Work("no-such-folder/a"), Work("source.lrc")},
        {LUMORA_DUMP, Work("not-resources")},
        {LUMORA_DUMP, Work("missing")},
        {LUMORA_DUMP, LUMORA_SETTYPE}, // an ELF file without resources
    };
    for (const std::vector<std::string>& argv : failing) {
        ProgramResult result = Run(argv);
        EXPECT_NE(result.exitCode, 0) << argv[1];
        EXPECT_FALSE(result.errors.empty()) << argv[1];
    }
    // Neither a nor b may have been created, not even as an empty file, by the runs that failed.
    EXPECT_EQ(WorkFiles(), (std::vector<std::string>{"not-resources", "source.lrc"}));
}

} // namespace
