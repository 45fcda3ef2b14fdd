#include "translation/IsoLanguageCodes.h"

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>

namespace {

std::string Lower(std::string_view text)
{
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; });
    return lower;
}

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
                          text(entry, "bibliographic"), text(entry, "name")};
        if (language.alpha3.empty() || Find(language.alpha3) != nullptr)
            continue;
        fLanguages.push_back(std::move(language));
        const Language& added = fLanguages.back();
        for (const std::string* code : {&added.alpha3, &added.alpha2, &added.bibliographic}) {
            if (!code->empty())
                fIndex.emplace(*code, fLanguages.size() - 1);
        }
    }
}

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
    return int32(uint32(uint8(a[0])) << 24 | uint32(uint8(a[1])) << 16 | uint32(uint8(a[2])) << 8);
}

std::optional<std::string> IsoLanguageCodes::EnglishName(int32 code) const
{
    const Language* language = Find(CodeLetters(code));
    if (language == nullptr)
        return std::nullopt;
    return language->name;
}
