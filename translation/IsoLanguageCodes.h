#pragma once

#include "platform/kernel/Types.h"

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

// ISO 639 language codes from the system's iso-codes data, to tell a dictionary's language
// code (the three letters of 'deu\0') and the code a PO file's Language field holds ("de").
class IsoLanguageCodes {
public:
    // Reads the data from the given folder (the iso-codes package's "json" folder); the
    // folder the build found when none is given. Without the data every lookup fails. The
    // translations are in "share/locale", two folders up, as the package installs them.
    explicit IsoLanguageCodes(const std::string& folder = std::string());

    bool IsLoaded() const { return !fLanguages.empty(); }
    // The PO language of a dictionary's code: the two-letter code where the language has
    // one, else the three-letter code. Nothing for a code that names no ISO 639 language.
    std::optional<std::string> PoLanguage(int32 code) const;
    // The dictionary code of a PO language ("de", "de_AT", "deu", "ger", "sr@latin").
    std::optional<int32> DictionaryCode(std::string_view poLanguage) const;
    // The language's English name.
    std::optional<std::string> EnglishName(int32 code) const;
    // The language's name in its own language and script ("Deutsch", "العربية", "日本語"),
    // from the iso-codes translations into that language, with a capital first letter as a
    // menu shows it; the first of several names ("Español; Castellano"). Nothing when
    // iso-codes has no translation into the language.
    std::optional<std::string> OwnName(int32 code) const;

private:
    struct Language {
        std::string alpha2;
        std::string alpha3;
        std::string bibliographic;
        std::string name;
        // The list the language came from, which is the translations' catalogue too.
        const char* list;
    };

    void Load(const std::string& path, const char* list);
    const Language* Find(std::string_view code) const;

    std::string fLocaleFolder;
    std::vector<Language> fLanguages;
    // Every code of a language, the first list's meaning kept where two lists share one.
    std::unordered_map<std::string, size_t> fIndex;
};
