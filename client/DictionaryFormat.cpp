/*
 * Recognises dictionary files by their MIME type and decodes the little-endian 32-bit values in
 * their resources. ReadInt32 only fetches the bytes; a missing resource reaches DecodeInt32 as
 * null and is refused there.
 */
#include "client/DictionaryFormat.h"

#include "platform/kernel/FreeDeleter.h"
#include "platform/storage/NodeInfo.h"
#include "platform/storage/Resources.h"
#include "platform/storage/StorageDefs.h"

#include <cstring>

namespace DictionaryFormat {

bool IsDictionary(BNode* node)
{
    BNodeInfo info(node);
    char type[B_MIME_TYPE_LENGTH];
    // The prefix spans all 36 characters of kMimeType, so a type with a suffix matches too.
    return info.GetType(type) == 0 && std::strncmp(type, kMimeType, kMimeTypePrefixLength) == 0;
}

bool ReadInt32(BResources* resources, type_code type, int32 id, int32* value)
{
    size_t size = 0;
    MallocPtr<uint8> data(static_cast<uint8*>(resources->FindResource(type, id, &size)));
    return DecodeInt32(data.get(), size, value);
}

bool DecodeInt32(const void* data, size_t size, int32* value)
{
    if (data == nullptr || size != sizeof(int32))
        return false;
    // Bytes 00 67 6E 65 give 0x656E6700 on any host.
    const auto* bytes = static_cast<const uint8*>(data);
    *value = int32(uint32(bytes[0]) | uint32(bytes[1]) << 8 | uint32(bytes[2]) << 16 |
                   uint32(bytes[3]) << 24);
    return true;
}

} // namespace DictionaryFormat
