// lumora-dump: prints the resources of a resource file or an ELF file's .rsrc as source.

#include "platform/kernel/Errors.h"
#include "tools/ResourceFileReader.h"
#include "tools/ResourceSourcePrinter.h"
#include "platform/storage/StagedFile.h"
#include "platform/kernel/StatusText.h"
#include "tools/ToolMain.h"

#include <cstdio>
#include <string>

namespace {

constexpr const char kUsage[] =
    "Usage: lumora-dump [-o OUTPUT] FILE\n"
    "\n"
    "Prints the resources of a resource file, or of an executable's or shared object's\n"
    "'.rsrc' section, in the source syntax of lumora-rc: compiling the output gives back\n"
    "the same resources, byte for byte and in the same order.\n"
    "\n"
    "  -o, --output FILE    write to FILE (replaced atomically) instead of standard output\n"
    "  -h, --help           show this help\n"
    "      --version        show the version\n";

// Returns the exit status 1, so that each failure in Run is a single return statement.
int Fail(const std::string& message)
{
    std::fprintf(stderr, "lumora-dump: %s\n", message.c_str());
    return 1;
}

int Run(int argc, char** argv)
{
    std::string input;
    std::string output;
    // Options and the file name may come in any order; an empty input marks that no file name was
    // seen yet.
    for (int i = 1; i < argc; i++) {
        std::string argument = argv[i];
        if (argument == "-h" || argument == "--help") {
            std::fputs(kUsage, stdout);
            return 0;
        }
        if (argument == "-o" || argument == "--output") {
            if (i + 1 >= argc)
                return Fail(argument + " needs a file name");
            // Takes the next argument whatever it looks like, and a repeated -o replaces the
            // earlier name.
            output = argv[++i];
        } else if (argument.size() > 1 && argument[0] == '-') {
            // A lone "-" is not an option here but a file name.
            return Fail("unknown option " + argument + " (see --help)");
        } else if (input.empty()) {
            input = argument;
        } else {
            return Fail("more than one file given (see --help)");
        }
    }
    if (input.empty())
        return Fail("no file given (see --help)");

    // The whole text is built before the output is opened, so an input that cannot be read leaves
    // an existing output file as it was.
    ResourceFileReader reader;
    if (!reader.Read(input))
        return Fail(reader.Error());
    std::string text = ResourceSourcePrinter().Print(reader.Map());

    if (output.empty()) {
        // fwrite may only fill the buffer; the flush brings out errors such as a full disk, which
        // would otherwise end with status 0.
        if (std::fwrite(text.data(), 1, text.size(), stdout) != text.size() ||
            std::fflush(stdout) != 0)
            return Fail("cannot write to standard output");
        return 0;
    }
    StagedFile file(output);
    status_t status = file.Write(
        std::span<const uint8>(reinterpret_cast<const uint8*>(text.data()), text.size()));
    // Commit must not run after a failed write, or a partial text would replace the old file. The
    // message shows the status of the step that failed.
    if (status == B_OK)
        status = file.Commit(StagedFile::Attributes::Drop);
    if (status != B_OK)
        return Fail(output + ": cannot write: " + StatusText(status));
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    return RunTool("lumora-dump", Run, argc, argv);
}
