#include "editor/app/LumoraApp.h"

#include <cstdio>
#include <cstring>
#include <vector>

namespace {

constexpr const char kUsage[] =
    "Usage: lumora-editor [--] [DICTIONARY...]\n"
    "\n"
    "Opens the dictionaries in one window, a column each, so that every language of a\n"
    "program is seen at once. A dictionary opened while the editor runs becomes a new\n"
    "column of the running editor, and the second launch ends.\n"
    "\n"
    "  -h, --help     show this help\n"
    "      --version  show the version\n";

} // namespace

int main(int argc, char** argv)
{
    // Answered before the application object exists: it would take the program's name on
    // the session bus or hand the "file" to a running editor. A mistyped option is refused
    // rather than opened as a new dictionary of that name; "--" lets a file name begin
    // with a dash.
    std::vector<char*> arguments{argv[0]};
    bool options = true;
    for (int i = 1; i < argc; i++) {
        if (options && std::strcmp(argv[i], "--") == 0) {
            options = false;
        } else if (options &&
                   (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0)) {
            return std::fputs(kUsage, stdout) >= 0 && std::fflush(stdout) == 0 ? 0 : 1;
        } else if (options && std::strcmp(argv[i], "--version") == 0) {
            return std::printf("lumora-editor %s\n", LUMORA_VERSION) > 0 && std::fflush(stdout) == 0
                       ? 0
                       : 1;
        } else if (options && argv[i][0] == '-' && argv[i][1] != '\0') {
            std::fprintf(stderr, "lumora-editor: unknown option %s (see --help)\n", argv[i]);
            return 1;
        } else {
            arguments.push_back(argv[i]);
        }
    }

    auto* application = new LumoraApp();
    application->SetArguments(int(arguments.size()), arguments.data());
    application->Run();
    delete application;
    return 0;
}
