// lumora-rc: compiles a resource source into a resource file or an ELF file's .rsrc.

#include "platform/kernel/Errors.h"
#include "platform/storage/PathNames.h"
#include "platform/storage/StagedFile.h"
#include "tools/ElfResourceAttacher.h"
#include "tools/InputFile.h"
#include "tools/ResourceFileReader.h"
#include "tools/ResourceFileWriter.h"
#include "tools/ResourceSourceParser.h"
#include "platform/kernel/StatusText.h"
#include "tools/ToolMain.h"

#include <cstdio>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

namespace {

// The literal holds one more level of backslashes than the user sees, so a doubled backslash in
// the help text takes four here. ParseArguments matches the option names separately, so a new
// option has to be added in both places.
constexpr const char kUsage[] =
    "Usage: lumora-rc [--dictionary] -o FILE [--depfile DEPFILE] SOURCE\n"
    "       lumora-rc --attach ELF [--compiled] SOURCE\n"
    "\n"
    "Compiles a resource source into a plain resource file, or attaches the resources to an\n"
    "executable or shared object as its .rsrc section (replacing the one it has). The output\n"
    "is replaced atomically; on any error it stays as it was.\n"
    "\n"
    "  -o, --output FILE    write a plain resource file\n"
    "      --dictionary     mark the output as a dictionary (its BEOS:TYPE attribute)\n"
    "      --depfile FILE   also write the files the output depends on, in make syntax\n"
    "  -a, --attach ELF     attach the resources to ELF as its .rsrc section\n"
    "      --compiled       SOURCE is a compiled resource file, not a text source\n"
    "  -h, --help           show this help\n"
    "      --version        show the version\n"
    "\n"
    "Source syntax, one resource per statement, # starts a comment:\n"
    "  TYPE ID [\"name\"] = DATA\n"
    "  TYPE   a four-character code in single quotes: 'CSTR'\n"
    "  ID     a signed 32-bit number: 5, -3, 0x80020001\n"
    "  DATA   \"text\" [\"more\"...]       stored with a terminating zero byte\n"
    "         -12 or 0x1F              a signed 32-bit value, little-endian\n"
    "         'eng\\0'                  a four-character code as a little-endian value\n"
    "         hex \"00ff\" [\"...\"...]    raw bytes\n"
    "         file \"name\"              raw bytes of a regular file of up to 64 MiB,\n"
    "                                  relative to the source\n"
    "  The source is UTF-8; other bytes are written as \\xHH escapes, hex or file data.\n"
    "  Escapes in quotes: \\\\ \\\" \\' \\n \\t \\r \\0 \\xHH. A dictionary text that keeps a\n"
    "  backslash sequence for the lookup writes it doubled: \"line\\\\nnext\".\n";

// An empty string means "not given". Once ParseArguments returns -1, source is set and exactly one
// of output and attach is set; Run and WriteDepfile pick their target on that basis.
struct Options
{
    std::string output;
    std::string attach;
    std::string depfile;
    std::string source;
    bool dictionary = false;
    bool compiled = false;
};

// Returns the exit status 1, so a caller can report an error and leave with it in a single return
// statement.
int Fail(const std::string& message)
{
    std::fprintf(stderr, "lumora-rc: %s\n", message.c_str());
    return 1;
}

// Returns -1 to go on, or the exit status.
int ParseArguments(int argc, char** argv, Options* options)
{
    for (int i = 1; i < argc; i++) {
        std::string argument = argv[i];
        // Moves i past the value it takes, so the loop does not see that word as an argument of
        // its own. The word is taken as it stands, even with a leading dash: "-o -a" names an
        // output file "-a". An option given twice keeps the later value.
        auto value = [&](std::string* into) {
            if (i + 1 >= argc)
                return false;
            *into = argv[++i];
            return true;
        };
        if (argument == "-h" || argument == "--help") {
            std::fputs(kUsage, stdout);
            // Leaves before the checks below the loop, so --help succeeds without a source.
            // Arguments are handled left to right, so an unknown option in front of it still fails
            // first.
            return 0;
        } else if (argument == "-o" || argument == "--output") {
            if (!value(&options->output))
                return Fail(argument + " needs a file name");
        } else if (argument == "-a" || argument == "--attach") {
            if (!value(&options->attach))
                return Fail(argument + " needs a file name");
        } else if (argument == "--depfile") {
            if (!value(&options->depfile))
                return Fail(argument + " needs a file name");
        } else if (argument == "--dictionary") {
            options->dictionary = true;
        } else if (argument == "--compiled") {
            // Accepted with both -o and --attach, as it changes how the source is read and not
            // where the result goes.
            options->compiled = true;
        } else if (argument.size() > 1 && argument[0] == '-') {
            // A lone "-" is too short for this branch and is taken as the name of the source.
            return Fail("unknown option " + argument + " (see --help)");
        } else if (options->source.empty()) {
            options->source = argument;
        } else {
            return Fail("more than one source given (see --help)");
        }
    }
    if (options->source.empty())
        return Fail("no source given (see --help)");
    // The two are equal when both are missing or both are given, and either case is an error.
    if (options->output.empty() == options->attach.empty())
        return Fail("give exactly one of -o and --attach (see --help)");
    // Exactly one target is set by now, so an empty output means --attach was chosen.
    if (options->dictionary && options->output.empty())
        return Fail("--dictionary applies to -o only");
    // Cannot be mistaken for an exit status, since the other returns give 0 or 1.
    return -1;
}

// Make syntax: spaces in names are escaped.
std::string DepfileName(const std::string& path)
{
    std::string out;
    for (char c : path) {
        if (c == ' ' || c == '\\' || c == '#')
            out.push_back('\\');
        if (c == '$')
            out.push_back('$');
        out.push_back(c);
    }
    return out;
}

status_t WriteDepfile(const Options& options, const std::vector<std::string>& inputs)
{
    std::string text = DepfileName(options.output.empty() ? options.attach : options.output) + ":";
    for (const std::string& input : inputs)
        text.append(" ").append(DepfileName(input));
    text += "\n";
    StagedFile depfile(options.depfile);
    status_t status = depfile.Write(
        std::span<const uint8>(reinterpret_cast<const uint8*>(text.data()), text.size()));
    // Commits only after a complete write; a failed write is returned to Run, which reports it.
    return status == B_OK ? depfile.Commit(StagedFile::Attributes::Drop) : status;
}

// Returns an exit status rather than a status_t, having already printed the writer's error, so Run
// passes the result on without another message.
int WritePlainFile(const Options& options, const ResourceMap& map)
{
    ResourceFileWriter writer;
    ResourceFileWriter::Mark mark = options.dictionary ? ResourceFileWriter::Mark::Dictionary
                                                       : ResourceFileWriter::Mark::None;
    if (!writer.Write(options.output, map, mark, StagedFile::Attributes::Keep))
        return Fail(writer.Error());
    return 0;
}

// Loads the resources completely before it opens a target, so an unreadable source or a syntax
// error ends the run with the old output untouched. Both kinds of input end up in the same map,
// which keeps the writing half independent of where the resources came from.
int Run(int argc, char** argv)
{
    Options options;
    int exitStatus = ParseArguments(argc, argv, &options);
    if (exitStatus >= 0)
        return exitStatus;

    ResourceMap map;
    // The source comes first in the dependency list. A compiled source adds nothing more, while a
    // text source adds the files it includes.
    std::vector<std::string> inputs = {options.source};
    if (options.compiled) {
        ResourceFileReader reader;
        if (!reader.Read(options.source))
            return Fail(reader.Error());
        map = reader.Map();
    } else {
        InputFile source;
        // The largest uint64 as the limit means that the source text itself has no practical size
        // cap.
        if (!source.Read(options.source, std::numeric_limits<uint64>::max()))
            return Fail(options.source + ": " + source.Error());
        ResourceSourceParser parser;
        // The view borrows the bytes held by source, which therefore has to stay alive until Parse
        // has returned.
        std::string_view text(reinterpret_cast<const char*>(source.Bytes().data()),
                              source.Bytes().size());
        // The folder of the normalized path is what relative names in file "name" statements start
        // from, so they do not depend on the current directory.
        if (!parser.Parse(text, options.source,
                          PathNames::Folder(PathNames::Normalize(options.source)))) {
            // Printed as the parser words it, without the tool name that Fail would put in front.
            std::fprintf(stderr, "%s\n", parser.Error().c_str());
            return 1;
        }
        map = parser.Map();
        inputs.insert(inputs.end(), parser.IncludedFiles().begin(), parser.IncludedFiles().end());
    }

    if (!options.output.empty()) {
        exitStatus = WritePlainFile(options, map);
    } else {
        ElfResourceAttacher attacher;
        exitStatus = attacher.Attach(options.attach, map.Serialize()) ? 0 : Fail(attacher.Error());
    }
    // Comes last, so that a run which failed to produce its output does not record dependencies
    // for it.
    if (exitStatus == 0 && !options.depfile.empty()) {
        status_t status = WriteDepfile(options, inputs);
        if (status != B_OK)
            return Fail(options.depfile + ": cannot write: " + StatusText(status));
    }
    return exitStatus;
}

} // namespace

int main(int argc, char** argv)
{
    return RunTool("lumora-rc", Run, argc, argv);
}
