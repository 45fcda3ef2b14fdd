// The exported lookup interface of lumora.so. Every function answers as a search afresh
// through the fallback order would, from the process-wide cache when nothing it reads has
// changed since (LookupCache), and reports no error: a missing or unreadable dictionary
// only moves the search on. Nothing may unwind into a C caller: every export runs its body
// through one guard, which turns any exception (running out of memory above all) into the
// export's documented answer for that case.
//
// Sections: texts (get_entry, get_entry_length, get_blob), languages (get_default_language,
// get_max_length, get_language_list, language_name, language_id,
// has_application_dictionary), the library's picture, lumora_init.

#include "library/lumora.h"

#include "client/DictionaryFormat.h"
#include "client/DictionarySearch.h"
#include "client/EntryText.h"
#include "library/FallbackOrder.h"
#include "library/LookupCache.h"
#include "library/Placeholder.h"
#include "platform/kernel/Errors.h"
#include "platform/storage/Directory.h"
#include "platform/storage/Entry.h"
#include "platform/storage/Path.h"
#include "platform/storage/Resources.h"
#include "platform/storage/StorageDefs.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>
#include <string>

namespace {

static_assert(LUMORA_MAX_FILE_SIZE == B_MAX_RESOURCE_FILE_SIZE,
              "lumora.h documents the storage kit's cap on resource files");

// SearchPicture looks for this type and ID in the library's own file, not in any dictionary.
constexpr type_code kPictureType = FourCC("bits");
constexpr int32 kPictureId = 1;

// A stored text as a terminated copy; the stored size is its byte length + 1.
MallocPtr<char> ReadText(BResources& resources, int32 id, size_t* storedSize = nullptr)
{
    size_t size = 0;
    MallocPtr<uint8> data(
        static_cast<uint8*>(resources.FindResource(DictionaryFormat::kEntryType, id, &size)));
    if (data == nullptr)
        return nullptr;
    // Written only once the resource is found, so after a null result the caller's value is
    // unchanged.
    if (storedSize != nullptr)
        *storedSize = size;
    return MallocPtr<char>(CopyStoredText(data.get(), size));
}

// Walks every file of the common dictionary folder, whatever its type, as the language
// list and the lookup by name do. False when there is no common configuration folder.
bool VisitCommonFolder(const std::function<bool(BResources&)>& visit)
{
    BPath folder;
    if (DictionarySearch::GetCommonDictionaryFolder(&folder) != B_OK)
        return false;
    BDirectory directory(folder.Path());
    BEntry entry;
    // The flag makes the directory follow symbolic links, so a linked dictionary file counts like
    // a plain one.
    while (directory.GetNextEntry(&entry, true) == B_OK) {
        std::unique_ptr<BResources> resources = DictionarySearch::OpenDictionaryFile(entry);
        // A visitor returns true to end the walk early. That does not change the result, which
        // says whether the folder could be located and not whether a visitor found what it wanted.
        // Files that do not open as dictionaries are passed over.
        if (resources != nullptr && visit(*resources))
            break;
    }
    return true;
}

using Answer = LookupCache::Answer;
using Kind = LookupCache::Kind;

// The text of an entry as get_entry hands it out; not found when only the bare
// hexadecimal ID is left.
Answer SearchEntry(int32 id, int32 language)
{
    size_t size = 0;
    MallocPtr<char> text;
    // A real entry from any dictionary in the fallback order wins. The placeholder is looked up
    // only after the whole order has failed.
    if (MallocPtr<uint8> data =
            FallbackOrder::FindResource(DictionaryFormat::kEntryType, id, language, &size)) {
        text.reset(CopyStoredText(data.get(), size));
    } else {
        // The placeholder is read from the common dictionary alone, so a language without one goes
        // straight to the hexadecimal ID.
        std::unique_ptr<BResources> common(FallbackOrder::Search().FindCommonDictionary(language));
        MallocPtr<char> placeholder;
        if (common != nullptr)
            placeholder = ReadText(*common, DictionaryFormat::kPlaceholderId);
        // An empty answer counts as not found, and get_entry then builds the hexadecimal text
        // itself.
        if (placeholder == nullptr)
            return {};
        text.reset(FormatPlaceholder(placeholder.get(), id));
    }
    // Escapes are converted in place after the ID has been filled in, so a placeholder gets the
    // same treatment as a real entry and the cache holds finished text. The answer is then built
    // from a C string and ends at the first zero byte.
    ConvertEscapes(text.get());
    return {true, 0, text.get()};
}

// Keeps the resource byte for byte: the string is built with an explicit size, so zero bytes
// inside a blob survive. SearchEntry, by contrast, stops at the first one. No placeholder is tried
// and no escapes are converted.
Answer SearchResource(uint32 type, int32 id, int32 language)
{
    size_t size = 0;
    MallocPtr<uint8> data = FallbackOrder::FindResource(type, id, language, &size);
    if (data == nullptr)
        return {};
    return {true, 0, std::string(reinterpret_cast<const char*>(data.get()), size)};
}

Answer SearchMaxLength(int32 language)
{
    // Starting at 0 means that a negative stored maximum can never win. If the first application
    // dictionary with a maximum says 40, the common one 120 and the built-in one 80, the answer is
    // 120.
    int32 longest = 0;
    // True when the dictionary has a maximum, which then counts.
    auto consider = [&](BResources& resources) {
        int32 value = 0;
        if (!DictionaryFormat::ReadInt32(&resources, DictionaryFormat::kLongType,
                                         DictionaryFormat::kMaxLengthId, &value))
            return false;
        longest = std::max(longest, value);
        // Ends the walk over the application dictionaries, so only the first one that has a
        // maximum counts. The two calls below ignore the result, because the common and built-in
        // values are compared in any case.
        return true;
    };
    FallbackOrder::VisitLocal(language, consider);
    if (std::unique_ptr<BResources> common(FallbackOrder::Search().FindCommonDictionary(language));
        common != nullptr)
        consider(*common);
    consider(FallbackOrder::BuiltIn());
    return {true, longest, {}};
}

Answer SearchDefaultLanguage()
{
    return {true, FallbackOrder::DefaultLanguage(), {}};
}

Answer SearchLanguageList()
{
    Answer answer;
    // Found here means that the folder exists, even if it holds no named language.
    // get_language_list needs the difference: an empty folder yields an empty string, a missing
    // one leaves the caller's pointer alone.
    answer.found = VisitCommonFolder([&](BResources& resources) {
        // A dictionary without a name adds neither text nor count, which keeps the two in step:
        // "English,Deutsch," goes with 2.
        if (MallocPtr<char> name = ReadText(resources, DictionaryFormat::kLanguageNameId)) {
            answer.bytes += name.get();
            answer.bytes += ',';
            answer.number++;
        }
        return false;
    });
    return answer;
}

Answer SearchLanguageName(int32 language)
{
    const DictionarySearch& search = FallbackOrder::Search();
    MallocPtr<char> name;
    // Only the first application dictionary is asked. If it has no name, the search moves on to
    // the common dictionary and not to a second application dictionary.
    if (std::unique_ptr<BResources> local(search.FindNextLocalDictionary(language, 0));
        local != nullptr)
        name = ReadText(*local, DictionaryFormat::kLanguageNameId);
    // Tests the name and not the dictionary, so a dictionary that exists but lacks a name does not
    // end the search.
    if (name == nullptr) {
        if (std::unique_ptr<BResources> common(search.FindCommonDictionary(language));
            common != nullptr)
            name = ReadText(*common, DictionaryFormat::kLanguageNameId);
    }
    if (name == nullptr)
        name = ReadText(FallbackOrder::BuiltIn(), DictionaryFormat::kLanguageNameId);
    if (name == nullptr)
        return {};
    return {true, 0, name.get()};
}

Answer SearchLanguageId(const char* name)
{
    int32 language = 0;
    VisitCommonFolder([&](BResources& resources) {
        MallocPtr<char> stored = ReadText(resources, DictionaryFormat::kLanguageNameId);
        if (stored == nullptr || std::strcmp(stored.get(), name) != 0)
            return false;
        // The first file with the right name settles the answer, even without a readable code. The
        // result is then 0, the same as for an unknown name.
        if (!DictionaryFormat::ReadInt32(&resources, DictionaryFormat::kLongType,
                                         DictionaryFormat::kLanguageCodeId, &language))
            language = 0;
        return true;
    });
    // Reported as found in every case, because 0 already stands for no match. A missing folder
    // ends here too, since the result of the walk is not needed.
    return {true, language, {}};
}

Answer SearchPicture()
{
    std::unique_ptr<BResources> library(DictionarySearch::FindSharedLib());
    if (library == nullptr)
        return {};
    // The size is checked against INT32_MAX below because get_raw_bits returns it as a signed
    // 32-bit number.
    size_t size = 0;
    MallocPtr<void> picture(library->FindResource(kPictureType, kPictureId, &size));
    // An empty picture is no picture: null, as every other "nothing" answer.
    if (picture == nullptr || size == 0 || size > INT32_MAX)
        return {};
    return {true, 0, std::string(static_cast<const char*>(picture.get()), size)};
}

Answer SearchHasApplicationDictionary(int32 language)
{
    // The dictionary is opened only to learn whether there is one, and is closed again on return.
    // The answer travels in the found flag.
    std::unique_ptr<BResources> local(
        FallbackOrder::Search().FindNextLocalDictionary(language, 0));
    return {local != nullptr, 0, {}};
}

// The answer for `key`, searched by `search` when the cache holds none, handed to
// `consume` (under the cache's lock).
template <typename Search, typename Consume>
auto Look(LookupCache::Key key, Search&& search, Consume&& consume)
{
    // The search runs only on a miss, while `consume` runs for every call and its result becomes
    // the export's. It must copy out what the caller keeps, because the answer belongs to the
    // cache and may be read only under the lock.
    return LookupCache::Instance().Use(key, search, consume);
}

// Runs an export's body; any exception becomes `failed`.
template <typename Result, typename Body>
Result Guarded(Result failed, Body&& body) noexcept
{
    // `failed` is made before the body starts, so returning it needs no further memory. Output
    // written before the exception is not undone, which is why each export chooses when to touch
    // its caller's pointers.
    try {
        return body();
    } catch (...) {
        return failed;
    }
}

} // namespace

extern "C" {

char* get_entry(int32_t id, int32_t language, char* dst, int32_t len) noexcept
{
    return Guarded<char*>(nullptr, [&] {
        // The ID is part of the key even for a missing entry, because a filled-in placeholder
        // contains it. The kind keeps this text apart from the length cached for the same ID and
        // language.
        return Look(
            {Kind::Entry, 0, id, language, {}}, [&] { return SearchEntry(id, language); },
            [&](const Answer& answer) -> char* {
                // The bare hexadecimal ID is always a text of its own.
                if (!answer.found)
                    return GetHex(id);
                // Without a usable buffer the caller receives a malloc'd copy to free. The cached
                // bytes themselves are never handed out.
                if (!HasCallerBuffer(dst, len))
                    return CopyStoredText(answer.bytes.data(), answer.bytes.size());
                // Cuts the text to fit: with `len` 6, "Deutsch" arrives as "Deuts" and a zero
                // byte.
                CopyCutText(dst, len, answer.bytes.c_str());
                return dst;
            });
    });
}

int32_t get_entry_length(int32_t id, int32_t language) noexcept
{
    return Guarded<int32_t>(0, [&] {
        return Look(
            {Kind::EntryLength, 0, id, language, {}},
            [&]() -> Answer {
                // Measures the resource as stored, before any escape conversion. "Hello" is stored
                // in 6 bytes with its zero byte, so the result is 7. The size is capped at
                // INT32_MAX - 1 before 1 is added, so the sum cannot overflow. Only the number
                // goes into the cache, not the bytes.
                Answer found = SearchResource(DictionaryFormat::kEntryType, id, language);
                size_t size = found.bytes.size();
                return {found.found, found.found ? int32(std::min<size_t>(size, INT32_MAX - 1) + 1)
                                                 : 0,
                        {}};
            },
            [](const Answer& answer) { return answer.number; });
    });
}

void* get_blob(uint32_t type, int32_t id, int32_t language, void* dst, uint32_t len,
               uint32_t* size) noexcept
{
    return Guarded<void*>(nullptr, [&] {
        return Look(
            {Kind::Blob, type, id, language, {}}, [&] { return SearchResource(type, id, language); },
            [&](const Answer& answer) -> void* {
                // The caller's size field has 32 bits, so a larger size is clamped and not wrapped
                // round. A missing resource has no bytes and gives 0.
                uint32_t foundSize = uint32_t(std::min<size_t>(answer.bytes.size(), UINT32_MAX));
                if (size != nullptr)
                    *size = foundSize;
                if (!answer.found)
                    return dst;
                // The reported size is the full one even when the copy is cut: a 100-byte blob
                // with `len` 64 fills 64 bytes while *size says 100, which tells the caller that
                // more exists.
                return CopyOutBlob(answer.bytes.data(), foundSize, dst, len);
            });
    });
}

int32_t get_default_language(void) noexcept
{
    // The fallback is the default language token and not 0, because 0 would mean no language.
    return Guarded<int32_t>(DictionaryFormat::kDefaultLanguageToken, [] {
        return Look({Kind::DefaultLanguage, 0, 0, 0, {}}, &SearchDefaultLanguage,
                    [](const Answer& answer) { return answer.number; });
    });
}

int32_t get_max_length(int32_t language) noexcept
{
    return Guarded<int32_t>(0, [&] {
        return Look({Kind::MaxLength, 0, 0, language, {}}, [&] { return SearchMaxLength(language); },
                    [](const Answer& answer) { return answer.number; });
    });
}

int32_t get_language_list(char** list) noexcept
{
    return Guarded<int32_t>(0, [&] {
        return Look({Kind::LanguageList, 0, 0, 0, {}}, &SearchLanguageList,
                    [&](const Answer& answer) -> int32_t {
                        if (!answer.found)
                            return 0;
                        // The copy is made before the assignment, so running out of memory here
                        // leaves *list as it was.
                        if (list != nullptr)
                            *list = CopyStoredText(answer.bytes.data(), answer.bytes.size());
                        return answer.number;
                    });
    });
}

char* language_name(int32_t language, char* dst, int32_t len) noexcept
{
    // Failure returns `dst`, the same as a language without a name. get_entry differs here and
    // returns null.
    return Guarded<char*>(dst, [&] {
        return Look(
            {Kind::LanguageName, 0, 0, language, {}}, [&] { return SearchLanguageName(language); },
            [&](const Answer& answer) -> char* {
                if (!answer.found)
                    return dst;
                if (!HasCallerBuffer(dst, len))
                    return CopyStoredText(answer.bytes.data(), answer.bytes.size());
                CopyCutText(dst, len, answer.bytes.c_str());
                return dst;
            });
    });
}

int32_t language_id(const char* name) noexcept
{
    // Checked before any search because SearchLanguageId hands the name to strcmp, which does not
    // accept null.
    if (name == nullptr)
        return 0;
    return Guarded<int32_t>(0, [&] {
        // The name is the only part of the key that tells one request from another, so each
        // spelling has its own cached answer.
        return Look({Kind::LanguageId, 0, 0, 0, name}, [&] { return SearchLanguageId(name); },
                    [](const Answer& answer) { return answer.number; });
    });
}

bool has_application_dictionary(int32_t language) noexcept
{
    return Guarded(false, [&] {
        return Look({Kind::HasApplicationDictionary, 0, 0, language, {}},
                    [&] { return SearchHasApplicationDictionary(language); },
                    [](const Answer& answer) { return answer.found; });
    });
}

int32_t get_raw_bits(void** bits) noexcept
{
    // Cleared ahead of the guarded body, so a missing picture and an exception both leave null
    // behind without further code.
    if (bits != nullptr)
        *bits = nullptr;
    return Guarded<int32_t>(0, [&] {
        return Look({Kind::Picture, 0, 0, 0, {}}, &SearchPicture,
                    [&](const Answer& answer) -> int32_t {
                        if (!answer.found)
                            return 0;
                        if (bits != nullptr)
                            *bits = CopyOutBlob(answer.bytes.data(), uint32(answer.bytes.size()),
                                                nullptr, 0);
                        // The conversion cannot overflow, because SearchPicture refuses pictures
                        // above INT32_MAX bytes.
                        return int32_t(answer.bytes.size());
                    });
    });
}

int32_t lumora_init(void) noexcept
{
    return 0;
}

} // extern "C"
