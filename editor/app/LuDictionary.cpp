#include "editor/app/LuDictionary.h"

#include "client/DictionaryFormat.h"
#include "platform/kernel/Errors.h"
#include "platform/storage/Entry.h"
#include "platform/storage/File.h"
#include "platform/storage/Resources.h"
#include "platform/storage/StorageDefs.h"

#include <algorithm>
#include <cstring>

namespace {

// A stored text runs to its first zero byte or to the end of its data, whichever comes
// first: dictionaries are outside input.
std::string StoredText(const std::vector<uint8>& data)
{
    const auto* bytes = reinterpret_cast<const char*>(data.data());
    return std::string(bytes, strnlen(bytes, data.size()));
}

int32 StoredInt32(const std::vector<uint8>& data)
{
    return int32(uint32(data[0]) | uint32(data[1]) << 8 | uint32(data[2]) << 16 |
                 uint32(data[3]) << 24);
}

// Serials start at 1, so that 0 stands for no document.
std::atomic<uint64> sNextSerial{1};

} // namespace

LuDictionary::LuDictionary(const char* name, int32 id)
    : fSerial(sNextSerial.fetch_add(1)), fName(name != nullptr ? name : ""), fID(id)
{
}

LuDictionary::LuDictionary(BEntry* entry) : fSerial(sNextSerial.fetch_add(1)), fFile(entry)
{
    Load();
    fDirty = false;
}

LuDictionary::~LuDictionary() = default;

void LuDictionary::Load()
{
    if (fFile == nullptr)
        return;
    BFile file(fFile.get(), B_READ_ONLY);
    if (file.InitCheck() != B_OK)
        return;
    BResources resources(&file, false);
    if (resources.InitCheck() != B_OK) {
        fStatus = B_BAD_DATA;
        return;
    }
    LoadEntries(&resources);
}

void LuDictionary::LoadEntries(const BResources* resources)
{
    fEntries.clear();
    fName.clear();
    fAuthor.clear();
    fID = 0;
    using namespace DictionaryFormat;
    // The map holds the first record of every type and ID, in the order they were written.
    for (const ResourceMap::Resource& resource : resources->Map().Resources()) {
        if (resource.type == kEntryType) {
            if (resource.id == kLanguageNameId)
                fName = StoredText(resource.data);
            else
                fEntries.push_back(
                    std::make_unique<LumoraEntry>(resource.id, StoredText(resource.data), this));
        } else if (resource.type == kLongType && resource.id == kLanguageCodeId) {
            // A shorter value counts as missing.
            if (resource.data.size() >= sizeof(int32))
                fID = StoredInt32(resource.data);
        } else if (resource.type == kAuthorType && resource.id == 0) {
            fAuthor = StoredText(resource.data);
        }
    }
    SortEntries(fEntries);
}

void LuDictionary::SetName(const char* name)
{
    const char* text = name != nullptr ? name : "";
    if (fName == text)
        return;
    fName = text;
    fDirty = true;
}

void LuDictionary::SetID(int32 id)
{
    if (id == fID)
        return;
    fID = id;
    fDirty = true;
}

void LuDictionary::SetAuthor(const char* author)
{
    const char* text = author != nullptr ? author : "";
    if (fAuthor == text)
        return;
    fAuthor = text;
    fDirty = true;
}

void LuDictionary::SetFileRef(BEntry* entry)
{
    fFile.reset(entry);
    fDirty = true;
}

const char* LuDictionary::GetFilename()
{
    char name[B_FILE_NAME_LENGTH] = "";
    if (fFile == nullptr || fFile->GetName(name) != B_OK)
        name[0] = '\0';
    fFilename = name;
    return fFilename.c_str();
}

std::vector<int32> LuDictionary::IDs() const
{
    std::vector<int32> ids;
    ids.reserve(fEntries.size());
    for (const std::unique_ptr<LumoraEntry>& entry : fEntries)
        ids.push_back(entry->GetID());
    return ids;
}

void LuDictionary::AddMissingEntries(const std::vector<int32>& ids)
{
    EntryList merged;
    merged.reserve(std::max(fEntries.size(), ids.size()));
    size_t mine = 0;
    for (size_t i = 0; i < ids.size(); i++) {
        const int32 id = ids[i];
        if (i > 0 && ids[i - 1] == id)
            continue;
        while (mine < fEntries.size() && fEntries[mine]->GetID() < id)
            merged.push_back(std::move(fEntries[mine++]));
        if (mine < fEntries.size() && fEntries[mine]->GetID() == id)
            continue;
        merged.push_back(std::make_unique<LumoraEntry>(id, std::string(), this));
    }
    while (mine < fEntries.size())
        merged.push_back(std::move(fEntries[mine++]));
    fEntries = std::move(merged);
}

void LuDictionary::EnsureOneEntry()
{
    if (fEntries.empty())
        fEntries.push_back(std::make_unique<LumoraEntry>(1, std::string(), this));
}
