#include "client/LumoraDictionary.h"

#include "client/Binding.h"
#include "client/DictionaryFormat.h"
#include "client/EntryText.h"
#include "client/LumoraException.h"

#include <cstdlib>

LumoraDictionary::LumoraDictionary(int32 language, bool require)
{
    LumoraBinding::lumora_init();
    Initialize(language, require);
}

LumoraDictionary::LumoraDictionary(int32 language, bool require, const LookupTable& lookups)
    : fDirectLookups(&lookups)
{
    Initialize(language, require);
}

LumoraDictionary::~LumoraDictionary()
{
    ClearTemp();
}

void LumoraDictionary::Initialize(int32 language, bool require)
{
    fAppLanguage = language == DictionaryFormat::kDefaultLanguageToken
                       ? Lookups().get_default_language()
                       : language;
    if (require && !Lookups().has_application_dictionary(fAppLanguage))
        throw LumoraException(LumoraException::kNoApplicationDictionary);
}

const LookupTable& LumoraDictionary::Lookups() const
{
    return fDirectLookups != nullptr ? *fDirectLookups : LumoraBinding::table;
}

int32 LumoraDictionary::ResolveLanguage(int32 language) const
{
    if (language == kOwnLanguage)
        language = fAppLanguage;
    if (language == DictionaryFormat::kDefaultLanguageToken)
        language = Lookups().get_default_language();
    return language;
}

char* LumoraDictionary::Entry(int32 id, int32 language, char* dst, int32 len)
{
    language = ResolveLanguage(language);
    if (HasCallerBuffer(dst, len))
        return Lookups().get_entry(id, language, dst, len);
    char* text = Lookups().get_entry(id, language, nullptr, 0);
    // Earlier texts stay valid for their callers; they are released with the object.
    if (fTemporary != nullptr)
        fEarlierTexts.emplace_back(fTemporary);
    fTemporary = text;
    return text;
}

void* LumoraDictionary::Blob(uint32 type, int32 id, uint32* size, int32 language, void* dst,
                             uint32 len)
{
    language = ResolveLanguage(language);
    void* data = Lookups().get_blob(type, id, language, dst, len, size);
    if (dst == nullptr || len == 0) {
        ClearTemp();
        fTemporary = static_cast<char*>(data);
    }
    return data;
}

void LumoraDictionary::SetAppLanguage(int32 language)
{
    fAppLanguage = language;
}

void LumoraDictionary::ClearTemp()
{
    std::free(fTemporary);
    fTemporary = nullptr;
}
