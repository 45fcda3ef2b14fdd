/*
 * lumora-sample: a small Lumora-aware program in plain C.
 *
 * It loads lumora.so at run time from the library folders, the way every aware program
 * does, and prints its own texts and a few shared ones in every installed language. Its
 * English texts are built in (the .rsrc section of this executable); a German application
 * dictionary beside it, in the folder "Lumora", overrides one of them and adds one more.
 *
 * Texts come from dictionary files, which are outside input: they are printed as data and
 * never used as formats.
 */

/* dlopen and friends are POSIX, beyond the C standard. */
#define _POSIX_C_SOURCE 200809L

#include <lumora.h>

#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

enum {
    kProgramName = 1,
    kGreeting = 2,
    kGermanOnly = 3,
    kClosing = 4,
};

static const int32_t kCommonSave = (int32_t)0x80020003;
static const int32_t kCommonCancel = (int32_t)0x80030003;

struct Lumora
{
    void* handle;
    char* (*get_entry)(int32_t, int32_t, char*, int32_t);
    int32_t (*get_default_language)(void);
    int32_t (*get_language_list)(char**);
    char* (*language_name)(int32_t, char*, int32_t);
    int32_t (*language_id)(const char*);
    bool (*has_application_dictionary)(int32_t);
};

/* The library folders in the order the client binding searches them. */
static void* OpenLibrary(char* tried, size_t triedSize)
{
    const char* sysroot = getenv("LUMORA_SYSROOT");
    const char* home = getenv("HOME");
    const char* bases[3] = {sysroot != NULL ? sysroot : "", sysroot != NULL ? sysroot : "",
                            home != NULL && home[0] != '\0' ? home : NULL};
    static const char* const folders[3] = {"/usr/lib", "/usr/local/lib", "/.local/lib"};

    tried[0] = '\0';
    for (int i = 0; i < 3; i++) {
        if (bases[i] == NULL)
            continue;
        char path[4096];
        int length = snprintf(path, sizeof path, "%s%s/lumora.so", bases[i], folders[i]);
        if (length < 0 || (size_t)length >= sizeof path)
            continue;
        size_t used = strlen(tried);
        snprintf(tried + used, triedSize - used, "  %s\n", path);
        void* handle = dlopen(path, RTLD_NOW | RTLD_LOCAL);
        if (handle != NULL)
            return handle;
    }
    return NULL;
}

/* Binds every function or none, so a half-matching library counts as missing. */
static bool Bind(struct Lumora* lumora)
{
    void* symbols[6];
    static const char* const names[6] = {
        "get_entry",     "get_default_language", "get_language_list",
        "language_name", "language_id",          "has_application_dictionary",
    };
    for (int i = 0; i < 6; i++) {
        symbols[i] = dlsym(lumora->handle, names[i]);
        if (symbols[i] == NULL) {
            printf("lumora.so has no function %s; it is too old or not Lumora's.\n", names[i]);
            return false;
        }
    }
    /* Object pointers become function pointers through memcpy, which ISO C allows. */
    memcpy(&lumora->get_entry, &symbols[0], sizeof lumora->get_entry);
    memcpy(&lumora->get_default_language, &symbols[1], sizeof lumora->get_default_language);
    memcpy(&lumora->get_language_list, &symbols[2], sizeof lumora->get_language_list);
    memcpy(&lumora->language_name, &symbols[3], sizeof lumora->language_name);
    memcpy(&lumora->language_id, &symbols[4], sizeof lumora->language_id);
    memcpy(&lumora->has_application_dictionary, &symbols[5],
           sizeof lumora->has_application_dictionary);
    return true;
}

static void FormatCode(int32_t code, char text[5])
{
    uint32_t value = (uint32_t)code;
    int length = 0;
    for (int shift = 24; shift >= 0; shift -= 8) {
        char c = (char)(value >> shift);
        if (c == '\0')
            break;
        text[length++] = c;
    }
    text[length] = '\0';
}

static void PrintEntry(const struct Lumora* lumora, const char* label, int32_t id, int32_t language)
{
    char* text = lumora->get_entry(id, language, NULL, 0);
    printf("  %-18s %s\n", label, text != NULL ? text : "(nothing)");
    free(text);
}

static void PrintLanguage(const struct Lumora* lumora, const char* name)
{
    int32_t language = lumora->language_id(name);
    char code[5];
    FormatCode(language, code);
    const char* withApplicationDictionary =
        lumora->has_application_dictionary(language) ? ", with an application dictionary" : "";
    if (language == LUMORA_DEFAULT_LANGUAGE) {
        /* Asking for 'eng' asks for the user's default language, whatever it is. */
        char defaultName[256];
        char* defaultLanguage = lumora->language_name(lumora->get_default_language(),
                                                      defaultName, (int32_t)sizeof defaultName);
        printf("\n%s ('%s', the default-language token: these texts come in the default "
               "language, %s%s)\n",
               name, code, defaultLanguage != NULL ? defaultLanguage : "(none)",
               withApplicationDictionary);
    } else {
        printf("\n%s ('%s'%s)\n", name, code, withApplicationDictionary);
    }
    PrintEntry(lumora, "program name:", kProgramName, language);
    PrintEntry(lumora, "greeting:", kGreeting, language);
    PrintEntry(lumora, "German only:", kGermanOnly, language);
    PrintEntry(lumora, "closing:", kClosing, language);
    PrintEntry(lumora, "common \"Save\":", kCommonSave, language);
    PrintEntry(lumora, "common \"Cancel\":", kCommonCancel, language);
}

int main(void)
{
    struct Lumora lumora = {0};
    char tried[16384];
    lumora.handle = OpenLibrary(tried, sizeof tried);
    if (lumora.handle == NULL) {
        printf("The Lumora library (lumora.so) is not installed, so this program cannot show "
               "its texts. Looked for:\n%s",
               tried);
        return 1;
    }
    if (!Bind(&lumora)) {
        dlclose(lumora.handle);
        return 1;
    }

    char* list = NULL;
    int32_t count = lumora.get_language_list(&list);
    char defaultName[256];
    char* name = lumora.language_name(lumora.get_default_language(), defaultName,
                                      (int32_t)sizeof defaultName);
    printf("Installed languages: %d; default language: %s\n", (int)count,
           name != NULL ? name : "(none)");

    /* The list holds each name followed by a comma. */
    for (char* start = list; start != NULL && *start != '\0';) {
        char* comma = strchr(start, ',');
        if (comma == NULL)
            break;
        *comma = '\0';
        PrintLanguage(&lumora, start);
        start = comma + 1;
    }
    if (count == 0)
        printf("No common dictionaries are installed.\n");
    free(list);
    dlclose(lumora.handle);
    return 0;
}
