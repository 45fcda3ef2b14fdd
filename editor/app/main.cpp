#include "editor/app/LumoraApp.h"

#include <cstdio>
#include <cstring>

namespace {

constexpr const char kUsage[] =
    "Usage: lumora-editor [DICTIONARY...]\n"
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
    // the session bus or hand the "file" to a running editor.
    if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0))
        return std::fputs(kUsage, stdout) >= 0 && std::fflush(stdout) == 0 ? 0 : 1;
    if (argc == 2 && std::strcmp(argv[1], "--version") == 0)
        return std::printf("lumora-editor %s\n", LUMORA_VERSION) > 0 && std::fflush(stdout) == 0 ? 0 : 1;

    auto* application = new LumoraApp();
    application->SetArguments(argc, argv);
    application->Run();
    delete application;
    return 0;
}
