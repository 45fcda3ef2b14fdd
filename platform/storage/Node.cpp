/*
 * Reads and writes typed attributes by path, each stored as one extended attribute with its type
 * code in front of the data. SetTo only proves that the file exists and keeps its normalised path;
 * no descriptor is held, so each attribute call looks the path up again. Reading and GetAttrInfo
 * share ReadRawAttribute, which ensures that the type code is there before anyone subtracts its
 * size. WriteAttr builds the complete value in memory and stores it in one call.
 */
#include "platform/storage/Node.h"

#include "platform/kernel/Errors.h"
#include "platform/storage/Entry.h"
#include "platform/storage/EntryRef.h"
#include "platform/storage/PathNames.h"
#include "platform/storage/StorageDefs.h"

#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <vector>

namespace {

constexpr size_t kTypeCodeSize = 4;
// The kernel's limit on one extended attribute's value.
constexpr size_t kMaxAttributeSize = 64 * 1024;

// Linux keeps attributes in namespaces, and "user." is the one open to ordinary programs on
// regular files and folders.
std::string AttributeKey(const char* name)
{
    return std::string("user.") + name;
}

// The limit applies to the name without the "user." prefix, and a name of exactly
// B_ATTR_NAME_LENGTH bytes is already too long.
bool ValidName(const char* name)
{
    return name != nullptr && name[0] != '\0' && std::strlen(name) < B_ATTR_NAME_LENGTH;
}

// Reads the whole raw value (type code and data) of an attribute.
status_t ReadRawAttribute(const std::string& path, const char* name, std::vector<uint8>* value)
{
    std::string key = AttributeKey(name);
    // With a size of 0, getxattr copies nothing and returns the length the value has now.
    ssize_t size = getxattr(path.c_str(), key.c_str(), nullptr, 0);
    if (size < 0)
        return errno == ENODATA ? B_ENTRY_NOT_FOUND : StatusFromErrno(errno);
    value->resize(size_t(size));
    size = getxattr(path.c_str(), key.c_str(), value->data(), value->size());
    if (size < 0)
        return errno == ENODATA ? B_ENTRY_NOT_FOUND : StatusFromErrno(errno);
    // The attribute can change between the two calls. A shorter value is cut to its real length
    // here, while one that has grown makes the second call fail with ERANGE.
    value->resize(size_t(size));
    if (value->size() < kTypeCodeSize)
        return B_BAD_DATA;
    return B_OK;
}

} // namespace

BNode::BNode(const char* path)
{
    SetTo(path);
}

BNode::BNode(const BEntry* entry)
{
    SetTo(entry);
}

BNode::BNode(const entry_ref* ref)
{
    SetTo(ref);
}

BNode::~BNode() = default;

// Checks and stores the name without looking at the disk, so B_OK does not mean that the file
// exists.
status_t BNode::SetPathName(const char* path)
{
    fPath.clear();
    if (path == nullptr || path[0] == '\0')
        return fStatus = B_BAD_VALUE;
    fPath = PathNames::Normalize(path);
    return fStatus = B_OK;
}

// Unset is virtual, so calling this on a BFile through a BNode reference also closes the file's
// descriptor. A file that cannot be reached leaves the path empty.
status_t BNode::SetTo(const char* path)
{
    Unset();
    status_t status = SetPathName(path);
    if (status != B_OK)
        return status;
    struct stat info;
    if (stat(fPath.c_str(), &info) != 0) {
        fPath.clear();
        return fStatus = StatusFromErrno(errno);
    }
    return fStatus = B_OK;
}

status_t BNode::SetTo(const BEntry* entry)
{
    if (entry == nullptr || entry->InitCheck() != B_OK) {
        Unset();
        return fStatus = B_BAD_VALUE;
    }
    return SetTo(entry->PathName().c_str());
}

status_t BNode::SetTo(const entry_ref* ref)
{
    if (ref == nullptr || ref->path.empty()) {
        Unset();
        return fStatus = B_BAD_VALUE;
    }
    return SetTo(ref->path.c_str());
}

void BNode::Unset()
{
    fPath.clear();
    fStatus = B_NO_INIT;
}

// The type argument is ignored: data is returned whatever its stored type, and GetAttrInfo is the
// way to learn that type.
ssize_t BNode::ReadAttr(const char* name, type_code, off_t offset, void* buffer,
                        size_t length) const
{
    if (fStatus != B_OK)
        return fStatus;
    if (!ValidName(name) || offset < 0 || (buffer == nullptr && length > 0))
        return B_BAD_VALUE;
    std::vector<uint8> value;
    status_t status = ReadRawAttribute(fPath, name, &value);
    if (status != B_OK)
        return status;
    size_t dataSize = value.size() - kTypeCodeSize;
    // An offset at or behind the end reads nothing. The test also keeps the subtraction below from
    // wrapping: with 10 data bytes, offset 6 and length 8, count is min(8, 4) = 4.
    if (uint64(offset) >= dataSize)
        return 0;
    size_t count = std::min(length, dataSize - size_t(offset));
    // The buffer may be null when length is 0, and memcpy must not be given a null pointer even
    // for 0 bytes.
    if (count > 0)
        std::memcpy(buffer, value.data() + kTypeCodeSize + offset, count);
    return ssize_t(count);
}

ssize_t BNode::WriteAttr(const char* name, type_code type, off_t offset, const void* buffer,
                         size_t length)
{
    if (fStatus != B_OK)
        return fStatus;
    if (!ValidName(name) || offset < 0 || (buffer == nullptr && length > 0))
        return B_BAD_VALUE;
    // The type code counts towards the limit, which leaves 65536 - 4 = 65532 bytes for data.
    if (uint64(offset) + length + kTypeCodeSize > kMaxAttributeSize)
        return B_FILE_TOO_LARGE;

    // Writing at an offset keeps the bytes before it, as writing into a file would.
    std::vector<uint8> value;
    // At offset 0 there is nothing to keep, so the read is skipped. An attribute that cannot be
    // read counts as empty.
    if (offset == 0 || ReadRawAttribute(fPath, name, &value) != B_OK)
        value.clear();
    // Cuts or extends the value to end right at the offset, with zeros filling any gap. For 6 old
    // data bytes and offset 4 it becomes 8 bytes long, and the new data then follows as its end.
    value.resize(kTypeCodeSize + size_t(offset), 0);
    // Shifting gives the same bytes on any host: 0x11223344 is stored as 44 33 22 11. The new type
    // replaces the old one even when earlier data is kept.
    for (size_t i = 0; i < kTypeCodeSize; i++)
        value[i] = uint8(type >> (8 * i));
    const auto* bytes = static_cast<const uint8*>(buffer);
    value.insert(value.end(), bytes, bytes + length);

    std::string key = AttributeKey(name);
    // Flags of 0 let setxattr create the attribute or replace an existing one.
    if (setxattr(fPath.c_str(), key.c_str(), value.data(), value.size(), 0) != 0)
        return StatusFromErrno(errno);
    return ssize_t(length);
}

status_t BNode::RemoveAttr(const char* name)
{
    if (fStatus != B_OK)
        return fStatus;
    if (!ValidName(name))
        return B_BAD_VALUE;
    std::string key = AttributeKey(name);
    if (removexattr(fPath.c_str(), key.c_str()) != 0)
        return errno == ENODATA ? B_ENTRY_NOT_FOUND : StatusFromErrno(errno);
    return B_OK;
}

// Either result pointer may be null if the caller does not need that value, and neither is written
// on failure.
status_t BNode::GetAttrInfo(const char* name, type_code* type, off_t* size) const
{
    if (fStatus != B_OK)
        return fStatus;
    if (!ValidName(name))
        return B_BAD_VALUE;
    std::vector<uint8> value;
    status_t status = ReadRawAttribute(fPath, name, &value);
    if (status != B_OK)
        return status;
    if (type != nullptr) {
        *type = 0;
        // Reverses the byte order used by WriteAttr. The cast comes before the shift because a
        // uint8 would be promoted to int, where the top byte could reach the sign bit.
        for (size_t i = 0; i < kTypeCodeSize; i++)
            *type |= type_code(value[i]) << (8 * i);
    }
    if (size != nullptr)
        *size = off_t(value.size() - kTypeCodeSize);
    return B_OK;
}
