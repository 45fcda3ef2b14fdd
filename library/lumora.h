/*
 * lumora.h: the lookup interface of lumora.so.
 *
 * A program asks the library for its user-visible texts by entry ID and language. Every
 * call answers as a search afresh would, in this order: the application dictionaries of
 * the language (the files in the folder "Lumora" beside the running executable, in name
 * order), the common dictionary of the language, and the executable's own built-in
 * dictionary. A dictionary or settings file installed, changed, renamed over, marked,
 * unmarked or removed before a call starts is seen by that call. Answers are kept in a
 * process-wide cache that each call checks with one read of an inotify queue watching the
 * folders it reads; where watching is not possible (no inotify instance left, a network
 * or user-space file system) every call searches afresh. The folders come from the
 * environment (LUMORA_SYSROOT, XDG_CONFIG_DIRS, XDG_CONFIG_HOME, HOME) as it is when the
 * cache is filled after a change.
 *
 * Language codes are four-character codes with the first character in the most
 * significant byte. LUMORA_DEFAULT_LANGUAGE ('eng' and a zero byte) also stands for the
 * user's default language in every request; 0 means no language.
 *
 * Memory: every text, list and blob that a function hands out without a caller buffer was
 * allocated with malloc; the caller releases it with free(). With a caller buffer the
 * result is written into it, always ended with a zero byte inside it.
 *
 * Threads: the functions may be called from any thread at once; the cache is behind one
 * lock, which no function holds when it returns. After fork the child watches on its own.
 *
 * Errors: no function reports one. A missing folder, file, dictionary or resource moves
 * the search on; a file that is not a valid resource file counts as missing, and so does a
 * file larger than LUMORA_MAX_FILE_SIZE. No function lets an exception out: when memory
 * runs out, each gives the answer its comment names for that case.
 */
#ifndef LUMORA_H
#define LUMORA_H

#include <stdbool.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#if defined(LUMORA_BUILDING_LIBRARY)
#define LUMORA_API __attribute__((visibility("default")))
#else
#define LUMORA_API
#endif

/* No function throws; C++ callers may rely on it. */
#ifdef __cplusplus
#define LUMORA_NOEXCEPT noexcept
#else
#define LUMORA_NOEXCEPT
#endif

/* 'eng\0': English, and the token for the user's default language. */
#define LUMORA_DEFAULT_LANGUAGE ((int32_t)0x656E6700)

/*
 * The largest dictionary or settings file the lookups read: 64 MiB, far above any real
 * dictionary. A larger file in a dictionary folder, or a larger settings file, is passed
 * over as if it were not there, so a hostile file cannot make a lookup read gigabytes.
 */
#define LUMORA_MAX_FILE_SIZE ((int64_t)64 * 1024 * 1024)

/*
 * Returns the user's default language: the one stored by the language settings program.
 * Without a settings file (or with one that does not name a language) returns the code of
 * the first dictionary in the common dictionary folder; 'eng\0' when that folder holds
 * none, and 0 when there is no common configuration folder at all. When memory runs out,
 * returns LUMORA_DEFAULT_LANGUAGE.
 */
LUMORA_API int32_t get_default_language(void) LUMORA_NOEXCEPT;

/*
 * Returns the text of entry `id` in `language`, with its backslash escapes converted.
 * When no dictionary has the entry, returns the placeholder entry of the language's common
 * dictionary with the ID put in place of its "%08x" (every other '%' stays as it is), and
 * when there is no placeholder either, the ID in lower-case hexadecimal ("2a").
 * With `dst` null or `len` 0 or less, returns a new text that the caller frees. Otherwise
 * copies at most len - 1 bytes (a multi-byte character may be cut) and a zero byte into
 * `dst` and returns `dst`; except that the bare hexadecimal ID is always returned as a new
 * text, leaving `dst` untouched. When memory runs out, returns null, with or without a
 * caller buffer, and leaves `dst` untouched.
 */
LUMORA_API char* get_entry(int32_t id, int32_t language, char* dst, int32_t len) LUMORA_NOEXCEPT;

/*
 * Returns the data of resource (`type`, `id`) of `language`, searched like an entry but
 * with no placeholder. Stores its size in *size (when `size` is not null). With `dst` null
 * or `len` 0 returns a new block of *size bytes that the caller frees; otherwise copies
 * the smaller of *size and `len` bytes into `dst` and returns `dst`. When nothing is
 * found, returns `dst` as passed (null without a buffer) and *size means nothing. When
 * memory runs out, returns null, with or without a caller buffer, and *size means nothing.
 */
LUMORA_API void* get_blob(uint32_t type, int32_t id, int32_t language, void* dst, uint32_t len,
                          uint32_t* size) LUMORA_NOEXCEPT;

/*
 * Returns the stored size of entry `id` plus one, that is its byte length + 2, or 0 when
 * no dictionary has it. No placeholder applies and escapes are not converted. When memory
 * runs out, returns 0.
 */
LUMORA_API int32_t get_entry_length(int32_t id, int32_t language) LUMORA_NOEXCEPT;

/*
 * Returns the largest "maximum entry length" among the first application dictionary of
 * `language` that has one, its common dictionary and the built-in dictionary; never less
 * than 0. When memory runs out, returns 0.
 */
LUMORA_API int32_t get_max_length(int32_t language) LUMORA_NOEXCEPT;

/*
 * Stores in *list a new string of the names of all languages in the common dictionary
 * folder, in name order of their files, each followed by a comma ("English,Deutsch,"),
 * and returns how many there are. The caller frees the list. With none installed, *list
 * receives the empty string and the result is 0; without a common configuration folder,
 * *list is left alone. With `list` null only the count is returned. When memory runs out,
 * returns 0 and leaves *list alone.
 */
LUMORA_API int32_t get_language_list(char** list) LUMORA_NOEXCEPT;

/*
 * Returns the name of `language` ("Deutsch"), from its first application dictionary, its
 * common dictionary or the built-in dictionary. When none has a name, returns `dst` as
 * passed. Buffers work as for get_entry. When memory runs out, returns `dst` as passed.
 */
LUMORA_API char* language_name(int32_t language, char* dst, int32_t len) LUMORA_NOEXCEPT;

/*
 * Returns the code of the language whose name in the common dictionary folder equals
 * `name` byte for byte (letter case counts), or 0 when none does or `name` is null. When
 * memory runs out, returns 0.
 */
LUMORA_API int32_t language_id(const char* name) LUMORA_NOEXCEPT;

/*
 * Stores in *bits a new copy of the library's 64 x 64 picture (8-bit colour indices, 64
 * bytes a row, top to bottom) and returns its size, 4096. When the library's file is not
 * found in the library folders, or holds no picture or an empty one, *bits receives null
 * and the result is 0. With `bits` null only the size is returned. When memory runs out,
 * *bits receives null and the result is 0.
 */
LUMORA_API int32_t get_raw_bits(void** bits) LUMORA_NOEXCEPT;

/*
 * Returns true when the folder "Lumora" beside the running executable holds a dictionary
 * of `language`; common and built-in dictionaries do not count. When memory runs out,
 * returns false.
 */
LUMORA_API bool has_application_dictionary(int32_t language) LUMORA_NOEXCEPT;

/* Does nothing and returns 0; present so that clients can test for the library. */
LUMORA_API int32_t lumora_init(void) LUMORA_NOEXCEPT;

#ifdef __cplusplus
}
#endif

#endif /* LUMORA_H */
