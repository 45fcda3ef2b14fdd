#include "client/Binding.h"

#include "client/DictionaryFormat.h"
#include "client/DictionarySearch.h"
#include "client/Fallbacks.h"
#include "platform/kernel/Errors.h"
#include "platform/kernel/FreeDeleter.h"
#include "platform/kernel/Image.h"
#include "platform/storage/File.h"
#include "platform/storage/Path.h"
#include "platform/storage/Resources.h"
#include "platform/storage/StorageDefs.h"

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>

namespace LumoraBinding {

namespace {

constexpr LookupTable kUnbound = {};

constexpr LookupTable kFallbacks = {
    &Fallbacks::static_has_application_dictionary,
    &Fallbacks::static_get_default_language,
    &Fallbacks::static_get_entry,
    &Fallbacks::static_get_blob,
    &Fallbacks::static_get_entry_length,
    &Fallbacks::static_get_max_length,
    &Fallbacks::static_get_language_list,
    &Fallbacks::static_language_name,
    &Fallbacks::static_language_id,
    &Fallbacks::static_get_raw_bits,
};

std::atomic<const LookupTable*> sTable{&kUnbound};

// One table per library image, kept for good: a reader may still hold it, and a library is
// never unloaded, so there are no more of them than library folders.
const LookupTable* KeepTable(image_id image, const LookupTable& bound)
{
    static std::mutex mutex;
    static std::map<image_id, LookupTable> tables;
    std::lock_guard guard(mutex);
    return &tables.try_emplace(image, bound).first->second;
}

template <typename Function>
bool Bind(image_id image, const char* name, Function* slot)
{
    void* address = nullptr;
    if (get_image_symbol(image, name, B_SYMBOL_TYPE_TEXT, &address) != B_OK || address == nullptr)
        return false;
    *slot = reinterpret_cast<Function>(address);
    return true;
}

bool BindLibrary(image_id image, LookupTable* bound)
{
    return Bind(image, "has_application_dictionary", &bound->has_application_dictionary) &&
           Bind(image, "get_default_language", &bound->get_default_language) &&
           Bind(image, "get_entry", &bound->get_entry) &&
           Bind(image, "get_blob", &bound->get_blob) &&
           Bind(image, "get_entry_length", &bound->get_entry_length) &&
           Bind(image, "get_max_length", &bound->get_max_length) &&
           Bind(image, "get_language_list", &bound->get_language_list) &&
           Bind(image, "language_name", &bound->language_name) &&
           Bind(image, "language_id", &bound->language_id) &&
           Bind(image, "get_raw_bits", &bound->get_raw_bits);
}

} // namespace

status_t lumora_init()
{
    image_id library = hasSharedLib();
    LookupTable bound = {};
    // The table is filled whole from one source, so it never mixes the two.
    const LookupTable* table =
        library != -1 && BindLibrary(library, &bound) ? KeepTable(library, bound) : &kFallbacks;
    sTable.store(table, std::memory_order_release);
    return B_OK;
}

const LookupTable& Table()
{
    return *sTable.load(std::memory_order_acquire);
}

image_id hasSharedLib()
{
    for (const BPath& library : DictionarySearch::SharedLibCandidates()) {
        image_id image = load_add_on(library.Path());
        if (image > 0)
            return image;
    }
    return -1;
}

BResources* FindImageDictionary()
{
    // Any function of the client code tells which image holds it.
    auto ownCode = reinterpret_cast<uintptr_t>(&Fallbacks::static_get_entry);
    int32 cookie = 0;
    image_info info;
    while (get_next_image_info(0, &cookie, &info) == B_OK) {
        auto start = reinterpret_cast<uintptr_t>(info.text);
        if (ownCode < start || ownCode - start >= uintptr_t(info.text_size))
            continue;
        BFile file(info.name, B_READ_ONLY);
        return new BResources(&file, false);
    }
    return new BResources();
}

void* FindBuiltInResource(type_code type, int32 id, size_t* size)
{
    // Both files are images this process runs, which cannot be written while they run:
    // read once, they serve every fallback. Finding a resource only reads the maps, so
    // threads may share them.
    static const std::unique_ptr<BResources> image(FindImageDictionary());
    static const std::unique_ptr<BResources> program(DictionarySearch::FindAppDictionary());
    if (void* data = image->FindResource(type, id, size))
        return data;
    return program->FindResource(type, id, size);
}

bool ReadBuiltInInt32(int32 id, int32* value)
{
    size_t size = 0;
    MallocPtr<uint8> data(
        static_cast<uint8*>(FindBuiltInResource(DictionaryFormat::kLongType, id, &size)));
    return DictionaryFormat::DecodeInt32(data.get(), size, value);
}

int32 GetAppID()
{
    int32 language = 0;
    return ReadBuiltInInt32(DictionaryFormat::kLanguageCodeId, &language) ? language : 0;
}

} // namespace LumoraBinding
