/* A library file named like lumora.so that lacks get_raw_bits. */
#include <stdbool.h>
#include <stddef.h>
#include <stdint.h>

/* Default visibility keeps a function findable by name at run time even when the build hides
   symbols. */
#define EXPORT __attribute__((visibility("default")))

EXPORT bool has_application_dictionary(int32_t language) { (void)language; return true; }
/* Not zero, unlike the other int32 stubs here, so an answer from this file can be told apart. */
EXPORT int32_t get_default_language(void) { return 0x7a7a7a00; }
EXPORT char* get_entry(int32_t id, int32_t language, char* dst, int32_t len)
{
    (void)id; (void)language; (void)len;
    return dst;
}
EXPORT void* get_blob(uint32_t type, int32_t id, int32_t language, void* dst, uint32_t len,
                      uint32_t* size)
{
    (void)type; (void)id; (void)language; (void)len; (void)size;
    /* The caller's buffer goes back untouched, null if it was null, and size is not written. */
    return dst;
}
EXPORT int32_t get_entry_length(int32_t id, int32_t language) { (void)id; (void)language; return 0; }
EXPORT int32_t get_max_length(int32_t language) { (void)language; return 0; }
EXPORT int32_t get_language_list(char** list) { (void)list; return 0; }
EXPORT char* language_name(int32_t language, char* dst, int32_t len)
{
    (void)language; (void)len;
    return dst;
}
EXPORT int32_t language_id(const char* name) { (void)name; return 0; }
