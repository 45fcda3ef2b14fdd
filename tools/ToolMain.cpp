#include "tools/ToolMain.h"

#include <cstdio>
#include <cstring>
#include <new>
#include <stdexcept>

int RunTool(const char* name, int (*body)(int argc, char** argv), int argc, char** argv)
{
    if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
        std::printf("%s %s\n", name, LUMORA_VERSION);
        return std::fflush(stdout) == 0 ? 0 : 1;
    }
    try {
        return body(argc, argv);
    } catch (const std::bad_alloc&) {
    } catch (const std::length_error&) {
        // A size beyond what a container can hold is memory that cannot be had either.
    }
    std::fprintf(stderr, "%s: out of memory\n", name);
    return 1;
}
