/*
 * Maps between dictionary language codes, PO language names and readable language names, using the
 * iso-codes JSON lists and message catalogs. The constructor loads both lists into one table with
 * an index over their two-letter, three-letter and bibliographic codes, and the lookups go through
 * Find. A dictionary code packs its letters into an int32 with the first letter in the highest
 * byte. A list that cannot be read is skipped silently, so its languages are simply not found.
 */
#include "translation/IsoLanguageCodes.h"

#include "translation/MoCatalog.h"

#include <glib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

namespace {

// Changes ASCII letters only, so the result does not depend on the process's locale.
std::string Lower(std::string_view text)
{
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; });
    return lower;
}

// Unpacks from the highest byte and stops at the first zero: 0x656e6700 gives "eng". The code 0
// gives an empty string, which Find does not match because empty codes are never indexed.
std::string CodeLetters(int32 code)
{
    std::string letters;
    for (int shift = 24; shift >= 0; shift -= 8) {
        char c = char(uint32(code) >> shift);
        if (c == '\0')
            break;
        letters.push_back(c);
    }
    return Lower(letters);
}

} // namespace

IsoLanguageCodes::IsoLanguageCodes(const std::string& folder)
{
    std::string base = folder.empty() ? std::string(LUMORA_ISO_CODES_DIR) : folder;
    fLocaleFolder = base + "/../../locale";
    // ISO 639-2 first: its codes are the ones dictionaries and PO files use; 639-3 adds the
    // languages it lacks.
    Load(base + "/iso_639-2.json", "639-2");
    Load(base + "/iso_639-3.json", "639-3");
}

void IsoLanguageCodes::Load(const std::string& path, const char* list)
{
    std::ifstream stream(path);
    if (!stream)
        return;
    // With exceptions turned off, broken JSON yields a discarded value, which the is_object check
    // below rejects.
    nlohmann::json data = nlohmann::json::parse(stream, nullptr, false);
    if (!data.is_object() || !data.contains(list) || !data[list].is_array())
        return;
    auto text = [](const nlohmann::json& entry, const char* key) {
        auto found = entry.find(key);
        return found != entry.end() && found->is_string() ? found->get<std::string>()
                                                          : std::string();
    };
    for (const nlohmann::json& entry : data[list]) {
        if (!entry.is_object())
            continue;
        Language language{text(entry, "alpha_2"), text(entry, "alpha_3"),
                          text(entry, "bibliographic"), text(entry, "name"), list};
        // The first entry for a code wins. This is what gives the 639-2 list priority over 639-3,
        // and why the constructor has to load it first.
        if (language.alpha3.empty() || Find(language.alpha3) != nullptr)
            continue;
        fLanguages.push_back(std::move(language));
        const Language& added = fLanguages.back();
        for (const std::string* code : {&added.alpha3, &added.alpha2, &added.bibliographic}) {
            // Stores a position and not a pointer, so the index stays right while the list grows.
            if (!code->empty())
                fIndex.emplace(*code, fLanguages.size() - 1);
        }
    }
}

// Compares exactly, so callers have to pass lower-case letters. The result points into the table.
const IsoLanguageCodes::Language* IsoLanguageCodes::Find(std::string_view code) const
{
    auto found = fIndex.find(std::string(code));
    return found == fIndex.end() ? nullptr : &fLanguages[found->second];
}

std::optional<std::string> IsoLanguageCodes::PoLanguage(int32 code) const
{
    const Language* language = Find(CodeLetters(code));
    if (language == nullptr)
        return std::nullopt;
    // PO files use the two-letter code where a language has one, so German gives "de" rather than
    // "deu".
    return language->alpha2.empty() ? language->alpha3 : language->alpha2;
}

std::optional<int32> IsoLanguageCodes::DictionaryCode(std::string_view poLanguage) const
{
    // "ll_CC.charset@modifier": only the language counts.
    std::string_view letters = poLanguage.substr(0, poLanguage.find_first_of("_.@-"));
    if (letters.size() < 2 || letters.size() > 3)
        return std::nullopt;
    const Language* language = Find(Lower(letters));
    if (language == nullptr || language->alpha3.size() != 3)
        return std::nullopt;
    const std::string& a = language->alpha3;
    // The lowest byte stays zero: "pt_BR" is cut to "pt", found as "por" and packed as 0x706f7200.
    return int32(uint32(uint8(a[0])) << 24 | uint32(uint8(a[1])) << 16 | uint32(uint8(a[2])) << 8);
}

std::optional<std::string> IsoLanguageCodes::EnglishName(int32 code) const
{
    const Language* language = Find(CodeLetters(code));
    if (language == nullptr)
        return std::nullopt;
    return language->name;
}

// Looks up the language's English name in the catalogs translated into that same language, trying
// one folder after another until one gives a usable name.
std::optional<std::string> IsoLanguageCodes::OwnName(int32 code) const
{
    const Language* language = Find(CodeLetters(code));
    if (language == nullptr)
        return std::nullopt;
    // The translations into the language: under its two-letter code, else its three-letter
    // one, else one of its regional forms ("zh_CN" for Chinese), the first by name.
    std::vector<std::string> folders;
    for (const std::string* letters : {&language->alpha2, &language->alpha3}) {
        if (!letters->empty())
            folders.push_back(*letters);
    }
    std::error_code error;
    std::vector<std::string> regional;
    // With the error_code form, a locale folder that cannot be opened gives an empty loop instead
    // of an exception.
    for (const auto& entry : std::filesystem::directory_iterator(fLocaleFolder, error)) {
        const std::string name = entry.path().filename().string();
        const std::string& letters = language->alpha2.empty() ? language->alpha3 : language->alpha2;
        // The underscore has to follow the letters directly, or "zh" would also match a longer
        // code that begins the same way.
        if (name.size() > letters.size() && name.compare(0, letters.size(), letters) == 0 &&
            name[letters.size()] == '_')
            regional.push_back(name);
    }
    std::sort(regional.begin(), regional.end());
    folders.insert(folders.end(), regional.begin(), regional.end());

    for (const std::string& folder : folders) {
        // The catalog is chosen by the list the language came from, because each list has its own
        // set of translated names.
        const MoCatalog catalog(fLocaleFolder + "/" + folder + "/LC_MESSAGES/iso_" +
                                language->list + ".mo");
        std::optional<std::string_view> translated = catalog.Translate(language->name);
        // The GLib calls below require valid UTF-8, so text that fails the check is passed over
        // for the next folder.
        if (!translated ||
            !g_utf8_validate(translated->data(), gssize(translated->size()), nullptr))
            continue;
        // Keeps the first of several alternative names: "español; castellano" becomes "español".
        std::string name(translated->substr(0, translated->find(';')));
        while (!name.empty() && name.back() == ' ')
            name.pop_back();
        if (name.empty())
            continue;
        // Languages whose names are written small in running text ("français", "русский")
        // still begin with a capital in a menu.
        const gunichar first = g_utf8_get_char(name.c_str());
        // g_unichar_to_utf8 writes up to six bytes and no terminating zero, hence the explicit
        // length in the replacement.
        char capital[6];
        const gint length = g_unichar_to_utf8(g_unichar_totitle(first), capital);
        // Replaces the first character by its byte length, as it may take several bytes and its
        // capital a different number.
        name.replace(0, size_t(g_utf8_next_char(name.c_str()) - name.c_str()), capital,
                     size_t(length));
        return name;
    }
    return std::nullopt;
}
