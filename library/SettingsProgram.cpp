// lumora.so run as a program: the language settings tool. The file is a shared object
// with a program interpreter and an entry point of its own, so `./lumora.so` starts it,
// as the C library's own shared object runs as a program. The dynamic loader maps the
// file and its libraries and jumps to the entry point with the process's first stack;
// the C library's start routine then runs this file's initialisers, as it does for any
// program, and calls the program's main, which loads the window code from its module.

#include "library/LibraryLookups.h"
#include "library/SettingsModule.h"

#include <cstdio>
#include <cstring>
#include <dlfcn.h>
#include <filesystem>
#include <string>
#include <system_error>

extern "C" {

// The loader that maps the file when it is run.
[[gnu::section(".interp"), gnu::used]] const char lumora_interpreter[] =
    LUMORA_PROGRAM_INTERPRETER;

[[gnu::used]] int LumoraSettingsMain(int argc, char** argv, char** environment);

} // extern "C"

namespace {

constexpr const char kUsage[] =
    "Usage: lumora.so\n"
    "\n"
    "The Lumora settings tool: chooses the language of every Lumora-aware program. The one\n"
    "chosen is kept in the user's settings (lumora_settings in $XDG_CONFIG_HOME, default\n"
    "~/.config); with the notify box on, running programs relabel themselves at once.\n"
    "\n"
    "  -h, --help     show this help\n"
    "      --version  show the version\n";

} // namespace

int LumoraSettingsMain(int argc, char** argv, char**)
{
    // Answered without the window code, so they work where no display's libraries are.
    if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0))
        return std::fputs(kUsage, stdout) >= 0 && std::fflush(stdout) == 0 ? 0 : 1;
    if (argc == 2 && std::strcmp(argv[1], "--version") == 0)
        return std::printf("lumora.so %s\n", LUMORA_VERSION) > 0 && std::fflush(stdout) == 0 ? 0 : 1;
    // The tool takes nothing else: a mistyped option should not open the window as if
    // it had been understood.
    if (argc > 1) {
        std::fprintf(stderr, "lumora.so: unknown argument %s (see --help)\n", argv[1]);
        return 1;
    }

    // Run as a program, this file is the running executable; the module lies beside it.
    std::error_code error;
    std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    std::string module = (self.parent_path() / LUMORA_SETTINGS_MODULE).string();
    void* image = error ? nullptr : dlopen(module.c_str(), RTLD_NOW | RTLD_LOCAL);
    void* symbol = image != nullptr ? dlsym(image, kLumoraSettingsMainName) : nullptr;
    if (symbol == nullptr) {
        const char* loaderError = error ? nullptr : dlerror();
        std::string reason = error               ? error.message()
                             : loaderError != nullptr ? loaderError
                                                      : "it lacks its entry";
        std::fprintf(stderr, "lumora.so: cannot load the settings program from %s: %s\n",
                     module.c_str(), reason.c_str());
        return 1;
    }
    LumoraSettingsMainFunction settingsMain = nullptr;
    std::memcpy(&settingsMain, &symbol, sizeof settingsMain);
    return settingsMain(argc, argv, &LibraryLookups());
}

// The entry point proper, as every program's start code does it on x86-64: argc, argv and
// the loader's finaliser (in rdx) go to the C library's start routine, with no
// initialiser of our own, so that it runs the file's own.
asm(".text\n"
    ".globl lumora_settings_entry\n"
    ".hidden lumora_settings_entry\n"
    ".type lumora_settings_entry, @function\n"
    "lumora_settings_entry:\n"
    "    xor %ebp, %ebp\n"
    "    mov %rdx, %r9\n"
    "    pop %rsi\n"
    "    mov %rsp, %rdx\n"
    "    and $-16, %rsp\n"
    "    push %rax\n"
    "    push %rsp\n"
    "    xor %r8d, %r8d\n"
    "    xor %ecx, %ecx\n"
    "    lea LumoraSettingsMain(%rip), %rdi\n"
    "    call *__libc_start_main@GOTPCREL(%rip)\n"
    "    hlt\n");
