/*
 * Answers requests for texts, blobs, languages and the picture through a table of lookup
 * functions, and owns the memory that bufferless answers need. Both constructors settle where the
 * table comes from before they call Initialize, which already looks things up through it. Entry
 * and Blob resolve the language, call the table and keep bufferless results in fTexts or fBlob.
 * LanguagePopupMenu reads the dictionary folder itself and asks the table just for the default
 * language. Neither store is locked, so threads that share an object must take turns.
 */
#include "client/LumoraDictionary.h"

#include "client/Binding.h"
#include "client/DictionaryFormat.h"
#include "client/EntryText.h"
#include "client/LumoraException.h"

#include "client/DictionarySearch.h"
#include "platform/app/Application.h"
#include "platform/app/Message.h"
#include "platform/kernel/Errors.h"
#include "platform/kernel/FreeDeleter.h"
#include "platform/interface/Bitmap.h"
#include "platform/interface/MenuItem.h"
#include "platform/interface/PopUpMenu.h"
#include "platform/storage/Directory.h"
#include "platform/storage/Entry.h"
#include "platform/storage/FindDirectory.h"
#include "platform/storage/Node.h"
#include "platform/storage/Path.h"
#include "platform/storage/Resources.h"
#include "platform/storage/StorageDefs.h"

#include <cstdlib>
#include <memory>

namespace {

constexpr uint32 kLanguageChosen = FourCC("LULC");

// The item owns its message, and the menu owns the item once it is added. The explicit target
// sends the choice to the application object rather than to the window that shows the menu.
BMenuItem* LanguageItem(const char* label, int32 language)
{
    auto* message = new BMessage(kLanguageChosen);
    message->AddInt32("langid", language);
    auto* item = new BMenuItem(label, message);
    item->SetTarget(be_app);
    return item;
}

} // namespace

LumoraDictionary::LumoraDictionary(int32 language, bool require)
{
    // Binding must come first, because Initialize already calls through the bound table.
    LumoraBinding::lumora_init();
    Initialize(language, require);
}

// Keeps the address of `lookups`, not a copy, so the table must outlive the object.
LumoraDictionary::LumoraDictionary(int32 language, bool require, const LookupTable& lookups)
    : fDirectLookups(&lookups)
{
    Initialize(language, require);
}

LumoraDictionary::~LumoraDictionary() = default;

void LumoraDictionary::Initialize(int32 language, bool require)
{
    fAppLanguage = language == DictionaryFormat::kDefaultLanguageToken
                       ? Lookups().get_default_language()
                       : language;
    // Thrown during construction, so no object comes into being and its destructor does not run.
    if (require && !Lookups().has_application_dictionary(fAppLanguage))
        throw LumoraException(LumoraException::kNoApplicationDictionary);
}

const LookupTable& LumoraDictionary::Lookups() const
{
    return IsLibraryCopy() ? *fDirectLookups : LumoraBinding::Table();
}

int32 LumoraDictionary::ResolveLanguage(int32 language) const
{
    // The order of the two tests matters: SetAppLanguage may have stored the default-language
    // token, so -1 can turn into the token here and still needs the second step.
    if (language == kOwnLanguage)
        language = fAppLanguage;
    if (language == DictionaryFormat::kDefaultLanguageToken)
        language = Lookups().get_default_language();
    return language;
}

char* LumoraDictionary::Entry(int32 id, int32 language, char* dst, int32 len)
{
    language = ResolveLanguage(language);
    // A text written to the caller's buffer never enters fTexts.
    if (HasCallerBuffer(dst, len))
        return Lookups().get_entry(id, language, dst, len);
    MallocPtr<char> text(Lookups().get_entry(id, language, nullptr, 0));
    if (text == nullptr)
        return nullptr;
    // Every text handed out stays valid for the object's life, but one copy serves every
    // request for the same text: a program relabelled at each language change keeps one
    // set of texts per language, not one per change.
    auto kept = fTexts.find(std::string_view(text.get()));
    if (kept == fTexts.end()) {
        // The key must view the block before the move, since `text` is null afterwards. The move
        // passes on the pointer and leaves the characters where they are.
        std::string_view key(text.get());
        kept = fTexts.emplace(key, std::move(text)).first;
    }
    // When the text was already kept, the new copy is freed on return and the caller gets the
    // earlier pointer.
    return kept->second.get();
}

void* LumoraDictionary::Blob(uint32 type, int32 id, uint32* size, int32 language, void* dst,
                             uint32 len)
{
    language = ResolveLanguage(language);
    void* data = Lookups().get_blob(type, id, language, dst, len, size);
    // The same test by which CopyOutBlob decides to allocate. A bufferless lookup that finds
    // nothing still releases the previous block, while a call with a buffer leaves fBlob alone.
    if (dst == nullptr || len == 0) {
        ClearTemp();
        fBlob.reset(data);
    }
    return data;
}

void LumoraDictionary::SetAppLanguage(int32 language)
{
    fAppLanguage = language;
}

void LumoraDictionary::ClearTemp()
{
    fBlob.reset();
}

BPopUpMenu* LumoraDictionary::LanguagePopupMenu()
{
    // Held by a unique_ptr until release, so an exception on the way, such as bad_alloc from
    // CopyStoredText, does not leak the menu.
    auto menu = std::make_unique<BPopUpMenu>("", true, true, B_ITEMS_IN_COLUMN);
    BPath folder;
    if (find_directory(B_COMMON_ETC_DIRECTORY, &folder) != B_OK) {
        if (!IsLibraryCopy())
            menu->AddItem(LanguageItem("", 0));
        return menu.release();
    }
    folder.Append(DictionaryFormat::kFolderName);
    BDirectory directory(folder.Path());
    if (directory.InitCheck() != B_OK) {
        // Here the library's own copy gets the blank item with language 0 as well, unlike in the
        // case above.
        menu->AddItem(LanguageItem("", 0));
        return menu.release();
    }

    int32 defaultLanguage = Lookups().get_default_language();
    BMenuItem* lastAdded = nullptr;
    BEntry entry;
    // Links are followed, so a link to a dictionary is listed like the file itself.
    while (directory.GetNextEntry(&entry, true) == B_OK) {
        BNode node(&entry);
        if (node.InitCheck() != B_OK || !DictionaryFormat::IsDictionary(&node))
            continue;
        std::unique_ptr<BResources> resources = DictionarySearch::OpenDictionaryFile(entry);
        if (resources == nullptr)
            continue;
        size_t size = 0;
        MallocPtr<uint8> name(static_cast<uint8*>(
            resources->FindResource(DictionaryFormat::kEntryType,
                                    DictionaryFormat::kLanguageNameId, &size)));
        int32 code = 0;
        // A dictionary without a name or a code is passed over; the languages after it
        // still belong in the menu.
        if (name == nullptr ||
            !DictionaryFormat::ReadInt32(resources.get(), DictionaryFormat::kLongType,
                                         DictionaryFormat::kLanguageCodeId, &code))
            continue;
        MallocPtr<char> label(CopyStoredText(name.get(), size));
        lastAdded = LanguageItem(label.get(), code);
        menu->AddItem(lastAdded);
        if (code == defaultLanguage)
            lastAdded->SetMarked(true);
    }
    // lastAdded is still null when no file qualified; the menu then goes out empty.
    if (menu->FindMarked() == nullptr && lastAdded != nullptr)
        lastAdded->SetMarked(true);
    return menu.release();
}

BBitmap* LumoraDictionary::LumoraBitmap()
{
    void* bits = nullptr;
    int32 size = Lookups().get_raw_bits(&bits);
    // Takes ownership before the first return, so the block is freed on every path.
    MallocPtr<void> picture(bits);
    if (size == 0 && !IsLibraryCopy())
        return nullptr;
    // BRect edges are inclusive, so 0 to 63 makes 64 pixels a side: at one byte per pixel, 64 rows
    // of 64 bytes, or 4096 bytes.
    auto* bitmap = new BBitmap(BRect(0, 0, 63, 63), B_CMAP8, false, true);
    if (picture != nullptr)
        bitmap->SetBits(picture.get(), size, 0, B_CMAP8);
    return bitmap;
}
