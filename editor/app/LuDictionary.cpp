#include "editor/app/LuDictionary.h"

#include "client/DictionaryFormat.h"
#include "platform/kernel/Errors.h"
#include "platform/storage/Entry.h"
#include "platform/storage/ElfSection.h"
#include "platform/storage/File.h"
#include "platform/storage/Node.h"
#include "platform/storage/NodeInfo.h"
#include "platform/storage/ResourceBlockWriter.h"
#include "platform/storage/Resources.h"
#include "platform/storage/StagedFile.h"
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

std::span<const uint8> Int32Bytes(int32 value, uint8 (&bytes)[4])
{
    for (int32 i = 0; i < 4; i++)
        bytes[i] = uint8(uint32(value) >> (8 * i));
    return bytes;
}

// The terminating zero byte is stored.
std::span<const uint8> TextBytes(const char* text)
{
    return std::span<const uint8>(reinterpret_cast<const uint8*>(text), std::strlen(text) + 1);
}

bool IsProgram(const BEntry& entry)
{
    BFile file(&entry, B_READ_ONLY);
    uint8 magic[4] = {};
    return file.InitCheck() == B_OK && file.ReadExactly(0, magic, sizeof magic) == B_OK &&
           ElfSection::HasElfMagic(magic);
}

SaveResult Failed(SaveResult::Problem problem, status_t status, int32 entryId = 0)
{
    SaveResult result;
    result.outcome = SaveResult::kFailed;
    result.problem = problem;
    result.status = status;
    result.entryId = entryId;
    return result;
}

// The first ID that occurs twice among these.
std::optional<int32> RepeatedId(std::vector<int32> ids)
{
    std::sort(ids.begin(), ids.end());
    auto twice = std::adjacent_find(ids.begin(), ids.end());
    return twice != ids.end() ? std::optional<int32>(*twice) : std::nullopt;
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

SaveResult LuDictionary::Save()
{
    if (!fDirty)
        return SaveResult();
    if (fFile == nullptr) {
        SaveResult result;
        result.outcome = SaveResult::kNeedsFile;
        return result;
    }
    using namespace DictionaryFormat;
    // One pass over the entries finds what would make the block wrong and gathers what is
    // written, so that the block is then laid out in one allocation.
    struct Written {
        int32 id;
        std::span<const uint8> text;
    };
    std::vector<Written> written;
    written.reserve(fEntries.size());
    size_t dataBytes = fName.size() + fAuthor.size() + 2 + 2 * sizeof(int32);
    size_t longest = 0;
    bool ascending = true;
    for (const std::unique_ptr<LumoraEntry>& entry : fEntries) {
        const char* text = entry->Text();
        if (text == nullptr || text[0] == '\0')
            continue;
        const int32 id = entry->GetID();
        // A resource with the ID of another would hide it: the language name or an entry
        // would be lost without a word.
        if (id == kLanguageNameId)
            return Failed(SaveResult::kEntryIdZero, B_BAD_VALUE);
        if (!written.empty() && id == written.back().id)
            return Failed(SaveResult::kEntryIdTwice, B_BAD_VALUE, id);
        ascending = ascending && (written.empty() || id > written.back().id);
        written.push_back({id, TextBytes(text)});
        dataBytes += written.back().text.size();
        longest = std::max(longest, written.back().text.size() - 1);
    }
    // In the sorted list a repeated ID stands next to itself; a list out of order is
    // searched the long way.
    if (!ascending) {
        std::vector<int32> ids;
        ids.reserve(written.size());
        for (const Written& entry : written)
            ids.push_back(entry.id);
        if (std::optional<int32> twice = RepeatedId(std::move(ids)))
            return Failed(SaveResult::kEntryIdTwice, B_BAD_VALUE, *twice);
    }
    ResourceBlockWriter writer(written.size() + 4, dataBytes);
    uint8 code[4];
    writer.Add(kLongType, kLanguageCodeId, Int32Bytes(fID, code));
    writer.Add(kEntryType, kLanguageNameId, TextBytes(fName.c_str()));
    writer.Add(kAuthorType, 0, TextBytes(fAuthor.c_str()));
    for (const Written& entry : written)
        writer.Add(kEntryType, entry.id, entry.text);
    uint8 length[4];
    writer.Add(kLongType, kMaxLengthId, Int32Bytes(int32(longest), length));
    const std::vector<uint8> block = writer.Finish();

    if (IsProgram(*fFile))
        return SaveIntoProgram(block);
    StagedFile staged(fFile->PathName());
    if (staged.InitCheck() != B_OK)
        return Failed(SaveResult::kSystem, staged.InitCheck());
    status_t status = staged.Write(block);
    if (status != B_OK)
        return Failed(SaveResult::kSystem, status);
    // The type goes onto the staged file, so that a file system without attributes fails
    // the save before the old file is replaced.
    BNode node(staged.Path().c_str());
    BNodeInfo info(&node);
    status = info.InitCheck() != B_OK ? info.InitCheck() : info.SetType(kMimeType);
    if (status != B_OK)
        return Failed(SaveResult::kSystem, status);
    status = staged.Commit(StagedFile::Attributes::Keep);
    if (status != B_OK)
        return Failed(SaveResult::kSystem, status);
    fDirty = false;
    return SaveResult();
}

// A program's built-in dictionary is its resource section: only that section changes, and
// the program keeps its own file type.
SaveResult LuDictionary::SaveIntoProgram(std::span<const uint8> block)
{
    const status_t status =
        ElfSection::Replace(fFile->PathName(), ElfSection::kResourceSection, block);
    if (status == B_BAD_DATA)
        return Failed(SaveResult::kExecutable, status);
    if (status != B_OK)
        return Failed(SaveResult::kSystem, status);
    fDirty = false;
    return SaveResult();
}
