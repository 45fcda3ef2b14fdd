#pragma once

#include "client/LookupTable.h"
#include "platform/kernel/FreeDeleter.h"
#include "platform/kernel/Types.h"

#include <map>
#include <string_view>

class BBitmap;
class BPopUpMenu;

// The object through which an aware program asks for its texts. Requests take a language
// code; -1 stands for the object's own application language and 'eng\0' for the user's
// default language, resolved at every request.
//
// Texts handed out without a caller buffer stay valid for as long as the object lives,
// one copy kept per distinct text. Blob data handed out without a buffer lives until the
// next Blob, ClearTemp or the object's end.
class LumoraDictionary {
public:
    static constexpr int32 kOwnLanguage = -1;

    // Binds the lookups afresh, then takes the language (the default-language token
    // becomes the user's default language now). With `require`, throws LumoraException
    // 'NOAP' unless an application dictionary of that language exists.
    LumoraDictionary(int32 language, bool require);
    virtual ~LumoraDictionary();

    LumoraDictionary(const LumoraDictionary&) = delete;
    LumoraDictionary& operator=(const LumoraDictionary&) = delete;

    // With a buffer, the text is written into it; without one (null or length 0), a text
    // owned by this object is returned.
    char* Entry(int32 id, int32 language = kOwnLanguage, char* dst = nullptr, int32 len = 0);
    // Without a buffer, the data lives until the next Blob, ClearTemp or the object's end.
    void* Blob(uint32 type, int32 id, uint32* size, int32 language = kOwnLanguage,
               void* dst = nullptr, uint32 len = 0);

    // Stored as given: the default-language token stays the token.
    void SetAppLanguage(int32 language);
    int32 AppLanguage() const { return fAppLanguage; }
    // Releases the data of the last Blob without a buffer; texts stay with the object.
    void ClearTemp();

    // A new 64 x 64 colour-map bitmap of the library's picture, owned by the caller; null
    // when the picture is not available (the library's own copy then gives an empty one).
    BBitmap* LumoraBitmap();

    // A new radio menu of the languages in the common dictionary folder, in name order of
    // their files, the user's default language marked (else the last one). Each item
    // sends 'LULC' with its "langid" to the application object. The caller owns it.
    BPopUpMenu* LanguagePopupMenu();

protected:
    // The library's own copy of the object asks its functions directly, without binding,
    // and gives an empty language menu when there is no common configuration folder.
    LumoraDictionary(int32 language, bool require, const LookupTable& lookups);

    const LookupTable& Lookups() const;

private:
    void Initialize(int32 language, bool require);
    bool IsLibraryCopy() const { return fDirectLookups != nullptr; }
    int32 ResolveLanguage(int32 language) const;

    int32 fAppLanguage = 0;
    // Keyed by the text each value holds; a malloc'd block never moves, so the key stays
    // valid with its value.
    std::map<std::string_view, MallocPtr<char>, std::less<>> fTexts;
    MallocPtr<void> fBlob;
    const LookupTable* fDirectLookups = nullptr;
};
