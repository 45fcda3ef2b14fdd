/*
 * A plain C program that loads lumora.so with dlopen, as any aware program may, and
 * answers one lookup per line read from standard input, one line of output each. Tests
 * run copies of it inside a temporary tree, so that its dictionary folder, built-in
 * dictionary and the system folders are theirs, and change the tree between two lines.
 *
 *   entry ID LANG BUF LEN        get_entry; BUF bytes of buffer (0: none), LEN passed
 *   name LANG BUF LEN            language_name, likewise
 *   blob TYPE ID LANG BUF LEN    get_blob
 *   length ID LANG               get_entry_length
 *   max LANG                     get_max_length
 *   default                      get_default_language
 *   list                         get_language_list
 *   id NAME                      language_id (NAME is the rest of the line; "-" for null)
 *   bits                         get_raw_bits
 *   hasapp LANG                  has_application_dictionary
 *   init                         lumora_init
 *   fork COMMAND                 COMMAND answered by a forked child, which then exits
 *
 * Texts are printed with every byte outside printable ASCII, and the backslash, as \xHH.
 */
#include "library/lumora.h"

#include <dlfcn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#define FILL_BYTE 'Z'

struct Interface {
    char* (*get_entry)(int32_t, int32_t, char*, int32_t);
    void* (*get_blob)(uint32_t, int32_t, int32_t, void*, uint32_t, uint32_t*);
    int32_t (*get_entry_length)(int32_t, int32_t);
    int32_t (*get_max_length)(int32_t);
    int32_t (*get_default_language)(void);
    int32_t (*get_language_list)(char**);
    char* (*language_name)(int32_t, char*, int32_t);
    int32_t (*language_id)(const char*);
    int32_t (*get_raw_bits)(void**);
    bool (*has_application_dictionary)(int32_t);
    int32_t (*lumora_init)(void);
};

static void PrintBytes(const unsigned char* bytes, size_t count)
{
    for (size_t i = 0; i < count; i++) {
        if (bytes[i] >= 0x20 && bytes[i] < 0x7f && bytes[i] != '\\')
            putchar(bytes[i]);
        else
            printf("\\x%02x", bytes[i]);
    }
}

static void PrintText(const char* text)
{
    PrintBytes((const unsigned char*)text, strlen(text));
}

static int32_t Number(const char* word)
{
    return (int32_t)(uint32_t)strtoul(word, NULL, 0);
}

/* Reports a text result: which pointer came back, its text, and the caller's buffer. */
static void ReportText(char* result, char* buffer, int32_t bufferSize)
{
    if (result == NULL) {
        printf("null");
    } else if (result == buffer) {
        /* A buffer handed back untouched holds no terminator. */
        printf("dst:");
        PrintBytes((const unsigned char*)result, strnlen(result, (size_t)bufferSize));
    } else {
        printf("new:");
        PrintText(result);
        free(result);
    }
    if (buffer != NULL) {
        printf(" buf:");
        PrintBytes((const unsigned char*)buffer, (size_t)bufferSize);
    }
}

static char* MakeBuffer(int32_t size)
{
    if (size <= 0)
        return NULL;
    char* buffer = malloc((size_t)size);
    memset(buffer, FILL_BYTE, (size_t)size);
    return buffer;
}

static int Bind(const char* path, struct Interface* api)
{
    void* library = dlopen(path, RTLD_NOW | RTLD_LOCAL);
    if (library == NULL) {
        fprintf(stderr, "cannot load %s: %s\n", path, dlerror());
        return 0;
    }
#define BIND(name) *(void**)(&api->name) = dlsym(library, #name); if (!api->name) return 0
    BIND(get_entry);
    BIND(get_blob);
    BIND(get_entry_length);
    BIND(get_max_length);
    BIND(get_default_language);
    BIND(get_language_list);
    BIND(language_name);
    BIND(language_id);
    BIND(get_raw_bits);
    BIND(has_application_dictionary);
    BIND(lumora_init);
#undef BIND
    return 1;
}

static void Answer(const struct Interface* api, char* line)
{
    char original[4096];
    snprintf(original, sizeof original, "%s", line);
    char* words[6] = {0};
    int count = 0;
    char* rest = NULL;
    for (char* word = strtok_r(line, " \n", &rest); word != NULL && count < 6;
         word = strtok_r(NULL, " \n", &rest))
        words[count++] = word;
    const char* command = count > 0 ? words[0] : "";

    if (strcmp(command, "fork") == 0 && count >= 2) {
        char rest[4096];
        snprintf(rest, sizeof rest, "%s", original + 5);
        pid_t child = fork();
        if (child == 0) {
            Answer(api, rest);
            fflush(stdout);
            _exit(0);
        }
        int status = 0;
        if (child < 0 || waitpid(child, &status, 0) < 0)
            printf("fork failed");
    } else if (strcmp(command, "entry") == 0 && count == 5) {
        int32_t size = Number(words[3]);
        char* buffer = MakeBuffer(size);
        ReportText(api->get_entry(Number(words[1]), Number(words[2]), buffer, Number(words[4])),
                   buffer, size);
        free(buffer);
    } else if (strcmp(command, "name") == 0 && count == 4) {
        int32_t size = Number(words[2]);
        char* buffer = MakeBuffer(size);
        ReportText(api->language_name(Number(words[1]), buffer, Number(words[3])), buffer, size);
        free(buffer);
    } else if (strcmp(command, "blob") == 0 && count == 6) {
        int32_t size = Number(words[4]);
        char* buffer = MakeBuffer(size);
        uint32_t found = 0xdeadbeef;
        void* result = api->get_blob((uint32_t)Number(words[1]), Number(words[2]),
                                     Number(words[3]), buffer, (uint32_t)Number(words[5]), &found);
        if (result == NULL) {
            printf("null");
        } else {
            uint32_t shown = found;
            if (result == buffer && (uint32_t)Number(words[5]) < shown)
                shown = (uint32_t)Number(words[5]);
            printf("%s%u:", result == buffer ? "dst" : "new", found);
            if (found != 0xdeadbeef)
                PrintBytes(result, shown);
            if (result != buffer)
                free(result);
        }
        if (buffer != NULL) {
            printf(" buf:");
            PrintBytes((const unsigned char*)buffer, (size_t)size);
        }
        free(buffer);
    } else if (strcmp(command, "length") == 0 && count == 3) {
        printf("%d", api->get_entry_length(Number(words[1]), Number(words[2])));
    } else if (strcmp(command, "max") == 0 && count == 2) {
        printf("%d", api->get_max_length(Number(words[1])));
    } else if (strcmp(command, "default") == 0) {
        printf("0x%08x", (unsigned)api->get_default_language());
    } else if (strcmp(command, "list") == 0) {
        static char sentinel[] = "untouched";
        char* list = sentinel;
        int32_t languages = api->get_language_list(&list);
        printf("%d:", languages);
        if (list == sentinel) {
            printf("untouched");
        } else {
            PrintText(list);
            free(list);
        }
    } else if (strcmp(command, "id") == 0 && count >= 2) {
        /* The name is everything after "id ", so names with blanks can be asked for. */
        const char* name = original + 3;
        printf("0x%08x", (unsigned)api->language_id(strcmp(name, "-") == 0 ? NULL : name));
    } else if (strcmp(command, "bits") == 0) {
        void* bits = (void*)1;
        int32_t size = api->get_raw_bits(&bits);
        printf("%d:", size);
        if (bits == NULL)
            printf("null");
        else
            PrintBytes(bits, size > 4 ? 4 : (size_t)size);
        free(bits == (void*)1 ? NULL : bits);
    } else if (strcmp(command, "hasapp") == 0 && count == 2) {
        printf("%d", api->has_application_dictionary(Number(words[1])) ? 1 : 0);
    } else if (strcmp(command, "init") == 0) {
        printf("%d", api->lumora_init());
    } else {
        printf("unknown command");
    }
}

int main(int argc, char** argv)
{
    if (argc != 2) {
        fprintf(stderr, "usage: %s LIBRARY < commands\n", argv[0]);
        return 2;
    }
    struct Interface api;
    memset(&api, 0, sizeof api);
    if (!Bind(argv[1], &api))
        return 1;
    char line[4096];
    while (fgets(line, sizeof line, stdin) != NULL) {
        line[strcspn(line, "\n")] = '\0';
        Answer(&api, line);
        putchar('\n');
        fflush(stdout);
    }
    return 0;
}
