/*
 * Holds an editable copy of a block's resources and converts it from and to bytes. Parse lets
 * ResourceBlockView do the checking and then copies the records; Serialize passes them to
 * ResourceBlockWriter in the same order. The vector owns the resources, while fIndex and fByType
 * hold positions in it, so each change to the vector must keep both in step.
 */
#include "platform/storage/ResourceMap.h"

#include "platform/kernel/Errors.h"
#include "platform/storage/ResourceBlockView.h"
#include "platform/storage/ResourceBlockWriter.h"

#include <algorithm>
#include <cstring>
#include <utility>

// Sections: the header, validation, serialization, lookups.

bool ResourceMap::HasMagic(std::span<const uint8> bytes)
{
    return bytes.size() >= sizeof kMagic && std::memcmp(bytes.data(), kMagic, sizeof kMagic) == 0;
}

std::optional<uint32> ResourceMap::PeekBlockSize(std::span<const uint8> header)
{
    // A whole header of 32 bytes is needed before its fields are read. The size found is only what
    // the header claims; comparing it with the bytes at hand is left to the caller.
    if (header.size() < kHeaderSize || !HasMagic(header) || ResourceBlockView::ReadU32(header, 8) != kVersion)
        return std::nullopt;
    uint32 blockSize = ResourceBlockView::ReadU32(header, 20);
    if (blockSize < kHeaderSize)
        return std::nullopt;
    return blockSize;
}

status_t ResourceMap::Parse(std::span<const uint8> bytes)
{
    Clear();
    ResourceBlockView view;
    status_t status = view.SetTo(bytes);
    if (status != B_OK)
        return status;
    fResources.reserve(view.CountRecords());
    for (uint32 i = 0; i < view.CountRecords(); i++) {
        ResourceBlockView::Record record = view.RecordAt(i);
        // The position entered is the one the resource takes when it is pushed below. A refused
        // insertion means the key came earlier: of the keys A, B, A the third is skipped and the
        // positions stay 0 and 1.
        if (!fIndex.emplace(Key(record.type, record.id), fResources.size()).second)
            continue;
        Resource resource;
        resource.type = record.type;
        resource.id = record.id;
        if (std::optional<std::string_view> name = view.NameOf(record))
            resource.name.emplace(*name);
        std::span<const uint8> data = view.DataOf(record);
        resource.data.assign(data.begin(), data.end());
        fResources.push_back(std::move(resource));
        IndexLast();
    }
    return B_OK;
}

std::vector<uint8> ResourceMap::Serialize() const
{
    size_t dataBytes = 0;
    // The extra byte is the name's terminator, so the sum matches what the writer appends and its
    // buffer need not grow.
    for (const Resource& resource : fResources)
        dataBytes += resource.data.size() + (resource.name ? resource.name->size() + 1 : 0);
    ResourceBlockWriter writer(fResources.size(), dataBytes);
    for (const Resource& resource : fResources)
        writer.Add(resource.type, resource.id, resource.data, resource.name);
    return writer.Finish();
}

// The pointer leads into the vector, so a later Add, Remove, Parse or Clear may invalidate it.
const ResourceMap::Resource* ResourceMap::Find(type_code type, int32 id) const
{
    auto found = fIndex.find(Key(type, id));
    return found == fIndex.end() ? nullptr : &fResources[found->second];
}

const ResourceMap::Resource* ResourceMap::FindByTypeIndex(type_code type, int32 index) const
{
    auto found = fByType.find(type);
    // A negative index must be turned away before the cast, which would make it a huge position.
    if (index < 0 || found == fByType.end() || size_t(index) >= found->second.size())
        return nullptr;
    return &fResources[found->second[size_t(index)]];
}

void ResourceMap::Add(type_code type, int32 id, std::span<const uint8> data,
                      std::optional<std::string> name)
{
    // Names are stored with a terminator, so a zero byte would end them there on reading.
    if (name && name->find('\0') != std::string::npos)
        name->resize(name->find('\0'));
    // Replacing in place moves no resource, so neither index needs an update.
    if (auto found = fIndex.find(Key(type, id)); found != fIndex.end()) {
        Resource& resource = fResources[found->second];
        resource.data.assign(data.begin(), data.end());
        resource.name = std::move(name);
        return;
    }
    // Must come before the push, while size() is still the new resource's position; IndexLast
    // relies on the opposite and runs after it.
    fIndex.emplace(Key(type, id), fResources.size());
    Resource resource;
    resource.type = type;
    resource.id = id;
    resource.name = std::move(name);
    resource.data.assign(data.begin(), data.end());
    fResources.push_back(std::move(resource));
    IndexLast();
}

bool ResourceMap::Remove(type_code type, int32 id)
{
    auto found = fIndex.find(Key(type, id));
    if (found == fIndex.end())
        return false;
    // Erasing shifts the later resources down: without position 1 of four, 2 and 3 become 1 and 2.
    // The stored positions are then stale, so both indexes are built again, at a cost that grows
    // with the whole map.
    fResources.erase(fResources.begin() + std::ptrdiff_t(found->second));
    RebuildIndex();
    return true;
}

void ResourceMap::RebuildIndex()
{
    fIndex.clear();
    fByType.clear();
    // Going upwards keeps each type's list in adding order, which FindByTypeIndex counts by.
    for (size_t i = 0; i < fResources.size(); i++) {
        fIndex.emplace(Key(fResources[i].type, fResources[i].id), i);
        fByType[fResources[i].type].push_back(i);
    }
}

void ResourceMap::IndexLast()
{
    fByType[fResources.back().type].push_back(fResources.size() - 1);
}
