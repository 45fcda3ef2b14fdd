// The settings program's module: runs the application over the lookups of the lumora.so
// that loaded it.

#include "library/LumoraSetApp.h"
#include "library/SettingsModule.h"

#include <cstdio>
#include <new>

extern "C" [[gnu::visibility("default")]] int lumora_settings_main(int argc, char** argv,
                                                                   const LookupTable* lookups)
{
    try {
        auto* application = new LumoraSetApp(*lookups);
        application->SetArguments(argc, argv);
        application->Run();
        delete application;
        return 0;
    } catch (const std::bad_alloc&) {
        std::fputs("lumora.so: out of memory\n", stderr);
        return 1;
    }
}
