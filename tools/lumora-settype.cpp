// lumora-settype: marks files as dictionaries.

#include "platform/kernel/Errors.h"
#include "tools/DictionaryType.h"
#include "tools/InputFile.h"
#include "platform/kernel/StatusText.h"
#include "tools/ToolMain.h"

#include <cstdio>
#include <cstring>

namespace {

constexpr const char kUsage[] =
    "Usage: lumora-settype FILE...\n"
    "\n"
    "Marks each FILE as a dictionary: writes its BEOS:TYPE attribute (the extended attribute\n"
    "user.BEOS:TYPE), which readers look for. The file's contents are not changed.\n"
    "\n"
    "  -h, --help           show this help\n"
    "      --version        show the version\n";

// Goes over the arguments three times: for help, for unknown options, then for the files. A
// mistyped option is thus refused before the first file is marked, even when it stands at the end
// of the line.
int Run(int argc, char** argv)
{
    int files = 0;
    int failures = 0;
    for (int i = 1; i < argc; i++) {
        if (std::strcmp(argv[i], "-h") == 0 || std::strcmp(argv[i], "--help") == 0) {
            std::fputs(kUsage, stdout);
            return 0;
        }
    }
    for (int i = 1; i < argc; i++) {
        // A lone "-" counts as a file name. A file whose name starts with a dash has to be given
        // with a path, as in "./-x".
        if (argv[i][0] == '-' && argv[i][1] != '\0') {
            std::fprintf(stderr, "lumora-settype: unknown option %s (see --help)\n", argv[i]);
            return 1;
        }
    }
    for (int i = 1; i < argc; i++) {
        files++;
        // Only a file is a dictionary; a folder would take the mark without complaint.
        InputFile file;
        if (!file.Check(argv[i])) {
            std::fprintf(stderr, "lumora-settype: %s: %s\n", argv[i], file.Error().c_str());
            failures++;
            // One bad file does not stop the others: with three names and a failing second one,
            // the first and third are still marked and the exit status is 1.
            continue;
        }
        status_t status = MarkAsDictionary(argv[i]);
        if (status != B_OK) {
            std::fprintf(stderr, "lumora-settype: %s: %s\n", argv[i], StatusText(status).c_str());
            failures++;
        }
    }
    if (files == 0) {
        std::fputs("lumora-settype: no file given (see --help)\n", stderr);
        return 1;
    }
    return failures == 0 ? 0 : 1;
}

} // namespace

int main(int argc, char** argv)
{
    return RunTool("lumora-settype", Run, argc, argv);
}
