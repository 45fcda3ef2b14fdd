#pragma once

#include "platform/kernel/Types.h"

// The lookups a client falls back to without the library. They know only the built-in
// dictionary: the file of the image holding the client code first, then the program's
// executable, both read once, as they are images the process runs. Languages are ignored.
namespace Fallbacks {

bool static_has_application_dictionary(int32 language);
int32 static_get_default_language();
char* static_get_entry(int32 id, int32 language, char* dst, int32 len);
int32 static_get_entry_length(int32 id, int32 language);
void* static_get_blob(uint32 type, int32 id, int32 language, void* dst, uint32 len,
                      uint32* size);
int32 static_get_max_length(int32 language);
int32 static_get_language_list(char** list);
char* static_language_name(int32 language, char* dst, int32 len);
int32 static_language_id(const char* name);
int32 static_get_raw_bits(void** bits);

} // namespace Fallbacks
