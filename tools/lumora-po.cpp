// lumora-po: turns a dictionary into a PO file for translators' tools, and a PO file back
// into a dictionary.

#include "platform/kernel/Errors.h"
#include "platform/storage/StagedFile.h"
#include "tools/DictionaryFile.h"
#include "tools/InputFile.h"
#include "platform/kernel/StatusText.h"
#include "tools/ToolMain.h"
#include "translation/EntryIdText.h"
#include "translation/IsoLanguageCodes.h"
#include "translation/PoExporter.h"
#include "translation/PoImporter.h"
#include "translation/PoReader.h"
#include "translation/PoWriter.h"

#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <limits>
#include <string>
#include <sys/stat.h>

namespace {

// Holds %08x as plain text, so it has to go through fputs and not serve as a printf format.
constexpr const char kUsage[] =
    "Usage: lumora-po export DICTIONARY [--reference DICTIONARY] [--template] [--ids FORMAT]\n"
    "                        -o FILE.po\n"
    "       lumora-po import FILE.po -o DICTIONARY [--language CODE] [--name NAME]\n"
    "\n"
    "export writes one message per entry: the entry ID in msgctxt, as the editor shows it,\n"
    "the reference's text in msgid (the dictionary's own without --reference) and the\n"
    "dictionary's text in msgstr. The header carries the language as its ISO 639 code,\n"
    "the language name as Language-Team and the author as Last-Translator.\n"
    "\n"
    "import writes the dictionary that the PO file describes: every translated message that\n"
    "is not fuzzy becomes an entry (fuzzy ones are reported and left out). A file that is\n"
    "not a valid PO file is refused and the dictionary stays as it was.\n"
    "\n"
    "  -o, --output FILE     the file to write (replaced atomically)\n"
    "  -r, --reference FILE  export: the dictionary whose texts go into msgid\n"
    "      --template        export: leave msgstr empty, for a .pot file\n"
    "      --ids FORMAT      export: write entry IDs in decimal or hex (0x%08x)\n"
    "      --language CODE   import: the language, an ISO 639 code (else the file's)\n"
    "      --name NAME       import: the language name (else the file's Language-Team)\n"
    "  -h, --help            show this help\n"
    "      --version         show the version\n";

// The options of both commands together; ParseArguments refuses those that belong to the other
// command, so Export and Import need not look at them.
struct Options
{
    std::string command;
    std::string input;
    std::string output;
    std::string reference;
    // Optional, so that an option not given differs from one given with an empty value.
    std::optional<std::string> language;
    std::optional<std::string> name;
    EntryIdText::Style ids = EntryIdText::Style::Decimal;
    // Set by --ids alone. It lets "--ids decimal" be refused for import and keep its effect for
    // export, although decimal is also the default.
    bool idsGiven = false;
    bool makeTemplate = false;
};

// Returns the exit status 1 for the caller to pass on.
int Fail(const std::string& message)
{
    std::fprintf(stderr, "lumora-po: %s\n", message.c_str());
    return 1;
}

// Returns -1 to go on, or the exit status.
int ParseArguments(int argc, char** argv, Options* options)
{
    for (int i = 1; i < argc; i++) {
        std::string argument = argv[i];
        // Takes the next argument as the option's value by moving the loop's own i. It reports a
        // missing value itself, so callers just return 1. The value is not examined: in "-o
        // --template" the file name is "--template".
        auto value = [&](const char* what) -> std::optional<std::string> {
            if (i + 1 >= argc) {
                Fail(argument + " needs " + what);
                return std::nullopt;
            }
            return std::string(argv[++i]);
        };
        std::optional<std::string> given;
        if (argument == "-h" || argument == "--help") {
            std::fputs(kUsage, stdout);
            return 0;
        } else if (argument == "-o" || argument == "--output") {
            // The assignment is meant: the condition tests whether there was a value, not what it
            // holds. An empty output name passes here and is refused after the loop.
            if (!(given = value("a file name")))
                return 1;
            options->output = *given;
        } else if (argument == "-r" || argument == "--reference") {
            if (!(given = value("a file name")))
                return 1;
            options->reference = *given;
        } else if (argument == "--language") {
            if (!(options->language = value("a language code")))
                return 1;
        } else if (argument == "--name") {
            if (!(options->name = value("a name")))
                return 1;
        } else if (argument == "--ids") {
            const std::optional<EntryIdText::Style> style =
                EntryIdText::StyleNamed(i + 1 < argc ? argv[++i] : "");
            if (!style)
                return Fail("--ids needs decimal or hex");
            options->ids = *style;
            options->idsGiven = true;
        } else if (argument == "--template") {
            options->makeTemplate = true;
        } else if (argument.size() > 1 && argument[0] == '-') {
            return Fail("unknown option " + argument + " (see --help)");
        } else if (options->command.empty()) {
            // The first plain argument is the command and the second the input file, with options
            // allowed before, between and after them. The command's spelling is checked after the
            // loop, so an unknown option is reported before an unknown command.
            options->command = argument;
        } else if (options->input.empty()) {
            options->input = argument;
        } else {
            return Fail("more than one file given (see --help)");
        }
    }
    if (options->command != "export" && options->command != "import")
        return Fail(options->command.empty() ? "no command given (see --help)"
                                             : "unknown command " + options->command +
                                                   " (see --help)");
    if (options->input.empty())
        return Fail("no file given (see --help)");
    if (options->output.empty())
        return Fail("no output file given with -o (see --help)");
    // Options of the other command are refused, not ignored, so that a user does not take them to
    // have had an effect.
    bool exporting = options->command == "export";
    if (!exporting && (!options->reference.empty() || options->makeTemplate || options->idsGiven))
        return Fail("--reference, --template and --ids apply to export only");
    if (exporting && (options->language || options->name))
        return Fail("--language and --name apply to import only");
    return -1;
}

// The file name without its folder and last extension: "a/b/App.de.txt" gives "App.de".
std::string Stem(const std::string& path)
{
    return std::filesystem::path(path).stem().string();
}

// The time the dictionary was last changed, so that exporting the same file twice gives the
// same PO file.
std::string RevisionDate(const std::string& path)
{
    struct stat info;
    // Without a readable time the date stays empty, and the export goes on.
    if (stat(path.c_str(), &info) != 0)
        return std::string();
    struct tm time;
    // UTC, to fit the fixed +0000 below; local time would also make the output depend on the
    // machine's time zone.
    gmtime_r(&info.st_mtime, &time);
    // With a four-digit year the text takes 10 + 1 + 5 + 5 = 21 characters and a terminator,
    // within the 32 bytes.
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M+0000", &time);
    return text;
}

int Export(const Options& options)
{
    DictionaryFile dictionary;
    if (!dictionary.Read(options.input))
        return Fail(dictionary.Error());
    DictionaryFile reference;
    // Without --reference the dictionary stands in as its own reference, and the project takes its
    // name from it as well.
    const std::string& referencePath = options.reference.empty() ? options.input
                                                                 : options.reference;
    // The reference object stays unread when the option is missing, so its texts must not be used
    // then; the call of Export below makes the same distinction.
    if (!options.reference.empty() && !reference.Read(options.reference))
        return Fail(reference.Error());

    PoExporter::Options exportOptions;
    exportOptions.kind = options.makeTemplate ? PoExporter::Kind::Template
                                              : PoExporter::Kind::Translation;
    exportOptions.ids = options.idsGiven ? options.ids : EntryIdText::EditorStyle();
    exportOptions.project = Stem(referencePath);
    // The date comes from the dictionary being exported, even when another file supplies the msgid
    // texts.
    exportOptions.revisionDate = RevisionDate(options.input);
    IsoLanguageCodes languages;
    PoExporter exporter;
    if (!exporter.Export(options.reference.empty() ? dictionary.Texts() : reference.Texts(),
                         dictionary.Texts(), languages, exportOptions))
        return Fail(options.input + ": " + exporter.Error());
    // A warning goes to standard error and does not change the exit status; the file is still
    // written.
    if (!exporter.Warning().empty())
        std::fprintf(stderr, "lumora-po: %s: warning: %s\n", options.input.c_str(),
                     exporter.Warning().c_str());

    // Everything that can fail in reading and converting is done by now, so such a failure leaves
    // an existing output alone.
    std::string text = PoWriter::Write(exporter.Catalog());
    StagedFile file(options.output);
    status_t status = file.Write(
        std::span<const uint8>(reinterpret_cast<const uint8*>(text.data()), text.size()));
    // Only a completely written file may replace the old one.
    if (status == B_OK)
        status = file.Commit(StagedFile::Attributes::Drop);
    if (status != B_OK)
        return Fail(options.output + ": cannot write: " + StatusText(status));
    return 0;
}

int Import(const Options& options)
{
    InputFile input;
    // The largest uint64 as the limit means that a PO file is not refused for its size.
    if (!input.Read(options.input, std::numeric_limits<uint64>::max()))
        return Fail(options.input + ": " + input.Error());
    std::string text(input.Bytes().begin(), input.Bytes().end());

    PoReader reader;
    // The message has the form FILE:LINE: MESSAGE, which many editors can jump to.
    if (!reader.Read(text))
        return Fail(options.input + ":" + std::to_string(reader.ErrorLine()) + ": " +
                    reader.Error());

    DictionaryFile previous;
    std::error_code error;
    // This overload returns false instead of throwing when the path cannot be examined, and the
    // output is then treated as a new file.
    bool replacing = std::filesystem::exists(options.output, error);
    // An existing output that does not read as a dictionary ends the import before anything is
    // written, so a mistyped -o does not replace some other file.
    if (replacing && !previous.Read(options.output))
        return Fail(previous.Error());

    PoImporter::Options importOptions;
    // Both stay unset when the options are missing, which leaves the language and the name to the
    // PO file.
    importOptions.language = options.language;
    importOptions.name = options.name;
    // Points into previous, which therefore has to live until Import is done; null says that there
    // is no earlier dictionary.
    importOptions.previous = replacing ? &previous.Texts() : nullptr;
    IsoLanguageCodes languages;
    PoImporter importer;
    if (!importer.Import(reader.Catalog(), languages, importOptions)) {
        const PoImporter::Note& note = importer.Error();
        return Fail(options.input + (note.line > 0 ? std::string(":").append(std::to_string(note.line)) : "") +
                    ": " + note.message);
    }
    // Messages left out are reported one by one but do not make the import fail.
    for (const PoImporter::Note& note : importer.Skipped())
        std::fprintf(stderr, "lumora-po: %s:%d: warning: %s\n", options.input.c_str(), note.line,
                     note.message.c_str());

    DictionaryFile output;
    // Reached only after the whole catalog was accepted, so a refused PO file leaves the old
    // dictionary as it was.
    if (!output.Write(options.output, importer.Dictionary()))
        return Fail(output.Error());
    return 0;
}

int Run(int argc, char** argv)
{
    Options options;
    int exitStatus = ParseArguments(argc, argv, &options);
    // Ends with 0 after --help or 1 after a bad argument; -1 goes on.
    if (exitStatus >= 0)
        return exitStatus;
    // ParseArguments let only the two commands through, so anything but export is import here.
    return options.command == "export" ? Export(options) : Import(options);
}

} // namespace

int main(int argc, char** argv)
{
    return RunTool("lumora-po", Run, argc, argv);
}
