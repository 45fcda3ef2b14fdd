#pragma once

#include "client/LookupTable.h"

// The settings program's window code lives in a module of its own, installed beside
// lumora.so (LUMORA_SETTINGS_MODULE, relative to the library's folder), so that a program
// that loads lumora.so for its texts never maps the display's libraries. lumora.so, run as
// a program, loads the module and calls this one export with its own lookups.
extern "C" {
using LumoraSettingsMainFunction = int (*)(int argc, char** argv, const LookupTable* lookups);
}

constexpr const char* kLumoraSettingsMainName = "lumora_settings_main";
