#pragma once

#include "platform/kernel/Types.h"

// The lookup interface as a table of functions: the library's exports when the binding
// found them, or the built-in fallbacks. Every text a client object hands out comes
// through one of these.
struct LookupTable {
    bool (*has_application_dictionary)(int32 language);
    int32 (*get_default_language)();
    char* (*get_entry)(int32 id, int32 language, char* dst, int32 len);
    void* (*get_blob)(uint32 type, int32 id, int32 language, void* dst, uint32 len,
                      uint32* size);
    int32 (*get_entry_length)(int32 id, int32 language);
    int32 (*get_max_length)(int32 language);
    int32 (*get_language_list)(char** list);
    char* (*language_name)(int32 language, char* dst, int32 len);
    int32 (*language_id)(const char* name);
    int32 (*get_raw_bits)(void** bits);
};
