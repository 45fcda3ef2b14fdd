// lumora-check: checks a program's dictionaries against their reference.

#include "tools/DictionaryFile.h"
#include "tools/ToolMain.h"
#include "translation/EntryIdText.h"
#include "translation/TranslationCheck.h"
#include "translation/TranslationStatistics.h"

#include <cstdio>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace {

// Printed with fputs, so the percent signs stand for themselves; as a printf format they would be
// read as conversions.
constexpr const char kUsage[] =
    "Usage: lumora-check [--reference DICTIONARY] [--ids decimal|hex] [--json] DICTIONARY...\n"
    "\n"
    "Checks the dictionaries of one program against a reference: the dictionary whose\n"
    "language is English, else the first one given. Prints a line for each finding,\n"
    "  FILE:ENTRY-ID: error|warning: MESSAGE\n"
    "with the entry IDs as the editor shows them (in the format its settings pick).\n"
    "\n"
    "Errors: printf conversions that differ from the reference's (number, order, types,\n"
    "numbered forms, %%), a placeholder entry without \"%08x\", a text longer in bytes than\n"
    "its dictionary's maximum entry length. Warnings: escape sequences (\\n, \\t) or leading\n"
    "or trailing white space that differ, untranslated entries, entries the reference lacks.\n"
    "\n"
    "  -r, --reference FILE  the dictionary to check the others against\n"
    "      --ids FORMAT      write entry IDs in decimal or hex (0x%08x)\n"
    "      --json            write the findings as one JSON object\n"
    "  -h, --help            show this help\n"
    "      --version         show the version\n"
    "\n"
    "Exit status: 0 when no error was found, 1 when one was, 2 when the check could not run.\n";

// Kept apart from 1, which Run returns when the check itself worked and found errors.
constexpr int kTrouble = 2;

// An empty reference means that none was named, and Run then picks one by language code. The files
// keep the order of the command line, which is also the order of the output.
struct Options
{
    std::vector<std::string> files;
    std::string reference;
    EntryIdText::Style ids = EntryIdText::Style::Decimal;
    // Tells an explicit "--ids decimal" from the default of the same value; only without the
    // option does Run ask for the editor's style.
    bool idsGiven = false;
    bool json = false;
};

// The outcome for one dictionary: its findings and the counts made from them, kept together until
// all dictionaries are done and can be printed.
struct Checked
{
    std::string file;
    std::vector<TranslationCheck::Finding> findings;
    TranslationStatistics statistics;
};

// Returns the exit status, so that a caller can report and leave with one "return Fail(...)".
int Fail(const std::string& message)
{
    std::fprintf(stderr, "lumora-check: %s\n", message.c_str());
    return kTrouble;
}

// Returns -1 to go on, or the exit status.
int ParseArguments(int argc, char** argv, Options* options)
{
    // Arguments are handled from left to right, so --help takes effect only if nothing before it
    // was refused. An option's value is taken with ++i, which also keeps the loop from seeing it
    // as a file.
    for (int i = 1; i < argc; i++) {
        std::string argument = argv[i];
        if (argument == "-h" || argument == "--help") {
            std::fputs(kUsage, stdout);
            return 0;
        } else if (argument == "-r" || argument == "--reference") {
            if (i + 1 >= argc)
                return Fail(argument + " needs a file name");
            options->reference = argv[++i];
        } else if (argument == "--ids") {
            const std::optional<EntryIdText::Style> style =
                EntryIdText::StyleNamed(i + 1 < argc ? argv[++i] : "");
            if (!style)
                return Fail("--ids needs decimal or hex");
            options->ids = *style;
            options->idsGiven = true;
        } else if (argument == "--json") {
            // The size test lets a lone "-" through as a file name.
            options->json = true;
        } else if (argument.size() > 1 && argument[0] == '-') {
            return Fail("unknown option " + argument + " (see --help)");
        } else {
            options->files.push_back(argument);
        }
    }
    if (options->files.empty())
        return Fail("no dictionary given (see --help)");
    return -1;
}

// Two spellings of one file, such as "a" and "./a", count as the same. Equal strings match without
// touching the disk, and the error_code overload gives false instead of throwing when a path
// cannot be examined.
bool SameFile(const std::string& a, const std::string& b)
{
    std::error_code error;
    return a == b || std::filesystem::equivalent(a, b, error);
}

// A finding without an entry ID concerns no single entry and gets the file name alone: "FILE"
// instead of "FILE:ENTRY-ID".
std::string Location(const Checked& checked, const TranslationCheck::Finding& finding,
                     EntryIdText::Style ids)
{
    return checked.file + (finding.id ? std::string(":").append(EntryIdText::Format(*finding.id, ids)) : "");
}

void PrintLines(const std::vector<Checked>& results, EntryIdText::Style ids)
{
    for (const Checked& checked : results) {
        for (const TranslationCheck::Finding& finding : checked.findings)
            std::printf("%s: %s: %s\n", Location(checked, finding, ids).c_str(),
                        TranslationCheck::SeverityName(finding.severity), finding.message.c_str());
    }
}

void PrintJson(const std::vector<Checked>& results, const std::string& reference,
               EntryIdText::Style ids, int errors, int warnings)
{
    // Made arrays from the start, because a default json value is null and a run without findings
    // would then print null instead of [].
    nlohmann::json findings = nlohmann::json::array();
    nlohmann::json dictionaries = nlohmann::json::array();
    for (const Checked& checked : results) {
        const TranslationStatistics& counts = checked.statistics;
        dictionaries.push_back({{"file", checked.file},
                                {"entries", counts.Entries()},
                                {"translated", counts.Translated()},
                                {"untranslated", counts.Untranslated()},
                                {"errors", counts.Errors()},
                                {"warnings", counts.Warnings()},
                                {"percent_translated", counts.PercentTranslated()}});
        for (const TranslationCheck::Finding& finding : checked.findings) {
            // "entry" is the ID as text in the chosen format and "id" the plain number, so that
            // programs need not parse the text. Both are null for a finding without an ID.
            nlohmann::json item = {
                {"file", checked.file},
                {"entry", finding.id ? nlohmann::json(EntryIdText::Format(*finding.id, ids))
                                     : nlohmann::json()},
                {"id", finding.id ? nlohmann::json(*finding.id) : nlohmann::json()},
                {"severity", TranslationCheck::SeverityName(finding.severity)},
                {"rule", TranslationCheck::RuleName(finding.rule)},
                {"message", finding.message},
            };
            findings.push_back(std::move(item));
        }
    }
    nlohmann::json report = {{"reference", reference},
                             {"dictionaries", std::move(dictionaries)},
                             {"findings", std::move(findings)},
                             {"errors", errors},
                             {"warnings", warnings}};
    // File names and messages may hold bytes that are not valid UTF-8. By default dump throws on
    // them; with replace it writes the replacement character instead. The 2 is the indentation.
    std::string text = report.dump(2, ' ', false, nlohmann::json::error_handler_t::replace);
    std::printf("%s\n", text.c_str());
}

int Run(int argc, char** argv)
{
    Options options;
    int exitStatus = ParseArguments(argc, argv, &options);
    // 0 after --help and 2 after a bad argument both end the run here; only -1 goes on.
    if (exitStatus >= 0)
        return exitStatus;
    if (!options.idsGiven)
        options.ids = EntryIdText::EditorStyle();

    std::vector<std::string> files = options.files;
    if (!options.reference.empty()) {
        // Compared with SameFile, so that a reference also listed under another spelling is not
        // checked and counted twice.
        bool listed = false;
        for (const std::string& file : files)
            listed = listed || SameFile(file, options.reference);
        // A reference named only by the option is checked too, on its own.
        if (!listed)
            files.insert(files.begin(), options.reference);
    }
    std::vector<DictionaryTexts> dictionaries;
    // All files are read before any is checked, so an unreadable one ends the run before a finding
    // is printed. From here on dictionaries[i] belongs to files[i], and the two must keep the same
    // order.
    for (const std::string& file : files) {
        DictionaryFile reader;
        if (!reader.Read(file))
            return Fail(reader.Error());
        dictionaries.push_back(reader.Texts());
    }

    size_t reference = 0;
    if (!options.reference.empty()) {
        // Needs no bound: the reference either matched a listed file above or was inserted at the
        // front, so a match is there to be found.
        while (!SameFile(files[reference], options.reference))
            reference++;
    } else {
        // One code for each dictionary in the same order, empty codes included, so that the index
        // returned fits files and dictionaries alike.
        std::vector<std::optional<int32>> codes;
        for (const DictionaryTexts& dictionary : dictionaries)
            codes.push_back(dictionary.code);
        reference = TranslationCheck::ReferenceIndex(codes);
    }

    std::vector<Checked> results;
    int errors = 0;
    int warnings = 0;
    // The reference is checked against itself as well, so it has its own findings and counts in
    // the output.
    for (size_t i = 0; i < dictionaries.size(); i++) {
        const DictionaryTexts& source = dictionaries[reference];
        Checked checked{files[i], TranslationCheck::CheckDictionary(source, dictionaries[i]), {}};
        // Counts run over the reference's entries, not the dictionary's. If the reference has 10
        // and the dictionary fills 8 of them and adds 3 of its own, AddEntry is called 10 times, 8
        // of them with a translation.
        for (const auto& [id, text] : source.entries) {
            // A missing entry and one with an empty text count alike as untranslated.
            const std::string* translation = dictionaries[i].Find(id);
            checked.statistics.AddEntry(!text.empty(), translation != nullptr && !translation->empty());
        }
        for (const TranslationCheck::Finding& finding : checked.findings)
            checked.statistics.AddFinding(finding);
        // Read only after the findings were added above, since the totals decide the exit status.
        errors += checked.statistics.Errors();
        warnings += checked.statistics.Warnings();
        results.push_back(std::move(checked));
    }
    if (options.json)
        PrintJson(results, files[reference], options.ids, errors, warnings);
    else
        PrintLines(results, options.ids);
    // Output is buffered, so a full disk or a closed pipe may show only here. It gives 2 even if
    // errors were found, as the reader did not get the whole report.
    if (std::fflush(stdout) != 0)
        return Fail("cannot write to standard output");
    // Warnings alone leave the status at 0.
    return errors > 0 ? 1 : 0;
}

} // namespace

int main(int argc, char** argv)
{
    return RunTool("lumora-check", Run, argc, argv);
}
