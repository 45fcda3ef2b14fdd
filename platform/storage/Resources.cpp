/*
 * Gives access to the resources of a file, either a bare resource block or a section of an ELF
 * executable. SetTo loads the block and checks it; single lookups then read it in place, while
 * listing or editing first turns it into a ResourceMap through Materialize. Edits stay in memory
 * until Sync replaces the file, which SetTo and the destructor also trigger. fMaterialized tells
 * which of the two forms holds the resources.
 */
#include "platform/storage/Resources.h"

#include "platform/kernel/Errors.h"
#include "platform/storage/AtomicReplace.h"
#include "platform/storage/ElfSection.h"
#include "platform/storage/File.h"
#include "platform/storage/StorageDefs.h"

#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// A file that cannot be opened or has fewer than four bytes counts as not ELF.
bool IsElfFile(const std::string& path)
{
    BFile reader(path.c_str(), B_READ_ONLY);
    uint8 magic[4] = {};
    return reader.InitCheck() == B_OK && reader.ReadExactly(0, magic, sizeof magic) == B_OK &&
           ElfSection::HasElfMagic(magic);
}

// Each thread has its own chain of meters, so a meter sees only the reads of the thread it was
// made on.
thread_local ResourceReadMeter* innermostMeter = nullptr;

} // namespace

ResourceReadMeter::ResourceReadMeter() : fOuter(innermostMeter)
{
    innermostMeter = this;
}

// Restores the enclosing meter, which requires meters to end on their own thread in the reverse
// order of their creation.
ResourceReadMeter::~ResourceReadMeter()
{
    innermostMeter = fOuter;
}

void ResourceReadMeter::Count(const std::string& path, size_t bytes)
{
    // Only the innermost meter records a read; an outer one does not see what happens during an
    // inner one's life.
    if (innermostMeter != nullptr)
        innermostMeter->fReads.push_back({path, bytes});
}

BResources::BResources(const BFile* file, bool clobber)
{
    SetTo(file, clobber);
}

BResources::~BResources()
{
    // The result is lost here, so a caller who must know whether the changes reached the file
    // calls Sync first.
    Sync();
}

void BResources::Unset()
{
    fMap.Clear();
    fBlock.clear();
    fView = {};
    // An empty object counts as materialized, so lookups go to the empty map and not to a view
    // with no block behind it.
    fMaterialized = true;
    fPath.clear();
    fOpenMode = 0;
    fWritable = false;
    fPendingWrite = false;
    fStatus = B_NO_INIT;
}

status_t BResources::SetTo(const BFile* file, bool clobber)
{
    // Writes pending changes to the previous file, and must come before Unset forgets its path and
    // contents.
    Sync();
    Unset();
    if (file == nullptr || file->InitCheck() != B_OK)
        return fStatus = B_BAD_VALUE;
    fPath = file->PathName();
    fOpenMode = file->OpenMode();
    fWritable = file->IsWritable();

    // An erased file starts as empty as a clobbered map does.
    if (clobber || file->IsErased()) {
        // An executable's resources are part of its build; replacing the whole file with
        // a bare resource block would destroy the program.
        if (!fWritable || IsElfFile(fPath)) {
            fPath.clear();
            return fStatus = B_NOT_ALLOWED;
        }
        // Clobbering has to reach the file even if nothing is added, so Sync will write an empty
        // block. A file that is merely erased waits for the first change.
        fPendingWrite = clobber;
        return fStatus = B_OK;
    }
    // Resources that cannot be read would be lost when the map is written back.
    if (!file->IsReadable()) {
        fPath.clear();
        return fStatus = B_NOT_ALLOWED;
    }
    status_t status = Load(*file);
    if (status != B_OK) {
        Unset();
        fWritable = false;
    }
    return fStatus = status;
}

status_t BResources::Load(const BFile& file)
{
    off_t size = 0;
    status_t status = file.GetSize(&size);
    if (status != B_OK)
        return status;
    // An empty file is no resource file, but a writer may make it one.
    if (size == 0)
        return file.IsWritable() ? B_OK : B_BAD_DATA;

    uint8 header[ResourceMap::kHeaderSize] = {};
    // A shorter file is read as far as it goes: 10 bytes give a 10-byte header, which
    // PeekBlockSize then refuses.
    size_t headerSize = std::min<size_t>(sizeof header, size_t(size));
    status = file.ReadExactly(0, header, headerSize);
    if (status != B_OK)
        return status;

    uint64 blockOffset = 0;
    uint64 blockSize = 0;
    if (ElfSection::HasElfMagic(std::span<const uint8>(header, headerSize))) {
        // Sync replaces the whole file with a bare block, so an executable is read-only here
        // however it was opened.
        fWritable = false;
        status = ElfSection::Find(file, ElfSection::kResourceSection, &blockOffset, &blockSize);
        // An executable without the section is valid and simply has no resources.
        if (status == B_ENTRY_NOT_FOUND)
            return B_OK;
        if (status != B_OK)
            return B_BAD_DATA;
    } else {
        std::optional<uint32> announced =
            ResourceMap::PeekBlockSize(std::span<const uint8>(header, headerSize));
        if (!announced)
            return B_BAD_DATA;
        blockSize = *announced;
    }
    // The block's own size field decides how much is read, and it never exceeds the file.
    if (blockSize > uint64(size) - blockOffset || blockSize < ResourceMap::kHeaderSize)
        return B_BAD_DATA;
    std::vector<uint8> block(static_cast<size_t>(blockSize));
    status = file.ReadExactly(off_t(blockOffset), block.data(), block.size());
    if (status != B_OK)
        return status;
    ResourceReadMeter::Count(fPath, block.size());
    // The view points into the buffer it is given, so the block must reach its final place in
    // fBlock before SetTo sees it.
    fBlock = std::move(block);
    status = fView.SetTo(fBlock);
    if (status != B_OK) {
        fBlock.clear();
        return status;
    }
    // Set only once the view is usable; the earlier successful returns leave the empty map in
    // charge.
    fMaterialized = false;
    return B_OK;
}

// Swaps the raw block for the editable map, at most once per load. Const methods call it too, so
// even a listing may change how the resources are held.
void BResources::Materialize() const
{
    if (fMaterialized)
        return;
    // The block passed every check when it was read, so building the map cannot fail.
    fMap.Parse(fBlock);
    // The map has copied all it needs, so the view goes first and then the block it points into.
    fView = {};
    fBlock = {};
    fMaterialized = true;
}

const ResourceMap& BResources::Map() const
{
    Materialize();
    return fMap;
}

// The result is a malloc'ed copy that the caller releases with free(), so it outlives later edits
// and this object. The length is zeroed at the start and so reads 0 whenever null is returned.
void* BResources::FindResource(type_code type, int32 id, size_t* length)
{
    if (length != nullptr)
        *length = 0;
    if (fStatus != B_OK)
        return nullptr;
    std::span<const uint8> data;
    // Both forms answer alike, even for duplicate keys: the view stops at the first match, and
    // Parse keeps the first record. A single lookup thus never has to build the map.
    if (!fMaterialized) {
        std::optional<ResourceBlockView::Record> record = fView.Find(type, id);
        if (!record)
            return nullptr;
        data = fView.DataOf(*record);
    } else {
        const ResourceMap::Resource* resource = fMap.Find(type, id);
        if (resource == nullptr)
            return nullptr;
        data = resource->data;
    }
    // A zero-length resource still gets a block of its own, so null keeps meaning "none".
    void* copy = std::malloc(std::max<size_t>(data.size(), 1));
    if (copy == nullptr)
        return nullptr;
    if (!data.empty())
        std::memcpy(copy, data.data(), data.size());
    if (length != nullptr)
        *length = data.size();
    return copy;
}

bool BResources::HasResource(type_code type, int32 id) const
{
    if (fStatus != B_OK)
        return false;
    if (!fMaterialized)
        return fView.Find(type, id).has_value();
    return fMap.Find(type, id) != nullptr;
}

bool BResources::GetResourceInfo(type_code type, int32 index, int32* id, const char** name,
                                 size_t* length) const
{
    if (fStatus != B_OK)
        return false;
    // Counting within a type needs the map's per-type index. The name handed out points into the
    // map as well, so a later edit, SetTo or Unset may invalidate it.
    Materialize();
    const ResourceMap::Resource* resource = fMap.FindByTypeIndex(type, index);
    if (resource == nullptr)
        return false;
    if (id != nullptr)
        *id = resource->id;
    if (name != nullptr)
        *name = resource->name ? resource->name->c_str() : nullptr;
    if (length != nullptr)
        *length = resource->data.size();
    return true;
}

bool BResources::GetResourceInfo(int32 index, type_code* type, int32* id, const char** name,
                                 size_t* length) const
{
    if (fStatus != B_OK || index < 0)
        return false;
    Materialize();
    // This index runs over all types together, in adding order.
    if (size_t(index) >= fMap.Resources().size())
        return false;
    const ResourceMap::Resource& resource = fMap.Resources()[size_t(index)];
    if (type != nullptr)
        *type = resource.type;
    if (id != nullptr)
        *id = resource.id;
    if (name != nullptr)
        *name = resource.name ? resource.name->c_str() : nullptr;
    if (length != nullptr)
        *length = resource.data.size();
    return true;
}

status_t BResources::AddResource(type_code type, int32 id, const void* data, size_t length,
                                 const char* name)
{
    if (fStatus != B_OK)
        return fStatus;
    if (!fWritable)
        return B_NOT_ALLOWED;
    // Null data with length 0 is allowed and stores an empty resource.
    if (data == nullptr && length > 0)
        return B_BAD_VALUE;
    std::span<const uint8> bytes(static_cast<const uint8*>(data), data == nullptr ? 0 : length);
    // Edits go to the map alone, so it must exist first; otherwise lookups would go on reading the
    // old block.
    Materialize();
    fMap.Add(type, id, bytes, name != nullptr ? std::optional<std::string>(name) : std::nullopt);
    fPendingWrite = true;
    return B_OK;
}

status_t BResources::RemoveResource(type_code type, int32 id)
{
    if (fStatus != B_OK)
        return fStatus;
    if (!fWritable)
        return B_NOT_ALLOWED;
    Materialize();
    if (!fMap.Remove(type, id))
        return B_ENTRY_NOT_FOUND;
    // Reached only when something was removed, so a failed removal causes no write of its own.
    fPendingWrite = true;
    return B_OK;
}

status_t BResources::Sync()
{
    // With nothing pending the file is left untouched.
    if (fStatus != B_OK || !fPendingWrite)
        return fStatus == B_OK ? B_OK : fStatus;
    Materialize();
    std::vector<uint8> block = fMap.Serialize();
    status_t status = ReplaceFileAtomically(fPath, block);
    // After a failed write the flag stays set, so the next Sync, or the destructor, tries again
    // with the same map.
    if (status == B_OK)
        fPendingWrite = false;
    return status;
}
